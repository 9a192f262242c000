// SPDX-License-Identifier: MIT
#include "ui/widgets/convergencechart.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/conversions.h"

namespace {

// Draws the shown runs as two logarithmic charts over k, one for the values above the least value
// and one for the gradient norms. setRuns rebuilds both each time: it finds the least finite value
// and the longest run, makes fresh axes, then feeds the points through LogAxes, which drops what
// such an axis cannot show and gathers the bounds. The range can be fitted only after that. Of the
// runs only the least value and the left-out counts are kept, so a new tolerance or separator
// needs another call.
constexpr double kFadedAlpha = 0.45;

QChart* NewChart(const QString& objectName) {
  auto* chart = new QChart;
  chart->setObjectName(objectName);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setLocalizeNumbers(true);
  chart->setBackgroundRoundness(0);
  chart->legend()->setAlignment(Qt::AlignRight);
  QFont small = chart->legend()->font();
  small.setPixelSize(11);
  chart->legend()->setFont(small);
  chart->setTitleFont(small);
  chart->setMargins(QMargins(4, 4, 4, 4));
  return chart;
}

QChartView* NewView(QChart* chart, QWidget* parent, const QString& name,
                    const QString& description) {
  // The view takes ownership of the chart. Its object name is derived from the chart's, ValueChart
  // giving ValueChartView, so the chart must be named first.
  auto* view = new QChartView(chart, parent);
  view->setObjectName(chart->objectName() + QStringLiteral("View"));
  view->setAccessibleName(name);
  view->setAccessibleDescription(description);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(240, 120);
  return view;
}

// The range of a logarithmic axis round the positive values `low` ... `high`: whole powers of
// its base, a decade or, over many decades, as many decades a label as keep the labels at most
// kMostLabels apart; one decade either side of 1 without any values.
struct LogRange {
  double low = 0.1, high = 10, base = 10;
};
constexpr int kMostLabels = 6;
// For 0.003 to 250, a is -3 and b is 3, so the step is 1 and the axis runs from 0.001 to 1000 in
// base 10. For 1e-13 to 50, the 15 decades give a step of 3, and the axis runs from 1e-15 to 1e3
// in base 1000.
LogRange RangeOf(double low, double high) {
  // The negated tests also catch NaN. With no points added, low is infinite and high is 0, which
  // fails here and gives the default range.
  if (!(low > 0) || !(high >= low) || !std::isfinite(high)) return {};
  const double a = std::floor(std::log10(low));
  double b = std::ceil(std::log10(high));
  // Equal bounds on a power of ten, such as 1 and 1, would give an axis of no length; this makes
  // it 1 to 10.
  if (!(b > a)) b = a + 1;
  const double step = std::max(1.0, std::ceil((b - a) / kMostLabels));
  // Labels stand at powers of the base, so both ends are moved outwards to multiples of the step
  // to carry one.
  const double from = std::floor(a / step) * step, to = std::ceil(b / step) * step;
  // For values near the top of double the upper power is 10^309, which overflows to infinity; the
  // minimum keeps the end finite.
  return {std::pow(10.0, from), std::min(std::pow(10.0, to), std::numeric_limits<double>::max()),
          std::pow(10.0, step)};
}

QPen RunPen(const ui::ShownRun& shown) {
  const ui::RunStyle style = ui::RunStyleOf(shown.style);
  QColor color = style.color;
  if (shown.past) color.setAlphaF(kFadedAlpha);
  QPen pen(color, shown.past ? 1.5 : 2, style.dash);
  return pen;
}

// A chart of one quantity against k on a logarithmic axis: a line a run, only its positive
// finite values on it, the others counted as left out; the axis fitted to what is on it.
struct LogAxes {
  QChart* chart = nullptr;
  QValueAxis* k = nullptr;
  QLogValueAxis* up = nullptr;
  // Chosen so that the first value added replaces both bounds.
  double low = std::numeric_limits<double>::infinity(), high = 0;
  int leftOut = 0;

  QLineSeries* line(const ui::ShownRun& shown) const {
    auto* series = new QLineSeries;
    series->setName(shown.legend);
    series->setPen(RunPen(shown));
    series->setPointsVisible(true);
    attach(series);
    return series;
  }
  void attach(QLineSeries* series) const {
    // The series must be in the chart before an axis is attached to it, and the axes must be there
    // already, which Axes() sees to.
    chart->addSeries(series);
    series->attachAxis(k);
    series->attachAxis(up);
  }
  void add(QLineSeries* series, int at, double value) {
    // Written as a negation so that NaN is refused along with zero and negatives. A refused point
    // leaves no break: the line joins its neighbours.
    if (!(value > 0) || !std::isfinite(value)) {
      ++leftOut;
      return;
    }
    series->append(at, value);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  void fitRange() {
    const LogRange range = RangeOf(low, high);
    up->setBase(range.base);
    up->setRange(range.low, range.high);
  }
};

// Resets `chart` to the axes k (across) and a logarithmic one (up) titled `title`.
LogAxes Axes(QChart* chart, const QString& title, int lastK) {
  chart->removeAllSeries();
  // axes() returns a list of its own, so removing while looping is fine. removeAxis hands the axis
  // back to the caller, and without the delete each setRuns would leak two.
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  auto* k = new QValueAxis;
  k->setTitleText(QStringLiteral("k"));
  k->setLabelFormat(QStringLiteral("%.0f"));
  // A run that stopped at k = 0 still gets an axis of some width.
  k->setRange(0, std::max(1, lastK));
  k->setTickType(QValueAxis::TicksDynamic);
  k->setTickAnchor(0);
  // A tenth of lastK rounded up, for at most ten intervals: 95 gives 10 and 7 gives 1.
  k->setTickInterval(std::max(1, (lastK + 9) / 10));
  auto* up = new QLogValueAxis;
  up->setTitleText(title);
  up->setLabelFormat(QStringLiteral("%.3g"));
  up->setMinorTickCount(-1);
  QFont small = k->titleFont();
  small.setPixelSize(11);
  k->setTitleFont(small);
  up->setTitleFont(small);
  chart->addAxis(k, Qt::AlignBottom);
  chart->addAxis(up, Qt::AlignLeft);
  return {.chart = chart, .k = k, .up = up};
}

}  // namespace

ConvergenceChart::ConvergenceChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ConvergenceChart"));
  setAccessibleName(QStringLiteral("Сходимость"));
  setAccessibleDescription(QStringLiteral("Графики сходимости показанных пусков"));
  values_ = NewChart(QStringLiteral("ValueChart"));
  norms_ = NewChart(QStringLiteral("NormChart"));
  norms_->legend()->hide();  // the same runs in the same styles as above
  valueView_ = NewView(values_, this, QStringLiteral("U(X_k) − U*"),
                       QStringLiteral("График разности U(X_k) − U* по итерациям"));
  normView_ = NewView(norms_, this, QStringLiteral("|∇| в X_k"),
                      QStringLiteral("График нормы градиента по итерациям"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(valueView_, 1);
  layout->addWidget(normView_, 1);
  // Gives the charts their axes and titles before there are any runs.
  setRuns({}, 0, ',');
}

void ConvergenceChart::setRuns(const std::vector<ui::ShownRun>& runs, double tolerance,
                               char decimal) {
  const auto text = [decimal](double v) {
    return QString::fromStdString(runtime::FloatToStr(v, decimal));
  };
  least_ = std::numeric_limits<double>::infinity();
  int lastK = 0;
  for (const ui::ShownRun& shown : runs) {
    for (const engine::RunPoint& p : shown.run->points) {
      if (std::isfinite(p.value)) least_ = std::min(least_, p.value);
    }
    lastK = std::max(lastK, shown.run->last());
  }
  // Without a finite value U* becomes 0, so the title shows a number and not infinity.
  if (!std::isfinite(least_)) least_ = 0;

  LogAxes values = Axes(values_, QStringLiteral("U − U*"), lastK);
  LogAxes norms = Axes(norms_, QStringLiteral("|∇|"), lastK);
  // Seeds the bounds with p so that its line falls inside the range. With p = 1e-6 and norms from
  // 0.01 to 5, the axis runs from 1e-6 to 100.
  if (tolerance > 0) norms.low = norms.high = tolerance;
  for (const ui::ShownRun& shown : runs) {
    const engine::Run& run = *shown.run;
    QLineSeries* valueLine = values.line(shown);
    QLineSeries* normLine = norms.line(shown);
    // A point whose value equals least_ gives a difference of 0, which add() leaves out and
    // counts.
    for (int k = 0; k <= run.last(); ++k) {
      // In extended, stored as the chart's double.
      values.add(valueLine, k,
                 static_cast<double>(static_cast<long double>(run.points[k].value) - least_));
      norms.add(normLine, k, run.iterations.NormAt(k));
    }
  }
  values.fitRange();
  norms.fitRange();
  valuesLeftOut_ = values.leftOut;
  normsLeftOut_ = norms.leftOut;
  if (tolerance > 0 && std::isfinite(tolerance)) {
    auto* p = new QLineSeries;
    p->setName(QStringLiteral("p = ") + text(tolerance));
    p->setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5, Qt::DashDotLine));
    p->append(0, tolerance);
    // Spans the same width as the k axis, so the line has length even when lastK is 0.
    p->append(std::max(1, lastK), tolerance);
    norms.attach(p);
  }

  QString valueTitle =
      QStringLiteral("U(X_k) − U*, U* = %1 — наименьшее U показанных пусков").arg(text(least_));
  if (valuesLeftOut_ > 0) {
    valueTitle +=
        QStringLiteral("<br>точек с U(X_k) − U* ≤ 0 (не видны на логарифмической оси): %1")
            .arg(valuesLeftOut_);
  }
  values_->setTitle(valueTitle);
  QString normTitle =
      QStringLiteral("|∇| в X_k; серый штрихпунктир — точность p = %1").arg(text(tolerance));
  if (normsLeftOut_ > 0)
    normTitle += QStringLiteral("<br>точек с |∇| = 0 (не видны): %1").arg(normsLeftOut_);
  norms_->setTitle(normTitle);
}
