// SPDX-License-Identifier: MIT
// The main window TForm1: the welcome panel over the results panel over the wizard's page
// control, all built from form/form1.ui. The handlers read the form, call the engine and show
// the results; each runs inside the guard (ui/guard.h). They live one file per area:
// form1_window.cpp, form1_wizard.cpp, form1_results.cpp, form1_explorer.cpp.
#pragma once

#include <QWidget>
#include <memory>

class MapWindow;
class QLineEdit;
namespace engine {
struct Run;
}

namespace Ui {
class Form1;
}

// The window's module-level state, which lives as long as the application.
namespace form1 {

extern int PageNo;  // the wizard page that "Далше"/"Назад" move from; not bounded to 0..2
extern int WizardState;  // 0 not left "Шаг 1", 1 entry not begun, 2 entry under way, 3 all entered
extern int EnteredCount;       // coordinates entered since the entry began: the next index to store
extern int ChosenVar;          // the explorer's coordinate
extern char DecimalSeparator;  // of the user's locale, read at start and on a locale change

// The separator that numbers are read and written with: QLocale::system()'s when it is one
// ASCII character, else '.'.
char SystemDecimalSeparator();

// Back to the start-up values (for tests).
void ResetState();

}  // namespace form1

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Start-up and the welcome panel.
  void StartClick();
  // The input wizard.
  void UDClick();
  void Sh1NextClick();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void CB1Click();
  void Pr1Click();
  void Sh2NextClick();
  void Sh2BackClick();
  void Sh3BackClick();
  // The results view.
  void PuskClick();
  void Button8Click();
  void NomerChange();
  // The trajectory explorer.
  void CB2Click();
  void PeremChange();
  void CB3Change();
  void CB4Change();
  void BildClick();
  // The results chart's menu and the descent map.
  void MapActionClick();        // "Карта спуска…": open the map window
  void MapShortcutActivated();  // Ctrl+M: the same while the results panel shows
  void SaveChartActionClick();  // "Сохранить график…": the chart as PNG or SVG
  void CopyPointsActionClick();  // "Копировать точки": the run's points as tab-separated text

  // The map window, or nullptr until it is first opened.
  MapWindow* mapWindow() const { return map_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void connectHandlers();
  void loadWelcomeBackground();
  void applyPixelFonts();
  void sizeLabelsToText();
  void placeTabsFirst();
  int FuncIndex() const;
  double ReadNumber(const QLineEdit* edit) const;
  QString Number(double value) const;

  // What the map follows, kept for a map not yet opened: the last run (nullptr before any,
  // or after a failed one with its message), the chosen point and the plotted range.
  void mapFollowRun();
  void mapFollowFault(const QString& message);
  void mapFollowPoint(int k);
  void mapFollowRange(int first, int last);

  std::unique_ptr<Ui::Form1> ui_;
  std::shared_ptr<const engine::Run> mapRun_;
  QString mapFault_;
  int mapPoint_ = -1;
  int mapFirst_ = 0, mapLast_ = -1;
  MapWindow* map_ = nullptr;
};

// The one window, set by the program's entry when it creates it.
extern TForm1* Form1;
