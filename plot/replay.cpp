// SPDX-License-Identifier: MIT
#include "plot/replay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/labels.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "runtime/conversions.h"

namespace plot {

namespace {

constexpr double kArrowPixels = 56;               // the length of the direction's arrow
constexpr double kCurrentHalf = 6;                // half the side of X's square
constexpr double kChosenRadius = 12;              // the ring round a chosen point
constexpr double kBandWidth = 10;                 // the band under a chosen range
constexpr double kTrialRadius = kRejectedRadius;  // as the map marks the first rejected trial

QString Number(double value, char decimal) {
  return QString::fromStdString(runtime::FloatToStr(value, decimal));
}

// The pixel of a data point when it lies in (or near) the area; none when it is far off or
// beyond what a pixel can be.
std::optional<QPointF> Visible(const Frame& frame, QPointF data) {
  const auto segment = frame.Clip(data, data, 0.5);
  if (!segment) return std::nullopt;
  return segment->p1();
}

QPointF PointOf(const engine::Run& run, const engine::RunPoint& p) {
  return MapPoint(run, p.at.x1, p.at.x2, p.value);
}

QPointF TrialOf(const engine::Run& run, const engine::TrialRecord& trial) {
  return MapPoint(run, trial.x[0], trial.x[1], trial.value);
}

void PaintArrow(QPainter& painter, const Frame& frame, const engine::Run& run, QPointF x,
                const engine::TrialRecord& first) {
  // Every trial lies on the ray X - Step·∇: the first one (the longest step) gives the
  // direction, on the screen, as long as its pixel can be told.
  const QPointF firstData = TrialOf(run, first);
  const QPointF towards = frame.ToPixel(firstData.x(), firstData.y()) - x;
  const double length = std::hypot(towards.x(), towards.y());
  if (!(length > 0) || !std::isfinite(length)) return;
  const QPointF unit = towards / length;
  const QPointF tip = x + unit * kArrowPixels;
  const QPointF side(-unit.y(), unit.x());
  painter.setPen(QPen(kCurrent, 2));
  painter.drawLine(x, tip - unit * 6);
  painter.setBrush(kCurrent);
  painter.drawPolygon(QPolygonF{tip, tip - unit * 11 + side * 5, tip - unit * 11 - side * 5});
}

}  // namespace

ReplayStep ReplayStep::Of(const engine::Run& run, int k, char decimal) {
  ReplayStep step;
  step.k = std::clamp(k, 0, run.IterationCount());
  if (!run.points.empty()) step.from = run.points[std::max(step.k - 1, 0)];
  if (step.k == 0) {
    step.text = QStringLiteral("итерация 0: начальная точка");
    return step;
  }
  const engine::IterationRecord& record = run.Iteration(step.k);
  const auto trials = run.iterations.TrialsOf(record);
  step.trials.assign(trials.begin(), trials.end());
  step.text =
      QStringLiteral("итерация %1: шаг %2, делений шага %3, d = %4, |∇| = %5")
          .arg(QString::fromStdString(runtime::IntToStr(step.k)), Number(record.step, decimal),
               QString::fromStdString(runtime::IntToStr(record.halvings)),
               Number(record.d, decimal), Number(record.gradNorm, decimal));
  return step;
}

void PaintHighlight(QPainter& painter, const Frame& frame, const engine::Run& run,
                    const Highlight& highlight) {
  painter.save();
  painter.setClipRect(frame.area);
  painter.setRenderHint(QPainter::Antialiasing);
  if (highlight.first >= 0 && highlight.first <= highlight.last) {
    std::vector<QPointF> points;
    for (int k = highlight.first; k <= std::min(highlight.last, run.last()); ++k) {
      points.push_back(PointOf(run, run.points[k]));
    }
    if (points.size() == 1) points.push_back(points.front());
    QPainterPath band;
    frame.AddPolyline(band, points.data(), points.size(), 0.5);
    painter.setPen(QPen(kChosenRange, kBandWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(band);
  }
  if (highlight.point >= 0 && highlight.point <= run.last()) {
    if (const auto p = Visible(frame, PointOf(run, run.points[highlight.point]))) {
      painter.setPen(QPen(kChosen, 2.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(*p, kChosenRadius, kChosenRadius);
    }
  }
  painter.restore();
}

void PaintIteration(QPainter& painter, const Frame& frame, const engine::Run& run, int k,
                    char decimal) {
  const ReplayStep step = ReplayStep::Of(run, k, decimal);
  painter.save();
  painter.setClipRect(frame.area);
  painter.setRenderHint(QPainter::Antialiasing);
  const std::optional<QPointF> x = Visible(frame, PointOf(run, step.from));
  if (step.k > 0 && !step.trials.empty()) {
    if (x) PaintArrow(painter, frame, run, *x, step.trials.front());
    const QFont font = PictureFont(12);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    LabelRoom room(frame.area);
    std::vector<std::pair<QPointF, const engine::TrialRecord*>> shown;
    for (const engine::TrialRecord& trial : step.trials) {
      if (const auto p = Visible(frame, TrialOf(run, trial))) shown.emplace_back(*p, &trial);
    }
    for (const auto& [p, trial] : shown) room.Take(Around(p, kTrialRadius));
    if (x) room.Take(Around(*x, kCurrentHalf + 1));
    // The accepted trial is labelled first, then the rejected ones in their order.
    std::stable_partition(shown.begin(), shown.end(),
                          [](const auto& s) { return s.second->accepted; });
    for (const auto& [p, trial] : shown) {
      painter.setPen(QPen(trial->accepted ? kTrialAccepted : kTrialRejected, 2));
      painter.setBrush(Qt::white);
      painter.drawEllipse(p, kTrialRadius, kTrialRadius);
      const QString text = Number(trial->step, decimal);
      const QSizeF size(metrics.horizontalAdvance(text) + 2, metrics.height());
      if (const auto box = PlaceLabel(room, p, kTrialRadius, size)) {
        room.Take(*box);
        painter.drawText(*box, Qt::AlignCenter, text);
      }
    }
  }
  if (x) {
    painter.setPen(QPen(kCurrent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(*x - QPointF(kCurrentHalf, kCurrentHalf),
                            QSizeF(2 * kCurrentHalf, 2 * kCurrentHalf)));
  }
  painter.restore();
}

}  // namespace plot
