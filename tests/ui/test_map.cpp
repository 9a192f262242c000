// SPDX-License-Identifier: MIT
// The descent map "Карта спуска" and the results chart's menu: the map opens from the menu or
// Ctrl+M, follows a run, a failed run, a chosen point and a plotted range, replays the run
// iteration by iteration from its buttons and keys, saves its view, and survives hostile data;
// the menu copies the points, shows everything again and saves the chart.
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <cmath>

#include "engine/function.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "formtest.h"
#include "plot/maplevels.h"
#include "plot/markers.h"
#include "plot/path.h"
#include "plot/replaymap.h"
#include "plot/style.h"
#include "tests/default_problem.h"
#include "tests/plot/paintrecorder.h"
#include "ui/mapview.h"
#include "ui/mapwindow.h"
#include "ui/surfaceview.h"

namespace {

template <class T>
T* Control(MapWindow* map, const char* name) {
  T* w = map->findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("the map has no control %s", name);
  return w;
}

// Whether an SVG file is well-formed XML whose root is <svg>.
bool ParsesAsSvg(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QXmlStreamReader xml(&file);
  bool root = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && !root) {
      if (xml.name() != QStringLiteral("svg")) return false;
      root = true;
    }
  }
  return root && !xml.hasError();
}

// The squares with h = 0,01 fill the store: 100 iterations, the last one's point not stored.
Entry FullStore() {
  Entry e;
  e.func = 2;
  e.h = "0,01";
  return e;
}

// Where the window's parts stand, and the plot inside the view.
struct Layout {
  QRect view, slider, text, save;
  QRectF plot;
  bool operator==(const Layout&) const = default;
};
Layout LayoutOf(MapWindow* map) {
  return {map->view()->geometry(), Control<QSlider>(map, "IterationSlider")->geometry(),
          Control<QLabel>(map, "IterationText")->geometry(),
          Control<QPushButton>(map, "SaveMap")->geometry(),
          map->view()->frameFor(map->view()->size()).area};
}

// The pixel where the view draws point k of its run.
QPointF PointPixel(MapView* view, int k) {
  const plot::RunPoint& p = view->run()->points[k];
  return view->frameFor(view->size()).ToPixel(p.at.x1, p.at.x2);
}

}  // namespace

class TestMap : public QObject {
  Q_OBJECT

 private slots:
  // Nothing of the map exists until it is opened; it opens as a separate, non-modal window
  // of the main window, showing the run from iteration 0.
  void opensFromTheMenuAndTheKey() {
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    QVERIFY(f.form->mapWindow() == nullptr);
    QVERIFY(f.form->findChildren<MapView*>().isEmpty());

    // Ctrl+M opens it while the results show.
    QApplication::setActiveWindow(f.form.get());
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QTest::keyClick(f.form.get(), Qt::Key_M, Qt::ControlModifier);
    MapWindow* map = f.form->mapWindow();
    QVERIFY(map);
    QVERIFY(QTest::qWaitForWindowExposed(map));
    QCOMPARE(map->windowTitle(), QStringLiteral("Карта спуска"));
    QVERIFY(map->isWindow());
    QCOMPARE(map->parentWidget(), f.form.get());
    QCOMPARE(map->windowModality(), Qt::NonModal);
    QCOMPARE(map->message(), QString());
    QCOMPARE(map->iterationCount(), engine::Iterations.count);
    QCOMPARE(map->iteration(), 0);
    QCOMPARE(map->iterationText(),
             QStringLiteral("итерация 0: начальная точка\nX = (-0,5; -0,5), U = 3,875"));

    // Closing hides it; it opens again, the same window where it stood.
    const QPoint at(map->x() + 30, map->y() + 20);
    map->move(at);
    QVERIFY(map->close());
    QVERIFY(map->isHidden());
    QCOMPARE(OpenMap(f), map);
    QVERIFY(map->isVisible());
    QCOMPARE(map->pos(), at);

    // Over the wizard, the key does nothing.
    map->close();
    QVERIFY(f.press("Button8"));
    QTest::keyClick(f.form.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(map->isHidden());
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // Each "Пуск" redraws it from iteration 0; a failed run empties it and says why; a chosen
  // point and a plotted range are shown, and a new run chooses neither.
  void followsTheMainWindow() {
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    QVERIFY(f.pick("Nomer", 2));  // chosen before the map exists: shown when it opens
    MapWindow* map = OpenMap(f);
    QVERIFY(map);
    MapView* view = map->view();
    QCOMPARE(view->chosenPoint(), 2);
    QVERIFY(f.pick("Nomer", 4));
    QCOMPARE(view->chosenPoint(), 4);
    QVERIFY(f.typeInto("Nomer", "x"));
    QCOMPARE(view->chosenPoint(), -1);

    // The explorer's range 1 ... 3.
    QVERIFY(f.press("CB2"));
    QVERIFY(f.pick("Perem", 0));
    QVERIFY(f.pick("CB3", 1));
    QVERIFY(f.pick("CB4", 2));
    QVERIFY(f.press("Bild"));
    QCOMPARE(view->chosenRange(), std::make_pair(1, 3));
    QVERIFY(f.press("CB2"));

    map->setIteration(3);
    const int firstCount = map->iterationCount();
    QVERIFY(f.pressAll({"Button8", "Sh3Back"}));
    f.type("Edit6", "0,2");
    QVERIFY(f.pressAll({"Button3", "Sh2Next", "Pusk"}));
    QCOMPARE(map->iteration(), 0);
    QCOMPARE(map->iterationCount(), engine::Iterations.count);
    QVERIFY(map->iterationCount() != firstCount);
    QCOMPARE(view->chosenPoint(), -1);
    QVERIFY(view->chosenRange().first > view->chosenRange().second);
    QCOMPARE(view->run()->points.size(), static_cast<size_t>(engine::LastPoint + 1));

    // A run that faults: the box as before, and the map empty, saying so in a window that
    // keeps its size.
    QVERIFY(f.pressAll({"Button8", "Sh3Back"}));
    f.type("Edit6", "1e103");
    QCoreApplication::processEvents();
    const QSize before = map->size();
    QVERIFY(f.pressAll({"Button3", "Sh2Next", "Pusk"}));
    QCoreApplication::processEvents();
    QCOMPARE(map->size(), before);
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{Error("Floating point overflow.")});
    QVERIFY(view->run() == nullptr);
    QVERIFY(view->isHidden());
    QCOMPARE(map->message(), QStringLiteral("Пуск прерван ошибкой: переполнение с плавающей "
                                            "точкой. Карта пуста."));
    QCOMPARE(map->iterationCount(), 0);
    for (const char* name : {"FirstIteration", "PreviousIteration", "NextIteration",
                             "LastIteration", "PlayIteration", "SaveMap"}) {
      QVERIFY2(!Control<QWidget>(map, name)->isEnabled(), name);
    }
    QCOMPARE(map->iterationText(), QString());

    // The next good run draws again.
    QVERIFY(f.press("Sh3Back"));
    f.type("Edit6", "0,1");
    QVERIFY(f.pressAll({"Button3", "Sh2Next", "Pusk"}));
    QVERIFY(view->run() != nullptr);
    QCOMPARE(map->message(), QString());
    QVERIFY(view->isVisibleTo(map));
  }

  // The replay of the squares with h = 1,5, whose first iteration halves the step once.
  void stepsThroughTheIterations() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    const int n = map->iterationCount();
    QVERIFY(n >= 2);
    auto* slider = Control<QSlider>(map, "IterationSlider");
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), n);

    QVERIFY(Control<QToolButton>(map, "NextIteration")->isEnabled());
    QTest::mouseClick(Control<QToolButton>(map, "NextIteration"), Qt::LeftButton);
    QCOMPARE(map->iteration(), 1);
    // By hand: the trial Step 1,5 reaches (1; 1), U = 3 against 1,5 at the start, so the step
    // is halved once; Step 0,75 gives (0,25; 0,25), U = 1,125, d = -0,375, and the gradient
    // there is (0,5; 0,5), |∇| = √0,5. The difference quotient with g = 0,01 is not exact in
    // binary, which the last digits show. The second line: X and the new point, each with U.
    QCOMPARE(map->iterationText(),
             QStringLiteral("итерация 1: шаг 0,75, делений шага 1, "
                            "d = -0,374999999999999, |∇| в новой точке = 0,707106781186564\n"
                            "X = (-0,5; -0,5), U = 1,5  →  "
                            "точка 1 = (0,250000000000001; 0,250000000000001), U = 1,125"));
    // Under it, the exact gradient 2·X beside the difference quotients the run moved along.
    QCOMPARE(map->gradientText(),
             QStringLiteral("в X: точный ∇ = (-1; -1), разностный ∇ = (%1; %2)")
                 .arg(FormHarness::Number(engine::Iterations.records[0].gradient[0]),
                      FormHarness::Number(engine::Iterations.records[0].gradient[1])));
    QVERIFY(std::abs(engine::Iterations.records[0].d + 0.375) < 1e-12);
    QVERIFY(std::abs(engine::Iterations.records[0].gradNorm - std::sqrt(0.5)) < 1e-12);
    const plot::ReplayStep& step = map->view()->step();
    QCOMPARE(step.k, 1);
    QCOMPARE(step.from.at.x1, -0.5);
    QCOMPARE(step.trials.size(), size_t{2});
    QVERIFY(!step.trials[0].accepted);
    QCOMPARE(step.trials[0].step, 1.5);
    QCOMPARE(step.trials[0].x[0], 1.0);
    QVERIFY(step.trials[1].accepted);
    QCOMPARE(step.trials[1].x[1], 0.25);

    // Iteration 2 starts from point 1, and its label reads that iteration's record.
    QTest::mouseClick(Control<QToolButton>(map, "NextIteration"), Qt::LeftButton);
    const engine::IterationRecord& second = engine::Iterations.records[1];
    QCOMPARE(map->iterationText().section('\n', 0, 0),
             QStringLiteral("итерация 2: шаг %1, делений шага %2, d = %3, |∇| в новой точке = %4")
                 .arg(FormHarness::Number(second.step), FormHarness::Int(second.halvings),
                      FormHarness::Number(second.d), FormHarness::Number(second.gradNorm)));
    QCOMPARE(map->view()->step().from.at.x1, engine::Trajectory[1][0]);

    QTest::mouseClick(Control<QToolButton>(map, "LastIteration"), Qt::LeftButton);
    QCOMPARE(map->iteration(), n);
    QVERIFY(!Control<QToolButton>(map, "NextIteration")->isEnabled());
    QTest::mouseClick(Control<QToolButton>(map, "PreviousIteration"), Qt::LeftButton);
    QCOMPARE(map->iteration(), n - 1);
    QTest::mouseClick(Control<QToolButton>(map, "FirstIteration"), Qt::LeftButton);
    QCOMPARE(map->iteration(), 0);
    QCOMPARE(map->iterationText().section('\n', 0, 0),
             QStringLiteral("итерация 0: начальная точка"));
    QVERIFY(!Control<QToolButton>(map, "PreviousIteration")->isEnabled());
  }

  // The keys, on the map and on the slider: Right, Left, End, Home; Space plays and pauses.
  void keys_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("on the map") << "MapView";
    QTest::newRow("on the slider") << "IterationSlider";
  }
  void keys() {
    QFETCH(QString, focus);
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    QWidget* target = map->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    const int n = map->iterationCount();
    QTest::keyClick(target, Qt::Key_Right);
    QTest::keyClick(target, Qt::Key_Right);
    QCOMPARE(map->iteration(), 2);
    QTest::keyClick(target, Qt::Key_Left);
    QCOMPARE(map->iteration(), 1);
    QTest::keyClick(target, Qt::Key_End);
    QCOMPARE(map->iteration(), n);
    QTest::keyClick(target, Qt::Key_Right);
    QCOMPARE(map->iteration(), n);
    QTest::keyClick(target, Qt::Key_Home);
    QCOMPARE(map->iteration(), 0);
    QTest::keyClick(target, Qt::Key_Left);
    QCOMPARE(map->iteration(), 0);

    QTest::keyClick(target, Qt::Key_Space);
    QVERIFY(map->playing());
    QVERIFY(Control<QToolButton>(map, "PlayIteration")->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(map->iteration() >= 2, 3000);  // about two a second
    QTest::keyClick(target, Qt::Key_Space);
    QVERIFY(!map->playing());
    const int paused = map->iteration();
    QTest::qWait(2 * MapWindow::kPlayInterval);
    QCOMPARE(map->iteration(), paused);

    // Played to its end, the replay stops at the last iteration.
    map->setIteration(n - 1);
    QTest::mouseClick(Control<QToolButton>(map, "PlayIteration"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!map->playing(), 3000);
    QCOMPARE(map->iteration(), n);
  }

  // The cubic's crowded end gets the magnified inset in the window too, so that its points
  // 8 ... 11 carry their numbers (the plot has no room for them; 12 stands by the last point's
  // star even in the inset at the window's first size).
  void crowdedEndHasItsInset() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Entry{});
    QVERIFY(map);
    map->setIteration(map->iterationCount());
    MapView* view = map->view();
    PaintRecorder recorder(view->size());
    {
      QPainter painter(&recorder);
      view->paintPicture(painter, view->size());
    }
    QStringList texts;
    for (const PaintRecording::Text& t : recorder.recording.texts) texts << t.text;
    QVERIFY2(texts.filter(QRegularExpression(QStringLiteral("^увеличено ×\\d+$"))).size() == 1,
             qPrintable(texts.join(' ')));
    for (int k = 8; k <= 11; ++k) {
      QVERIFY2(texts.contains(QString::number(k)), qPrintable(QString::number(k)));
    }
  }

  // A run of one coordinate in the window: the points carry their numbers as in the command
  // line's picture, and the key says where the rejected trial lies beyond the view.
  void oneVariableHasNumbersAndKey() {
    engine::Problem problem =
        testing_problem::DefaultProblem(engine::Function::Typed("1/x1", '.'), 1);
    auto made = std::make_shared<engine::Run>(engine::Descend(problem));
    QVERIFY(made->last() >= 3);
    MapView view;
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setRun(made);
    PaintRecorder recorder(view.size());
    {
      QPainter painter(&recorder);
      view.paintPicture(painter, view.size());
    }
    QStringList texts;
    for (const PaintRecording::Text& t : recorder.recording.texts) texts << t.text;
    for (int k = 0; k <= made->last(); ++k) {
      QVERIFY2(texts.contains(QString::number(k)), qPrintable(QString::number(k)));
    }
    const QString said = texts.join(' ').simplified();  // the key wraps its lines
    QVERIFY2(said.contains(QStringLiteral("проба вне вида: x1 = 10,0339")), qPrintable(said));
    QVERIFY(view.viewRect().xMax < 2);
  }

  // Every control says what it is.
  void accessibleNames() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Entry{});
    QVERIFY(map);
    const QList<std::pair<const char*, QString>> names{{"IterationSlider", "Итерация"},
                                                       {"FirstIteration", "Первая итерация"},
                                                       {"PreviousIteration", "Предыдущая итерация"},
                                                       {"NextIteration", "Следующая итерация"},
                                                       {"LastIteration", "Последняя итерация"},
                                                       {"PlayIteration", "Воспроизведение"}};
    for (const auto& [name, accessible] : names)
      QCOMPARE(Control<QWidget>(map, name)->accessibleName(), accessible);
    for (QWidget* w : map->findChildren<QWidget*>()) {
      if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
      if (qobject_cast<QLabel*>(w)) continue;                   // a label's name is its text, below
      if (qobject_cast<QTabBar*>(w->parentWidget())) continue;  // the tab bar's own arrows
      // The surface's description tells what it shows (ui-surface reads it).
      if (w == static_cast<QWidget*>(map->surface())) continue;
      QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
      // What the control does, in Russian words, not its code name.
      const QString description = w->accessibleDescription();
      QVERIFY2(description.contains(QRegularExpression(QStringLiteral("^[А-Я][а-яё]"))),
               qPrintable(w->objectName() + ": " + description));
    }
    // The levels read as round in the window's comma locale too: "1,2", not "1,2000000000000002".
    const engine::Run& run = *map->view()->run();
    for (const std::string& text : plot::LevelTexts(run, plot::RunLevels(run), ',')) {
      QVERIFY2(text.size() <= 5, text.c_str());
    }
    // The picture says what it shows: the function, the levels, the path and why it stopped.
    const QString picture = map->view()->accessibleDescription();
    for (const QString& part :
         {QStringLiteral("Карта функции U=A*x1^3+B*x2^2-C*x1-D*x2."),
          QStringLiteral("Линии уровня: "),
          QStringLiteral("Путь спуска от точки 0 (-0,5; -0,5), U = 3,875, до точки 13"),
          QStringLiteral("13 — минимум.")}) {
      QVERIFY2(picture.contains(part), qPrintable(picture));
    }

    // A screen reader reads what the labels show: the iteration's text, and the message that
    // stands in for a map, each described by what it is.
    const auto read = [](QWidget* w, QAccessible::Text text) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
      return face ? face->text(text) : QString();
    };
    QLabel* iteration = Control<QLabel>(map, "IterationText");
    QTest::mouseClick(Control<QToolButton>(map, "NextIteration"), Qt::LeftButton);
    QVERIFY(map->iterationText().startsWith(QStringLiteral("итерация 1: ")));
    QCOMPARE(read(iteration, QAccessible::Name), map->iterationText());
    QCOMPARE(read(iteration, QAccessible::Description), QStringLiteral("Описание итерации"));
    map->showFault(QStringLiteral("Переполнение"));
    QLabel* message = Control<QLabel>(map, "MapMessage");
    QVERIFY(!map->message().isEmpty());
    QCOMPARE(read(message, QAccessible::Name), map->message());
    QCOMPARE(read(message, QAccessible::Description), QStringLiteral("Сообщение карты"));
  }

  // The wheel zooms round the cursor, a drag pans, the button and a double click show the
  // whole map again.
  void zoomAndPan() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Entry{});
    QVERIFY(map);
    MapView* view = map->view();
    const plot::DataRect whole = view->wholeRect();
    QCOMPARE(view->viewRect(), whole);
    const plot::Frame frame = view->frameFor(view->size());
    const QPointF centre = frame.area.center();
    const QPointF under = frame.ToData(centre);
    QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    const plot::DataRect zoomed = view->viewRect();
    QVERIFY(zoomed.xMax - zoomed.xMin < whole.xMax - whole.xMin);
    // The point under the cursor stays under it.
    const QPointF still = view->frameFor(view->size()).ToData(centre);
    QVERIFY(std::abs(still.x() - under.x()) < 1e-9 * (whole.xMax - whole.xMin));
    QVERIFY(std::abs(still.y() - under.y()) < 1e-9 * (whole.yMax - whole.yMin));

    QTest::mousePress(view, Qt::LeftButton, {}, centre.toPoint());
    QTest::mouseMove(view, centre.toPoint() + QPoint(40, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre.toPoint() + QPoint(40, 0));
    QVERIFY(view->viewRect().xMin < zoomed.xMin);  // the map moved right: we see more left
    QCOMPARE(view->viewRect().yMin, zoomed.yMin);

    QTest::mouseClick(Control<QPushButton>(map, "ResetView"), Qt::LeftButton);
    QCOMPARE(view->viewRect(), whole);
    QApplication::sendEvent(view, &wheel);
    QTest::mouseDClick(view, Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(view->viewRect(), whole);
  }

  // "Сохранить…" writes the run's title, the iteration's description and the current view,
  // as the file's extension says; an extension that is neither PNG nor SVG is refused in
  // words; cancelling writes nothing.
  void save_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("written");  // empty: none
    QTest::newRow("PNG") << "map.png"
                         << "map.png";
    QTest::newRow("SVG") << "map.svg"
                         << "map.svg";
    QTest::newRow("no extension: PNG") << "map"
                                       << "map.png";
    QTest::newRow("JPEG refused") << "map.jpg"
                                  << "";
  }
  void save() {
    QFETCH(QString, file);
    QFETCH(QString, written);
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    map->setIteration(1);
    QTemporaryDir dir;
    f.dialogs.fileAnswer = dir.filePath(file);
    QTest::mouseClick(Control<QPushButton>(map, "SaveMap"), Qt::LeftButton);
    QCOMPARE(f.dialogs.fileQuestions, QStringList{"Сохранить карту"});
    if (written.isEmpty()) {
      QCOMPARE(f.dialogs.boxes,
               QList<RecordedBox>{Error("Расширение «.jpg» не поддерживается: карта сохраняется "
                                        "в PNG (.png), SVG (.svg) или как анимация GIF (.gif).")});
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
      return;
    }
    QVERIFY(f.dialogs.boxes.isEmpty());
    const QString path = dir.filePath(written);
    if (written.endsWith(".svg")) {
      QVERIFY(ParsesAsSvg(path));
      QFile svg(path);
      QVERIFY(svg.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(svg.readAll());
      // The title: the function and the settings; the iteration's two lines.
      QVERIFY(text.contains(QString::fromUtf8(engine::FuncText[2])));
      QVERIFY(text.contains(QStringLiteral("h = 1,5")));
      QVERIFY(text.contains(QStringLiteral("итерация 1: шаг 0,75, делений шага 1")));
      QVERIFY(text.contains(QStringLiteral("X = (-0,5; -0,5), U = 1,5")));
      QVERIFY(text.contains(QStringLiteral("точка 1 = (0,250000000000001;")));
      // The gradients at X; Qt writes the Latin and the ∇ as texts of their own.
      QVERIFY(text.contains(QStringLiteral("точный ")));
      QVERIFY(text.contains(QStringLiteral(", разностный ")));
      // One decimal separator in the picture: the locale's comma, no point between digits in
      // any of its texts (the title, the header, the axes, the legend, the labels).
      const QRegularExpression texts(QStringLiteral(">([^<>]*)</text>"));
      const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
      int read = 0;
      for (const QRegularExpressionMatch& m : texts.globalMatch(text)) {
        ++read;
        QVERIFY2(!m.captured(1).contains(point), qPrintable(m.captured(1)));
      }
      QVERIFY(read > 20);
    } else {
      QImageReader reader(path);
      QCOMPARE(reader.format(), QByteArray("png"));
      const QImage image = reader.read();
      QCOMPARE(image.size(), map->pictureSize());
      QCOMPARE(image.width(), map->view()->width());
      QVERIFY(image.height() >= map->view()->height() + 80);
    }

    f.dialogs.fileAnswer.clear();
    const int files = QDir(dir.path()).entryList(QDir::Files).size();
    QTest::mouseClick(Control<QPushButton>(map, "SaveMap"), Qt::LeftButton);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), files);
  }

  // A save that cannot be written ends in the error box, with the file's name and the reason
  // in the window's Russian whatever the locale, and changes nothing: the map's "Сохранить…"
  // and the chart's "Сохранить график…" alike, through the one writer of picture files.
  void saveRefused_data() {
    QTest::addColumn<bool>("chart");
    QTest::addColumn<QString>("made");  // at the name: dir, fifo, loop, dangling or nothing
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    for (const bool chart : {false, true}) {
      const QString who = chart ? QStringLiteral("chart, ") : QStringLiteral("map, ");
      QTest::newRow(qPrintable(who + "directory")) << chart << "dir"
                                                   << "x.png"
                                                   << "это каталог";
      QTest::newRow(qPrintable(who + "FIFO")) << chart << "fifo"
                                              << "x.svg"
                                              << "это не обычный файл";
      QTest::newRow(qPrintable(who + "link loop")) << chart << "loop"
                                                   << "x.png"
                                                   << "слишком много уровней символьных ссылок";
      QTest::newRow(qPrintable(who + "dangling link"))
          << chart << "dangling"
          << "x.png"
          << "символьная ссылка указывает на несуществующий файл";
      QTest::newRow(qPrintable(who + "missing directory")) << chart << ""
                                                           << "missing/x.png"
                                                           << "нет такого файла или каталога";
    }
  }
  void saveRefused() {
    QFETCH(bool, chart);
    QFETCH(QString, made);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    FormHarness f;
    QVERIFY(Run(f, SquaresHalving()));
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    const QByteArray name = QFile::encodeName(path);
    if (made == "dir") QVERIFY(QDir(dir.path()).mkdir(file));
    if (made == "fifo") QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    if (made == "loop") QCOMPARE(::symlink(name.constData(), name.constData()), 0);
    if (made == "dangling") QCOMPARE(::symlink("nowhere/t.png", name.constData()), 0);
    const QDir::Filters all = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList before = QDir(dir.path()).entryList(all);
    struct stat was {};
    ::lstat(name.constData(), &was);

    f.dialogs.fileAnswer = path;
    if (chart) {
      f.chart()->saveAction()->trigger();
    } else {
      MapWindow* map = OpenMap(f);
      QVERIFY(map);
      QTest::mouseClick(Control<QPushButton>(map, "SaveMap"), Qt::LeftButton);
    }
    QCOMPARE(f.dialogs.boxes,
             QList<RecordedBox>{Error("Не удалось записать «" + path + "»: " + reason + ".")});
    QCOMPARE(QDir(dir.path()).entryList(all), before);
    struct stat is {};
    ::lstat(name.constData(), &is);
    QCOMPARE(is.st_mode, was.st_mode);
    QCOMPARE(is.st_ino, was.st_ino);
  }

  // The chart's menu: the points to the clipboard, everything in view again, the chart saved.
  void chartMenu() {
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    f.chart()->copyAction()->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), engine::LastPoint + 1);
    for (int k = 0; k <= engine::LastPoint; ++k) {
      const auto& p = engine::Trajectory[k];
      QCOMPARE(lines[k], FormHarness::Int(k) + '\t' + FormHarness::Number(p[0]) + '\t' +
                             FormHarness::Number(p[1]) + '\t' + FormHarness::Number(p[2]));
    }
    QCOMPARE(lines[0], QStringLiteral("0\t-0,5\t-0,5\t3,875"));

    QRectF left = f.chart()->chart()->plotArea();
    left.setWidth(left.width() / 3);
    f.chart()->chart()->zoomIn(left);
    QVERIFY(f.chart()->chart()->isZoomed());
    f.chart()->showAllAction()->trigger();
    QVERIFY(!f.chart()->chart()->isZoomed());

    QTemporaryDir dir;
    for (const QString& file : {QStringLiteral("chart.png"), QStringLiteral("chart.svg")}) {
      f.dialogs.fileAnswer = dir.filePath(file);
      f.chart()->saveAction()->trigger();
      if (file.endsWith(".svg")) {
        QVERIFY(ParsesAsSvg(dir.filePath(file)));
      } else {
        const QImage image(dir.filePath(file));
        QCOMPARE(image.size(), f.chart()->size());
      }
    }
    QCOMPARE(f.dialogs.fileQuestions, (QStringList{"Сохранить график", "Сохранить график"}));
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // Without coordinates there is nothing to draw, and the window says so.
  void noVariables() {
    FormHarness f;
    QVERIFY(f.pressAll({"Start", "tab2", "Pusk"}));
    QCOMPARE(engine::VarCount, 0);
    MapWindow* map = OpenMap(f);
    QVERIFY(map);
    QCOMPARE(map->message(),
             QStringLiteral("Нечего рисовать: у функции нет введённых переменных."));
    QVERIFY(map->view()->isHidden());
    QCOMPARE(map->iterationCount(), 0);
    QVERIFY(!Control<QPushButton>(map, "SaveMap")->isEnabled());
  }

  // Hostile data: the map draws, zooms and replays every iteration without a box and with
  // finite frames; the level lines are computed once per run, not per step or zoom.
  void hostileData_data() {
    QTest::addColumn<Entry>("entry");
    Entry huge;
    huge.func = 2;
    huge.low1 = huge.low2 = "-1e300";
    huge.high1 = huge.high2 = "1e300";
    QTest::newRow("interval of ±1e300") << huge;
    Entry flat;
    flat.low1 = flat.high1 = "-0,5";
    QTest::newRow("interval of zero width") << flat;
    Entry full;
    full.func = 2;
    full.h = "0,01";
    QTest::newRow("a store of 100 points") << full;
    Entry overflow;
    overflow.x1 = overflow.x2 = "1e100";
    overflow.low1 = overflow.low2 = "-1e200";
    overflow.high1 = overflow.high2 = "1e200";
    overflow.h = "1e-200";
    QTest::newRow("values that overflow when sampled") << overflow;
  }
  void hostileData() {
    QFETCH(Entry, entry);
    FormHarness f;
    QVERIFY(Run(f, entry));
    f.dialogs.boxes.clear();  // the full store's warning or the range check's notice
    MapWindow* map = OpenMap(f);
    QVERIFY(map);
    MapView* view = map->view();
    QVERIFY(view->run());
    const int computed = view->levelComputations();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (int k = 0; k <= map->iterationCount(); ++k) {
      map->setIteration(k);
      QPainter painter(&image);
      view->paintPicture(painter, image.size());
    }
    view->zoomAt(view->rect().center(), 1e6);
    view->zoomAt(view->rect().center(), 1e-12);
    view->grab();
    const plot::DataRect r = view->viewRect();
    for (double v : {r.xMin, r.xMax, r.yMin, r.yMax}) QVERIFY(std::isfinite(v));
    QVERIFY(r.xMin < r.xMax && r.yMin < r.yMax);
    QCOMPARE(view->levelComputations(), computed);
    QVERIFY2(f.dialogs.boxes.isEmpty(), qPrintable(f.dialogs.boxes.value(0).text));
  }

  // Points at ±1e300 cannot come from a run (every test function overflows there), but a map
  // must draw them: a run made up of such points, its trials as far, on the view alone.
  void pointsAtTheEdgeOfDouble() {
    auto made = std::make_shared<engine::Run>();
    engine::Run& r = *made;
    r.function = 2;
    r.varCount = 2;
    r.points = {{{1e300, -1e300}, 1}, {{-1e300, 1e300}, 2}, {{0, 0}, 1}};
    r.inRange = false;
    r.outside = plot::XY{1.7e308, 1.7e308};
    r.low = {-1, -1};
    r.high = {1, 1};
    engine::IterationLog& log = r.iterations;
    log.trials = {{.x = {-1e300, 1e300}, .step = 1e300, .value = 1, .d = 0, .accepted = true},
                  {.x = {1e308, -1e308}, .step = 1e300, .value = 1, .d = 0, .accepted = false},
                  {.x = {0, 0}, .step = 5e299, .value = 1, .d = 0, .accepted = true},
                  {.x = {1.7e308, 1.7e308}, .step = 1, .value = 1, .d = 0, .accepted = true}};
    // Iteration `move` with its trials from `firstTrial` on, the last one accepted.
    const auto record = [](int move, double step, int halvings, int firstTrial) {
      return engine::IterationRecord{.move = move,
                                     .step = step,
                                     .halvings = halvings,
                                     .d = 0,
                                     .gradNorm = 0,
                                     .trialCount = halvings + 1,
                                     .firstTrial = firstTrial,
                                     .storedTrials = halvings + 1};
    };
    log.records[0] = record(1, 1e300, 0, 0);
    log.records[0].gradNorm = 1e300;
    log.records[1] = record(2, 5e299, 1, 1);
    log.records[1].d = -1;
    log.records[2] = record(3, 1, 0, 3);
    log.count = 3;

    MapView view;
    view.resize(700, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setRun(made);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (int k = 0; k <= made->IterationCount(); ++k) {
      view.setStep(plot::ReplayStep::Of(*made, k, ','));
      view.choosePoint(k);
      view.chooseRange(0, k);
      QPainter painter(&image);
      view.paintPicture(painter, image.size());
    }
    // The axes' note "×10³⁰⁰" stands below the key's last row.
    {
      PaintRecorder recorder(view.size());
      QPainter painter(&recorder);
      view.paintPicture(painter, view.size());
      painter.end();
      const double keyBottom = plot::ReplayKeyRect(*made, view.size()).bottom();
      const QFontMetricsF metrics(plot::PictureFont(13));
      int notes = 0;
      for (const PaintRecording::Text& t : recorder.recording.texts) {
        if (!t.text.contains(QStringLiteral("×10"))) continue;
        ++notes;
        QVERIFY2(t.at.y() - metrics.ascent() > keyBottom,
                 qPrintable(QStringLiteral("%1 at %2, the key ends at %3")
                                .arg(t.text)
                                .arg(t.at.y())
                                .arg(keyBottom)));
      }
      QVERIFY(notes >= 1);
    }
    for (double factor : {1e6, 1e6, 1e-20, 1e20}) {
      view.zoomAt(QPointF(350, 250), factor);
      const plot::DataRect v = view.viewRect();
      for (double e : {v.xMin, v.xMax, v.yMin, v.yMax}) QVERIFY(std::isfinite(e));
      QVERIFY(v.xMin < v.xMax && v.yMin < v.yMax);
      view.repaint();
    }
    QCOMPARE(view.levelComputations(), 1);
  }

  // The iteration's text stands in a box as high as the longest of the run needs: stepping
  // and playing never move the map, the plot inside it or the controls, and no text is cut.
  // At the window's minimum size nothing overlaps: the axis title stays above the slider.
  void iterationLineHoldsItsPlace_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("smallest");
    QTest::newRow("squares, h = 1,5") << SquaresHalving() << false;
    QTest::newRow("a full store") << FullStore() << false;
    QTest::newRow("a full store at the minimum size") << FullStore() << true;
    Entry negative = SquaresHalving();
    negative.h = "-0,1";
    QTest::newRow("h = -0,1 at the minimum size") << negative << true;
  }
  void iterationLineHoldsItsPlace() {
    QFETCH(Entry, entry);
    QFETCH(bool, smallest);
    FormHarness f;
    MapWindow* map = MapOfRun(f, entry);
    QVERIFY(map);
    if (smallest) {
      map->resize(map->minimumSizeHint());
      QTRY_COMPARE(map->size(), map->minimumSizeHint());
    }
    QCoreApplication::processEvents();
    auto* text = Control<QLabel>(map, "IterationText");
    const Layout at0 = LayoutOf(map);
    for (int k = 0; k <= map->iterationCount(); ++k) {
      map->view()->setFocus();
      map->setIteration(k);
      QCoreApplication::processEvents();
      QCOMPARE(LayoutOf(map), at0);
      QVERIFY2(text->heightForWidth(text->width()) <= text->height(),
               qPrintable(QString::number(k)));
    }
    map->setPlaySpeed(8);
    map->setIteration(0);
    map->setPlaying(true);
    for (int i = 0; i < 4; ++i) {
      QTest::qWait(map->playInterval());
      QCOMPARE(LayoutOf(map), at0);
    }
    map->setPlaying(false);
    // Top to bottom without overlap: the map, the slider's row, the text, the buttons.
    QVERIFY(at0.view.bottom() < at0.slider.top());
    QVERIFY(at0.slider.bottom() < at0.text.top());
    QVERIFY(at0.text.bottom() < at0.save.top());
    QVERIFY(at0.save.bottom() <= map->height());
    QVERIFY(at0.plot.bottom() + 40 < at0.view.height());  // the axis and its title below it
  }

  // The keys step wherever the focus is in the window: after a click on any of its buttons,
  // on the speed's drop-down, the map and the slider. Space plays rather than pressing the
  // focused button; Enter presses it.
  void keysAfterAButtonClick_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"FirstIteration", "PreviousIteration", "NextIteration", "LastIteration", "PlayIteration",
          "ResetView", "FitPath", "SaveMap", "PlaySpeed"})
      QTest::newRow(name) << name;
  }
  void keysAfterAButtonClick() {
    QFETCH(QString, control);
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    QApplication::setActiveWindow(map);
    const int n = map->iterationCount();
    map->setIteration(3);
    QWidget* target = map->findChild<QWidget*>(control);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    if (auto* combo = qobject_cast<QComboBox*>(target)) combo->hidePopup();
    if (map->playing()) map->setPlaying(false);
    // The focus is on the control clicked, or moved on from a step button that the click
    // disabled: the keys go wherever it is.
    QWidget* focus = map->focusWidget();
    QVERIFY(focus && focus->window() == map);
    target = focus;
    const int from = map->iteration();
    QTest::keyClick(target, Qt::Key_Right);
    QCOMPARE(map->iteration(), std::min(from + 1, n));
    QTest::keyClick(target, Qt::Key_Left);
    QTest::keyClick(target, Qt::Key_Left);
    QCOMPARE(map->iteration(), std::max(std::min(from + 1, n) - 2, 0));
    QTest::keyClick(target, Qt::Key_End);
    QCOMPARE(map->iteration(), n);
    QTest::keyClick(target, Qt::Key_Home);
    QCOMPARE(map->iteration(), 0);
    QTest::keyClick(target, Qt::Key_Space);
    QVERIFY(map->playing());
    QCOMPARE(map->iteration(), 0);  // Space pressed no step button
    QTest::keyClick(target, Qt::Key_Space);
    QVERIFY(!map->playing());
    QVERIFY(f.dialogs.fileQuestions.isEmpty() ||
            control == "SaveMap");  // only a click on "Сохранить…" asks for a file
    // Enter presses the focused button.
    if (control == "NextIteration") {
      target = Control<QToolButton>(map, "NextIteration");
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return);
      QCOMPARE(map->iteration(), 1);
    }
  }

  // The ring goes when "Назад" empties "Выберите точку", the band when " Доп. опции" clears
  // the plotted range (either way it is clicked); both lie under the path, whose dots keep
  // their colour.
  void highlightsGoWithTheirSource() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Entry{});
    QVERIFY(map);
    MapView* view = map->view();
    QVERIFY(f.pick("Nomer", 2));
    QCOMPARE(view->chosenPoint(), 2);
    QVERIFY(f.press("CB2"));
    QVERIFY(f.pick("Perem", 0));
    QVERIFY(f.pick("CB3", 0));
    QVERIFY(f.pick("CB4", 4));
    QVERIFY(f.press("Bild"));
    QCOMPARE(view->chosenRange(), std::make_pair(0, 4));

    // Under the path: the dot of point 2, inside the ring and the band, is the path's colour.
    const QImage drawn = view->grab().toImage();
    QCOMPARE(drawn.pixelColor(PointPixel(view, 2).toPoint()), plot::kPath);
    QCOMPARE(drawn.pixelColor(PointPixel(view, 1).toPoint()), plot::kPath);

    QVERIFY(f.press("CB2"));  // cleared
    QVERIFY(view->chosenRange().first > view->chosenRange().second);
    QCOMPARE(view->chosenPoint(), 2);
    QVERIFY(f.press("CB2"));
    QVERIFY(f.pick("Perem", 0));
    QVERIFY(f.pick("CB3", 1));
    QVERIFY(f.pick("CB4", 1));
    QVERIFY(f.press("Bild"));
    QCOMPARE(view->chosenRange(), std::make_pair(1, 2));
    QVERIFY(f.press("CB2"));
    QVERIFY(view->chosenRange().first > view->chosenRange().second);

    QVERIFY(f.press("Button8"));  // "Назад"
    QCOMPARE(f.lines("ListT"), QStringList{});
    QCOMPARE(view->chosenPoint(), -1);
    // The plot has neither now: no pixel of the ring's colour is left (the key keeps its).
    const QRect plot = view->frameFor(view->size()).area.toRect();
    const auto ringed = [&plot](const QImage& image) {
      for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
          if (image.pixelColor(x, y) == plot::kChosen) return true;
      return false;
    };
    QVERIFY(ringed(drawn));
    QVERIFY(!ringed(view->grab().toImage()));
  }

  // The arrow is -∇ at X from the gradient the run used, whatever the sign of h and even when
  // h = 0 leaves every trial at X; none where ∇ = 0. Its length is fixed.
  void arrowIsMinusGradient_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("iteration");
    QTest::addColumn<bool>("drawn");
    Entry zero = SquaresHalving();
    zero.h = "0";
    zero.limit = "3";
    QTest::newRow("h = 0") << zero << 1 << true;
    Entry negative = SquaresHalving();
    negative.h = "-0,1";
    QTest::newRow("h = -0,1") << negative << 1 << true;
    QTest::newRow("squares, h = 1,5, iteration 1") << SquaresHalving() << 1 << true;
    QTest::newRow("squares, h = 1,5, late") << SquaresHalving() << 6 << true;
    Entry atMinimum = SquaresHalving();
    atMinimum.x1 = atMinimum.x2 = "0";
    QTest::newRow("at the minimum: ∇ = 0") << atMinimum << 1 << false;
  }
  void arrowIsMinusGradient() {
    QFETCH(Entry, entry);
    QFETCH(int, iteration);
    QFETCH(bool, drawn);
    FormHarness f;
    MapWindow* map = MapOfRun(f, entry);
    QVERIFY(map);
    QVERIFY(map->iterationCount() >= iteration);
    map->setIteration(iteration);
    MapView* view = map->view();
    const plot::Frame frame = view->frameFor(view->size());
    const std::optional<QLineF> arrow = plot::DirectionArrow(frame, *view->run(), view->step());
    QCOMPARE(arrow.has_value(), drawn);
    if (!drawn) return;
    // The squares' gradient at X is 2·X: -∇ points from X towards the origin, on the screen
    // as in the plane (the map keeps one scale for both axes here).
    const plot::RunPoint& x = view->run()->points[iteration - 1];
    const QPointF origin = frame.ToPixel(0, 0), at = frame.ToPixel(x.at.x1, x.at.x2);
    const QLineF towards(at, origin);
    QVERIFY(std::abs(arrow->p1().x() - at.x()) < 1e-6);
    QVERIFY(std::abs(arrow->length() - plot::kDirectionPixels) < 1e-6);
    const double angle = std::abs(arrow->angleTo(towards));
    QVERIFY2(std::min(angle, 360 - angle) < 1,
             qPrintable(QString::number(arrow->angleTo(towards))));
  }

  // The Steps' labels are placed as the point numbers are: never over a segment of the path,
  // a point number, the start's circle or the last point's star (the cases); and they
  // keep off the level labels the map under them wrote ("0,1" beside a trial never touches a
  // level's value), as off every other text on the plot: every text painted on the plot but
  // the Steps' own stays clear of each Step label's box.
  void stepLabelsKeepClear_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("iteration");
    QTest::newRow("h = 1,5, iteration 2") << SquaresHalving() << 2;
    Entry negative = SquaresHalving();
    negative.h = "-0,1";
    QTest::newRow("h = -0,1, iteration 1") << negative << 1;
    Entry flat;
    flat.low1 = flat.high1 = "-0,5";
    QTest::newRow("zero-width interval, iteration 1") << flat << 1;
    QTest::newRow("defaults, iteration 1") << Entry{} << 1;
    for (int k = 2; k <= 3; ++k) QTest::addRow("defaults, iteration %d", k) << Entry{} << k;
    // Where a Step label once fell on a level label.
    Entry right;
    right.x1 = "0,8";
    QTest::newRow("cubic from (0,8; -0,5), iteration 2") << right << 2;
    Entry wide;
    wide.func = 1;
    wide.h = "1,5";
    QTest::newRow("second function, h = 1,5, iteration 1") << wide << 1;
  }
  void stepLabelsKeepClear() {
    QFETCH(Entry, entry);
    QFETCH(int, iteration);
    FormHarness f;
    MapWindow* map = MapOfRun(f, entry);
    QVERIFY(map);
    map->setIteration(iteration);
    MapView* view = map->view();
    view->repaint();
    const engine::Run& run = *view->run();
    const plot::Frame frame = view->frameFor(view->size());
    const std::vector<QRectF>& labels = view->stepLabels();
    QVERIFY(!labels.empty());
    const plot::PointNumbers numbers = plot::PlacePointNumbers(run, frame);
    const QPointF star = PointPixel(view, run.last());
    for (const QRectF& label : labels) {
      for (const QRectF& number : numbers.boxes) QVERIFY(!label.intersects(number));
      QVERIFY(!label.intersects(QRectF(star - QPointF(8, 8), QSizeF(16, 16))));
      for (int k = 1; k <= run.last(); ++k) {
        const QLineF segment(PointPixel(view, k - 1), PointPixel(view, k));
        const QLineF edges[] = {{label.topLeft(), label.topRight()},
                                {label.topRight(), label.bottomRight()},
                                {label.bottomRight(), label.bottomLeft()},
                                {label.bottomLeft(), label.topLeft()}};
        QVERIFY(!label.contains(segment.p1()) && !label.contains(segment.p2()));
        for (const QLineF& e : edges) QVERIFY(segment.intersects(e) != QLineF::BoundedIntersection);
      }
    }
    QVERIFY(!view->levelLabels().empty());
    PaintRecorder recorder(view->size());
    {
      QPainter painter(&recorder);
      view->paintPicture(painter, view->size());
    }
    int levelTexts = 0;
    for (const PaintRecording::Text& t : recorder.recording.texts) {
      if (!frame.area.contains(t.box.center())) continue;
      const bool ownStep = std::any_of(labels.begin(), labels.end(),
                                       [&](const QRectF& s) { return s.contains(t.box.center()); });
      if (ownStep) continue;
      for (const QRectF& s : labels) {
        QVERIFY2(!s.intersects(t.box), qPrintable(t.text));
      }
      for (const QRectF& level : view->levelLabels()) {
        if (level.contains(t.box.center())) ++levelTexts;
      }
    }
    QVERIFY(levelTexts > 0);
    for (const QRectF& s : labels) {
      for (const QRectF& level : view->levelLabels()) QVERIFY(!s.intersects(level));
    }
  }

  // What the run did not store says so: move 100 of a full store, the candidate that left the
  // interval; the slider ends at that iteration. A swapped interval is named in the key.
  void unstoredPointsAndSwappedIntervals_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("a full store") << FullStore() << 100
                                  << "→  точка 100 = (%1; %2) не сохранена: хранилище заполнено";
    Entry leaving;
    leaving.h = "1";
    QTest::newRow("leaving the interval")
        << leaving << -1 << "→  кандидат (%1; %2) вне интервала: точка 1 не сохранена";
    Entry swapped;
    swapped.low1 = "1";
    swapped.high1 = "-1";
    swapped.check = false;
    QTest::newRow("a swapped interval") << swapped << -1 << "";
  }
  void unstoredPointsAndSwappedIntervals() {
    QFETCH(Entry, entry);
    QFETCH(int, iterations);
    QFETCH(QString, lastText);
    FormHarness f;
    MapWindow* map = MapOfRun(f, entry);
    QVERIFY(map);
    if (iterations >= 0) QCOMPARE(map->iterationCount(), iterations);
    QCOMPARE(Control<QSlider>(map, "IterationSlider")->maximum(), map->iterationCount());
    map->setIteration(map->iterationCount());
    const QString second = map->iterationText().section('\n', 1);
    if (!lastText.isEmpty()) {
      // The candidate of the last move.
      const engine::IterationRecord& move = engine::Iterations.records[map->iterationCount() - 1];
      const engine::Vector& candidate = engine::Iterations.TrialsOf(move).back().x;
      lastText = lastText.arg(FormHarness::Number(candidate[0]), FormHarness::Number(candidate[1]));
      QVERIFY2(second.contains(lastText), qPrintable(second));
      QCOMPARE(map->iterationCount(), engine::LastPoint + 1);
    } else {
      QVERIFY2(second.contains(QStringLiteral("точка %1 = ").arg(map->iterationCount())),
               qPrintable(second));
    }
    const bool swapped = entry.low1 == "1";
    const QStringList key = plot::ReplayKeyTexts(*map->view()->run(), {});
    QCOMPARE(key.contains(QStringLiteral("интервал перевёрнут: нижняя граница x1 больше верхней")),
             swapped);
    // Only what the map shows: nothing chosen, so neither the chosen point nor the range.
    QVERIFY(!key.contains(QStringLiteral("выбранная точка")));
    QVERIFY(!key.contains(QStringLiteral("участок «Построить»")));
    QVERIFY(plot::ReplayKeyTexts(*map->view()->run(), {.point = 2, .first = 1, .last = 3})
                .contains(QStringLiteral("выбранная точка")));
  }

  // Hovering over a point tells its number, coordinates and value; a click on it chooses it
  // in the main window as "Выберите точку" would; a drag does not.
  void pointsTellAndChoose() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Entry{});
    QVERIFY(map);
    MapView* view = map->view();
    const QPoint at = PointPixel(view, 3).toPoint();
    QCOMPARE(view->pointAt(at + QPoint(2, -2)), 3);
    QCOMPARE(view->pointAt(at + QPoint(40, 40)), -1);
    const auto& p = engine::Trajectory[3];
    QCOMPARE(view->pointTip(3), QStringLiteral("точка 3: x1 = %1, x2 = %2, U = %3")
                                    .arg(FormHarness::Number(p[0]), FormHarness::Number(p[1]),
                                         FormHarness::Number(p[2])));
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QCOMPARE(f.text("Nomer"), QStringLiteral("3"));
    QCOMPARE(f.lines("ListT"), FormHarness::PointLines(3, 2));
    QCOMPARE(view->chosenPoint(), 3);
    const plot::DataRect before = view->viewRect();
    const QPoint other = PointPixel(view, 0).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, other);
    QTest::mouseMove(view, other + QPoint(30, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, other + QPoint(30, 0));
    QVERIFY(!(view->viewRect() == before));
    QCOMPARE(view->chosenPoint(), 3);
  }

  // "К пути" brings a path far smaller than its interval into sight; "Вся карта" goes back.
  void fitThePath() {
    Entry huge;
    huge.func = 2;
    huge.low1 = huge.low2 = "-1e300";
    huge.high1 = huge.high2 = "1e300";
    FormHarness f;
    MapWindow* map = MapOfRun(f, huge);
    QVERIFY(map);
    MapView* view = map->view();
    QTest::mouseClick(Control<QPushButton>(map, "FitPath"), Qt::LeftButton);
    const plot::DataRect r = view->viewRect();
    QVERIFY(r.xMax - r.xMin < 3 && r.yMax - r.yMin < 3);
    for (const plot::RunPoint& p : view->run()->points) QVERIFY(r.Contains(p.at.x1, p.at.x2));
    // Points apart on the map: the first and the last are many pixels from each other.
    QVERIFY(QLineF(PointPixel(view, 0), PointPixel(view, view->run()->last())).length() > 50);
    // Zooming on from there goes deeper, not back out.
    view->zoomAt(view->rect().center(), 2);
    QVERIFY(view->viewRect().xMax - view->viewRect().xMin < r.xMax - r.xMin);
    QTest::mouseClick(Control<QPushButton>(map, "ResetView"), Qt::LeftButton);
    QCOMPARE(view->viewRect(), view->wholeRect());
  }

  // The play speed goes from 0,5 to 8 iterations a second.
  void playSpeed() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, FullStore());
    QVERIFY(map);
    auto* speed = Control<QComboBox>(map, "PlaySpeed");
    QCOMPARE(speed->count(), 5);
    QCOMPARE(speed->itemText(0), QStringLiteral("0,5 ит./с"));
    QCOMPARE(map->playSpeed(), 2.0);
    QCOMPARE(map->playInterval(), MapWindow::kPlayInterval);
    speed->setCurrentIndex(speed->count() - 1);
    QCOMPARE(map->playInterval(), 125);
    map->setPlaying(true);
    QTRY_VERIFY_WITH_TIMEOUT(map->iteration() >= 6, 1500);
    map->setPlaying(false);
    map->setPlaySpeed(0.5);
    QCOMPARE(map->playInterval(), 2000);
  }

  // Shift+F10 on the results chart opens its menu, as the Menu key does.
  void chartMenuFromTheKeyboard() {
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    QApplication::setActiveWindow(f.form.get());
    ObjectiveChart* chart = f.chart();
    chart->setFocus();
    QVERIFY(!chart->contextMenu());
    QTest::keyClick(chart, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(chart->contextMenu());
    QTRY_VERIFY(chart->contextMenu()->isVisible());
    chart->contextMenu()->hide();
  }

  // Qt's own dialogs speak Russian; the boxes' one button still reads "OK".
  void standardDialogsInRussian() {
    QVERIFY(ui::InstallQtTranslations());
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
    QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:") != "File &name:");
    QString button;
    QTimer::singleShot(0, [&button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      button = box->buttons().value(0)->text();
      box->accept();
    });
    ui::SetDialogs(nullptr);
    ui::ShowError(nullptr, QStringLiteral("проверка"));
    QCOMPARE(button, QStringLiteral("OK"));
  }

  // "Путь до итерации": the path grows with the replay, point by point; the leap out of the
  // interval appears with the iteration that made it; at the last iteration the whole path.
  void pathGrowsWithTheReplay_data() {
    QTest::addColumn<Entry>("entry");
    QTest::newRow("squares, h = 1,5") << SquaresHalving();
    Entry leaving;
    leaving.h = "1";
    QTest::newRow("leaving the interval") << leaving;
  }
  void pathGrowsWithTheReplay() {
    QFETCH(Entry, entry);
    FormHarness f;
    MapWindow* map = MapOfRun(f, entry);
    QVERIFY(map);
    MapView* view = map->view();
    const auto pathPixels = [view] {
      const QImage image = view->grab().toImage();
      int count = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == plot::kPath;
      return count;
    };
    // Stepping alone: the path as the run made it, at iteration 1 and at the last.
    map->setIteration(1);
    const int wholeAt1 = pathPixels();
    map->setIteration(map->iterationCount());
    const int whole = pathPixels();
    QTest::mouseClick(Control<QCheckBox>(map, "GrowingPath"), Qt::LeftButton);
    QVERIFY(view->growing());
    const engine::Run& run = *view->run();
    for (int k = 0; k <= map->iterationCount(); ++k) {
      map->setIteration(k);
      const engine::Run* path = view->pathRun();
      QCOMPARE(path->last(), std::min(k, run.last()));
      QCOMPARE(path->outside.has_value(), run.outside.has_value() && k > run.last());
    }
    QCOMPARE(pathPixels(), whole);  // at the last iteration, the whole path
    map->setIteration(1);
    if (run.last() > 1) QVERIFY(pathPixels() < wholeAt1);
    QTest::mouseClick(Control<QCheckBox>(map, "GrowingPath"), Qt::LeftButton);
    QCOMPARE(view->pathRun(), view->run());
    QCOMPARE(pathPixels(), wholeAt1);
  }

  // A large window (a projector's whole screen) draws the same map larger: text, marks and
  // lines scaled alike, the iteration's lines too; the points are found under the cursor
  // where they are drawn, and the saved picture is what the window shows.
  void textGrowsWithTheWindow() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    MapView* view = map->view();
    QCOMPARE(view->textScale(), 1.0);
    const plot::Frame small = view->frameFor(view->layoutSize());
    const int textHeight = Control<QLabel>(map, "IterationText")->fontMetrics().height();
    map->resize(map->size() * 2);
    QTRY_COMPARE(view->textScale(), 2.0);
    QVERIFY(std::abs(view->layoutSize().width() * 2 - view->width()) <= 2);
    QVERIFY(Control<QLabel>(map, "IterationText")->fontMetrics().height() > textHeight * 3 / 2);
    // The picture inside is laid out as at the first size, give or take the text's box.
    const plot::Frame large = view->frameFor(view->layoutSize());
    QVERIFY(std::abs(large.area.width() - small.area.width()) < 40);
    const QPointF at = large.ToPixel(engine::Trajectory[2][0], engine::Trajectory[2][1]) * 2;
    QCOMPARE(view->pointAt(at), 2);
    QCOMPARE(view->pointAt(at / 2), -1);
    // Stepping keeps the layout at this size as well.
    QCoreApplication::processEvents();
    const Layout before = LayoutOf(map);
    for (int k = 0; k <= map->iterationCount(); ++k) {
      map->setIteration(k);
      QCoreApplication::processEvents();
      QCOMPARE(LayoutOf(map), before);
    }
    QTemporaryDir dir;
    f.dialogs.fileAnswer = dir.filePath("big.png");
    QTest::mouseClick(Control<QPushButton>(map, "SaveMap"), Qt::LeftButton);
    const QImage saved(dir.filePath("big.png"));
    QCOMPARE(saved.size(), map->pictureSize());
    QVERIFY(std::abs(saved.width() - view->width()) <= 2);
  }
};

QTEST_MAIN(TestMap)
#include "test_map.moc"
