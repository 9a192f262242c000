// SPDX-License-Identifier: MIT
// The whole road of a student's session in the real window on a real X server (xcb under a
// private Xvfb, started by road_xvfb): "Старт", every wizard screen with the form's own texts
// in a comma locale, "Пуск" for each of the three test functions, the last point's lines, the
// explorer over points 0 ... L, a second run with a changed h, the descent map, and a run of
// the student's own function (Rosenbrock's) typed on "Шаг 1" with its map. The window is driven
// only by mouse clicks and typed keys, each click at a spot where the window shows that control on
// top (QApplication::widgetAt), and every stage leaves a screenshot in $MINIMIZER_ROAD_SHOTS.
#include <QAbstractItemView>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/descent.h"
#include "engine/function.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "formtest.h"
#include "runtime/conversions.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/mapcompare.h"
#include "ui/mapview.h"
#include "ui/mapwindow.h"
#include "ui/surfaceview.h"
#include "ui/widgets/combobox.h"
#include "ui/widgets/comparepanel.h"
#include "ui/widgets/convergencechart.h"
#include "ui/widgets/listbox.h"
#include "ui/widgets/objectivechart.h"
#include "ui/widgets/pagecontrol.h"
#include "ui/widgets/summarytable.h"
#include "ui/widgets/updown.h"

namespace {

// Every box that the window would show; on this road there must be none.
class BoxRecorder : public ui::Dialogs {
 public:
  QStringList shown;
  QString fileAnswer;  // the file a save question is answered with
  void show(QWidget*, ui::BoxKind, const QString& caption, const QString& text) override {
    shown << caption + ": " + text;
  }
  QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return fileAnswer;
  }
};

// What the engine computes for the data on the wizard's screens, taken before "Пуск".
struct EngineFigures {
  std::vector<engine::TrajectoryPoint> points;  // 0 ... LastPoint
  bool inRange = false;
};

QString Comma(double value) { return QString::fromStdString(runtime::FloatToStr(value, ',')); }

}  // namespace

class RoadTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void welcome();
  void start();
  void eachFunction_data();
  void eachFunction();
  void secondRunWithChangedStep();
  void descentMap();
  void compareRules();
  void studentFunction();
  void compareRosenbrock();
  void cleanupTestCase();

 private:
  template <class T>
  T* control(const char* name) const;

  // The user's actions; each first checks that the control is the one on top at that spot.
  void click(QWidget* widget, QPoint at = {});
  void clickNamed(const char* name) { click(control<QWidget>(name)); }
  void clickNamedIn(QWidget* window, const char* name) {
    QWidget* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
    QVERIFY2(widget, name);
    click(widget);
  }
  void pick(const char* comboName, int row);
  void retype(const char* editName, const QString& text);

  void wizard(int function);
  EngineFigures figures(const engine::Function& function);
  void chooseLastPoint(const EngineFigures& expected);
  void explore(const EngineFigures& expected);
  void backToFirstPage();
  void shot(const QString& name);
  void shotAlone(QWidget* widget, const QString& name);
  MapWindow* mapByKey();

  BoxRecorder boxes_;
  std::unique_ptr<TForm1> window_;
  QDir shots_;
  QString stagePrefix_;
  bool seriesChanged_ = false;  // by "Пуск", "Построить" or " Доп. опции" since the last shot
};

template <class T>
T* RoadTest::control(const char* name) const {
  T* found = window_->findChild<T*>(QString::fromLatin1(name));
  if (!found) qFatal("the window has no control %s", name);
  return found;
}

void RoadTest::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
  const QByteArray dir = qgetenv("MINIMIZER_ROAD_SHOTS");
  QVERIFY2(!dir.isEmpty(), "MINIMIZER_ROAD_SHOTS names the directory of the screenshots");
  shots_ = QDir(QString::fromLocal8Bit(dir));
  QVERIFY(shots_.mkpath("."));

  engine::ResetState();
  form1::ResetState();
  ui::SetDialogs(&boxes_);
  window_ = std::make_unique<TForm1>();
  Form1 = window_.get();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  QCOMPARE(window_->size(), QSize(470, 467));
}

void RoadTest::cleanupTestCase() {
  QVERIFY2(boxes_.shown.isEmpty(), qPrintable(boxes_.shown.join("; ")));
  Form1 = nullptr;
  window_.reset();
  ui::SetDialogs(nullptr);
}

void RoadTest::click(QWidget* widget, QPoint at) {
  QVERIFY2(widget->isVisible(), qPrintable(widget->objectName() + " is not shown"));
  QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName() + " is disabled"));
  if (at.isNull()) at = widget->rect().center();
  const QPoint global = widget->mapToGlobal(at);
  QWidget* there = QApplication::widgetAt(global);
  QVERIFY2(there == widget,
           qPrintable(QStringLiteral("at %1,%2 the screen shows %3, not %4")
                          .arg(global.x())
                          .arg(global.y())
                          .arg(there ? there->objectName() : "nothing", widget->objectName())));
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the drop-down with a click on its arrow and chooses a row: a click on the row when
// the list shows it, otherwise the keys Home, Down ... Down and Return in the open list.
void RoadTest::pick(const char* comboName, int row) {
  auto* box = control<ComboBox>(comboName);
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = true;
  option.subControls = QStyle::SC_All;
  const QRect arrow =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
  click(box, arrow.center());
  if (QTest::currentTestFailed()) return;
  QAbstractItemView* list = box->view();
  QTRY_VERIFY(list->isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(list->window()));
  QVERIFY(row < list->model()->rowCount());
  // The press that opened the list does not also choose from it.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  shot(QStringLiteral("%1-list-row%2").arg(comboName).arg(row));

  const QRect rect = list->visualRect(list->model()->index(row, 0));
  if (list->viewport()->rect().contains(rect)) {
    click(list->viewport(), rect.center());
  } else {
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
  }
  QTRY_VERIFY(!list->isVisible());
  QCOMPARE(box->itemIndex(), row);
}

void RoadTest::retype(const char* editName, const QString& text) {
  auto* edit = control<QLineEdit>(editName);
  click(edit);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
  QCOMPARE(edit->text(), text);
}

// The X server's pixels where the window and any list opened over it stand.
void RoadTest::shot(const QString& name) {
  // After a change of its series the chart animates; its value marks stand at once. The
  // chart is made when the results are first shown.
  auto* chart = window_->findChild<ObjectiveChart*>("Chart1");
  QTest::qWait(seriesChanged_ && chart ? chart->chart()->animationDuration() + 150 : 150);
  seriesChanged_ = false;
  QRect area = window_->frameGeometry();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) area |= top->frameGeometry();
  QScreen* screen = window_->screen();
  area &= screen->geometry();
  const QPixmap pixels = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  const QString file = shots_.filePath(stagePrefix_ + name + ".png");
  QVERIFY2(pixels.save(file), qPrintable("cannot write " + file));
}

// A window or a widget alone, as the screen shows it, for the README.
void RoadTest::shotAlone(QWidget* widget, const QString& name) {
  QTest::qWait(150);
  const QRect frame = widget->isWindow() ? widget->frameGeometry()
                                         : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  const QPixmap pixels =
      widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  QVERIFY(pixels.save(shots_.filePath(name + ".png")));
}

// Ctrl+M through the main window, as the X server delivers it: the map window shown.
MapWindow* RoadTest::mapByKey() {
  window_->activateWindow();
  if (!QTest::qWaitFor([this] { return window_->isActiveWindow(); })) return nullptr;
  QTest::keyClick(window_->windowHandle(), Qt::Key_M, Qt::ControlModifier);
  MapWindow* map = window_->mapWindow();
  if (!map || !QTest::qWaitFor([map] { return map->isVisible(); })) return nullptr;
  return QTest::qWaitForWindowExposed(map) ? map : nullptr;
}

void RoadTest::welcome() {
  QVERIFY(control<QWidget>("Panel1")->isVisible());
  QVERIFY(!control<QWidget>("Panel6")->isVisible());
  shot("01-welcome");
}

void RoadTest::start() {
  clickNamed("Start");
  QVERIFY(!control<QWidget>("Panel1")->isVisible());
  QCOMPARE(control<PageControl>("PageControl1")->currentIndex(), 0);
  QCOMPARE(control<QLineEdit>("Edit2")->text(), QString::fromUtf8(engine::FuncText[0]));
  shot("02-step1");
}

void RoadTest::eachFunction_data() {
  QTest::addColumn<int>("function");
  QTest::addColumn<int>("moves");  // the runs from the form's data, counted by hand
  QTest::newRow("cubic") << 0 << 13;
  QTest::newRow("mixed") << 1 << 16;
  QTest::newRow("squares") << 2 << 23;
}

void RoadTest::eachFunction() {
  QFETCH(int, function);
  QFETCH(int, moves);
  stagePrefix_ = QStringLiteral("f%1-").arg(function);
  if (function > 0) {
    backToFirstPage();
    if (QTest::currentTestFailed()) return;
    click(control<UpDown>("UD")->button(UpDown::Next));
    QCOMPARE(control<UpDown>("UD")->position(), function);
    QCOMPARE(control<QLineEdit>("Edit2")->text(), QString::fromUtf8(engine::FuncText[function]));
    shot("02-step1");
  }
  wizard(function);
  if (QTest::currentTestFailed()) return;

  const EngineFigures expected = figures(function);
  QCOMPARE(static_cast<int>(expected.points.size()) - 1, moves);
  clickNamed("Pusk");
  seriesChanged_ = true;
  QVERIFY(control<QWidget>("Panel6")->isVisible());
  auto* chart = control<ObjectiveChart>("Chart1");
  QCOMPARE(chart->series1()->count(), moves);
  for (int i = 0; i < moves; ++i)
    QCOMPARE(chart->series1()->at(i), QPointF(i, expected.points[i][2]));
  shot("09-results");

  chooseLastPoint(expected);
  if (QTest::currentTestFailed()) return;
  if (function == 0) {  // the results panel as a student first sees it, for the README
    stagePrefix_.clear();
    shot("results-panel");
    stagePrefix_ = QStringLiteral("f%1-").arg(function);
  }
  explore(expected);
  QVERIFY2(boxes_.shown.isEmpty(), qPrintable(boxes_.shown.join("; ")));
}

// From the results back to "Шаг 1" by the wizard's own buttons.
void RoadTest::backToFirstPage() {
  clickNamed("Button8");
  QVERIFY(!control<QWidget>("Panel6")->isVisible());
  QCOMPARE(control<PageControl>("PageControl1")->currentIndex(), 2);
  clickNamed("Sh3Back");  // to the parameter screen
  QVERIFY(control<QWidget>("Panel4")->isVisible());
  clickNamed("Sh2Back");  // to a fresh coordinate entry
  QVERIFY(!control<QWidget>("Panel4")->isVisible());
  QCOMPARE(control<QLabel>("Per")->text(), QStringLiteral("X1 ="));
  clickNamed("Sh2Back");  // to "Шаг 1"
  QCOMPARE(control<PageControl>("PageControl1")->currentIndex(), 0);
}

// Through every screen of the wizard with the texts the form offers.
void RoadTest::wizard(int function) {
  auto* pages = control<PageControl>("PageControl1");
  clickNamed("Sh1Next");
  QCOMPARE(pages->currentIndex(), 1);
  QCOMPARE(control<QLabel>("Kol")->text(), QStringLiteral("2"));
  shot("03-step2-count");

  clickNamed("Button1");
  QVERIFY(control<QWidget>("Panel3")->isVisible());
  QCOMPARE(control<QLabel>("Per")->text(), QStringLiteral("X1 ="));
  shot("04-step2-x1");

  clickNamed("Button2");
  QCOMPARE(control<QLabel>("Per")->text(), QStringLiteral("X2="));
  shot("05-step2-x2");

  clickNamed("Button2");
  QVERIFY(control<QWidget>("Panel4")->isVisible());
  shot("06-step2-parameters");

  clickNamed("Button3");
  QVERIFY(control<QWidget>("Panel5")->isVisible());
  shot("07-step2-done");

  clickNamed("Sh2Next");
  QCOMPARE(pages->currentIndex(), 2);
  shot("08-step3");

  // What the screens stored: the form's texts read with a comma.
  QCOMPARE(control<UpDown>("UD")->position(), function);
  QCOMPARE(FormHarness::DefaultDataMismatch(), QString());
}

// The engine's own run on the data that the wizard stored; "Пуск" then runs it again.
EngineFigures RoadTest::figures(const engine::Function& function) {
  engine::RunDescent(function);
  EngineFigures f;
  f.points.assign(engine::Trajectory.begin(), engine::Trajectory.begin() + engine::LastPoint + 1);
  f.inRange = engine::InRange;
  // Nothing of this run is left for the window to show: "Пуск" must make its own.
  engine::Trajectory.clear();
  engine::LastPoint = 0;
  engine::InRange = !f.inRange;
  return f;
}

void RoadTest::chooseLastPoint(const EngineFigures& expected) {
  const int last = static_cast<int>(expected.points.size()) - 1;
  auto* nomer = control<ComboBox>("Nomer");
  QCOMPARE(nomer->count(), last + 1);
  for (int i = 0; i <= last; ++i) QCOMPARE(nomer->itemText(i), QString::number(i));
  auto* list = control<ListBox>("ListT");

  pick("Nomer", 0);
  const auto& first = expected.points.front();
  QCOMPARE(list->lines(), QStringList({Comma(first[0]), Comma(first[1]), Comma(first[2])}));

  pick("Nomer", last);
  const auto& point = expected.points.back();
  QStringList lines{Comma(point[0]), Comma(point[1]), Comma(point[2]), " Минимум"};
  if (!expected.inRange)
    lines << "Следующая точка в"
          << "диапозон не входит";
  QCOMPARE(list->lines(), lines);
  shot("10-results-last-point");
}

// " Доп. опции", variable 1, points 0 ... L, "Построить"; then the explorer is closed again.
void RoadTest::explore(const EngineFigures& expected) {
  const int last = static_cast<int>(expected.points.size()) - 1;
  clickNamed("CB2");
  seriesChanged_ = true;
  QVERIFY(control<QWidget>("Panel7")->isVisible());
  shot("11-explorer");

  pick("Perem", 0);
  pick("CB3", 0);
  QCOMPARE(control<ComboBox>("CB4")->count(), last + 1);
  pick("CB4", last);
  if (QTest::currentTestFailed()) return;
  clickNamed("Bild");
  seriesChanged_ = true;

  QStringList lines;
  std::vector<QPointF> plotted;
  for (int i = 0; i <= last; ++i) {
    lines << Comma(expected.points[i][0]);
    plotted.emplace_back(i, expected.points[i][0]);
  }
  QCOMPARE(control<ListBox>("ListP")->lines(), lines);
  auto* chart = control<ObjectiveChart>("Chart1");
  QVERIFY(chart->isActive(chart->series2()));
  QVERIFY(!chart->isActive(chart->series1()));
  QCOMPARE(chart->series2()->points(), QList<QPointF>(plotted.begin(), plotted.end()));
  shot("12-explorer-plotted");

  clickNamed("CB2");
  seriesChanged_ = true;
  QVERIFY(!control<QWidget>("Panel7")->isVisible());
  QVERIFY(chart->isActive(chart->series1()));
}

// "Назад" to the parameter screen, h = 1,5 typed over 0,1, and "Пуск" again on the squares:
// the first trial (1, 1) is worse than the start, so Step is halved to 0.75 and every move
// multiplies both coordinates by -0.5, from 0.25 to point 8 = -0.001953125 (to the rounding of
// the difference quotients), where the gradient norm 2 * 0.001953125 * sqrt(2) is below p = 0.01.
void RoadTest::secondRunWithChangedStep() {
  stagePrefix_ = QStringLiteral("h-");
  QCOMPARE(control<UpDown>("UD")->position(), 2);
  clickNamed("Button8");
  clickNamed("Sh3Back");
  QVERIFY(control<QWidget>("Panel4")->isVisible());
  retype("Edit6", "1,5");
  shot("06-step2-parameters");
  clickNamed("Button3");
  clickNamed("Sh2Next");
  QCOMPARE(engine::StepFactor, 1.5);
  QCOMPARE(engine::StartPoint[0], -0.5);

  const EngineFigures expected = figures(2);
  QCOMPARE(static_cast<int>(expected.points.size()) - 1, 8);
  clickNamed("Pusk");
  seriesChanged_ = true;
  QVERIFY(control<QWidget>("Panel6")->isVisible());
  // Nomer's field still shows the point chosen before "Назад".
  QCOMPARE(control<ComboBox>("Nomer")->text(), QStringLiteral("23"));
  QCOMPARE(control<ListBox>("ListT")->count(), 0);
  pick("Nomer", 8);
  const auto& point = expected.points.back();
  const QStringList lines = control<ListBox>("ListT")->lines();
  QCOMPARE(lines, QStringList({Comma(point[0]), Comma(point[1]), Comma(point[2]), " Минимум"}));
  // The hand figures hold up to the rounding of the difference quotients.
  const std::array<double, 3> byHand{-0.001953125, -0.001953125, 1 + 2 * 0.001953125 * 0.001953125};
  for (int j = 0; j < 3; ++j) {
    const double shown = QString(lines[j]).replace(',', '.').toDouble();
    QVERIFY2(std::abs(shown - byHand[j]) < 1e-12, qPrintable(lines[j]));
  }
  shot("10-results-last-point");
}

// On the results of the squares with h = 1,5: a right click on the chart opens its menu,
// "Карта спуска…" the map beside the window; three presses of "Следующая итерация" step
// through the first three iterations (the first halves the step), and "Сохранить…" writes the
// view. The map at iteration 1 is also left alone in map-window.png, for the README.
void RoadTest::descentMap() {
  stagePrefix_ = QStringLiteral("map-");
  // The main window at the screen's left: the map has the room for its full size beside it.
  const QRect available = window_->screen()->availableGeometry();
  window_->move(available.left(), window_->frameGeometry().top());
  QTRY_COMPARE(window_->frameGeometry().left(), available.left());
  auto* chart = control<ObjectiveChart>("Chart1");
  const QPoint inside = chart->chart()->plotArea().center().toPoint();
  QWidget* port = chart->viewport();
  QVERIFY(QApplication::widgetAt(port->mapToGlobal(inside)) == port);
  // Through the window, as the X server delivers it: the window then makes the context-menu
  // event of the press, which a click sent to the widget itself would not have.
  const QPoint inWindow = port->mapTo(window_.get(), inside);
  QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, inWindow);
  QTRY_VERIFY(chart->contextMenu() && chart->contextMenu()->isVisible());
  QMenu* menu = chart->contextMenu();
  QVERIFY(QTest::qWaitForWindowExposed(menu));
  shot("01-chart-menu");
  QCOMPARE(menu->actions().front()->text(), QStringLiteral("Карта спуска…"));
  click(menu, menu->actionGeometry(menu->actions().front()).center());
  QTRY_VERIFY(window_->mapWindow() && window_->mapWindow()->isVisible());
  MapWindow* map = window_->mapWindow();
  QVERIFY(QTest::qWaitForWindowExposed(map));
  QVERIFY(map->screen()->availableGeometry().contains(map->frameGeometry()));
  QVERIFY(!map->frameGeometry().intersects(window_->frameGeometry()));
  // 720 x 600 and the tab bar of "Карта" and "Сходимость" over the map.
  QCOMPARE(map->size().width(), 720);
  QVERIFY(map->size().height() > 600);
  QCOMPARE(map->iteration(), 0);
  shot("02-iteration-0");

  auto* next = map->findChild<QToolButton*>("NextIteration");
  QVERIFY(next);
  const QStringList texts{
      QStringLiteral("итерация 1: шаг 0,75, делений шага 1, d = -0,374999999999999, "
                     "|∇| в новой точке = 0,707106781186564"),
      {},
      {}};
  for (int k = 1; k <= 3; ++k) {
    click(next);
    QCOMPARE(map->iteration(), k);
    QCOMPARE(map->findChild<QSlider*>("IterationSlider")->value(), k);
    if (!texts[k - 1].isEmpty()) QCOMPARE(map->iterationText().section('\n', 0, 0), texts[k - 1]);
    QVERIFY(map->iterationText().startsWith(QStringLiteral("итерация %1: шаг ").arg(k)));
    shot(QStringLiteral("%1-iteration-%2").arg(k + 2, 2, 10, QChar('0')).arg(k));
    if (k == 1) {
      QTest::qWait(100);
      const QRect frame = map->frameGeometry();
      const QPixmap alone =
          map->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
      QVERIFY(alone.save(shots_.filePath("map-window.png")));
    }
  }

  const QString file = shots_.filePath("map-view.png");
  QFile::remove(file);
  boxes_.fileAnswer = file;
  click(map->findChild<QPushButton*>("SaveMap"));
  const QImage saved(file);
  QCOMPARE(saved.size(), map->pictureSize());
  boxes_.fileAnswer.clear();
  map->close();
  QVERIFY(map->isHidden());
}

// Back to "Шаг 1", Rosenbrock's function typed over the cubic's text, the interval -2 ... 2
// and h = 0,01: the first move jumps from (-0,5; -0,5) across the valley to (1,0302; 1), the
// next ones follow it to (0,9927; 0,9855) near the minimum (1; 1), where no halving can move
// the point any more. Ctrl+M then shows the run on the map, level lines of the formula.
void RoadTest::studentFunction() {
  stagePrefix_ = QStringLiteral("r-");
  const QString rosenbrock = QStringLiteral("(1-x1)^2+100*(x2-x1^2)^2");
  backToFirstPage();
  if (QTest::currentTestFailed()) return;
  click(control<UpDown>("UD")->button(UpDown::Next));  // from the squares round to the cubic
  QCOMPARE(control<QLineEdit>("Edit2")->text(), QString::fromUtf8(engine::FuncText[0]));
  retype("Edit2", rosenbrock);
  shot("02-step1");

  clickNamed("Sh1Next");
  QCOMPARE(control<PageControl>("PageControl1")->currentIndex(), 1);
  QCOMPARE(control<QLabel>("Kol")->text(), QStringLiteral("2"));
  clickNamed("Button1");
  for (int k = 0; k < 2; ++k) {
    retype("Edit3", "-2");
    retype("Edit5", "2");
    if (k == 0) shot("04-step2-x1");
    clickNamed("Button2");
  }
  QVERIFY(control<QWidget>("Panel4")->isVisible());
  retype("Edit6", "0,01");
  clickNamed("Button3");
  clickNamed("Sh2Next");
  QCOMPARE(engine::RangeLow[1], -2.0);
  QCOMPARE(engine::StepFactor, 0.01);

  const EngineFigures expected = figures(engine::Function::Typed(rosenbrock.toStdString(), ','));
  QCOMPARE(static_cast<int>(expected.points.size()) - 1, 9);
  QVERIFY(std::abs(expected.points[1][0] - 1.0302) < 1e-12);
  clickNamed("Pusk");
  seriesChanged_ = true;
  QVERIFY(control<QWidget>("Panel6")->isVisible());
  auto* chart = control<ObjectiveChart>("Chart1");
  QCOMPARE(chart->series1()->count(), 9);
  for (int i = 0; i < 9; ++i) QCOMPARE(chart->series1()->at(i), QPointF(i, expected.points[i][2]));
  pick("Nomer", 9);
  const auto& last = expected.points.back();
  QCOMPARE(control<ListBox>("ListT")->lines(),
           QStringList({Comma(last[0]), Comma(last[1]), Comma(last[2]), " Минимум"}));
  QVERIFY(std::abs(last[0] - 0.9927) < 1e-4 && std::abs(last[1] - 0.9855) < 1e-4);
  shot("10-results-last-point");
  stagePrefix_.clear();
  shot("rosenbrock-results");  // for the README
  stagePrefix_ = QStringLiteral("r-");

  // The key through the window, as the X server delivers it, where the shortcut map sees it.
  window_->activateWindow();
  QTRY_VERIFY(window_->isActiveWindow());
  QTest::keyClick(window_->windowHandle(), Qt::Key_M, Qt::ControlModifier);
  MapWindow* map = window_->mapWindow();
  QVERIFY(map);
  QTRY_VERIFY(map->isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(map));
  const engine::Run* run = map->view()->run();
  QVERIFY(run && run->function.IsFormula());
  QCOMPARE(QString::fromStdString(run->FunctionText()), rosenbrock);
  QCOMPARE(run->last(), 9);
  // The comparison of the stage before is put away: this run alone on the map and its surface.
  if (map->compare()->comparing()) click(map->compare()->toggle());
  QTRY_VERIFY(!map->compare()->panel()->isVisible());
  QCOMPARE(map->iterationCount(), run->IterationCount());
  QCOMPARE(map->iteration(), 0);
  shot("11-map");
  QTest::qWait(100);
  const QRect frame = map->frameGeometry();
  const QPixmap alone =
      map->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  QVERIFY(alone.save(shots_.filePath("map-rosenbrock-window.png")));
  click(map->findChild<QToolButton*>("NextIteration"));
  QCOMPARE(map->iteration(), 1);
  QVERIFY(map->iterationText().startsWith(QStringLiteral("итерация 1: шаг 0,01, делений шага 0")));
  shot("12-map-iteration-1");

  // The replay as a GIF through "Сохранить…", "Путь до итерации" on: a frame for each
  // iteration, which Qt's reader reads back; a few frames kept as pictures to look at.
  click(map->findChild<QCheckBox*>("GrowingPath"));
  QVERIFY(map->view()->growing());
  boxes_.fileAnswer = shots_.filePath("replay-rosenbrock.gif");
  clickNamedIn(map, "SaveMap");
  QVERIFY2(boxes_.shown.isEmpty(), qPrintable(boxes_.shown.join("; ")));
  QImageReader gif(boxes_.fileAnswer, "gif");
  QCOMPARE(gif.loopCount(), -1);
  int frames = 0;
  for (QImage image; gif.read(&image); ++frames) {
    QCOMPARE(image.size(), map->animationFrames().front().size());
    if (frames == 0 || frames == 3 || frames == map->iterationCount())
      QVERIFY(image.save(
          shots_.filePath(QStringLiteral("replay-rosenbrock-frame-%1.png").arg(frames))));
  }
  QCOMPARE(frames, map->iterationCount() + 1);

  // The surface on its tab, with the path and iteration 1 on it; the arrows turn it.
  QTabBar* tabs = map->tabBar();
  click(tabs, tabs->tabRect(1).center());
  QTRY_VERIFY(map->surfaceShown());
  SurfaceView* surface = map->surface();
  QTRY_VERIFY(surface->isVisible());
  QCOMPARE(surface->iteration(), 1);
  click(surface);
  QTRY_VERIFY(surface->hasFocus());
  shot("13-surface");
  QTest::qWait(100);
  const QRect surfaceFrame = map->frameGeometry();
  QVERIFY(map->screen()
              ->grabWindow(0, surfaceFrame.x(), surfaceFrame.y(), surfaceFrame.width(),
                           surfaceFrame.height())
              .save(shots_.filePath("surface-rosenbrock-window.png")));
  const plot::Orientation before = surface->orientation();
  QTest::keyClick(surface->windowHandle(), Qt::Key_Right);
  QTRY_COMPARE(surface->orientation().azimuth, before.azimuth + SurfaceView::kTurnStep);
  QCOMPARE(map->iteration(), 1);
  shot("14-surface-turned");
  click(tabs, tabs->tabRect(0).center());
  QTRY_VERIFY(!map->surfaceShown());
  map->close();
  QVERIFY2(boxes_.shown.isEmpty(), qPrintable(boxes_.shown.join("; ")));
}

// The seven rules on the squares with h = 1,5 (the run of the stage before): "Сравнить
// правила" opens the panel and the table; each rule's box, clicked, runs it. A fixed step and
// the heavy ball's first move (the fixed step) leave the interval at once, halving converges in
// 8 moves, steepest descent and Newton's method reach the centre in one. A click on a row makes
// its run the one the lines describe; "Сходимость" charts them all. Shots of the map, the
// table and the chart go to compare-*.png for the README.
void RoadTest::compareRules() {
  stagePrefix_ = QStringLiteral("compare-");
  MapWindow* map = mapByKey();
  QVERIFY(map);
  MapCompare* compare = map->compare();
  click(compare->toggle());
  QTRY_VERIFY(compare->panel()->isVisible());
  QVERIFY(compare->table()->isVisible());
  QVERIFY(map->screen()->availableGeometry().contains(map->frameGeometry()));
  for (const engine::Rule rule : engine::AllRules) {
    QCheckBox* box = compare->panel()->ruleBox(rule);
    if (rule == engine::Rule::Halving) {
      QVERIFY(box->isChecked());
      continue;
    }
    click(box, QPoint(8, box->height() / 2));
    QVERIFY2(box->isChecked(), engine::RuleName(rule));
  }
  SummaryTable* table = compare->table();
  QCOMPARE(table->model()->rowCount(), 7);
  const auto cell = [table](int row, int column) {
    return table->model()->index(row, column).data().toString();
  };
  const QStringList iterations{"8", "1", "4", "1", "1", "1", "1"};
  const QStringList stops{"минимум", "следующая точка вне диапазона", "минимум",
                          "минимум", "следующая точка вне диапазона", "минимум",
                          "минимум"};
  for (int row = 0; row < 7; ++row) {
    QCOMPARE(cell(row, 0), QString::fromUtf8(engine::RuleTitle(engine::AllRules[row])));
    QCOMPARE(cell(row, 1), iterations[row]);
    QCOMPARE(cell(row, 4), stops[row]);
  }
  QCOMPARE(cell(0, 5), QStringLiteral("-0,00195312"));
  QVERIFY2(boxes_.shown.isEmpty(), qPrintable(boxes_.shown.join("; ")));
  shot("01-seven-rules");
  shotAlone(map, "compare-squares");
  shotAlone(table, "compare-table");

  // The row of steepest descent, clicked: the lines describe its one iteration.
  const QModelIndex steepest = table->model()->index(3, 0);
  click(table->viewport(), table->visualRect(steepest).center());
  QCOMPARE(compare->described(), compare->shown()[3].run.get());
  click(map->findChild<QToolButton*>("FirstIteration"));
  click(map->findChild<QToolButton*>("NextIteration"));
  QCOMPARE(map->iteration(), 1);
  QVERIFY(map->iterationText().startsWith(QStringLiteral("итерация 1: ")));
  QCOMPARE(map->iterationCount(), 8);  // halving's eight
  shot("02-steepest-iteration-1");

  QTabBar* tabs = map->tabs()->tabBar();
  click(tabs, tabs->tabRect(2).center());
  QCOMPARE(map->tabs()->currentWidget(), compare->chart());
  QCOMPARE(compare->chart()->valueChart()->series().size(), 7);
  shot("03-convergence");
  shotAlone(map, "compare-convergence");
  click(tabs, tabs->tabRect(0).center());
  map->close();
  QVERIFY2(boxes_.shown.isEmpty(), qPrintable(boxes_.shown.join("; ")));
}

// Rosenbrock's function of the stage before with h = 0,001 instead of 0,01: the run of "Пуск"
// fills the store (its warning box, as ever), and so do four other rules, silently, each row
// saying so; steepest descent stalls at move 22, Newton's method converges in 5 moves.
void RoadTest::compareRosenbrock() {
  stagePrefix_ = QStringLiteral("rc-");
  clickNamed("Button8");
  clickNamed("Sh3Back");
  QVERIFY(control<QWidget>("Panel4")->isVisible());
  retype("Edit6", "0,001");
  clickNamed("Button3");
  clickNamed("Sh2Next");
  QCOMPARE(engine::StepFactor, 0.001);
  clickNamed("Pusk");
  seriesChanged_ = true;
  QCOMPARE(boxes_.shown,
           QStringList{QStringLiteral("Warning: ") + QString::fromUtf8(engine::StoreFullWarning)});
  boxes_.shown.clear();
  MapWindow* map = mapByKey();
  QVERIFY(map);
  MapCompare* compare = map->compare();
  // Comparing again: the rules checked before are checked still.
  QVERIFY(!compare->comparing());
  click(compare->toggle());
  QTRY_VERIFY(compare->comparing());
  QCOMPARE(compare->shown().size(), size_t{7});
  SummaryTable* table = compare->table();
  const auto cell = [table](int row, int column) {
    return table->model()->index(row, column).data().toString();
  };
  const QStringList iterations{"100", "100", "100", "22", "100", "100", "5"};
  for (int row = 0; row < 7; ++row) QCOMPARE(cell(row, 1), iterations[row]);
  QCOMPARE(cell(0, 4), QStringLiteral("хранилище заполнено"));
  QCOMPARE(cell(3, 4), QStringLiteral("шаг больше не уменьшает U"));
  QCOMPARE(cell(6, 4), QStringLiteral("минимум"));
  QVERIFY2(boxes_.shown.isEmpty(), qPrintable(boxes_.shown.join("; ")));
  // The whole of every path: the last iteration of the longest run.
  click(map->findChild<QToolButton*>("LastIteration"));
  QCOMPARE(map->iteration(), map->iterationCount());
  shot("01-seven-rules");
  shotAlone(map, "compare-rosenbrock");
  map->close();
}

QTEST_MAIN(RoadTest)
#include "road_test.moc"
