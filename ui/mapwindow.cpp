// SPDX-License-Identifier: MIT
#include "ui/mapwindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include "engine/run.h"
#include "plot/picturefile.h"
#include "plot/replay.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/mapview.h"

namespace {

constexpr const char* kTitle = "Карта спуска";

// Names for assistive technology and for the tests: the accessible name says what the control
// is, the description repeats its object name, as the main window's controls do.
template <class W>
W* Named(W* widget, const char* objectName, const QString& accessibleName) {
  widget->setObjectName(QString::fromLatin1(objectName));
  widget->setAccessibleName(accessibleName);
  widget->setAccessibleDescription(QString::fromLatin1(objectName));
  return widget;
}

// A label's accessible name is the text it shows, so that a screen reader reads it; the
// description says what it is.
QLabel* TextLabel(QWidget* parent, const char* objectName, const QString& description) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setAccessibleDescription(description);
  return label;
}

QToolButton* StepButton(QWidget* parent, QStyle::StandardPixmap icon, const char* name,
                        const QString& accessibleName) {
  auto* button = Named(new QToolButton(parent), name, accessibleName);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(accessibleName);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace

MapWindow::MapWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setObjectName(QStringLiteral("MapWindow"));
  setAccessibleName(QString::fromUtf8(kTitle));
  setAccessibleDescription(objectName());

  view_ = Named(new MapView(this), "MapView", QStringLiteral("Карта"));
  message_ = TextLabel(this, "MapMessage", QStringLiteral("Сообщение карты"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setMinimumSize(240, 180);
  message_->hide();
  text_ = TextLabel(this, "IterationText", QStringLiteral("Описание итерации"));
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_->setWordWrap(true);  // a long text never widens the window
  text_->setMinimumWidth(160);

  slider_ = Named(new QSlider(Qt::Horizontal, this), "IterationSlider", QStringLiteral("Итерация"));
  slider_->setRange(0, 0);
  slider_->setPageStep(1);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setMinimumWidth(120);
  first_ = StepButton(this, QStyle::SP_MediaSkipBackward, "FirstIteration",
                      QStringLiteral("Первая итерация"));
  previous_ = StepButton(this, QStyle::SP_MediaSeekBackward, "PreviousIteration",
                         QStringLiteral("Предыдущая итерация"));
  next_ = StepButton(this, QStyle::SP_MediaSeekForward, "NextIteration",
                     QStringLiteral("Следующая итерация"));
  last_ = StepButton(this, QStyle::SP_MediaSkipForward, "LastIteration",
                     QStringLiteral("Последняя итерация"));
  play_ =
      StepButton(this, QStyle::SP_MediaPlay, "PlayIteration", QStringLiteral("Воспроизведение"));
  play_->setCheckable(true);
  reset_ = Named(new QPushButton(QStringLiteral("Вся карта"), this), "ResetView",
                 QStringLiteral("Вся карта"));
  save_ = Named(new QPushButton(QStringLiteral("Сохранить…"), this), "SaveMap",
                QStringLiteral("Сохранить карту"));

  auto* steps = new QHBoxLayout;
  steps->addWidget(first_);
  steps->addWidget(previous_);
  steps->addWidget(slider_, 1);
  steps->addWidget(next_);
  steps->addWidget(last_);
  steps->addWidget(play_);
  auto* below = new QHBoxLayout;
  below->addWidget(text_, 1);
  below->addWidget(reset_);
  below->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addWidget(message_, 1);
  layout->addLayout(steps);
  layout->addLayout(below);

  // The view first, then the replay's controls in the order they stand.
  setTabOrder(view_, first_);
  setTabOrder(first_, previous_);
  setTabOrder(previous_, slider_);
  setTabOrder(slider_, next_);
  setTabOrder(next_, last_);
  setTabOrder(last_, play_);
  setTabOrder(play_, reset_);
  setTabOrder(reset_, save_);

  const auto guarded = [this](auto f) { return [this, f] { ui::Guard(this, f); }; };
  connect(slider_, &QSlider::valueChanged, this, [this](int k) { showIteration(k); });
  connect(first_, &QToolButton::clicked, this, guarded([this] { setIteration(0); }));
  connect(previous_, &QToolButton::clicked, this,
          guarded([this] { setIteration(iteration() - 1); }));
  connect(next_, &QToolButton::clicked, this, guarded([this] { setIteration(iteration() + 1); }));
  connect(last_, &QToolButton::clicked, this, guarded([this] { setIteration(iterationCount()); }));
  connect(play_, &QToolButton::clicked, this, guarded([this] { setPlaying(!playing()); }));
  connect(reset_, &QPushButton::clicked, this, guarded([this] { view_->showWhole(); }));
  connect(save_, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
  timer_.setInterval(kPlayInterval);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (iteration() >= iterationCount())
      setPlaying(false);
    else
      setIteration(iteration() + 1);
  });

  resize(720, 600);
  showRun(nullptr);
}

MapWindow::~MapWindow() = default;

void MapWindow::open() {
  if (closedAt_ && isHidden())
    move(*closedAt_);
  else if (!closedAt_ && isHidden())
    placeBesideOwner();
  show();
  raise();
  activateWindow();
}

// First opened, the map stands right of the main window, else left of it, and on the screen
// in any case (over the main window when the screen has no room beside it).
void MapWindow::placeBesideOwner() {
  QWidget* owner = parentWidget();
  if (!owner) return;
  const QRect screen = owner->screen()->availableGeometry();
  const QRect main = owner->frameGeometry();
  const QSize frame = size() + (frameGeometry().size() - geometry().size());
  int x = main.right() + 8;
  if (x + frame.width() > screen.right() + 1) x = main.left() - 8 - frame.width();
  if (x < screen.left()) x = screen.right() + 1 - frame.width();
  x = std::max(x, screen.left());
  const int y = std::clamp(main.top(), screen.top(),
                           std::max(screen.top(), screen.bottom() + 1 - frame.height()));
  move(x, y);
}

void MapWindow::showRun(std::shared_ptr<const engine::Run> run) {
  setPlaying(false);
  run_ = std::move(run);
  view_->setRun(run_ && run_->varCount > 0 ? run_ : nullptr);
  if (!run_)
    setMessage(QStringLiteral("Нет пуска: карта появится после «Пуск»."));
  else if (run_->varCount <= 0)
    setMessage(QStringLiteral("Нечего рисовать: у функции нет введённых переменных."));
  else
    setMessage(QString());
  {
    const QSignalBlocker block(slider_);
    slider_->setRange(0, iterationCount());
    slider_->setValue(0);
  }
  showIteration(0);
}

void MapWindow::showFault(const QString& reason) {
  showRun(nullptr);
  setMessage(QStringLiteral("Пуск прерван ошибкой: %1 Карта пуста.").arg(ui::WithFullStop(reason)));
}

void MapWindow::choosePoint(int k) { view_->choosePoint(k); }

void MapWindow::chooseRange(int first, int last) { view_->chooseRange(first, last); }

int MapWindow::iteration() const { return slider_->value(); }

int MapWindow::iterationCount() const { return view_->run() ? run_->IterationCount() : 0; }

void MapWindow::setIteration(int k) { slider_->setValue(std::clamp(k, 0, iterationCount())); }

void MapWindow::setPlaying(bool on) {
  if (on && iterationCount() == 0) on = false;
  if (on && iteration() >= iterationCount()) setIteration(0);  // play from the start again
  if (on)
    timer_.start();
  else
    timer_.stop();
  play_->setChecked(on);
  play_->setIcon(style()->standardIcon(on ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

QString MapWindow::message() const { return message_->isHidden() ? QString() : message_->text(); }

QString MapWindow::iterationText() const { return text_->text(); }

void MapWindow::showIteration(int k) {
  if (view_->run()) {
    const plot::ReplayStep step = plot::ReplayStep::Of(*run_, k, form1::DecimalSeparator);
    view_->setStep(step);
    text_->setText(step.text);
  } else {
    view_->setStep(plot::ReplayStep{});
    text_->clear();
  }
  updateControls();
}

void MapWindow::setMessage(const QString& text) {
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
  view_->setVisible(text.isEmpty());
  updateControls();
}

void MapWindow::updateControls() {
  const bool drawn = view_->run() != nullptr;
  const int k = iteration(), n = iterationCount();
  first_->setEnabled(drawn && k > 0);
  previous_->setEnabled(drawn && k > 0);
  next_->setEnabled(drawn && k < n);
  last_->setEnabled(drawn && k < n);
  slider_->setEnabled(drawn && n > 0);
  play_->setEnabled(drawn && n > 0);
  reset_->setEnabled(drawn);
  save_->setEnabled(drawn);
}

void MapWindow::SaveClick() {
  if (!view_->run()) return;
  const QString path =
      ui::AskPictureFile(this, QStringLiteral("Сохранить карту"), QStringLiteral("карта.png"));
  if (path.isEmpty()) return;
  const MapView* view = view_;
  plot::WritePicture(
      path, view->size(),
      [view](QPainter& painter, QSize size) { view->paintPicture(painter, size); },
      QString::fromUtf8(kTitle));
}

void MapWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      setIteration(iteration() - 1);
      break;
    case Qt::Key_Right:
      setIteration(iteration() + 1);
      break;
    case Qt::Key_Home:
      setIteration(0);
      break;
    case Qt::Key_End:
      setIteration(iterationCount());
      break;
    case Qt::Key_Space:
      setPlaying(!playing());
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void MapWindow::closeEvent(QCloseEvent* event) {
  setPlaying(false);
  closedAt_ = pos();  // the window is only hidden: it opens again where it was
  QWidget::closeEvent(event);
}
