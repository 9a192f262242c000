// SPDX-License-Identifier: MIT
#include "plot/replay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/labels.h"
#include "plot/map.h"
#include "plot/markers.h"
#include "plot/path.h"
#include "plot/style.h"
#include "runtime/conversions.h"

namespace plot {

namespace {

constexpr double kCurrentHalf = 6;                // half the side of X's square
constexpr double kChosenRadius = 12;              // the ring round a chosen point
constexpr double kBandWidth = 10;                 // the band under a chosen range
constexpr double kTrialRadius = kRejectedRadius;  // as the map marks the first rejected trial
constexpr int kKeyFont = 13;
constexpr double kKeyRow = 17;   // the height of a row of the key
constexpr double kKeyMark = 21;  // the room of an entry's mark
constexpr double kKeyGap = 12;   // between entries

QString Number(double value, char decimal) {
  return QString::fromStdString(runtime::FloatToStr(value, decimal));
}

QString Int(int value) { return QString::fromStdString(runtime::IntToStr(value)); }

// A gradient's components in use: "(G1; G2)", or "(G1)" for a run of one coordinate.
QString GradientText(const engine::Run& run, double g1, double g2, char decimal) {
  if (run.varCount < 2) return QStringLiteral("(%1)").arg(Number(g1, decimal));
  return QStringLiteral("(%1; %2)").arg(Number(g1, decimal), Number(g2, decimal));
}

// The exact gradient at X beside the difference quotients that `record`'s trials moved along,
// both said to be at X (the iteration's line gives |∇| at the new point).
QString GradientsText(const engine::Run& run, const engine::XY& x,
                      const engine::IterationRecord& record, char decimal) {
  if (run.varCount < 1) return {};
  const QString difference = QStringLiteral("разностный ∇ = ") +
                             GradientText(run, record.gradient[0], record.gradient[1], decimal);
  const std::optional<engine::Gradient> exact = run.function.Exact({x.x1, x.x2, 0, 0, 0});
  if (!exact) return QStringLiteral("в X: точный ∇ не определён, ") + difference;
  return QStringLiteral("в X: точный ∇ = ") + GradientText(run, (*exact)[0], (*exact)[1], decimal) +
         QStringLiteral(", ") + difference;
}

// "(x1; x2)", or "(x1)" for a run of one coordinate.
QString Coordinates(const engine::Run& run, const engine::XY& p, char decimal) {
  if (run.varCount == 1) return QStringLiteral("(%1)").arg(Number(p.x1, decimal));
  return QStringLiteral("(%1; %2)").arg(Number(p.x1, decimal), Number(p.x2, decimal));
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

void PaintArrowHead(QPainter& painter, const QLineF& arrow) {
  const QPointF tip = arrow.p2();
  const QPointF unit = (arrow.p2() - arrow.p1()) / arrow.length();
  const QPointF side(-unit.y(), unit.x());
  painter.setPen(QPen(kCurrent, 2));
  painter.drawLine(arrow.p1(), tip - unit * 6);
  painter.setBrush(kCurrent);
  painter.drawPolygon(QPolygonF{tip, tip - unit * 11 + side * 5, tip - unit * 11 - side * 5});
}

// Whether the search interval of a coordinate in use has its low bound above the high one.
QStringList SwappedBounds(const engine::Run& run) {
  QStringList names;
  if (run.varCount >= 1 && run.low.x1 > run.high.x1) names << QStringLiteral("x1");
  if (run.varCount >= 2 && run.low.x2 > run.high.x2) names << QStringLiteral("x2");
  return names;
}

enum class KeyMark { Current, Direction, Rejected, Accepted, ChosenPoint, ChosenRange, Note };

struct KeyEntry {
  KeyMark mark;
  QString text;
};

// All entries when `highlight` is none (the key's room), else those of what the map shows.
std::vector<KeyEntry> KeyEntries(const engine::Run& run, const Highlight* highlight = nullptr) {
  std::vector<KeyEntry> entries{{KeyMark::Current, QStringLiteral("X")},
                                {KeyMark::Direction, QStringLiteral("−∇ в X, длина постоянная")},
                                {KeyMark::Rejected, QStringLiteral("отвергнутая проба")},
                                {KeyMark::Accepted, QStringLiteral("принятая проба")}};
  if (!highlight || highlight->point >= 0)
    entries.push_back({KeyMark::ChosenPoint, QStringLiteral("выбранная точка")});
  if (!highlight || highlight->first <= highlight->last)
    entries.push_back({KeyMark::ChosenRange, QStringLiteral("участок «Построить»")});
  const QStringList swapped = SwappedBounds(run);
  if (!swapped.isEmpty()) {
    entries.push_back({KeyMark::Note, QStringLiteral("интервал перевёрнут: нижняя граница %1 "
                                                     "больше верхней")
                                          .arg(swapped.join(QStringLiteral(" и ")))});
  }
  return entries;
}

// Where each entry stands in a key `width` wide: rows from the top, entries left to right.
std::vector<QRectF> KeyLayout(const std::vector<KeyEntry>& entries, double width) {
  const QFontMetricsF metrics(PictureFont(kKeyFont));
  std::vector<QRectF> boxes;
  double x = 0, y = 0;
  for (const KeyEntry& e : entries) {
    const double w =
        (e.mark == KeyMark::Note ? 0 : kKeyMark) + metrics.horizontalAdvance(e.text) + 2;
    if (x > 0 && x + w > width) {
      x = 0;
      y += kKeyRow;
    }
    boxes.emplace_back(x, y, w, kKeyRow);
    x += w + kKeyGap;
  }
  return boxes;
}

void PaintKeyMark(QPainter& painter, KeyMark mark, QPointF centre) {
  painter.setBrush(Qt::NoBrush);
  switch (mark) {
    case KeyMark::Current:
      painter.setPen(QPen(kCurrent, 2));
      painter.drawRect(QRectF(centre - QPointF(5, 5), QSizeF(10, 10)));
      break;
    case KeyMark::Direction:
      PaintArrowHead(painter, QLineF(centre - QPointF(9, 0), centre + QPointF(9, 0)));
      break;
    case KeyMark::Rejected:
    case KeyMark::Accepted:
      painter.setPen(QPen(mark == KeyMark::Accepted ? kTrialAccepted : kTrialRejected, 2));
      painter.setBrush(Qt::white);
      painter.drawEllipse(centre, kTrialRadius, kTrialRadius);
      break;
    case KeyMark::ChosenPoint:
      painter.setPen(QPen(kChosen, 2));
      painter.drawEllipse(centre, 6.5, 6.5);
      break;
    case KeyMark::ChosenRange:
      painter.setPen(QPen(kChosenRange, 8, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
      break;
    case KeyMark::Note:
      break;
  }
}

}  // namespace

ReplayStep ReplayStep::Of(const engine::Run& run, int k, char decimal) {
  ReplayStep step;
  step.k = std::clamp(k, 0, run.IterationCount());
  if (!run.points.empty()) step.from = run.points[std::max(step.k - 1, 0)];
  const QString x =
      QStringLiteral("X = %1, U = %2")
          .arg(Coordinates(run, step.from.at, decimal), Number(step.from.value, decimal));
  if (run.IterationCount() > 0) {
    step.gradients = GradientsText(run, step.from.at, run.Iteration(std::max(step.k, 1)), decimal);
  }
  if (step.k == 0) {
    step.text = QStringLiteral("итерация 0: начальная точка");
    step.detail = x;
    return step;
  }
  const engine::IterationRecord& record = run.Iteration(step.k);
  const auto trials = run.iterations.TrialsOf(record);
  step.trials.assign(trials.begin(), trials.end());
  step.gradient = record.gradient;
  step.text = QStringLiteral("итерация %1: шаг %2, делений шага %3, d = %4, |∇| в новой точке = %5")
                  .arg(Int(step.k), Number(record.step, decimal), Int(record.halvings),
                       Number(record.d, decimal), Number(record.gradNorm, decimal));
  if (step.k <= run.last()) {
    const engine::RunPoint& made = run.points[step.k];
    step.detail =
        QStringLiteral("%1  →  точка %2 = %3, U = %4")
            .arg(x, Int(step.k), Coordinates(run, made.at, decimal), Number(made.value, decimal));
    return step;
  }
  // The move the run made but did not store: the candidate that left the interval, or the
  // point that would have been the 101st of the store.
  const engine::XY candidate = step.trials.empty() ? engine::XY{} : run.Plane(step.trials.back().x);
  if (!run.inRange) {
    step.detail = QStringLiteral("%1  →  кандидат %2 вне интервала: точка %3 не сохранена")
                      .arg(x, Coordinates(run, candidate, decimal), Int(step.k));
  } else {
    step.detail = QStringLiteral("%1  →  точка %2 = %3 не сохранена: хранилище заполнено")
                      .arg(x, Int(step.k), Coordinates(run, candidate, decimal));
  }
  return step;
}

void PaintHighlight(QPainter& painter, const Frame& frame, const engine::Run& run,
                    const Highlight& highlight) {
  painter.save();
  painter.setClipRect(frame.area);
  painter.setRenderHint(QPainter::Antialiasing);
  if (highlight.first >= 0 && highlight.first <= highlight.last && highlight.first <= run.last()) {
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

std::optional<QLineF> DirectionArrow(const Frame& frame, const engine::Run& run,
                                     const ReplayStep& step) {
  if (step.k == 0) return std::nullopt;
  const std::optional<QPointF> x = Visible(frame, PointOf(run, step.from));
  if (!x) return std::nullopt;
  // -∇ as a displacement of the data, on the frame's scales (y upwards on the data, downwards
  // in pixels). A run of one coordinate is drawn along x1: its direction is along x1 alone.
  using L = long double;
  const DataRect& d = frame.data;
  const L perX = L(frame.area.width()) / (L(d.xMax) - d.xMin);
  const L perY = L(frame.area.height()) / (L(d.yMax) - d.yMin);
  const L g1 = step.gradient[0], g2 = run.varCount == 1 ? 0 : step.gradient[1];
  L dx = -g1 * perX, dy = g2 * perY;
  // Scaled down first, so that neither the product nor the norm overflows.
  const L largest = std::max(std::fabs(dx), std::fabs(dy));
  if (!(largest > 0) || !std::isfinite(static_cast<double>(largest))) return std::nullopt;
  dx /= largest;
  dy /= largest;
  const L length = std::sqrt(dx * dx + dy * dy);
  const QPointF unit(static_cast<double>(dx / length), static_cast<double>(dy / length));
  return QLineF(*x, *x + unit * kDirectionPixels);
}

namespace {

using ShownTrial = std::pair<QPointF, const engine::TrialRecord*>;

// The room for the trials' labels: clear of what the map shows of the run (as its point
// numbers are), of the numbers themselves, the arrow, the trials and X and the trials' path
// from X, and of keepClear.
LabelRoom TrialLabelRoom(const Frame& frame, const engine::Run& run,
                         const std::optional<QPointF>& x, const std::optional<QLineF>& arrow,
                         const std::vector<ShownTrial>& shown,
                         const std::vector<QRectF>& keepClear) {
  LabelRoom room(frame.area.adjusted(2, 2, -2, -2));
  for (const QRectF& box : keepClear) room.Take(box);
  const Obstacles obstacles = RunObstacles(run.varCount == 1 ? CurveRun(run) : run, frame);
  for (const Obstacle& mark : obstacles.marks) room.Take(Around(mark.at, mark.radius));
  for (const QLineF& segment : obstacles.segments) room.TakeSegment(segment);
  if (run.varCount >= 2) {
    for (const QRectF& box : PlacePointNumbers(run, frame).boxes) room.Take(box);
  }
  if (arrow) room.TakeSegment(*arrow);
  for (const auto& [p, trial] : shown) room.Take(Around(p, kTrialRadius));
  if (x) {
    room.Take(Around(*x, kCurrentHalf + 1));
    for (const auto& [p, trial] : shown) room.TakeSegment(QLineF(*x, p));
  }
  return room;
}

// Each trial's circle, and its step beside it where there is room, the accepted trial's
// first; returns the labels' boxes.
std::vector<QRectF> PaintTrials(QPainter& painter, std::vector<ShownTrial> shown, LabelRoom room,
                                char decimal) {
  const QFont font = PictureFont(13);
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  std::vector<QRectF> labels;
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
      labels.push_back(*box);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 255, 255, 200));
      painter.drawRect(*box);
      painter.setPen(trial->accepted ? kTrialAccepted : kTrialRejected);
      painter.drawText(*box, Qt::AlignCenter, text);
    }
  }
  return labels;
}

}  // namespace

std::vector<QRectF> PaintIteration(QPainter& painter, const Frame& frame, const engine::Run& run,
                                   int k, char decimal, const std::vector<QRectF>& keepClear) {
  const ReplayStep step = ReplayStep::Of(run, k, decimal);
  std::vector<QRectF> labels;
  painter.save();
  painter.setClipRect(frame.area);
  painter.setRenderHint(QPainter::Antialiasing);
  const std::optional<QPointF> x = Visible(frame, PointOf(run, step.from));
  const std::optional<QLineF> arrow = DirectionArrow(frame, run, step);
  if (arrow) PaintArrowHead(painter, *arrow);
  if (step.k > 0 && !step.trials.empty()) {
    std::vector<ShownTrial> shown;
    for (const engine::TrialRecord& trial : step.trials) {
      if (const auto p = Visible(frame, TrialOf(run, trial))) shown.emplace_back(*p, &trial);
    }
    labels = PaintTrials(painter, shown, TrialLabelRoom(frame, run, x, arrow, shown, keepClear),
                         decimal);
  }
  if (x) {
    painter.setPen(QPen(kCurrent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(*x - QPointF(kCurrentHalf, kCurrentHalf),
                            QSizeF(2 * kCurrentHalf, 2 * kCurrentHalf)));
  }
  painter.restore();
  return labels;
}

double ReplayKeyHeight(const engine::Run& run, double width) {
  const std::vector<QRectF> boxes = KeyLayout(KeyEntries(run), width);
  return boxes.empty() ? 0 : boxes.back().bottom();
}

QStringList ReplayKeyTexts(const engine::Run& run, const Highlight& highlight) {
  QStringList texts;
  for (const KeyEntry& e : KeyEntries(run, &highlight)) texts << e.text;
  return texts;
}

void PaintReplayKey(QPainter& painter, const engine::Run& run, const QRectF& box,
                    const Highlight& highlight) {
  const std::vector<KeyEntry> entries = KeyEntries(run, &highlight);
  const std::vector<QRectF> boxes = KeyLayout(entries, box.width());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(PictureFont(kKeyFont));
  for (size_t j = 0; j < entries.size(); ++j) {
    const QRectF at = boxes[j].translated(box.topLeft());
    const bool note = entries[j].mark == KeyMark::Note;
    if (!note) PaintKeyMark(painter, entries[j].mark, QPointF(at.left() + 10, at.center().y()));
    painter.setPen(note ? kOutside : kInk);
    painter.drawText(at.adjusted(note ? 0 : kKeyMark, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     entries[j].text);
  }
  painter.restore();
}

}  // namespace plot
