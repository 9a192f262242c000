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

QChartView* NewView(QChart* chart, QWidget* parent, const QString& name) {
  auto* view = new QChartView(chart, parent);
  view->setObjectName(chart->objectName() + QStringLiteral("View"));
  view->setAccessibleName(name);
  view->setAccessibleDescription(view->objectName());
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
LogRange RangeOf(double low, double high) {
  if (!(low > 0) || !(high >= low) || !std::isfinite(high)) return {};
  const double a = std::floor(std::log10(low));
  double b = std::ceil(std::log10(high));
  if (!(b > a)) b = a + 1;
  const double step = std::max(1.0, std::ceil((b - a) / kMostLabels));
  const double from = std::floor(a / step) * step, to = std::ceil(b / step) * step;
  return {std::pow(10.0, from), std::min(std::pow(10.0, to), std::numeric_limits<double>::max()),
          std::pow(10.0, step)};
}

// Resets `chart` to the axes k (across) and a logarithmic one (up) titled `title`.
std::pair<QValueAxis*, QLogValueAxis*> Axes(QChart* chart, const QString& title, int lastK) {
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  auto* k = new QValueAxis;
  k->setTitleText(QStringLiteral("k"));
  k->setLabelFormat(QStringLiteral("%.0f"));
  k->setRange(0, std::max(1, lastK));
  k->setTickType(QValueAxis::TicksDynamic);
  k->setTickAnchor(0);
  k->setTickInterval(std::max(1, (lastK + 9) / 10));
  auto* up = new QLogValueAxis;
  up->setBase(10);
  up->setTitleText(title);
  up->setLabelFormat(QStringLiteral("%.3g"));
  up->setMinorTickCount(-1);
  QFont small = k->titleFont();
  small.setPixelSize(11);
  k->setTitleFont(small);
  up->setTitleFont(small);
  chart->addAxis(k, Qt::AlignBottom);
  chart->addAxis(up, Qt::AlignLeft);
  return {k, up};
}

QPen RunPen(const ui::ShownRun& shown) {
  const ui::RunStyle style = ui::RunStyleOf(shown.style);
  QColor color = style.color;
  if (shown.past) color.setAlphaF(kFadedAlpha);
  QPen pen(color, shown.past ? 1.5 : 2, style.dash);
  return pen;
}

}  // namespace

ConvergenceChart::ConvergenceChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ConvergenceChart"));
  setAccessibleName(QStringLiteral("Сходимость"));
  setAccessibleDescription(objectName());
  values_ = NewChart(QStringLiteral("ValueChart"));
  norms_ = NewChart(QStringLiteral("NormChart"));
  norms_->legend()->hide();  // the same runs in the same styles as above
  valueView_ = NewView(values_, this, QStringLiteral("U(X_k) − U*"));
  normView_ = NewView(norms_, this, QStringLiteral("|∇| в X_k"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(valueView_, 1);
  layout->addWidget(normView_, 1);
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
  if (!std::isfinite(least_)) least_ = 0;

  const auto [valueK, valueUp] = Axes(values_, QStringLiteral("U − U*"), lastK);
  const auto [normK, normUp] = Axes(norms_, QStringLiteral("|∇|"), lastK);
  valuesLeftOut_ = normsLeftOut_ = 0;
  double vLow = std::numeric_limits<double>::infinity(), vHigh = 0;
  double nLow = tolerance > 0 ? tolerance : vLow, nHigh = tolerance > 0 ? tolerance : 0;
  for (const ui::ShownRun& shown : runs) {
    const engine::Run& run = *shown.run;
    auto* values = new QLineSeries;
    auto* norms = new QLineSeries;
    values->setName(shown.legend);
    norms->setName(shown.legend);
    values->setPen(RunPen(shown));
    norms->setPen(RunPen(shown));
    values->setPointsVisible(true);
    norms->setPointsVisible(true);
    for (int k = 0; k <= run.last(); ++k) {
      // In extended, stored as the chart's double.
      const double d = static_cast<double>(static_cast<long double>(run.points[k].value) - least_);
      if (d > 0 && std::isfinite(d)) {
        values->append(k, d);
        vLow = std::min(vLow, d);
        vHigh = std::max(vHigh, d);
      } else {
        ++valuesLeftOut_;
      }
      const double n = run.iterations.NormAt(k);
      if (n > 0 && std::isfinite(n)) {
        norms->append(k, n);
        nLow = std::min(nLow, n);
        nHigh = std::max(nHigh, n);
      } else {
        ++normsLeftOut_;
      }
    }
    values_->addSeries(values);
    values->attachAxis(valueK);
    values->attachAxis(valueUp);
    norms_->addSeries(norms);
    norms->attachAxis(normK);
    norms->attachAxis(normUp);
  }
  const LogRange v = RangeOf(vLow, vHigh), n = RangeOf(nLow, nHigh);
  valueUp->setBase(v.base);
  valueUp->setRange(v.low, v.high);
  normUp->setBase(n.base);
  normUp->setRange(n.low, n.high);
  if (tolerance > 0 && std::isfinite(tolerance)) {
    auto* p = new QLineSeries;
    p->setName(QStringLiteral("p = ") + text(tolerance));
    p->setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5, Qt::DashDotLine));
    p->append(0, tolerance);
    p->append(std::max(1, lastK), tolerance);
    norms_->addSeries(p);
    p->attachAxis(normK);
    p->attachAxis(normUp);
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
