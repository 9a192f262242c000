// SPDX-License-Identifier: MIT
// The monkey: a fixed-seed stream of thousands of user actions on the real window (buttons
// pressed with Space whether covered or not, or clicked where they can be seen; Tab, Ctrl+Tab;
// random texts typed and pasted into every edit and drop-down; picks; arrow keys; clicks
// anywhere), every modal box closed at once. After each action: no exception reached Qt,
// every box says one of the program's own messages, the results panel lists exactly the
// current run's points, the lines shown belong to the current run, and nothing outside
// points 0 ... LastPoint or coordinates 0 ... VarCount - 1 was shown (those records are
// filled with a marker value that must never appear). A failure prints the seed and the
// actions to replay; an action that does not end within MONKEY_BUDGET seconds (30) fails the
// same way. MONKEY_SEED and MONKEY_ACTIONS choose another stream, MONKEY_TRACE=1 prints it.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLineSeries>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/descent.h"
#include "formtest.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/widgets/combobox.h"
#include "ui/widgets/listbox.h"
#include "ui/widgets/objectivechart.h"
#include "ui/widgets/updown.h"

namespace {

// Anything that escapes a handler reaches QApplication::notify; here it is caught and noted
// instead of ending the process, so that the monkey can say which action let it through.
class MonkeyApplication : public QApplication {
 public:
  using QApplication::QApplication;
  QString escaped;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      escaped = QString::fromUtf8(e.what());
    } catch (...) {
      escaped = QStringLiteral("an exception of unknown type");
    }
    return false;
  }
};

struct Box {
  ui::BoxKind kind;
  QString text;
};

// Every box is closed as soon as it opens.
class ClosingDialogs : public ui::Dialogs {
 public:
  QList<Box> boxes;
  void show(QWidget*, ui::BoxKind kind, const QString&, const QString& text) override {
    boxes.append({kind, text});
  }
};

// What a record outside the current run, or a coordinate beyond VarCount, is set to between
// actions; its text must never be shown.
constexpr double kMarker = 7.654321e77;

const QStringList kTextPieces = {"0",   "1",  "2", "5", "9",  "-",  "+",  ",",   ".",
                                 " ",   "\t", "e", "E", "00", "3",  "99", "100", "5000",
                                 "499", "ы",  "Ж", "x", "0,", "0.", ",5", ".5"};

const QStringList kCannedTexts = {"0",
                                  "1",
                                  "2",
                                  "-1",
                                  "3",
                                  "99",
                                  "100",
                                  "0,1",
                                  "0.1",
                                  "-0,5",
                                  "-0.5",
                                  "0,01",
                                  "0.01",
                                  "1",
                                  "-1",
                                  "1,5",
                                  "1.5",
                                  "0,7",
                                  "0.7",
                                  "1e5000",
                                  "1E400",
                                  "-1e309",
                                  "1e-400",
                                  "1e103",
                                  "-1e103",
                                  "1,5E20",
                                  "1e154",
                                  "один",
                                  "Точка",
                                  "Xi",
                                  "x",
                                  "\t",
                                  "\t1",
                                  "1\t",
                                  " 1,5 ",
                                  " 1.5 ",
                                  "--5",
                                  "+",
                                  ",",
                                  ".",
                                  "e",
                                  "0x10",
                                  "nan",
                                  "inf",
                                  "1e499",
                                  "0,0001",
                                  "-0",
                                  "00",
                                  "01",
                                  "1 ",
                                  " 2",
                                  "1e",
                                  "-,5",
                                  "1,",
                                  "2,5E-3",
                                  "1e-20",
                                  "0",
                                  "0,00001",
                                  "4,94065645841247E-324",
                                  "1,79769313486232E308",
                                  "1.5e308",
                                  QString(300, '9'),
                                  QString(20, '0') + "1",
                                  "Минимум",
                                  " Минимум"};

QString Escaped(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// A control's name for the action list: its own, or its parent's with its kind and place.
QString NameOf(QWidget* w) {
  if (!w) return QStringLiteral("(none)");
  if (!w->objectName().isEmpty()) return w->objectName();
  QWidget* p = w->parentWidget();
  const int index = p ? p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).indexOf(w) : -1;
  return NameOf(p) + "/" + w->metaObject()->className() + "#" + QString::number(index);
}

// Ends the process with a message when the work between two beats outlasts the budget: a
// handler that never returns cannot be failed from inside it.
class Watchdog {
 public:
  Watchdog(std::chrono::seconds budget, std::function<QString()> report)
      : thread_([this, budget, report = std::move(report)] {
          int seen = -1;
          auto since = std::chrono::steady_clock::now();
          while (!finished_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto now = std::chrono::steady_clock::now();
            if (beats_ != seen) {
              seen = beats_;
              since = now;
            } else if (now - since > budget) {
              std::fprintf(stderr, "FAIL: stuck for %lld s: %s\n",
                           static_cast<long long>(budget.count()), qPrintable(report()));
              std::fflush(stderr);
              std::_Exit(1);
            }
          }
        }) {}
  ~Watchdog() {
    finished_ = true;
    thread_.join();
  }
  void beat() { ++beats_; }

 private:
  std::atomic<int> beats_{0};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

class Monkey {
 public:
  Monkey(MonkeyApplication& app, unsigned seed) : app_(app), random_(seed), seed_(seed) {
    engine::ResetState();
    form1::ResetState();
    ui::SetDialogs(&dialogs_);
    form_ = std::make_unique<TForm1>();
    form_->show();
    QApplication::setActiveWindow(form_.get());
    buttons_ = form_->findChildren<QAbstractButton*>();
    edits_ = form_->findChildren<QLineEdit*>();
    combos_ = form_->findChildren<ComboBox*>();
    panel6_ = Find("Panel6");
    nomer_ = Find<ComboBox>("Nomer");
    listT_ = Find<ListBox>("ListT");
    listP_ = Find<ListBox>("ListP");
    cb3_ = Find<ComboBox>("CB3");
    cb4_ = Find<ComboBox>("CB4");
    bild_ = Find<QAbstractButton>("Bild");
    pusk_ = Find<QAbstractButton>("Pusk");
    // However a press comes about, these see it: "Пуск" after its handler ran, "Построить"
    // when it goes down (before its handler) and after.
    QObject::connect(pusk_, &QAbstractButton::pressed, [] {
      if (!qEnvironmentVariableIsSet("MONKEY_TRACE")) return;
      using namespace engine;
      std::fprintf(stderr,
                   "   run: VarCount %d start (%g, %g) low (%g, %g) high (%g, %g) h %g g %g p %g "
                   "limit %g check %d\n",
                   VarCount, StartPoint[0], StartPoint[1], RangeLow[0], RangeLow[1], RangeHigh[0],
                   RangeHigh[1], StepFactor, TrialStep, Tolerance, PointLimit, CheckRange);
    });
    QObject::connect(pusk_, &QAbstractButton::clicked, [this] { afterPusk(); });
    QObject::connect(nomer_, &ComboBox::changed, [this] { listedVarCount_ = engine::VarCount; });
    QObject::connect(bild_, &QAbstractButton::pressed, [this] { beforeBild(); });
    QObject::connect(bild_, &QAbstractButton::clicked, [this] {
      justPlotted_ = true;
      ++plots_;
    });
  }
  ~Monkey() {
    current = nullptr;
    form_.reset();
    ui::SetDialogs(nullptr);
  }

  // Runs the stream; returns the first broken invariant, or an empty text. An action that
  // does not end within the budget ends the process, after the replay has been printed.
  QString run(int count, std::chrono::seconds budget) {
    std::atomic<int> done{0};
    // In a sanitizer build a bad read ends the process: the replay is printed first.
    current = this;
#if defined(__SANITIZE_ADDRESS__)
    __asan_set_death_callback([] {
      if (Monkey::current) std::fprintf(stderr, "%s", qPrintable(Monkey::current->replay()));
    });
#endif
    Watchdog watchdog(budget, [&] {
      return QStringLiteral("action %1 has not ended\n").arg(done + 1) + replay();
    });
    for (; done < count; ++done, watchdog.beat()) {
      act();
      QCoreApplication::processEvents();
      const QString broken = check();
      if (!broken.isEmpty()) return broken;
    }
    return {};
  }

  static inline const Monkey* current = nullptr;

  QString replay() const {
    const std::lock_guard<std::mutex> lock(actionsMutex_);
    QString out = QStringLiteral("seed %1, %2 actions:\n").arg(seed_).arg(actions_.size());
    for (int i = 0; i < actions_.size(); ++i)
      out += QStringLiteral("%1: %2\n").arg(i + 1).arg(actions_[i]);
    return out;
  }

  QString summary() const {
    return QStringLiteral(
               "seed %1: %2 actions, %3 runs shown, %4 runs failed, %5 error boxes, %6 "
               "warnings, %7 checks of a listed point, %8 presses of \"Построить\", %9 ranges "
               "plotted")
        .arg(seed_)
        .arg(actions_.size())
        .arg(runsShown_)
        .arg(runsFailed_)
        .arg(errors_)
        .arg(warnings_)
        .arg(pointsListed_)
        .arg(plots_)
        .arg(rangesPlotted_);
  }

 private:
  template <class T = QWidget>
  T* Find(const char* name) const {
    T* w = form_->findChild<T*>(name);
    if (!w) qFatal("no control %s", name);
    return w;
  }

  int Uniform(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Uniform(100) < percent; }

  QString RandomText() {
    const int kind = Uniform(10);
    if (kind == 0) return {};
    if (kind <= 2) return GoodNumber();
    if (kind <= 6) return kCannedTexts[Uniform(kCannedTexts.size())];
    QString text;
    for (int n = 1 + Uniform(8); n > 0; --n) text += kTextPieces[Uniform(kTextPieces.size())];
    return text;
  }

  template <class T>
  T* Pick(const QList<T*>& from, const std::function<bool(T*)>& usable) {
    QList<T*> candidates;
    for (T* w : from)
      if (usable(w)) candidates.append(w);
    return candidates.isEmpty() ? nullptr : candidates[Uniform(candidates.size())];
  }

  static bool Usable(QWidget* w) { return w->isVisible() && w->isEnabled(); }

  // Whether a mouse press at the control's middle reaches it, and not a panel over it.
  bool Uncovered(QWidget* w) const {
    const QPoint middle = w->mapTo(form_.get(), w->rect().center());
    QWidget* hit = form_->childAt(middle);
    return hit && (hit == w || w->isAncestorOf(hit));
  }

  // MONKEY_TRACE=1 prints each action as it is made, for one that never ends.
  void log(const QString& action) {
    {
      const std::lock_guard<std::mutex> lock(actionsMutex_);
      actions_.append(action);
    }
    static const bool trace = qEnvironmentVariableIsSet("MONKEY_TRACE");
    if (trace) std::fprintf(stderr, "%lld: %s\n", actions_.size(), qPrintable(action));
  }

  // Space on a control that has the focus; a control that cannot take it is clicked instead.
  void pressWithKeyboard(QAbstractButton* b) {
    if (b->focusPolicy() & Qt::TabFocus) {
      b->setFocus(Qt::TabFocusReason);
      log("Space on " + NameOf(b));
      QTest::keyClick(b, Qt::Key_Space);
    } else {
      log("click on " + NameOf(b));
      QTest::mouseClick(b, Qt::LeftButton);
    }
  }

  void pressButton(QAbstractButton* b) {
    if (!b) {
      key(Qt::Key_Tab, Qt::NoModifier, "Tab");
      return;
    }
    pressWithKeyboard(b);
  }

  void key(Qt::Key k, Qt::KeyboardModifiers modifiers, const QString& name) {
    QWidget* target = QApplication::focusWidget();
    if (!target || !target->isVisible()) target = form_.get();
    log(name + " on " + NameOf(target));
    QTest::keyClick(target, k, modifiers);
  }

  void typeInto(QLineEdit* e, bool paste) {
    const QString text = RandomText();
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    if (paste) {
      log("paste \"" + Escaped(text) + "\" over " + NameOf(e));
      if (text.isEmpty()) {
        QTest::keyClick(e, Qt::Key_Delete);
      } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
      }
      return;
    }
    log("type \"" + Escaped(text) + "\" over " + NameOf(e));
    if (text.isEmpty()) {
      QTest::keyClick(e, Qt::Key_Backspace);
      return;
    }
    for (const QChar c : text) {
      if (c == '\t') continue;  // a typed tab leaves the field; only a paste brings one in
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(e, &press);
      QApplication::sendEvent(e, &release);
    }
  }

  // A pick from the list, as QComboBox makes it: the entry becomes current, then activated().
  void pick(ComboBox* c) {
    const int index = Uniform(c->count());
    log(QStringLiteral("pick entry %1 (\"%2\") of %3")
            .arg(index)
            .arg(Escaped(c->itemText(index)), NameOf(c)));
    c->setCurrentIndex(index);
    emit c->activated(index);
  }

  void clickSomewhere() {
    const QPoint at(Uniform(form_->width()), Uniform(form_->height()));
    QWidget* hit = form_->childAt(at);
    QWidget* target = hit ? hit : form_.get();
    const Qt::MouseButton button = Chance(80) ? Qt::LeftButton : Qt::RightButton;
    log(QStringLiteral("%1 click at %2,%3 (%4)")
            .arg(button == Qt::LeftButton ? "left" : "right")
            .arg(at.x())
            .arg(at.y())
            .arg(NameOf(target)));
    QTest::mouseClick(target, button, Qt::NoModifier, target->mapFrom(form_.get(), at));
  }

  // A number as a careful student types it, in the locale's separator.
  QString GoodNumber() {
    static const QStringList kGood = {"-0,5", "0,5", "0,1", "0,01", "1",   "-1",   "2",    "3",
                                      "-3",   "0",   "0,7", "1,5",  "0,9", "-0,4", "-0,8", "10"};
    QString text = kGood[Uniform(kGood.size())];
    return text.replace(',', QChar(form1::DecimalSeparator));
  }

  // The student who follows the wizard: a field in view that holds no number gets one, else
  // one of the buttons in view that lead on is pressed.
  bool careful() {
    if (Find("Panel7")->isVisible() && Chance(80) && exploreCarefully()) return true;
    auto* cb2 = Find<QAbstractButton>("CB2");
    if (Usable(cb2) && !Find("Panel7")->isVisible() && Chance(30)) {
      log("click on " + NameOf(cb2));
      QTest::mouseClick(cb2, Qt::LeftButton);
      return true;
    }
    static const QStringList kFlow = {"Start",   "Sh1Next", "Button1", "Button2", "Button2",
                                      "Button3", "Sh2Next", "Pusk",    "Pusk",    "CB2",
                                      "Bild",    "Button8", "CB1",     "Pr1"};
    QLineEdit* empty = Pick<QLineEdit>(edits_, [this](QLineEdit* e) {
      if (!Usable(e) || e->isReadOnly() || !Uncovered(e) || qobject_cast<QComboBox*>(e->parent()))
        return false;
      try {
        runtime::StrToDouble(e->text().toStdString(), form1::DecimalSeparator);
        return false;
      } catch (const runtime::Exception&) {
        return true;
      }
    });
    if (empty) {
      const QString text = GoodNumber();
      empty->setFocus(Qt::TabFocusReason);
      empty->selectAll();
      log("type \"" + text + "\" over " + NameOf(empty));
      QTest::keyClicks(empty, text);
      return true;
    }
    QList<QAbstractButton*> flow;
    for (const QString& name : kFlow) {
      auto* b = Find<QAbstractButton>(qPrintable(name));
      if (Usable(b) && Uncovered(b)) flow.append(b);
    }
    if (flow.isEmpty()) return false;
    QAbstractButton* b = flow[Uniform(flow.size())];
    log("click on " + NameOf(b));
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
  }

  // The explorer in its order: a variable, a first point, a last point, "Построить".
  bool exploreCarefully() {
    auto* perem = Find<ComboBox>("Perem");
    if (Usable(perem) && perem->count() && perem->itemIndex() < 0) {
      pick(perem);
      return true;
    }
    if (Usable(cb4_) && cb4_->count() && !bild_->isVisible()) {
      pick(cb4_);
      return true;
    }
    if (Usable(cb3_) && cb3_->count() && (!cb4_->count() || Chance(20))) {
      pick(cb3_);
      return true;
    }
    if (Usable(bild_)) {
      log("click on " + NameOf(bild_));
      QTest::mouseClick(bild_, Qt::LeftButton);
      return true;
    }
    return false;
  }

  void act() {
    justPlotted_ = false;
    const int roll = Uniform(125);
    if (roll >= 100) {
      if (!careful()) key(Qt::Key_Tab, Qt::NoModifier, "Tab");
    } else if (roll < 22) {
      pressButton(Pick<QAbstractButton>(buttons_, Usable));
    } else if (roll < 34) {
      QAbstractButton* b = Pick<QAbstractButton>(
          buttons_, [this](QAbstractButton* w) { return Usable(w) && Uncovered(w); });
      if (b) {
        log("click on " + NameOf(b));
        QTest::mouseClick(b, Qt::LeftButton);
      } else {
        key(Qt::Key_Tab, Qt::NoModifier, "Tab");
      }
    } else if (roll < 42) {
      // "Пуск" and "Назад" (on the results panel or on "Шаг 3") in any order.
      static const char* const kRunButtons[] = {"Pusk", "Pusk", "Button8", "Sh3Back", "Start"};
      auto* b = Find<QAbstractButton>(kRunButtons[Uniform(5)]);
      pressButton(Usable(b) ? b : nullptr);
    } else if (roll < 50) {
      key(Qt::Key_Tab, Qt::NoModifier, "Tab");
    } else if (roll < 53) {
      key(Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab");
    } else if (roll < 57) {
      key(Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab");
    } else if (roll < 59) {
      key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab");
    } else if (roll < 79) {
      QLineEdit* e = Pick<QLineEdit>(edits_, [](QLineEdit* w) {
        return Usable(w) && !w->isReadOnly() && (w->focusPolicy() & Qt::TabFocus);
      });
      if (e) {
        typeInto(e, Chance(25));
      } else {
        key(Qt::Key_Tab, Qt::NoModifier, "Tab");
      }
    } else if (roll < 89) {
      ComboBox* c = Pick<ComboBox>(combos_, [](ComboBox* w) { return Usable(w) && w->count(); });
      if (c) {
        pick(c);
      } else {
        key(Qt::Key_Tab, Qt::NoModifier, "Tab");
      }
    } else if (roll < 95) {
      static const Qt::Key kKeys[] = {
          Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Home,
          Qt::Key_End, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_PageDown};
      static const char* const kNames[] = {"Up",  "Down",   "Left",  "Right",  "Home",
                                           "End", "Return", "Enter", "Escape", "PageDown"};
      const int k = Uniform(10);
      key(kKeys[k], Qt::NoModifier, kNames[k]);
    } else {
      clickSomewhere();
    }
  }

  void afterPusk() {
    // The run failed if its handler showed the error box (a warning may come first).
    const bool failed =
        !dialogs_.boxes.isEmpty() && dialogs_.boxes.back().kind == ui::BoxKind::Error;
    runState_ = failed ? RunState::Failed : RunState::Shown;
    runPoints_ = engine::Trajectory;
    ++(failed ? runsFailed_ : runsShown_);
  }

  void beforeBild() {
    bildP_ = cb3_->itemIndex();
    bildQ_ = cb4_->itemIndex();
    bildVar_ = form1::ChosenVar;
    bildVarCount_ = engine::VarCount;
  }

  static QStringList Entries(const ComboBox* c) {
    QStringList result;
    for (int i = 0; i < c->count(); ++i) result << c->itemText(i);
    return result;
  }

  static QList<QPointF> Points(const QLineSeries* s) {
    QList<QPointF> result;
    for (int i = 0; i < s->count(); ++i) result << s->at(i);
    return result;
  }

  // The lines ListT shows for point k of the last run with varCount coordinates, from the
  // values that run left.
  QStringList RunPointLines(int k, int varCount) const {
    return FormHarness::PointLines(runPoints_[k], k == engine::LastPoint, std::min(varCount, 2));
  }

  // Records outside the current run, and coordinates beyond VarCount, get the marker; after
  // a failed run no value was written, so the values get it as well.
  // VarCount changes with the function read on "Шаг 1" (0 before the entry, 1 or 2 after):
  // coordinates that it covers hold the values that the run left in them.
  void markOutside() {
    if (engine::Trajectory.size() != engine::MaxPoints) return;
    for (int j = 0; j < engine::MaxPoints; ++j) {
      engine::TrajectoryPoint& p = engine::Trajectory[j];
      if (j > engine::LastPoint) {
        p = {kMarker, kMarker, kMarker};
        continue;
      }
      for (int k = 0; k < std::min(engine::VarCount, 2); ++k) p[k] = runPoints_[j][k];
      for (int k = engine::VarCount; k < 2; ++k) p[k] = kMarker;
      if (runState_ == RunState::Failed) p[2] = kMarker;
    }
  }

  QString check() {
    const QString broken = checkState();
    dialogs_.boxes.clear();
    markOutside();
    return broken;
  }

  QString checkState() {
    if (!app_.escaped.isEmpty()) return "an exception reached Qt: " + app_.escaped;
    static const QRegularExpression convert("^'.*' is not a valid floating point value\\.$",
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression formula("^Ошибка в формуле \\(символ [0-9]+\\): .*\\.$",
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QStringList faults = {"Invalid floating point operation.",
                                       "Floating point division by zero.",
                                       "Floating point overflow."};
    static const QStringList notices = {engine::StoreFullWarning,
                                        "Вы отключили проверку диапозона точки,убедитесь в этом"};
    for (const Box& box : dialogs_.boxes) {
      ++(box.kind == ui::BoxKind::Error ? errors_ : warnings_);
      const bool known = box.kind == ui::BoxKind::Error
                             ? faults.contains(box.text) || convert.match(box.text).hasMatch() ||
                                   formula.match(box.text).hasMatch()
                             : notices.contains(box.text);
      if (!known) return "a box that is none of the program's: \"" + Escaped(box.text) + "\"";
    }
    if (engine::VarCount < 0 || engine::VarCount > 2)
      return QStringLiteral("VarCount %1").arg(engine::VarCount);

    const int last = engine::LastPoint;
    const QStringList nomer = Entries(nomer_);
    const QStringList listT = listT_->lines();
    if (panel6_->isHidden()) {
      if (!nomer.isEmpty() || !listT.isEmpty())
        return "the hidden results panel keeps Nomer " + nomer.join(' ') + " / ListT " +
               listT.join(" | ");
      return checkExplorer();
    }
    if (runState_ == RunState::None) return "the results panel shows without a run";
    if (last < 0 || last >= engine::MaxPoints) return QStringLiteral("LastPoint %1").arg(last);
    if (runState_ == RunState::Failed) {
      // The panel stayed up over a run that failed: nothing of that run may be listed.
      if (!nomer.isEmpty() || !listT.isEmpty())
        return "after a failed run Nomer holds " + nomer.join(' ') + " and ListT " +
               listT.join(" | ");
      return checkExplorer();
    }
    if (nomer != FormHarness::Ints(0, last))
      return QStringLiteral("Nomer holds %1, the run 0 ... %2").arg(nomer.join(' ')).arg(last);
    if (!listT.isEmpty()) {
      const int k = nomer_->itemIndex();
      // VarCount may have changed since the point was chosen ("Ввод" can be reached under the
      // panel): the lines follow the count of that moment.
      if (k < 0 || k > last || listT != RunPointLines(k, listedVarCount_))
        return QStringLiteral("ListT shows %1 with Nomer at %2").arg(listT.join(" | ")).arg(k);
      ++pointsListed_;
    }
    // The chart: the objective value of points 0 ... LastPoint - 1 of this run.
    QList<QPointF> expected;
    for (int i = 0; i < last; ++i) expected << QPointF(i, engine::Trajectory[i][2]);
    if (Points(chart()->series1()) != expected)
      return QStringLiteral("Series1 holds %1 points for LastPoint %2")
          .arg(chart()->series1()->count())
          .arg(last);
    return checkExplorer();
  }

  QString checkExplorer() {
    // The chart is made when the results are first shown, and the explorer is on them.
    if (!chart()) return runsShown_ == 0 ? QString() : "results were shown without a chart";
    for (const QLineSeries* s : {chart()->series1(), chart()->series2()})
      for (const QPointF& p : Points(s))
        if (p.y() == kMarker) return "a chart shows a value outside the run";
    for (const ListBox* list : {listT_, listP_})
      for (const QString& line : list->lines())
        if (line == FormHarness::Number(kMarker)) return "a list shows a value outside the run";
    if (!justPlotted_) return {};
    // "Построить" just ran: points p ... p + q of the current run, cut at LastPoint, of the
    // chosen coordinate; nothing without a first point, a last point or a valid coordinate.
    const int last = engine::LastPoint;
    QList<QPointF> expected;
    QStringList lines;
    if (runState_ == RunState::Shown && bildP_ >= 0 && bildQ_ >= 0 && bildVar_ >= 0 &&
        bildVar_ < bildVarCount_) {
      for (int i = bildP_; i <= std::min(bildP_ + bildQ_, last); ++i) {
        expected << QPointF(i, engine::Trajectory[i][bildVar_]);
        lines << FormHarness::Number(engine::Trajectory[i][bildVar_]);
      }
    }
    const QList<QPointF> plotted = Points(chart()->series2());
    if (runState_ == RunState::Failed) {
      // The coordinates of a failed run's stored points are still its own; nothing beyond.
      for (const QPointF& p : plotted)
        if (p.x() < 0 || p.x() > last) return "a plot beyond the failed run's points";
      return {};
    }
    if (plotted != expected || listP_->lines() != lines)
      return QStringLiteral(
                 "\"Построить\" from %1 plus %2 of coordinate %3 plotted %4 points, "
                 "ListP %5")
          .arg(bildP_)
          .arg(bildQ_)
          .arg(bildVar_)
          .arg(plotted.size())
          .arg(listP_->lines().join(" | "));
    if (!plotted.isEmpty()) ++rangesPlotted_;
    return {};
  }

  enum class RunState { None, Shown, Failed };

  MonkeyApplication& app_;
  std::mt19937 random_;
  unsigned seed_;
  ClosingDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
  QList<QAbstractButton*> buttons_;
  QList<QLineEdit*> edits_;
  QList<ComboBox*> combos_;
  QWidget* panel6_;
  ComboBox* nomer_;
  ListBox* listT_;
  ListBox* listP_;
  ComboBox* cb3_;
  ComboBox* cb4_;
  QAbstractButton* bild_;
  QAbstractButton* pusk_;
  ObjectiveChart* chart() const { return form_->findChild<ObjectiveChart*>("Chart1"); }
  QStringList actions_;
  mutable std::mutex actionsMutex_;  // the watchdog reads the actions from its own thread

  RunState runState_ = RunState::None;
  std::vector<engine::TrajectoryPoint> runPoints_;  // the store as the last run left it
  int listedVarCount_ = 0;                          // VarCount when Nomer last changed
  bool justPlotted_ = false;
  int bildP_ = -1, bildQ_ = -1, bildVar_ = -1, bildVarCount_ = 0;
  int runsShown_ = 0, runsFailed_ = 0, errors_ = 0, warnings_ = 0, pointsListed_ = 0,
      rangesPlotted_ = 0, plots_ = 0;
};

unsigned EnvNumber(const char* name, unsigned fallback) {
  const QByteArray value = qgetenv(name);
  bool ok = false;
  const unsigned n = value.toUInt(&ok);
  return ok ? n : fallback;
}

}  // namespace

class TestMonkey : public QObject {
  Q_OBJECT

 private slots:
  void survivesAStreamOfActions_data() {
    QTest::addColumn<unsigned>("seed");
    if (qEnvironmentVariableIsSet("MONKEY_SEED")) {
      QTest::newRow("MONKEY_SEED") << EnvNumber("MONKEY_SEED", 0);
      return;
    }
    for (const unsigned seed : {20261231u, 7u, 4242u})
      QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }

  void survivesAStreamOfActions() {
    QFETCH(unsigned, seed);
    auto& app = static_cast<MonkeyApplication&>(*QCoreApplication::instance());
    Monkey monkey(app, seed);
    const QString broken = monkey.run(static_cast<int>(EnvNumber("MONKEY_ACTIONS", 2500)),
                                      std::chrono::seconds(EnvNumber("MONKEY_BUDGET", 30)));
    if (!broken.isEmpty()) {
      qWarning().noquote() << monkey.replay();
      QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(broken)));
    }
    qInfo().noquote() << monkey.summary();
  }

  // Found by the stream of seed 7: a run whose plotted values lie a few units in the last place
  // apart (FuncSquares from (-0,8; -0,8) with h = 1 jumps between the two corners). The window
  // must come back from "Пуск" with both points on the chart.
  void valuesThatDifferInTheLastDigitsAreShown() {
    engine::ResetState();
    form1::ResetState();
    ClosingDialogs dialogs;
    ui::SetDialogs(&dialogs);
    TForm1 form;
    form.show();
    const auto click = [&form](const char* name) {
      auto* b = form.findChild<QAbstractButton*>(name);
      if (!b || !b->isVisible()) qFatal("cannot press %s", name);
      QTest::mouseClick(b, Qt::LeftButton);
    };
    const auto type = [&form](const char* name, QString text) {
      auto* e = form.findChild<QLineEdit*>(name);
      if (!e || !e->isVisible()) qFatal("cannot type into %s", name);
      e->selectAll();
      QTest::keyClicks(e, text.replace(',', QChar(form1::DecimalSeparator)));
    };
    click("Start");
    auto* ud = form.findChild<UpDown*>("UD");
    for (int i = 0; i < 2; ++i) QTest::mouseClick(ud->button(UpDown::Next), Qt::LeftButton);
    click("Sh1Next");
    click("Button1");
    for (int k = 0; k < 2; ++k) {
      type("Edit4", "-0,8");
      type("Edit3", "-1");
      type("Edit5", "1");
      click("Button2");
    }
    type("Edit6", "1");
    type("Edit7", "0,1");
    type("Edit8", "0,1");
    click("CB1");
    type("NT", "2");
    click("Button3");
    click("Sh2Next");
    {
      Watchdog watchdog(std::chrono::seconds(EnvNumber("MONKEY_BUDGET", 30)), [] {
        return QStringLiteral("\"Пуск\" on values a few units in the last place apart");
      });
      click("Pusk");
      QCoreApplication::processEvents();
    }
    ui::SetDialogs(nullptr);
    QCOMPARE(engine::LastPoint, 2);
    QCOMPARE(engine::Trajectory[0][2], 2.2800000000000002);
    QCOMPARE(engine::Trajectory[1][2], 2.279999999999997);
    QVERIFY(form.findChild<QWidget*>("Panel6")->isVisible());
    QCOMPARE(form.findChild<ObjectiveChart*>("Chart1")->series1()->count(), 2);
  }
};

int main(int argc, char** argv) {
  MonkeyApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  TestMonkey test;
  return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
