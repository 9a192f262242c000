// SPDX-License-Identifier: MIT
#include "ui/widgets/objectivechart.h"

#include <QChart>
#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/widgets/valuemarks.h"

namespace {

const QColor kBlue(0x00, 0x00, 0xFF);    // clBlue: every point the window adds
const QColor kTeal(0x00, 0x80, 0x80);    // clTeal: the far corner of the background
const QColor kSilver(0xC0, 0xC0, 0xC0);  // clSilver: the left axis' minor grid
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

// The smallest of 1, 2, 5 times a power of ten that is not much below `raw` (a few more ticks
// rather than a step that leaves only two).
double niceStep(double raw) {
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  const double least = raw / 1.4;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= least * (1 - 1e-9)) return m * power;
  return 10 * power;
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

// Widens [e.lo, e.hi] so that, drawn over `pixels`, it keeps `padLo` and `padHi` pixels free
// at its ends. A single value gets a unit (or 10 %) span around it.
std::pair<double, double> padded(Extent e, double pixels, double padLo, double padHi) {
  double span = e.hi - e.lo;
  if (!(span > 0)) {
    span = std::max(std::fabs(e.hi) * 0.1, 1.0);
    e.lo -= span / 2;
    e.hi += span / 2;
  }
  double inner = pixels - padLo - padHi;
  if (inner < pixels / 3) {  // too small to honour the pixels: keep a third for the data
    inner = pixels / 3;
    const double scale = (pixels - inner) / (padLo + padHi);
    padLo *= scale;
    padHi *= scale;
  }
  const double perPixel = span / inner;
  return {e.lo - padLo * perPixel, e.hi + padHi * perPixel};
}

// Ticks at the multiples of `step`, labelled with as many decimals as the step needs.
void setTicks(QValueAxis* axis, double step) {
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

}  // namespace

ObjectiveChart::ObjectiveChart(QWidget* parent) : QChartView(parent) {
  auto* chart = new QChart;
  chart->setTitle(QString());
  chart->legend()->hide();
  chart->setBackgroundRoundness(0);
  chart->setDropShadowEnabled(false);
  chart->setMargins(QMargins(4, 12, 4, 2));  // the design's 5 % top margin of a 250 px chart
  QLinearGradient background(QPointF(0, 1), QPointF(1, 0));  // from the bottom-left corner
  background.setCoordinateMode(QGradient::ObjectBoundingMode);
  background.setColorAt(0, Qt::white);
  background.setColorAt(1, kTeal);
  chart->setBackgroundBrush(background);
  chart->setPlotAreaBackgroundVisible(false);  // the back wall is clear
  chart->setAnimationOptions(QChart::SeriesAnimations);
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
  left_->setMinorTickCount(2);
  left_->setMinorGridLineVisible(true);
  left_->setMinorGridLinePen(QPen(kSilver, 1, Qt::DotLine));
  top_ = new QValueAxis(chart);
  top_->setObjectName(QStringLiteral("TopAxis"));
  right_ = new QValueAxis(chart);
  right_->setObjectName(QStringLiteral("RightAxis"));
  right_->setMinorTickCount(2);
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

void ObjectiveChart::clear(QLineSeries* s) {
  s->clear();
  scheduleUpdate();
}

void ObjectiveChart::addXY(QLineSeries* s, double x, double y) {
  s->append(x, y);
  scheduleUpdate();
}

void ObjectiveChart::setActive(QLineSeries* s, bool active) {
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
  if (event->button() == Qt::RightButton) {
    event->accept();  // the release undoes the zoom
    return;
  }
  QChartView::mousePressEvent(event);
}

void ObjectiveChart::mouseReleaseEvent(QMouseEvent* event) {
  // A right click undoes every rubber-band zoom at once: the whole run is in view again.
  if (event->button() == Qt::RightButton) {
    chart()->zoomReset();
    updateRanges();
    event->accept();
    return;
  }
  QChartView::mouseReleaseEvent(event);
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

  double xMin = kEmptyMin, xMax = kEmptyMax, yMin = kEmptyMin, yMax = kEmptyMax;
  if (!xs.empty()) {
    const double side = std::max<double>(widest / 2, kMarkerRadius) + kGap;
    std::tie(xMin, xMax) = padded(xs, plot.width(), side, side);
    const double above = ValueMarks::kArrowLength + marks1_->boxHeight() + kGap;
    std::tie(yMin, yMax) = padded(ys, plot.height(), kMarkerRadius + kGap, above);
  }
  // Point numbers are whole: their ticks are too.
  setTicks(bottom_, std::max(1.0, niceStep((xMax - xMin) / 8)));
  setTicks(left_, niceStep((yMax - yMin) / 5));
  setTicks(top_, bottom_->tickInterval());
  setTicks(right_, left_->tickInterval());
  ranging_ = true;
  bottom_->setRange(xMin, xMax);
  left_->setRange(yMin, yMax);
  top_->setRange(xMin, xMax);
  right_->setRange(yMin, yMax);
  ranging_ = false;
  marks1_->place();
  marks2_->place();
}
