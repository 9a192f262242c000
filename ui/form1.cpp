// SPDX-License-Identifier: MIT
// The window's construction: the form description, its fonts in pixels, the one place where
// every handler is connected (each through the guard), the locale's decimal separator.
#include "ui/form1.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>

#include "engine/descent.h"
#include "engine/run.h"
#include "runtime/conversions.h"
#include "runtime/markformat.h"
#include "ui/dialogs.h"
#include "ui/guard.h"
#include "ui/widgets/objectivechart.h"
#include "ui_form1.h"

namespace form1 {

int PageNo = 0;
int WizardState = kWizardOnStep1;
int EnteredCount = 0;
int ChosenVar = 0;
char DecimalSeparator = '.';

QString Text(const std::string& text) { return QString::fromStdString(text); }

char SystemDecimalSeparator() {
  return runtime::DecimalSeparatorFor(QLocale::system().decimalPoint().toStdString());
}

void ResetState() {
  PageNo = 0;
  WizardState = kWizardOnStep1;
  EnteredCount = 0;
  ChosenVar = 0;
  DecimalSeparator = SystemDecimalSeparator();
}

}  // namespace form1

TForm1* Form1 = nullptr;

// Q_INIT_RESOURCE must stand outside any namespace; the pictures live in the static library.
static void InitFormResources() { Q_INIT_RESOURCE(resources); }

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Form1>()) {
  InitFormResources();
  ui_->setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(470, 467);
  move(297, 122);
  applyPixelFonts();
  sizeLabelsToText();
  placeTabsFirst();
  form1::DecimalSeparator = form1::SystemDecimalSeparator();
  engine::SetWarningHandler(
      [this](const std::string& text) { ui::ShowWarning(this, form1::Text(text)); });
  connectHandlers();
  ui_->Start->setFocus();
}

TForm1::~TForm1() { engine::SetWarningHandler(nullptr); }

// The welcome pictures and the window's icon are decoded once the window has been painted for
// the first time, so that it shows as early as it can; painted again with them, it looks as the
// form describes it.
bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::Paint && !picturesLoaded_) {
    picturesLoaded_ = true;
    QMetaObject::invokeMethod(
        this, [this] { ui::Guard(this, [this] { loadPictures(); }); }, Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

void TForm1::loadPictures() {
  // The background picture is drawn at its own size from its top-left corner and clipped to
  // its control, so only that corner of it is ever seen: decode just that part (the same
  // pixels, a fraction of the time and memory of the whole 1152 x 864 picture).
  QImageReader reader(QStringLiteral(":/form/welcome_background.jpg"));
  reader.setClipRect(
      QRect(QPoint(0, 0), ui_->Image1->size()).intersected(QRect(QPoint(0, 0), reader.size())));
  ui_->Image1->setPixmap(QPixmap::fromImage(reader.read()));
  ui_->Image2->setPixmap(QPixmap(QStringLiteral(":/form/welcome_picture.jpg")));
  setWindowIcon(QIcon(QStringLiteral(":/form/minimizer.png")));
}

// The results chart, made when the results are first shown: a window that is opened and
// closed again never pays for it. It lies beneath the results panel's other controls and
// stands between "Старт" and "Назад" in the tab order, as the form would have it.
ObjectiveChart* TForm1::chart() {
  if (chart_) return chart_;
  chart_ = new ObjectiveChart(ui_->Panel6);
  chart_->setObjectName(QStringLiteral("Chart1"));
  chart_->setGeometry(0, -1, 465, 250);
  chart_->setAccessibleName(QStringLiteral("График"));
  chart_->setAccessibleDescription(QStringLiteral("Chart1"));
  chart_->lower();
  QWidget::setTabOrder(ui_->Start, chart_);
  QWidget::setTabOrder(chart_, ui_->Button8);
  connectChart();
  chart_->show();
  return chart_;
}

namespace {

// `handler` of `form` runs, inside the guard, whenever `sender` emits `signal`.
template <class Sender, class Signal>
void On(TForm1* form, Sender* sender, Signal signal, void (TForm1::*handler)()) {
  QObject::connect(sender, signal, form,
                   [form, handler] { ui::Guard(form, [&] { (form->*handler)(); }); });
}

}  // namespace

void TForm1::connectHandlers() {
  const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
    On(this, sender, signal, handler);
  };
  on(ui_->Start, &QPushButton::clicked, &TForm1::StartClick);
  on(ui_->UD, &UpDown::clicked, &TForm1::UDClick);
  on(ui_->Sh1Next, &QPushButton::clicked, &TForm1::Sh1NextClick);
  on(ui_->Button1, &QPushButton::clicked, &TForm1::Button1Click);
  on(ui_->Button2, &QPushButton::clicked, &TForm1::Button2Click);
  on(ui_->Button3, &QPushButton::clicked, &TForm1::Button3Click);
  on(ui_->CB1, &QCheckBox::clicked, &TForm1::CB1Click);
  on(ui_->Pr1, &QCheckBox::clicked, &TForm1::Pr1Click);
  on(ui_->Sh2Next, &QPushButton::clicked, &TForm1::Sh2NextClick);
  on(ui_->Sh2Back, &QPushButton::clicked, &TForm1::Sh2BackClick);
  on(ui_->Sh3Back, &QPushButton::clicked, &TForm1::Sh3BackClick);
  on(ui_->Pusk, &QPushButton::clicked, &TForm1::PuskClick);
  on(ui_->Button8, &QPushButton::clicked, &TForm1::Button8Click);
  on(ui_->Nomer, &ComboBox::changed, &TForm1::NomerChange);
  on(ui_->CB2, &QCheckBox::clicked, &TForm1::CB2Click);
  on(ui_->Perem, &ComboBox::changed, &TForm1::PeremChange);
  on(ui_->CB3, &ComboBox::changed, &TForm1::CB3Change);
  on(ui_->CB4, &ComboBox::changed, &TForm1::CB4Change);
  on(ui_->Bild, &QPushButton::clicked, &TForm1::BildClick);
  auto* mapKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
  mapKey->setObjectName("MapShortcut");
  on(mapKey, &QShortcut::activated, &TForm1::MapShortcutActivated);
}

void TForm1::connectChart() {
  On(this, chart_, &ObjectiveChart::mapRequested, &TForm1::MapActionClick);
  On(this, chart_, &ObjectiveChart::saveRequested, &TForm1::SaveChartActionClick);
  On(this, chart_, &ObjectiveChart::copyRequested, &TForm1::CopyPointsActionClick);
  // Shift+F10 opens the chart's menu as the Menu key does.
  auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), chart_);
  menuKey->setObjectName("ChartMenuShortcut");
  menuKey->setContext(Qt::WidgetWithChildrenShortcut);
  connect(menuKey, &QShortcut::activated, this, [this] {
    ui::Guard(this, [this] {
      const QPoint at = chart_->viewport()->rect().center();
      QContextMenuEvent event(QContextMenuEvent::Keyboard, at, chart_->viewport()->mapToGlobal(at));
      QApplication::sendEvent(chart_->viewport(), &event);
    });
  });
}

// The form is designed at 96 dots per inch in points (8 pt is 11 pixels, 10 pt 13, 12 pt 16):
// hold those heights in pixels whatever the screen's resolution.
void TForm1::applyPixelFonts() {
  QList<QWidget*> widgets = findChildren<QWidget*>();
  widgets.prepend(this);
  for (QWidget* w : widgets) {
    if (!w->testAttribute(Qt::WA_SetFont)) continue;
    QFont font = w->font();
    if (font.pointSizeF() <= 0) continue;
    font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
    w->setFont(font);
  }
}

// Labels size themselves to their texts, keeping their left and top, unless they wrap words
// in a box of their own (or hold a picture).
void TForm1::sizeLabelsToText() {
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label->wordWrap() || label->text().isEmpty()) continue;
    label->adjustSize();
  }
}

// The tabs are the page control's first stops, before the controls of its pages.
void TForm1::placeTabsFirst() {
  PageControl* pages = ui_->PageControl1;
  QWidget* before = ui_->Edit2->previousInFocusChain();
  for (int i = 0; i < pages->count(); ++i) {
    QWidget* tab = pages->tabButton(i);
    if (tab == before) continue;
    QWidget::setTabOrder(before, tab);
    before = tab;
  }
  if (before != ui_->Edit2) QWidget::setTabOrder(before, ui_->Edit2);
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange)
    form1::DecimalSeparator = form1::SystemDecimalSeparator();
  QWidget::changeEvent(event);
}

int TForm1::FuncIndex() const { return ui_->UD->position(); }

double TForm1::ReadNumber(const QLineEdit* edit) const {
  return runtime::StrToDouble(edit->text().toStdString(), form1::DecimalSeparator);
}

QString TForm1::Number(double value) const {
  return form1::Text(runtime::FloatToStr(value, form1::DecimalSeparator));
}
