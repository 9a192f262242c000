// SPDX-License-Identifier: MIT
#include "ui/widgets/objectivechart.h"

#include <QAction>
#include <QChart>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGraphicsLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/valueaxis.h"
#include "plot/valuemarks.h"
#include "ui/widgets/valuemarks.h"

namespace {

const QColor kBlue(0x00, 0x00, 0xFF);    // every point the window adds
const QColor kTeal(0x00, 0x80, 0x80);    // the far corner of the background
const QColor kSilver(0xC0, 0xC0, 0xC0);  // the left axis' dotted minor grid
// Qt 6.4 draws a circle marker of size s with radius s: 2.5 gives the 5-pixel circle of a
// radius-2 marker round its centre pixel.
constexpr qreal kMarkerSize = 2.5;
constexpr qreal kMarkerRadius = 2.5;
constexpr qreal kGap = 4;  // free pixels between a mark or marker and the plot area's edge

// The empty chart's range on both axes.
constexpr double kEmptyMin = 0;
constexpr double kEmptyMax = 10;

QFont axisFont() {
  QFont font(QStringLiteral("Liberation Sans"));  // metric twin of the design's Arial
  font.setPixelSize(11);
  return font;
}

struct Extent {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  bool empty() const { return !(lo <= hi); }
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// The largest magnitude an axis end may have: Qt takes the span of a range in double.
constexpr long double kAxisLimit = std::numeric_limits<double>::max() / 4;

// Widens [e.lo, e.hi] so that, drawn over `pixels`, it keeps `padLo` and `padHi` pixels free
// at its ends; computed in long double and kept within kAxisLimit. A single value, or values
// that differ only beyond double precision (or in denormals), get a unit (or 10 %) span
// around them.
std::pair<double, double> padded(Extent e, double pixels, double padLo, double padHi) {
  // Points beyond half the limit lie off the axis rather than break it.
  long double lo = std::clamp<long double>(e.lo, -kAxisLimit / 2, kAxisLimit / 2);
  long double hi = std::clamp<long double>(e.hi, -kAxisLimit / 2, kAxisLimit / 2);
  long double span = hi - lo;
  const long double size = std::max(std::fabs(lo), std::fabs(hi));
  if (!(span > size * 1e-15L) || span < 1e-290L) {
    const long double centre = lo / 2 + hi / 2;
    span = std::max(size * 0.1L, 1.0L);
    lo = centre - span / 2;
    hi = centre + span / 2;
  }
  long double inner = pixels - padLo - padHi;
  long double outer = padLo + padHi;
  if (inner < pixels / 3) {  // too small to honour the pixels: keep a third for the data
    inner = pixels / 3.0L;
    outer = pixels - inner;
  }
  const long double perPixel = span / inner;
  const long double share = outer / (padLo + padHi);
  lo = std::clamp(lo - padLo * share * perPixel, -kAxisLimit, kAxisLimit);
  hi = std::clamp(hi + padHi * share * perPixel, -kAxisLimit, kAxisLimit);
  return {static_cast<double>(lo), static_cast<double>(hi)};
}

// The values chart's ticks over [lo, hi] (plot::ValueAxisTicks) as the axis' tick settings.
void setTicks(QValueAxis* axis, double lo, double hi, int count, double least = 0) {
  const plot::AxisTicks ticks = plot::ValueAxisTicks(lo, hi, count, least);
  if (ticks.even) {
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setTickCount(count + 1);
  } else {
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(ticks.ticks.step);
  }
  axis->setLabelFormat(plot::LabelFormat(ticks.format));
}

}  // namespace

ObjectiveChart::ObjectiveChart(QWidget* parent) : QChartView(parent) {
  auto* chart = new QChart;
  chart->setTitle(QString());
  chart->legend()->hide();
  chart->setBackgroundRoundness(0);
  chart->setDropShadowEnabled(false);
  // The background fills the whole control: QChart draws it inside its layout's contents
  // margins (9 pixels by default), which would leave a band of the view's grey around it. The
  // plot area keeps its place: those 9 pixels move into the chart's own margins, here round
  // the design's 5 % top margin of a 250 px chart.
  constexpr int kLayoutInset = 9;
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->setMargins(QMargins(4, 12, 4, 2) +
                    QMargins(kLayoutInset, kLayoutInset, kLayoutInset, kLayoutInset));
  QLinearGradient background(QPointF(0, 1), QPointF(1, 0));  // from the bottom-left corner
  background.setCoordinateMode(QGradient::ObjectBoundingMode);
  background.setColorAt(0, Qt::white);
  background.setColorAt(1, kTeal);
  chart->setBackgroundBrush(background);
  chart->setPlotAreaBackgroundVisible(false);  // the back wall is clear
  // Zooming is animated, refilling is not (see animateZoom).
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setLocalizeNumbers(true);

  const QFont font = axisFont();
  bottom_ = new QValueAxis(chart);
  bottom_->setObjectName(QStringLiteral("BottomAxis"));
  bottom_->setTitleText(QStringLiteral("f"));
  bottom_->setTitleFont(font);
  bottom_->setTitleBrush(kBlue);
  left_ = new QValueAxis(chart);
  left_->setObjectName(QStringLiteral("LeftAxis"));
  left_->setTitleFont(font);  // no title text; its font is kept as designed
  left_->setTitleBrush(kBlue);
  left_->setMinorTickCount(plot::kMinorTicks);
  left_->setMinorGridLineVisible(true);
  left_->setMinorGridLinePen(QPen(kSilver, 1, Qt::DotLine));
  top_ = new QValueAxis(chart);
  top_->setObjectName(QStringLiteral("TopAxis"));
  right_ = new QValueAxis(chart);
  right_->setObjectName(QStringLiteral("RightAxis"));
  right_->setMinorTickCount(plot::kMinorTicks);
  for (QValueAxis* axis : {bottom_, top_, left_, right_}) axis->setLabelsFont(font);
  for (QValueAxis* axis : {top_, right_}) {
    axis->setGridLineVisible(false);  // one grid, from the bottom and left axes
    axis->setMinorGridLineVisible(false);
  }
  chart->addAxis(bottom_, Qt::AlignBottom);
  chart->addAxis(top_, Qt::AlignTop);
  chart->addAxis(left_, Qt::AlignLeft);
  chart->addAxis(right_, Qt::AlignRight);

  auto makeSeries = [&](const QString& name) {
    auto* series = new QLineSeries(chart);
    series->setObjectName(name);
    series->setName(name);
    series->setColor(kBlue);  // every point added is blue, so its line and marker are too
    series->setPointsVisible(true);
    series->setMarkerSize(kMarkerSize);
    series->setPointLabelsVisible(false);  // the marks are ours
    chart->addSeries(series);
    for (QValueAxis* axis : {bottom_, top_, left_, right_}) series->attachAxis(axis);
    return series;
  };
  series1_ = makeSeries(QStringLiteral("Series1"));
  series2_ = makeSeries(QStringLiteral("Series2"));

  setChart(chart);
  setFrameShape(QFrame::NoFrame);
  setRenderHint(QPainter::Antialiasing);
  setRubberBand(QChartView::RectangleRubberBand);

  auto makeAction = [this](const QString& text, const char* name) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  mapAction_ = makeAction(QStringLiteral("Карта спуска…"), "MapAction");
  showAllAction_ = makeAction(QStringLiteral("Показать всё"), "ShowAllAction");
  saveAction_ = makeAction(QStringLiteral("Сохранить график…"), "SaveChartAction");
  copyAction_ = makeAction(QStringLiteral("Копировать точки"), "CopyPointsAction");
  connect(mapAction_, &QAction::triggered, this, &ObjectiveChart::mapRequested);
  connect(showAllAction_, &QAction::triggered, this, &ObjectiveChart::showAll);
  connect(saveAction_, &QAction::triggered, this, &ObjectiveChart::saveRequested);
  connect(copyAction_, &QAction::triggered, this, &ObjectiveChart::copyRequested);

  marks1_ = new ValueMarks(chart, series1_, this);
  marks2_ = new ValueMarks(chart, series2_, this);

  // The top and right axes repeat the bottom and left ones (zoom included).
  connect(bottom_, &QValueAxis::rangeChanged, top_, &QValueAxis::setRange);
  connect(left_, &QValueAxis::rangeChanged, right_, &QValueAxis::setRange);
  for (QValueAxis* axis : {bottom_, left_}) {
    connect(axis, &QValueAxis::rangeChanged, this, [this] {
      if (ranging_) return;  // updateRanges places them once at its end
      marks1_->place();
      marks2_->place();
    });
  }
  connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF& area) {
    // Not from inside the layout pass: a range set there is overwritten by the axes' sync.
    if (!this->chart()->isZoomed() && area.size() != rangedFor_) scheduleUpdate();
  });

  applyLocale();
  updateRanges();
}

ObjectiveChart::~ObjectiveChart() {
  // The marks' items belong to the chart: remove them while it still exists.
  delete marks1_;
  delete marks2_;
}

const ValueMarks* ObjectiveChart::marks(const QLineSeries* s) const {
  if (s == series1_) return marks1_;
  if (s == series2_) return marks2_;
  return nullptr;
}

void ObjectiveChart::animateZoom(bool on) {
  const QChart::AnimationOptions wanted = on ? QChart::SeriesAnimations : QChart::NoAnimation;
  if (chart()->animationOptions() != wanted) chart()->setAnimationOptions(wanted);
}

void ObjectiveChart::clear(QLineSeries* s) {
  animateZoom(false);
  s->clear();
  scheduleUpdate();
}

void ObjectiveChart::addXY(QLineSeries* s, double x, double y) {
  animateZoom(false);
  s->append(x, y);
  scheduleUpdate();
}

void ObjectiveChart::setActive(QLineSeries* s, bool active) {
  animateZoom(false);
  s->setVisible(active);
  scheduleUpdate();
}

bool ObjectiveChart::isActive(QLineSeries* s) const { return s->isVisible(); }

void ObjectiveChart::setLocale(const QLocale& locale) {
  locale_ = locale;
  applyLocale();
}

QLocale ObjectiveChart::locale() const { return locale_.value_or(QLocale::system()); }

void ObjectiveChart::applyLocale() {
  const QLocale l = locale();
  chart()->setLocale(l);
  marks1_->setLocale(l);
  marks2_->setLocale(l);
  updateRanges();  // the marks' widths may have changed
}

void ObjectiveChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange && !locale_) applyLocale();
  QChartView::changeEvent(event);
}

void ObjectiveChart::mousePressEvent(QMouseEvent* event) {
  // The right button belongs to the menu: QChartView would zoom out on its release.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void ObjectiveChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) animateZoom(true);  // the rubber band zooms in
  QChartView::mouseReleaseEvent(event);
}

void ObjectiveChart::contextMenuEvent(QContextMenuEvent* event) {
  if (!menu_) {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ChartMenu"));
    menu_->setAccessibleName(QStringLiteral("Меню графика"));
    menu_->addActions({mapAction_, showAllAction_, saveAction_, copyAction_});
  }
  menu_->popup(event->globalPos());  // not exec(): the window's handlers never wait on it
  event->accept();
}

void ObjectiveChart::showAll() {
  animateZoom(true);
  chart()->zoomReset();
  updateRanges();
}

void ObjectiveChart::scheduleUpdate() {
  if (updatePending_) return;
  updatePending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (updatePending_) updateRanges();
      },
      Qt::QueuedConnection);
}

void ObjectiveChart::updateRanges() {
  updatePending_ = false;
  if (chart()->isZoomed()) chart()->zoomReset();

  Extent xs, ys;
  qreal widest = 0;
  for (QLineSeries* s : {series1_, series2_}) {
    if (!s->isVisible()) continue;
    for (const QPointF& p : s->points()) {
      xs.add(p.x());
      ys.add(p.y());
    }
    widest = std::max(widest, marks(s)->widestBox());
  }

  // Before the first layout the plot area is empty: assume the margins of a laid-out chart.
  QRectF plot = chart()->plotArea();
  if (plot.width() < 50 || plot.height() < 50)
    plot = QRectF(0, 0, std::max(width() - 90, 100), std::max(height() - 80, 100));
  rangedFor_ = chart()->plotArea().size();

  auto apply = [&](double extraAbove) {
    double xMin = kEmptyMin, xMax = kEmptyMax, yMin = kEmptyMin, yMax = kEmptyMax;
    if (!xs.empty()) {
      const double side = std::max<double>(widest / 2, kMarkerRadius) + kGap;
      std::tie(xMin, xMax) = padded(xs, plot.width(), side, side);
      const double above = plot::kLeaderLength + marks1_->boxHeight() + kGap + extraAbove;
      std::tie(yMin, yMax) = padded(ys, plot.height(), kMarkerRadius + kGap, above);
    }
    // The old tick step must never meet the new range (a step of 10^-3 over 10^300 would make
    // Qt label 10^303 ticks): fixed ticks while the ranges change, the new steps after.
    for (QValueAxis* axis : {bottom_, top_, left_, right_})
      axis->setTickType(QValueAxis::TicksFixed);
    ranging_ = true;
    bottom_->setRange(xMin, xMax);
    left_->setRange(yMin, yMax);
    top_->setRange(xMin, xMax);
    right_->setRange(yMin, yMax);
    ranging_ = false;
    // Point numbers are whole: their ticks are too.
    for (QValueAxis* axis : {bottom_, top_}) setTicks(axis, xMin, xMax, plot::kNumberTicks, 1);
    for (QValueAxis* axis : {left_, right_}) setTicks(axis, yMin, yMax, plot::kValueTicks);
    marks1_->place();
    marks2_->place();
  };
  // Marks that rose over their neighbours may stand above the plot area, on the top axis'
  // labels: make that much more room above the highest point, and look again (the squeeze may
  // make more marks rise; each mark rises at most two box heights, so a few passes do).
  const qreal top = chart()->plotArea().top();
  double extra = 0;
  for (int pass = 0; pass < 4; ++pass) {
    apply(extra);
    const qreal rise = std::max(marks1_->riseAbove(top), marks2_->riseAbove(top));
    if (rise <= 0.5) break;
    extra += rise;
  }
}
