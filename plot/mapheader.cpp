// SPDX-License-Identifier: MIT
#include "plot/mapheader.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "plot/style.h"
#include "plot/title.h"

namespace plot {

namespace {

// Measures and paints the text block above a saved map: the run's title, then the iteration's
// lines. Measuring and painting share one string, font and wrapping width, so the height found is
// the height the text needs.
constexpr int kDetailFont = 13;
constexpr double kMargin = 16;
constexpr double kDescriptionTop = 64;  // under the title's function and settings
constexpr double kLeastHeight = 80;

}  // namespace

// The iteration's lines and, where the run has them, its gradients ("в X: точный ∇ …").
QString HeaderText(const ReplayStep& step) {
  // The line break is added only with gradients, so a step without them gets no empty last line in
  // its height.
  return step.gradients.isEmpty() ? StepDescription(step)
                                  : StepDescription(step) + '\n' + step.gradients;
}

QString StepDescription(const ReplayStep& step) { return step.text + '\n' + step.detail; }

double MapHeaderHeight(const ReplayStep& step, int width) {
  const QFontMetricsF metrics(PictureFont(kDetailFont));
  // The huge height leaves wrapping to width alone. The floor of 1 keeps the box valid in narrow
  // pictures: 30 - 32 would give -2.
  const QRectF lines = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width - 2 * kMargin), 1e6),
                                            Qt::TextWordWrap, HeaderText(step));
  return std::ceil(std::max(kLeastHeight, kDescriptionTop + lines.height() + 8));
}

void PaintMapHeader(QPainter& painter, const Run& run, const ReplayStep& step, int width,
                    char decimal) {
  const double height = MapHeaderHeight(step, width);
  PaintTitle(painter, run, QSize(width, static_cast<int>(height)), {}, decimal);
  painter.setFont(PictureFont(kDetailFont));
  painter.setPen(kSecondary);
  painter.drawText(QRectF(kMargin, kDescriptionTop, width - 2 * kMargin, height - kDescriptionTop),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, HeaderText(step));
}

}  // namespace plot
