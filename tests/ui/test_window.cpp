// SPDX-License-Identifier: MIT
// The window at start and after "Старт": its layers, caption, size, fonts, focus and
// accessibility; the guard and its full-stop rule; the locale's decimal separator.
#include <QAccessible>
#include <QFontMetrics>
#include <QToolButton>
#include <stdexcept>

#include "formtest.h"
#include "ui/guard.h"

namespace {

// Every control of the form, as the form description names it, and the results chart "Chart1",
// which is made when the results are first shown.
const QStringList kControls = {
    "PageControl1", "Shag1",   "Label1",  "Label2",  "Edit2",   "UD",      "Sh1Next", "Shag2",
    "Sh2Next",      "Sh2Back", "Panel2",  "Label3",  "Label4",  "Label5",  "Kol",     "Label6",
    "Button1",      "Panel3",  "Per",     "Label7",  "Label8",  "Label9",  "Label10", "Label11",
    "Edit4",        "Button2", "Edit3",   "Edit5",   "Panel4",  "Label12", "Label13", "Label14",
    "Label15",      "Label16", "Label17", "Label18", "Label19", "Button3", "Edit6",   "Edit7",
    "Edit8",        "NT",      "CB1",     "Pr1",     "Panel5",  "Label20", "Label24", "Shag3",
    "Itog",         "Pusk",    "Sh3Back", "Panel6",  "Button8", "Label23", "Nomer",   "ListT",
    "CB2",          "Panel7",  "Perem",   "Label27", "Bild",    "Label25", "Label26", "CB3",
    "Label28",      "CB4",     "Label29", "ListP",   "Panel1",  "Image1",  "Label21", "Image2",
    "Label22",      "Start"};

// A control's own visible text, if it has one.
QString VisibleText(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* p = qobject_cast<Panel*>(w)) return p->caption();
  return {};
}

}  // namespace

class TestWindow : public QObject {
  Q_OBJECT

 private slots:
  void welcomeLiesOverEverything() {
    FormHarness f;
    QCOMPARE(f.form->children().indexOf(f.get("PageControl1")) <
                 f.form->children().indexOf(f.get("Panel6")),
             true);
    QCOMPARE(
        f.form->children().indexOf(f.get("Panel6")) < f.form->children().indexOf(f.get("Panel1")),
        true);
    QVERIFY(f.get("Panel1")->isVisible());
    QVERIFY(f.hidden("Panel6"));
    QVERIFY(f.get("PageControl1")->isVisible());
    // What a user sees at the page control's middle is the welcome panel.
    const QPoint middle = f.get("PageControl1")->geometry().center();
    QVERIFY(f.get("Panel1")->isAncestorOf(f.form->childAt(middle)));
    // ... and a grey frame of the window around it.
    QCOMPARE(f.form->childAt(QPoint(5, 5)), nullptr);
    QCOMPARE(f.form->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
  }

  // "Старт" shows the text of the function that UD stands at; UD can be stepped from the
  // keyboard while the welcome panel still covers it.
  void startShowsTheChosenFunction_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("text");
    QTest::newRow("at start") << 0 << "U=A*x1^3+B*x2^2-C*x1-D*x2";
    QTest::newRow("one step") << 1 << "U=x1^2+x1*x2+x2^2";
    QTest::newRow("two steps") << 2 << "U=X1^2+X2^2";
  }

  void startShowsTheChosenFunction() {
    QFETCH(int, steps);
    QFETCH(QString, text);
    FormHarness f;
    auto* ud = f.get<UpDown>("UD");
    for (int i = 0; i < steps; ++i) QTest::keyClick(ud, Qt::Key_Right);
    QCOMPARE(f.text("Edit2"), steps ? text : QString());  // each arrow press writes it
    QVERIFY(f.press("Start"));
    QVERIFY(f.hidden("Panel1"));
    QCOMPARE(f.text("Edit2"), text);
    QCOMPARE(f.pages()->currentIndex(), 0);
    const QPoint middle = f.get("PageControl1")->geometry().center();
    QVERIFY(f.get("PageControl1")->isAncestorOf(f.form->childAt(middle)));
    // Nothing brings the welcome panel back.
    QVERIFY(f.pressAll({"Sh1Next", "Sh2Back"}));
    QVERIFY(f.hidden("Panel1"));
  }

  void windowFrame() {
    FormHarness f;
    QCOMPARE(f.form->windowTitle(), QString(33, ' ') + "Минимизация функции");
    QCOMPARE(f.form->size(), QSize(470, 467));
    QCOMPARE(f.form->minimumSize(), QSize(470, 467));
    QCOMPARE(f.form->maximumSize(), QSize(470, 467));
    const Qt::WindowFlags flags = f.form->windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.form->pos(), QPoint(297, 122));
    QTRY_VERIFY(!f.form->windowIcon().isNull());  // once the window has been painted
  }

  // The welcome pictures and the icon are decoded after the window's first paint; then the
  // pictures stand as the form places them: the background's top-left corner clipped to its
  // control, the second picture at its own size.
  void picturesFollowTheFirstPaint() {
    FormHarness f;
    auto* background = f.get<QLabel>("Image1");
    auto* picture = f.get<QLabel>("Image2");
    QVERIFY(background->pixmap().isNull());
    QVERIFY(f.form->windowIcon().isNull());
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QTRY_VERIFY(!background->pixmap().isNull());
    QCOMPARE(background->pixmap().size(), QSize(393, 417));
    QCOMPARE(picture->pixmap().size(), QSize(254, 273));
    QCOMPARE(picture->size(), QSize(254, 273));
    QVERIFY(picture->hasScaledContents());
    QVERIFY(!f.form->windowIcon().isNull());
  }

  // The chart is made when "Пуск" first shows the results, once: beneath the results panel's
  // other controls, before "Назад" in the tab order, named for screen readers.
  void chartIsMadeWhenTheResultsFirstShow() {
    FormHarness f;
    QCOMPARE(f.form->findChild<ObjectiveChart*>("Chart1"), nullptr);
    QVERIFY(Run(f, Entry{}));
    ObjectiveChart* chart = f.chart();
    QWidget* panel = f.get("Panel6");
    QCOMPARE(chart->parentWidget(), panel);
    QCOMPARE(panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first(), chart);
    QCOMPARE(chart->geometry(), QRect(0, -1, 465, 250));
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->series1()->count(), engine::LastPoint);
    QApplication::setActiveWindow(f.form.get());
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    chart->setFocus();
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.get("Button8"));
    f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), chart);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(chart);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("График"));
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("Chart1"));
    // What a user sees at the chart's middle is the chart.
    QVERIFY(chart->isAncestorOf(f.form->childAt(chart->geometry().center())) ||
            f.form->childAt(chart->geometry().center()) == chart);

    QVERIFY(f.pressAll({"Button8", "Pusk"}));
    QCOMPARE(f.form->findChildren<ObjectiveChart*>().size(), 1);
    QCOMPARE(f.chart(), chart);
  }

  void fontsInPixels_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("the window") << "Label13"
                                << "Liberation Sans" << 11 << false;
    QTest::newRow("bold 13") << "Label1"
                             << "Liberation Sans" << 13 << true;
    QTest::newRow("bold 11") << "Label16"
                             << "Liberation Sans" << 11 << true;
    QTest::newRow("the greeting") << "Label21"
                                  << "Liberation Sans" << 16 << true;
    QTest::newRow("welcome panel's own") << "Label22"
                                         << "Liberation Sans" << 11 << true;
    QTest::newRow("function text") << "Edit2"
                                   << "Liberation Mono" << 11 << false;
    QTest::newRow("point list") << "Nomer"
                                << "Liberation Sans" << 11 << true;
    QTest::newRow("results label") << "Label23"
                                   << "Liberation Sans" << 13 << true;
    QTest::newRow("tab") << "tab0"
                         << "Liberation Sans" << 11 << false;
  }

  void fontsInPixels() {
    QFETCH(QString, control);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    FormHarness f;
    const QFont font = f.get(control)->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(QFontInfo(font).family(), family);  // installed, not a substitute
  }

  // Each text fits the width its control was designed with (a wrapped label its box).
  void everyTextFits() {
    FormHarness f;
    for (const QString& name : kControls) {
      QWidget* w = f.get(name);
      const QString text = VisibleText(w);
      if (text.isEmpty() || qobject_cast<Panel*>(w)) continue;
      const QFontMetrics metrics(w->font());
      auto* label = qobject_cast<QLabel*>(w);
      if (label && label->wordWrap()) {
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, w->width(), 1000), Qt::TextWordWrap, text);
        QVERIFY2(needed.height() <= w->height(), qPrintable(name));
        continue;
      }
      int room = w->width();
      if (qobject_cast<QCheckBox*>(w))
        room -= 17;  // the box and its gap
      else if (!label)
        room -= 4;  // a button's frame
      QVERIFY2(metrics.horizontalAdvance(text.trimmed()) <= room,
               qPrintable(QStringLiteral("%1: %2 > %3")
                              .arg(name)
                              .arg(metrics.horizontalAdvance(text))
                              .arg(room)));
    }
    auto* caption = f.get<Panel>("Panel5");
    QVERIFY(QFontMetrics(caption->font()).horizontalAdvance(caption->caption()) <=
            caption->innerRect().width());
  }

  void focusStartsOnStart() {
    FormHarness f;
    QApplication::setActiveWindow(f.form.get());
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QCOMPARE(QApplication::focusWidget(), f.get("Start"));
  }

  // Tab from one control to the next, in the order that the form gives, on the first page.
  void tabOrderOnTheFirstPage() {
    FormHarness f;
    QApplication::setActiveWindow(f.form.get());
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QVERIFY(f.press("Start"));
    f.pages()->tabButton(0)->setFocus();
    QStringList order;
    for (int i = 0; i < 5; ++i) {
      if (i > 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    // The tabs are one stop, at the marked tab; the arrow keys move between them.
    QCOMPARE(order, QStringList({"tab0", "Edit2", "UD", "Sh1Next", "tab0"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("tab1"));
    QCOMPARE(f.pages()->currentIndex(), 1);
    QCOMPARE(form1::PageNo, 0);
  }

  // Screen readers reach every control: its visible text (or what it is) as its name, its
  // object name as its description.
  void everyControlIsNamed() {
    FormHarness f;
    QVERIFY(f.press("Start"));
    QVERIFY(f.pressAll({"Sh1Next", "Button1"}));  // Kol and Per have their texts now
    for (const QString& name : kControls) {
      QWidget* w = f.get(name);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      QVERIFY2(a, qPrintable(name));
      QCOMPARE(a->text(QAccessible::Description), name);
      const QString text = VisibleText(w);
      if (!text.isEmpty())
        QVERIFY2(a->text(QAccessible::Name) == text, qPrintable(name));
      else
        QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(name));
    }
    for (int i = 0; i < 3; ++i) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.pages()->tabButton(i));
      QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Шаг %1").arg(i + 1));
    }
  }

  // A control named by a label beside it is labelled by that label, as screen readers read it.
  void labelsNameTheirFields_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    const char* pairs[][2] = {{"Edit3", "Label10"}, {"Edit5", "Label11"}, {"Edit6", "Label13"},
                              {"Edit7", "Label14"}, {"Edit8", "Label15"}, {"NT", "Label19"},
                              {"Nomer", "Label23"}, {"Perem", "Label27"}, {"CB3", "Label28"},
                              {"CB4", "Label29"}};
    for (const auto& pair : pairs) QTest::newRow(pair[0]) << pair[0] << pair[1];
  }

  void labelsNameTheirFields() {
    QFETCH(QString, control);
    QFETCH(QString, label);
    FormHarness f;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.get(control));
    QStringList labels;
    for (const auto& relation : a->relations(QAccessible::Label))
      labels << relation.first->text(QAccessible::Description);
    QCOMPARE(labels, QStringList{label});
  }

  void fullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen below the stop") << "a-"
                                           << "a-";
    QTest::newRow("blank") << "a "
                           << "a ";
    QTest::newRow("letter") << "Floating point overflow"
                            << "Floating point overflow.";
    QTest::newRow("digit") << "code 7"
                           << "code 7.";
    QTest::newRow("slash above the stop") << "a/"
                                          << "a/.";
    QTest::newRow("apostrophe") << "'1.5'"
                                << "'1.5'";
    QTest::newRow("cyrillic") << "Ошибка"
                              << "Ошибка.";
    QTest::newRow("empty") << ""
                           << "";
  }

  void fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ui::WithFullStop(message), shown);
  }

  // The guard ends the handler at the throw, keeps what was done before it and shows the
  // message, except for EAbort; nothing escapes it.
  void guard_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<RecordedBox>>("boxes");
    QTest::newRow("abort is silent") << 0 << QList<RecordedBox>{};
    QTest::newRow("conversion") << 1
                                << QList<RecordedBox>{
                                       Error("'abc' is not a valid floating point value.")};
    QTest::newRow("invalid operation")
        << 2 << QList<RecordedBox>{Error("Invalid floating point operation.")};
    QTest::newRow("overflow") << 3 << QList<RecordedBox>{Error("Floating point overflow.")};
    QTest::newRow("division") << 4 << QList<RecordedBox>{Error("Floating point division by zero.")};
    QTest::newRow("other standard exception") << 5 << QList<RecordedBox>{Error("boom.")};
  }

  void guard() {
    QFETCH(int, kind);
    QFETCH(QList<RecordedBox>, boxes);
    RecordingDialogs dialogs;
    ui::SetDialogs(&dialogs);
    int before = 0, after = 0;
    ui::Guard(nullptr, [&] {
      ++before;
      switch (kind) {
        case 0:
          throw runtime::EAbort();
        case 1:
          throw runtime::EConvertError("abc");
        case 2:
          throw runtime::EInvalidOp();
        case 3:
          throw runtime::EOverflow();
        case 4:
          throw runtime::EZeroDivide();
        default:
          throw std::runtime_error("boom");
      }
      ++after;
    });
    ui::SetDialogs(nullptr);
    QCOMPARE(before, 1);
    QCOMPARE(after, 0);
    QCOMPARE(dialogs.boxes, boxes);
  }

  // A handler's exception goes through the guard that the form connected: "далее" with a bad
  // number shows the box and the window goes on.
  void handlersRunInsideTheGuard() {
    FormHarness f;
    QVERIFY(f.pressAll({"Start", "Sh1Next", "Button1"}));
    f.type("Edit4", "x");
    QVERIFY(f.press("Button2"));
    QCOMPARE(f.dialogs.boxes,
             QList<RecordedBox>{Error("'x' is not a valid floating point value.")});
    f.type("Edit4", "1");
    QVERIFY(f.press("Button2"));
    QCOMPARE(form1::EnteredCount, 1);
  }

  // The tests run with LC_NUMERIC=ru_RU.UTF-8: a comma. A change of the regional settings is
  // read again.
  void decimalSeparatorFromTheLocale() {
    FormHarness f;
    QCOMPARE(form1::DecimalSeparator, ',');
    form1::DecimalSeparator = '#';
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    QCOMPARE(form1::DecimalSeparator, ',');
  }
};

QTEST_MAIN(TestWindow)
#include "test_window.moc"
