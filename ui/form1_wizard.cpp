// SPDX-License-Identifier: MIT
// The input wizard: the function on "Шаг 1" (a built-in one or the student's formula), the
// coordinates and the parameters on the four nested panels of "Шаг 2", the way to the run on
// "Шаг 3". The problem data are written field by field, each as soon as its text is read, so
// a bad number leaves the fields before it.
#include "engine/formula_error.h"
#include "engine/function.h"
#include "engine/functions.h"
#include "runtime/conversions.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui_form1.h"

using form1::EnteredCount;
using form1::kWizardAllEntered;
using form1::kWizardEntering;
using form1::kWizardEntryNotBegun;
using form1::PageNo;
using form1::Text;
using form1::WizardState;

namespace {

// A label that sizes itself to its text, keeping its left and top.
void SetAutoSizedText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

// The cursor position (in UTF-16 units, as the edit counts) before character `position` of
// text, counted in characters from 1; past the end for a position beyond it.
int CursorBefore(const QString& text, int position) {
  int index = 0;
  for (int n = 1; n < position && index < text.size(); ++n)
    index += text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
  return index;
}

constexpr const char* kRangeCheckOff = "Вы отключили проверку диапозона точки,убедитесь в этом";

}  // namespace

void TForm1::UDClick() { ui_->Edit2->setText(QString::fromUtf8(engine::FuncText[FuncIndex()])); }

engine::Function TForm1::CurrentFunction() const {
  if (function_.IsFormula()) return function_;
  return FuncIndex();
}

void TForm1::ReadFunction() {
  const QString text = ui_->Edit2->text();
  if (text == QString::fromUtf8(engine::FuncText[FuncIndex()])) {
    function_ = FuncIndex();
    return;
  }
  try {
    function_ = engine::Function::Typed(text.toStdString(), form1::DecimalSeparator);
  } catch (const engine::FormulaError& e) {
    ui_->Edit2->setFocus();
    ui_->Edit2->setCursorPosition(CursorBefore(text, e.position()));
    throw;
  }
}

// The function is read first: a formula that cannot be read keeps the wizard on "Шаг 1".
void TForm1::Sh1NextClick() {
  ReadFunction();
  PageNo = PageNo + 1;
  ui_->PageControl1->setCurrentIndex(PageNo);
  WizardState = kWizardEntryNotBegun;
  SetAutoSizedText(ui_->Kol, Text(runtime::IntToStr(CurrentFunction().varCount())));
}

// "Ввод" begins the coordinate entry afresh: with the count back at 0, the "X1 =" it shows
// names the entry that the next "далее" stores, even when the tabs let it be pressed midway.
void TForm1::Button1Click() {
  ui_->Panel3->setVisible(true);
  engine::VarCount = CurrentFunction().varCount();
  EnteredCount = 0;
  SetAutoSizedText(ui_->Per, "X1 =");
}

void TForm1::Button2Click() {
  // A covered "далее" can still be pressed from the keyboard: once every entry of the vectors
  // is filled there is nowhere to store another coordinate.
  if (EnteredCount >= engine::MaxVars) return;
  engine::StartPoint[EnteredCount] = ReadNumber(ui_->Edit4);
  engine::RangeLow[EnteredCount] = ReadNumber(ui_->Edit3);
  engine::RangeHigh[EnteredCount] = ReadNumber(ui_->Edit5);
  EnteredCount = EnteredCount + 1;
  SetAutoSizedText(ui_->Per, "X" + Text(runtime::IntToStr(EnteredCount + 1)) + "=");
  WizardState = kWizardEntering;
  if (EnteredCount == engine::VarCount) ui_->Panel4->setVisible(true);
}

void TForm1::Button3Click() {
  engine::StepFactor = ReadNumber(ui_->Edit6);
  engine::TrialStep = ReadNumber(ui_->Edit7);
  engine::Tolerance = ReadNumber(ui_->Edit8);
  if (ui_->CB1->isChecked())
    engine::PointLimit = ReadNumber(ui_->NT);
  else
    engine::PointLimit = -1.0;
  ui_->Sh2Next->setVisible(true);
  ui_->Panel5->setVisible(true);
  WizardState = kWizardAllEntered;
}

void TForm1::CB1Click() { ui_->NT->setVisible(ui_->CB1->isChecked()); }

void TForm1::Pr1Click() {
  if (ui_->Pr1->isChecked()) {
    engine::CheckRange = true;
  } else {
    engine::CheckRange = false;
    ui::ShowWarning(this, QString::fromUtf8(kRangeCheckOff));
  }
}

void TForm1::Sh2NextClick() {
  PageNo = PageNo + 1;
  ui_->PageControl1->setCurrentIndex(PageNo);
  WizardState = kWizardAllEntered;
}

void TForm1::Sh3BackClick() {
  PageNo = PageNo - 1;
  ui_->PageControl1->setCurrentIndex(PageNo);
  ui_->Panel5->setVisible(false);
  ui_->Sh2Next->setVisible(false);
  WizardState = kWizardEntering;
}

// Three tests in this order, each reading the state afresh; one press runs one branch.
void TForm1::Sh2BackClick() {
  if (WizardState == kWizardEntryNotBegun) {
    PageNo = PageNo - 1;
    ui_->PageControl1->setCurrentIndex(PageNo);
    ui_->Panel2->setVisible(true);
    ui_->Panel3->setVisible(false);
    ui_->Panel4->setVisible(false);
    ui_->Panel5->setVisible(false);
  }
  if (WizardState == kWizardEntering) {
    ui_->Panel3->setVisible(true);
    ui_->Panel4->setVisible(false);
    ui_->Panel5->setVisible(false);
    engine::VarCount = CurrentFunction().varCount();
    SetAutoSizedText(ui_->Per, "X1 =");
    EnteredCount = 0;
    WizardState = kWizardEntryNotBegun;
  }
  if (WizardState == kWizardAllEntered) {
    ui_->Panel5->setVisible(false);
    ui_->Sh2Next->setVisible(false);
    WizardState = kWizardEntering;
  }
}
