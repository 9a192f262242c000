// SPDX-License-Identifier: MIT
// The yardstick for the window's start-up: the least a Qt Widgets + Charts program of the
// window's size must pay — the application object, one fixed-size top-level widget and one chart
// view with a line series on value axes, shown and left in its event loop.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare window"));
  window.setFixedSize(470, 467);

  auto* chart = new QChart;
  auto* series = new QLineSeries;
  series->append(0, 1);
  series->append(1, 0);
  chart->addSeries(series);
  auto* x = new QValueAxis;
  auto* y = new QValueAxis;
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  auto* view = new QChartView(chart, &window);
  view->setGeometry(0, 0, 465, 250);

  window.show();
  return QApplication::exec();
}
