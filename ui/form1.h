// SPDX-License-Identifier: MIT
// The main window TForm1: the welcome panel over the results panel over the wizard's page
// control, all built from form/form1.ui. The handlers read the form, call the engine and show
// the results; each runs inside the guard (ui/guard.h). They live one file per area:
// form1_window.cpp, form1_wizard.cpp, form1_results.cpp, form1_explorer.cpp.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "engine/function.h"
#include "ui/comparison.h"

class MapWindow;
class ObjectiveChart;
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
extern int WizardState;        // where the input stands: one of the kWizard... values below
extern int EnteredCount;       // coordinates entered since the entry began: the next index to store
extern int ChosenVar;          // the explorer's coordinate
extern char DecimalSeparator;  // of the user's locale, read at start and on a locale change

// The values of WizardState.
inline constexpr int kWizardOnStep1 = 0;        // the wizard has not yet left "Шаг 1"
inline constexpr int kWizardEntryNotBegun = 1;  // on "Шаг 2", no coordinate entered yet
inline constexpr int kWizardEntering = 2;       // coordinates or the parameters being entered
inline constexpr int kWizardAllEntered = 3;  // all data entered: "Далше" on "Шаг 2" shown

// A text of the runtime (IntToStr, FloatToStr, UTF-8) as the controls take it.
QString Text(const std::string& text);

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

  // The handlers keep the names of the controls in the stored form; each says what its
  // control is.
  // Start-up and the welcome panel.
  void StartClick();  // "Старт" on the welcome panel: remove it, show the function's text
  // The input wizard.
  void UDClick();       // the up-down on "Шаг 1": show the text of the function chosen
  void Sh1NextClick();  // "Далше" on "Шаг 1": to "Шаг 2", show the number of variables
  void Button1Click();  // "Ввод" on "Шаг 2": begin the coordinate entry at "X1 ="
  void Button2Click();  // "далее" on the coordinate screen: store coordinate EnteredCount
  void Button3Click();  // "далее" on the parameter screen: store h, g, p and the point limit
  void CB1Click();      // the point limit's check box: show or hide its edit NT
  void Pr1Click();  // "Проверка": the search interval checked or not (a warning when off)
  void Sh2NextClick();  // "Далше" on "Шаг 2", shown once all is entered: to "Шаг 3"
  void Sh2BackClick();  // "Назад" on "Шаг 2": one screen of the entry back
  void Sh3BackClick();  // "Назад" on "Шаг 3": back to the parameter screen
  // The results view.
  void PuskClick();     // "Пуск" on "Шаг 3": run the descent, show the results panel
  void Button8Click();  // "Назад" on the results panel: hide it, empty the point lists
  void NomerChange();   // the point number under "Выберите точку": list that point
  // The trajectory explorer.
  void CB2Click();     // " Доп. опции": open or close the explorer over the chart
  void PeremChange();  // the variable ("Xi") to explore: enable the first point's list
  void CB3Change();    // the first point ("Начальная"): fill the list of the last one
  void CB4Change();    // the last point ("Конечная"): show "Построить"
  void BildClick();    // "Построить": plot and list the variable over the points chosen
  // The results chart's menu and the descent map.
  void MapActionClick();        // "Карта спуска…": open the map window
  void MapShortcutActivated();  // Ctrl+M: the same while the results panel shows
  void SaveChartActionClick();  // "Сохранить график…": the chart as PNG or SVG
  void CopyPointsActionClick();  // "Копировать точки": the run's points as tab-separated text

  // The map window, or nullptr until it is first opened.
  MapWindow* mapWindow() const { return map_; }

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void connectHandlers();
  void connectChart();
  void loadPictures();
  // The results chart "Chart1" on the results panel, made at its first use.
  ObjectiveChart* chart();
  void applyPixelFonts();
  void sizeLabelsToText();
  void placeTabsFirst();
  int FuncIndex() const;
  // The function in force: the one read from Edit2 at the last "Далше" on "Шаг 1". A built-in
  // one is the selector's, read from it whenever it is needed, as before any read; a formula
  // stays until the next read.
  engine::Function CurrentFunction() const;
  // Edit2 read as "Далше" reads it: the selector's function when it holds that function's
  // text, else the student's formula. A formula that cannot be read puts the cursor where
  // reading stopped and throws its FormulaError; the function in force stays as it was.
  void ReadFunction();
  double ReadNumber(const QLineEdit* edit) const;
  QString Number(double value) const;

  // What the map follows, kept for a map not yet opened: the last run (nullptr before any,
  // or after a failed one with its message), the chosen point and the plotted range.
  void mapFollowRun(engine::Run run);
  void mapFollowFault(const QString& message);
  void mapFollowPoint(int k);
  void mapFollowRange(int first, int last);

  std::unique_ptr<Ui::Form1> ui_;
  engine::Function function_;  // the last read at "Далше" on "Шаг 1": built-in until a formula
  std::shared_ptr<const engine::Run> mapRun_;
  QString mapFault_;
  int mapPoint_ = -1;
  int mapFirst_ = 0, mapLast_ = -1;
  MapWindow* map_ = nullptr;
  // The map's comparison: the runs of this session's "Пуск", kept from the first one.
  ui::Comparison comparison_;
  ObjectiveChart* chart_ = nullptr;
  bool picturesLoaded_ = false;
};

// The one window, set by the program's entry when it creates it.
extern TForm1* Form1;
