// SPDX-License-Identifier: MIT
#include "plot/title.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "engine/functions.h"
#include "plot/style.h"
#include "runtime/conversions.h"

namespace plot {

namespace {

// Draws up to three left-aligned rows of text from the top down: heading with optional note,
// settings, optional caption. PaintTitle keeps a running y that each row advances, so rows must be
// painted in order. Numbers go through FloatToStr with the caller's separator. The painter keeps
// the last font and pen set here, so a caller sets its own before drawing more text.
constexpr double kTitleBottom = 80;

// The range check guards the table index; an empty result makes PaintTitle leave out the brackets
// too.
QString FunctionNote(int function) {
  if (function < 0 || function >= engine::FuncCount) return {};
  return QString::fromUtf8(engine::BuiltIns[function].note);
}

}  // namespace

double PaintTitle(QPainter& painter, const Run& run, QSize size, const QString& caption,
                  char decimal) {
  const auto Q = [decimal](double value) {
    return QString::fromStdString(runtime::FloatToStr(value, decimal));
  };
  const double left = 16, width = size.width() - 32;
  double y = 12;

  const QFont heading = PictureFont(20, true);
  const QString text = QString::fromStdString(run.FunctionText());
  painter.setFont(heading);
  painter.setPen(kInk);
  // Measured with the heading's font, because the note follows on the same row in a smaller one: a
  // 200 pixel heading puts the note at 16 + 200 + 14 = 230.
  const double headingWidth = QFontMetricsF(heading).horizontalAdvance(text);
  painter.drawText(QRectF(left, y, width, 26), Qt::AlignLeft | Qt::AlignVCenter, text);
  const QString note = FunctionNote(run.function.builtIn());
  if (!note.isEmpty()) {
    painter.setFont(PictureFont(14));
    painter.setPen(kSecondary);
    painter.drawText(QRectF(left + headingWidth + 14, y, width, 26),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("(") + note + ")");
  }
  y += 28;

  QStringList settings{QStringLiteral("h = ") + Q(run.stepFactor),
                       QStringLiteral("g = ") + Q(run.trialStep),
                       QStringLiteral("p = ") + Q(run.tolerance)};
  // A limit of exactly -1 leaves NT out of the row.
  if (run.pointLimit != -1.0) settings << QStringLiteral("NT = ") + Q(run.pointLimit);
  if (run.varCount >= 2) {
    settings << QStringLiteral("начальная точка (%1; %2)").arg(Q(run.start.x1), Q(run.start.x2));
  } else if (run.varCount == 1) {
    settings << QStringLiteral("одна переменная, x1 от %1, x2 = 0").arg(Q(run.start.x1));
  } else {
    settings << QStringLiteral("переменные не заданы: все точки в (0; 0)");
  }
  // The range check and the rule are named only when they differ from checking on and Halving.
  if (!run.checkRange) settings << QStringLiteral("без проверки диапазона");
  if (run.rule != engine::Rule::Halving) {
    settings << QStringLiteral("правило: ") + QString::fromUtf8(engine::RuleTitle(run.rule));
  }
  painter.setFont(PictureFont(15));
  painter.setPen(kInk);
  painter.drawText(QRectF(left, y, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   settings.join(QStringLiteral("     ")));
  y += 22;

  if (!caption.isEmpty()) {
    painter.setFont(PictureFont(13));
    painter.setPen(kSecondary);
    painter.drawText(QRectF(left, y, width, 18), Qt::AlignLeft | Qt::AlignVCenter, caption);
    y += 18;
  }
  // Without a caption y ends at 12 + 28 + 22 = 62 and is raised to 80; a caption's 18 pixels reach
  // the same 80.
  return std::max(y, kTitleBottom);
}

}  // namespace plot
