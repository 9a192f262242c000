// SPDX-License-Identifier: MIT
// What the window's tests share: a fresh window over fresh state with every modal box
// recorded, and the user's actions on its controls by name. An action refuses (returns false)
// what a user could not do: press a hidden or disabled control, pick an entry a list lacks.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "engine/descent.h"
#include "runtime/conversions.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/mapwindow.h"
#include "ui/widgets/combobox.h"
#include "ui/widgets/listbox.h"
#include "ui/widgets/objectivechart.h"
#include "ui/widgets/pagecontrol.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/updown.h"
#include "ui/widgets/valuemarks.h"

struct RecordedBox {
  ui::BoxKind kind;
  QString caption;
  QString text;
};

class RecordingDialogs : public ui::Dialogs {
 public:
  QList<RecordedBox> boxes;
  std::function<void()> whileOpen;  // runs while a box would be open

  void show(QWidget*, ui::BoxKind kind, const QString& caption, const QString& text) override {
    boxes.append({kind, caption, text});
    if (whileOpen) whileOpen();
  }

  QStringList fileQuestions;  // the captions of the file questions asked
  QString fileAnswer;         // the file the user names; empty: cancelled
  QString saveFileName(QWidget*, const QString& caption, const QString&, const QString&) override {
    fileQuestions << caption;
    return fileAnswer;
  }
};

Q_DECLARE_METATYPE(RecordedBox)

// The warning box and the error box as the recorder sees them.
inline RecordedBox Warning(const QString& text) {
  return {ui::BoxKind::Warning, QStringLiteral("Warning"), text};
}
inline RecordedBox Error(const QString& text) {
  return {ui::BoxKind::Error, QStringLiteral("Минимизация"), text};
}
inline bool operator==(const RecordedBox& a, const RecordedBox& b) {
  return a.kind == b.kind && a.caption == b.caption && a.text == b.text;
}
namespace QTest {
template <>
inline char* toString(const RecordedBox& box) {
  return qstrdup(
      QStringLiteral("%1 box \"%2\": %3")
          .arg(box.kind == ui::BoxKind::Error ? "error" : "warning", box.caption, box.text)
          .toUtf8()
          .constData());
}
}  // namespace QTest

class FormHarness {
 public:
  RecordingDialogs dialogs;
  std::unique_ptr<TForm1> form;

  FormHarness() {
    engine::ResetState();
    form1::ResetState();
    ui::SetDialogs(&dialogs);
    form = std::make_unique<TForm1>();
    form->show();
  }
  ~FormHarness() {
    form.reset();
    ui::SetDialogs(nullptr);
  }

  template <class T = QWidget>
  T* get(const QString& name) const {
    T* w = form->findChild<T*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }
  PageControl* pages() const { return get<PageControl>("PageControl1"); }
  ObjectiveChart* chart() const { return get<ObjectiveChart>("Chart1"); }
  QString text(const QString& name) const {
    QWidget* w = get(name);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<ComboBox*>(w)) return c->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    qFatal("%s has no text", qPrintable(name));
  }
  QStringList lines(const QString& name) const { return get<ListBox>(name)->lines(); }
  QStringList entries(const QString& name) const {
    auto* c = get<ComboBox>(name);
    QStringList result;
    for (int i = 0; i < c->count(); ++i) result << c->itemText(i);
    return result;
  }
  bool hidden(const QString& name) const { return get(name)->isHidden(); }

  // A press with the mouse: the control must be shown (it may lie under another panel, which
  // events to it ignore: the keyboard reaches such a control as well).
  bool press(const QString& name) {
    auto* b = get<QAbstractButton>(name);
    if (!b->isVisible() || !b->isEnabled()) return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
  }
  // A press with the keyboard (Space on the focused control), as a covered control is reached.
  bool pressKey(const QString& name) {
    auto* b = get<QAbstractButton>(name);
    if (!b->isVisible() || !b->isEnabled()) return false;
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    return true;
  }
  // Keys on the focused control.
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
  }
  bool pressAll(const QStringList& names) {
    for (const QString& n : names)
      if (!press(n)) {
        qWarning("cannot press %s", qPrintable(n));
        return false;
      }
    return true;
  }
  // The up-down's arrows: '+' the right one, '-' the left one.
  bool arrows(const QString& presses) {
    auto* ud = get<UpDown>("UD");
    if (!ud->isVisible()) return false;
    for (QChar c : presses)
      QTest::mouseClick(ud->button(c == '+' ? UpDown::Next : UpDown::Previous), Qt::LeftButton);
    return true;
  }
  // What the user types over an edit's whole text.
  void type(const QString& name, const QString& text) {
    auto* e = get<QLineEdit>(name);
    e->selectAll();
    e->insert(text);
  }
  // A pick from a drop-down's list, as QComboBox makes it: the entry becomes current, then
  // activated() is emitted (the drop-down's own test picks with the mouse from the open list,
  // which waits out the double-click interval each time).
  bool pick(const QString& name, int index) {
    auto* c = get<ComboBox>(name);
    if (!c->isVisible() || !c->isEnabled() || index < 0 || index >= c->count()) return false;
    c->setCurrentIndex(index);
    emit c->activated(index);
    return true;
  }
  bool pickText(const QString& name, const QString& entry) {
    return pick(name, get<ComboBox>(name)->findText(entry));
  }
  // Typing into a drop-down's field, key by key, over its whole text.
  bool typeInto(const QString& name, const QString& text) {
    auto* c = get<ComboBox>(name);
    if (!c->isVisible() || !c->isEnabled()) return false;
    c->lineEdit()->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
      return true;
    }
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(c->lineEdit(), &press);
      QApplication::sendEvent(c->lineEdit(), &release);
    }
    return true;
  }

  // The screen on top of "Шаг 2" (whether or not that page is shown): the last of the nested
  // panels that is shown.
  QString shag2Screen() const {
    for (const char* p : {"Panel5", "Panel4", "Panel3"})
      if (get(p)->isVisibleTo(get("Shag2"))) return p;
    return "Panel2";
  }

  // The chart's points of a series.
  static QList<QPointF> points(QLineSeries* s) {
    QList<QPointF> result;
    for (int i = 0; i < s->count(); ++i) result << s->at(i);
    return result;
  }

  // The form's own number texts.
  static QString Number(double v) {
    return QString::fromStdString(runtime::FloatToStr(v, form1::DecimalSeparator));
  }
  static QString Int(int v) { return QString::fromStdString(runtime::IntToStr(v)); }
  // The problem data that the form's own texts give when read with a comma (CB1 cleared,
  // Pr1 ticked): empty when every field holds them, else the first field that does not.
  static QString DefaultDataMismatch() {
    if (engine::VarCount != 2) return QStringLiteral("VarCount");
    for (int k = 0; k < 2; ++k) {
      if (engine::StartPoint[k] != -0.5) return QStringLiteral("StartPoint[%1]").arg(k);
      if (engine::RangeLow[k] != -1.0) return QStringLiteral("RangeLow[%1]").arg(k);
      if (engine::RangeHigh[k] != 1.0) return QStringLiteral("RangeHigh[%1]").arg(k);
    }
    if (engine::StepFactor != 0.1) return QStringLiteral("StepFactor");
    if (engine::TrialStep != 0.01) return QStringLiteral("TrialStep");
    if (engine::Tolerance != 0.01) return QStringLiteral("Tolerance");
    if (engine::PointLimit != -1.0) return QStringLiteral("PointLimit");
    if (!engine::CheckRange) return QStringLiteral("CheckRange");
    return {};
  }
  // The lines ListT shows for point k of the current run with varCount coordinates.
  static QStringList PointLines(int k, int varCount) {
    return PointLines(engine::Trajectory[k], k == engine::LastPoint, varCount);
  }
  // The lines ListT shows for a point with varCount coordinates, the run's last one or not.
  static QStringList PointLines(const engine::TrajectoryPoint& point, bool last, int varCount) {
    QStringList lines;
    for (int j = 0; j < varCount; ++j) lines << Number(point[j]);
    lines << Number(point[2]);
    if (last) {
      lines << " Минимум";
      if (!engine::InRange)
        lines << "Следующая точка в"
              << "диапозон не входит";
    }
    return lines;
  }
  static QStringList Ints(int from, int to) {
    QStringList result;
    for (int i = from; i <= to; ++i) result << Int(i);
    return result;
  }
};

// The problem data that a test enters through the wizard, in the texts that the user types.
struct Entry {
  int func = 0;  // presses of UD's right arrow
  QString x1 = "-0,5", x2 = "-0,5";
  QString low1 = "-1", low2 = "-1", high1 = "1", high2 = "1";
  QString h = "0,1", g = "0,01", p = "0,01";
  QString limit;  // empty: CB1 stays cleared
  bool check = true;
};

Q_DECLARE_METATYPE(Entry)

// From the welcome panel to "Шаг 3" with the data entered; false if any press was refused.
inline bool EnterThroughWizard(FormHarness& f, const Entry& e) {
  if (!f.press("Start")) return false;
  if (!f.arrows(QString(e.func, '+'))) return false;
  if (!f.pressAll({"Sh1Next", "Button1"})) return false;
  const QString xs[2] = {e.x1, e.x2}, lows[2] = {e.low1, e.low2}, highs[2] = {e.high1, e.high2};
  for (int k = 0; k < 2; ++k) {
    f.type("Edit4", xs[k]);
    f.type("Edit3", lows[k]);
    f.type("Edit5", highs[k]);
    if (!f.press("Button2")) return false;
  }
  f.type("Edit6", e.h);
  f.type("Edit7", e.g);
  f.type("Edit8", e.p);
  if (!e.limit.isEmpty()) {
    if (!f.press("CB1")) return false;
    f.type("NT", e.limit);
  }
  if (!e.check && !f.press("Pr1")) return false;
  return f.pressAll({"Button3", "Sh2Next"});
}

// "Старт", `text` typed over Edit2, "Далше".
inline bool TypeOnStep1(FormHarness& f, const QString& text) {
  if (!f.press("Start")) return false;
  f.type("Edit2", text);
  return f.press("Sh1Next");
}

// Through the wizard and "Пуск": the results panel is up.
inline bool Run(FormHarness& f, const Entry& e) {
  return EnterThroughWizard(f, e) && f.press("Pusk") && f.get("Panel6")->isVisible();
}

// The squares from (-0,5; -0,5) with h = 1,5: the first trial (1; 1) is worse than the start,
// the halved step gives (0,25; 0,25).
inline Entry SquaresHalving() {
  Entry e;
  e.func = 2;
  e.h = "1,5";
  return e;
}

// The map through the chart's menu entry "Карта спуска…".
inline MapWindow* OpenMap(FormHarness& f) {
  f.chart()->mapAction()->trigger();
  MapWindow* map = f.form->mapWindow();
  if (map && !QTest::qWaitForWindowExposed(map)) return nullptr;
  return map;
}

// The map of a run through the wizard, with the run's own boxes (a full store's warning)
// cleared; nullptr when the run or the opening fails.
inline MapWindow* MapOfRun(FormHarness& f, const Entry& e) {
  if (!Run(f, e)) return nullptr;
  f.dialogs.boxes.clear();
  return OpenMap(f);
}
