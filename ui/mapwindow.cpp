// SPDX-License-Identifier: MIT
#include "ui/mapwindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtMath>

#include "engine/run.h"
#include "plot/animation.h"
#include "plot/legend.h"
#include "plot/mapheader.h"
#include "plot/picturefile.h"
#include "plot/replay.h"
#include "runtime/conversions.h"
#include "runtime/picturename.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/mapcompare.h"
#include "ui/mapview.h"
#include "ui/surfaceview.h"
#include "ui/widgets/comparepanel.h"
#include "ui/widgets/convergencechart.h"
#include "ui/widgets/summarytable.h"

namespace {

constexpr const char* kTitle = "Карта спуска";

// Names for assistive technology and for the tests: the accessible name says what the control
// is, the description what it does, in Russian (the object name is for the tests).
template <class W>
W* Named(W* widget, const char* objectName, const QString& accessibleName,
         const QString& description) {
  widget->setObjectName(QString::fromLatin1(objectName));
  widget->setAccessibleName(accessibleName);
  widget->setAccessibleDescription(description);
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
                        const QString& accessibleName, const QString& description) {
  auto* button = Named(new QToolButton(parent), name, accessibleName, description);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(accessibleName);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

constexpr double kLargestTextScale = 2.5;

}  // namespace

namespace ui {

Placement PlaceBeside(const QRect& screen, const QRect& owner, QSize preferred, QSize least) {
  constexpr int kGap = 8;
  const QSize most(std::min(preferred.width(), screen.width()),
                   std::min(preferred.height(), screen.height()));
  const int right = screen.right() - owner.right() - kGap;  // room right of the owner
  const int left = owner.left() - screen.left() - kGap;
  const int below = screen.bottom() - owner.bottom() - kGap;
  const int above = owner.top() - screen.top() - kGap;
  const auto clampX = [&](int x, int w) {
    return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - w));
  };
  const auto clampY = [&](int y, int h) {
    return std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - h));
  };
  // Beside the owner as it stands: the side with room for the whole window, else the larger.
  if (std::max(right, left) >= least.width()) {
    const bool onRight = right >= most.width() || right >= left;
    const int w = std::min(most.width(), onRight ? right : left);
    const int x = onRight ? owner.right() + 1 + kGap : owner.left() - kGap - w;
    return {QRect(x, clampY(owner.top(), most.height()), w, most.height()), owner.topLeft()};
  }
  if (std::max(below, above) >= least.height()) {
    const bool onBottom = below >= most.height() || below >= above;
    const int h = std::min(most.height(), onBottom ? below : above);
    const int y = onBottom ? owner.bottom() + 1 + kGap : owner.top() - kGap - h;
    return {QRect(clampX(owner.left(), most.width()), y, most.width(), h), owner.topLeft()};
  }
  // No side has room: the owner moves to the screen's edge it is nearer, the window takes
  // the rest beside it.
  const int across = screen.width() - owner.width() - kGap;
  if (across >= least.width()) {
    const int w = std::min(most.width(), across);
    const bool ownerLeft = owner.center().x() <= screen.center().x();
    const int ownerX = ownerLeft ? screen.left() : screen.right() + 1 - owner.width();
    const int x = ownerLeft ? ownerX + owner.width() + kGap : ownerX - kGap - w;
    const QPoint moved(ownerX, owner.top());
    return {QRect(x, clampY(owner.top(), most.height()), w, most.height()), moved};
  }
  const int down = screen.height() - owner.height() - kGap;
  if (down >= least.height()) {
    const int h = std::min(most.height(), down);
    const bool ownerTop = owner.center().y() <= screen.center().y();
    const int ownerY = ownerTop ? screen.top() : screen.bottom() + 1 - owner.height();
    const int y = ownerTop ? ownerY + owner.height() + kGap : ownerY - kGap - h;
    const QPoint moved(owner.left(), ownerY);
    return {QRect(clampX(owner.left(), most.width()), y, most.width(), h), moved};
  }
  // The screen holds the two only one over the other: on the screen, right of the owner's left.
  return {QRect(clampX(owner.left() + owner.width() / 2, most.width()),
                clampY(owner.top(), most.height()), most.width(), most.height()),
          owner.topLeft()};
}

}  // namespace ui

MapWindow::MapWindow(QWidget* owner, ui::Comparison& comparison)
    : QWidget(owner, Qt::Window), comparison_(comparison) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setObjectName(QStringLiteral("MapWindow"));
  setAccessibleName(QString::fromUtf8(kTitle));
  setAccessibleDescription(QStringLiteral("Линии уровня функции и путь спуска по итерациям"));

  auto* layout = new QVBoxLayout(this);
  buildMapArea(layout);
  layout->addLayout(buildStepRow());
  buildIterationText(layout);
  layout->addLayout(buildViewRow());
  setTabOrders();
  connectControls();
  // The replay's keys reach the window from whichever of its widgets has the focus.
  qApp->installEventFilter(this);

  // The map keeps the room it had before the tabs stood over it.
  resize(720, 600 + tabs_->tabBar()->sizeHint().height());
  showRun(nullptr);
}

// The tabs "Карта" (the map, or in its place the message why there is none) and "Сходимость",
// with "Сравнить правила" in their corner; the panel "Сравнение" beside them, the table
// "Итоги" under them, both shown while comparing.
void MapWindow::buildMapArea(QVBoxLayout* layout) {
  view_ = Named(new MapView(this), "MapView", QStringLiteral("Карта"),
                QStringLiteral("Рисунок линий уровня с путём спуска"));
  message_ = TextLabel(this, "MapMessage", QStringLiteral("Сообщение карты"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setMinimumSize(240, 180);
  // A long sentence wraps in the space the map had rather than making the window taller.
  message_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  message_->hide();
  compare_ = new MapCompare(this, view_, comparison_);
  mapPage_ = new QWidget(this);
  auto* mapLayout = new QVBoxLayout(mapPage_);
  mapLayout->setContentsMargins(0, 0, 0, 0);
  mapLayout->addWidget(view_, 1);
  mapLayout->addWidget(message_, 1);
  surface_ = Named(new SurfacePage(this), "SurfacePage", QStringLiteral("Поверхность"),
                   QStringLiteral("Поверхность U над картой с путём спуска"));
  tabs_ = Named(new QTabWidget(this), "MapTabs", QStringLiteral("Карта, поверхность и сходимость"),
                QStringLiteral("Вкладки: карта спуска, поверхность в трёх измерениях и графики "
                               "сходимости"));
  tabs_->addTab(mapPage_, QStringLiteral("Карта"));
  tabs_->addTab(surface_, QStringLiteral("Поверхность"));
  tabs_->addTab(compare_->chart(), QStringLiteral("Сходимость"));
  tabs_->setTabToolTip(1, QStringLiteral("U над картой в трёх измерениях, с путём спуска"));
  tabs_->setTabToolTip(2, QStringLiteral("U(X_k) − U* и |∇| по итерациям, на логарифмической оси"));
  tabs_->setCornerWidget(compare_->toggle(), Qt::TopRightCorner);
  auto* top = new QHBoxLayout;
  top->addWidget(tabs_, 1);
  top->addWidget(compare_->panel());
  layout->addLayout(top, 1);
  layout->addWidget(compare_->table());
}

// The replay's controls: first, previous, the slider, next, last, play and its speed.
QHBoxLayout* MapWindow::buildStepRow() {
  slider_ = Named(new QSlider(Qt::Horizontal, this), "IterationSlider", QStringLiteral("Итерация"),
                  QStringLiteral("Выбор показанной итерации"));
  slider_->setRange(0, 0);
  slider_->setPageStep(1);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setMinimumWidth(80);
  first_ = StepButton(this, QStyle::SP_MediaSkipBackward, "FirstIteration",
                      QStringLiteral("Первая итерация"),
                      QStringLiteral("Показать начальную точку, итерацию 0"));
  previous_ = StepButton(this, QStyle::SP_MediaSeekBackward, "PreviousIteration",
                         QStringLiteral("Предыдущая итерация"),
                         QStringLiteral("Показать итерацию перед этой"));
  next_ = StepButton(this, QStyle::SP_MediaSeekForward, "NextIteration",
                     QStringLiteral("Следующая итерация"),
                     QStringLiteral("Показать итерацию после этой"));
  last_ = StepButton(this, QStyle::SP_MediaSkipForward, "LastIteration",
                     QStringLiteral("Последняя итерация"),
                     QStringLiteral("Показать последнюю итерацию пуска"));
  play_ = StepButton(this, QStyle::SP_MediaPlay, "PlayIteration", QStringLiteral("Воспроизведение"),
                     QStringLiteral("Показывать итерации одну за другой"));
  play_->setCheckable(true);
  speed_ = Named(new QComboBox(this), "PlaySpeed", QStringLiteral("Скорость воспроизведения"),
                 QStringLiteral("Итераций в секунду при воспроизведении"));
  speed_->setToolTip(QStringLiteral("Скорость воспроизведения, итераций в секунду"));
  for (double perSecond : kPlaySpeeds) {
    speed_->addItem(
        QStringLiteral("%1 ит./с")
            .arg(QString::fromStdString(runtime::FloatToStr(perSecond, form1::DecimalSeparator))),
        perSecond);
  }
  auto* steps = new QHBoxLayout;
  steps->addWidget(first_);
  steps->addWidget(previous_);
  steps->addWidget(slider_, 1);
  steps->addWidget(next_);
  steps->addWidget(last_);
  steps->addWidget(play_);
  steps->addWidget(speed_);
  return steps;
}

// The iteration's description and, under it, its gradients.
void MapWindow::buildIterationText(QVBoxLayout* layout) {
  text_ = TextLabel(this, "IterationText", QStringLiteral("Описание итерации"));
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_->setWordWrap(true);  // a long text never widens the window
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setMinimumWidth(160);
  text_->installEventFilter(this);  // its height follows its width
  textPointSize_ = text_->font().pointSizeF();
  gradients_ = TextLabel(this, "GradientText", QStringLiteral("Точный и разностный градиент"));
  gradients_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  gradients_->setWordWrap(true);
  gradients_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  gradients_->setMinimumWidth(160);
  layout->addWidget(text_);
  layout->addWidget(gradients_);
}

// The view's tools under the text: the whole map, the path, the growing path; saving.
QHBoxLayout* MapWindow::buildViewRow() {
  reset_ = Named(new QPushButton(QStringLiteral("Вся карта"), this), "ResetView",
                 QStringLiteral("Вся карта"), QStringLiteral("Показать карту целиком"));
  path_ = Named(new QPushButton(QStringLiteral("К пути"), this), "FitPath",
                QStringLiteral("К пути"), QStringLiteral("Показать весь путь спуска крупно"));
  path_->setToolTip(QStringLiteral("Показать весь путь спуска крупно"));
  growing_ = Named(new QCheckBox(QStringLiteral("Путь до итерации"), this), "GrowingPath",
                   QStringLiteral("Путь до итерации"),
                   QStringLiteral("Рисовать путь только до показанной итерации"));
  growing_->setToolTip(QStringLiteral("Рисовать путь только до показанной итерации"));
  save_ =
      Named(new QPushButton(QStringLiteral("Сохранить…"), this), "SaveMap",
            QStringLiteral("Сохранить карту"),
            QStringLiteral("Записать показанную карту в файл PNG или SVG или её анимацию в GIF"));
  auto* below = new QHBoxLayout;
  below->addWidget(reset_);
  below->addWidget(path_);
  below->addWidget(growing_);
  below->addStretch(1);
  below->addWidget(save_);
  return below;
}

// The view first, then the controls in the order they stand.
void MapWindow::setTabOrders() {
  QWidget* const order[] = {view_, first_, previous_, slider_, next_,    last_,
                            play_, speed_, reset_,    path_,   growing_, compare_->toggle(),
                            save_};
  for (size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);
}

void MapWindow::connectControls() {
  const auto guarded = [this](auto f) { return [this, f] { ui::Guard(this, f); }; };
  connect(slider_, &QSlider::valueChanged, this, [this](int k) { showIteration(k); });
  connect(first_, &QToolButton::clicked, this, guarded([this] { setIteration(0); }));
  connect(previous_, &QToolButton::clicked, this,
          guarded([this] { setIteration(iteration() - 1); }));
  connect(next_, &QToolButton::clicked, this, guarded([this] { setIteration(iteration() + 1); }));
  connect(last_, &QToolButton::clicked, this, guarded([this] { setIteration(iterationCount()); }));
  connect(play_, &QToolButton::clicked, this, guarded([this] { setPlaying(!playing()); }));
  connect(speed_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) timer_.setInterval(qRound(1000 / speed_->itemData(index).toDouble()));
  });
  connect(reset_, &QPushButton::clicked, this, guarded([this] { view_->showWhole(); }));
  connect(path_, &QPushButton::clicked, this, guarded([this] { view_->showPath(); }));
  connect(save_, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
  connect(growing_, &QCheckBox::toggled, this, [this](bool on) {
    view_->setGrowing(on);
    surface()->setGrowing(on);
  });
  connect(view_, &MapView::viewChanged, this, [this] { surface()->setRect(view_->viewRect()); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    updateControls();  // the map's own buttons act on the map alone
  });
  connect(view_, &MapView::pointClicked, this, &MapWindow::pointChosen);
  connect(compare_, &MapCompare::changed, this, [this] { compareChanged(); });
  connect(compare_, &MapCompare::comparingChanged, this, [this](bool on) { fitComparison(on); });
  timer_.setInterval(kPlayInterval);
  speed_->setCurrentIndex(speed_->findData(1000.0 / kPlayInterval));
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (iteration() >= iterationCount())
      setPlaying(false);
    else
      setIteration(iteration() + 1);
  });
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

// First opened, the map stands beside the main window, smaller if it must; the main window
// moves aside when neither side has room but the screen holds both.
void MapWindow::placeBesideOwner() {
  QWidget* owner = parentWidget();
  if (!owner) return;
  ensurePolished();
  const QRect screen = owner->screen()->availableGeometry();
  // The window manager frames this window as it framed the owner.
  const QSize frame = owner->frameGeometry().size() - owner->size();
  const ui::Placement place =
      ui::PlaceBeside(screen, owner->frameGeometry(), size() + frame, minimumSizeHint() + frame);
  if (place.owner != owner->frameGeometry().topLeft()) owner->move(place.owner);
  // At the new width the iteration's lines may wrap once more and make the window taller
  // than placed: fit them to that width first and keep the taller window on the screen.
  const QMargins margins = layout()->contentsMargins() + text_->contentsMargins();
  fitIterationText(place.window.width() - frame.width() - margins.left() - margins.right());
  QRect placed(place.window.topLeft(), place.window.size().expandedTo(minimumSizeHint() + frame));
  if (placed.bottom() > screen.bottom()) placed.moveBottom(screen.bottom());
  if (placed.top() < screen.top()) placed.moveTop(screen.top());
  resize(placed.size() - frame);
  move(placed.topLeft());
}

void MapWindow::showRun(std::shared_ptr<const engine::Run> run) {
  setPlaying(false);
  run_ = std::move(run);
  view_->setRun(run_ && run_->varCount > 0 ? run_ : nullptr);
  compare_->setRun(run_);
  view_->setAccessibleDescription(view_->run()
                                      ? plot::MapDescription(*run_, form1::DecimalSeparator)
                                      : QStringLiteral("Рисунок линий уровня с путём спуска"));
  surface()->setRun(view_->run() ? run_ : nullptr, view_->viewRect());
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
  textWidth_ = -1;
  fitIterationText();
  showIteration(0);
}

void MapWindow::showFault(const QString& reason) {
  showRun(nullptr);
  setMessage(QStringLiteral("Пуск прерван ошибкой: %1 Карта пуста.")
                 .arg(ui::WithFullStop(ui::FaultInRussian(reason))));
}

void MapWindow::choosePoint(int k) { view_->choosePoint(k); }

void MapWindow::chooseRange(int first, int last) { view_->chooseRange(first, last); }

int MapWindow::iteration() const { return slider_->value(); }

int MapWindow::iterationCount() const {
  return view_->run() ? std::max(run_->IterationCount(), compare_->iterationCount()) : 0;
}

const engine::Run& MapWindow::described() const {
  const engine::Run* run = compare_->described();
  return run ? *run : *run_;
}

// The legend of seven runs is longer than the level lines' one: room for it on the map.
constexpr int kRunsLegendRoom = 72;

// The panel and the table come beside and under the map: the window grows by them as far as
// its screen allows, so that the map keeps its size, and gives the room back when they go.
void MapWindow::fitComparison(bool on) {
  if (on) {
    if (!beforeComparing_) beforeComparing_ = size();
    const int gap = layout()->spacing();
    QSize grown = size() + QSize(compare_->panel()->sizeHint().width() + gap,
                                 compare_->table()->height() + gap + kRunsLegendRoom);
    const QRect screen = this->screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    grown = grown.boundedTo(screen.size() - frame);
    comparisonRoom_ = grown - *beforeComparing_;
    resize(grown);
    QRect placed = frameGeometry();
    placed.moveRight(std::min(placed.right(), screen.right()));
    placed.moveBottom(std::min(placed.bottom(), screen.bottom()));
    move(std::max(placed.left(), screen.left()), std::max(placed.top(), screen.top()));
  } else if (beforeComparing_) {
    comparisonRoom_ = {};
    resize(*beforeComparing_);
    beforeComparing_.reset();
  }
}

// Runs shown or chosen in "Итоги": the replay keeps its iteration where the runs still have it.
void MapWindow::compareChanged() {
  if (!view_->run()) return;
  const int k = iteration();
  {
    const QSignalBlocker block(slider_);
    slider_->setRange(0, iterationCount());
    slider_->setValue(std::min(k, iterationCount()));
  }
  textWidth_ = -1;
  fitIterationText();
  showIteration(iteration());
}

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

double MapWindow::playSpeed() const { return speed_->currentData().toDouble(); }

void MapWindow::setPlaySpeed(double perSecond) {
  const int index = speed_->findData(perSecond);
  if (index >= 0) speed_->setCurrentIndex(index);
}

QString MapWindow::message() const { return message_->isHidden() ? QString() : message_->text(); }

QString MapWindow::iterationText() const { return text_->text(); }

QString MapWindow::gradientText() const { return gradients_->text(); }

void MapWindow::showIteration(int k) {
  if (view_->run()) {
    const plot::ReplayStep step = plot::ReplayStep::Of(described(), k, form1::DecimalSeparator);
    view_->setStep(step, k);
    surface()->setIteration(k);
    text_->setText(plot::StepDescription(step));
    gradients_->setText(step.gradients);
  } else {
    view_->setStep(plot::ReplayStep{});
    text_->clear();
    gradients_->clear();
  }
  updateControls();
}

// The text's box is as high as the longest description of the run needs at its width (two
// lines at least), so that no iteration's text moves the map or the controls.
void MapWindow::fitIterationText() { fitIterationText(text_->contentsRect().width()); }

void MapWindow::fitIterationText(int width) {
  if (width == textWidth_) return;
  textWidth_ = width;
  const QFontMetrics metrics(text_->font());
  int height = 2 * metrics.lineSpacing(), gradientsHeight = metrics.lineSpacing();
  const auto needs = [&](const QString& text) {
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
  };
  if (view_->run() && width > 0) {
    for (int k = 0; k <= iterationCount(); ++k) {
      const plot::ReplayStep step = plot::ReplayStep::Of(described(), k, form1::DecimalSeparator);
      height = std::max(height, needs(plot::StepDescription(step)));
      gradientsHeight = std::max(gradientsHeight, needs(step.gradients));
    }
  }
  const QMargins m = text_->contentsMargins();
  text_->setFixedHeight(height + m.top() + m.bottom());
  gradients_->setFixedHeight(gradientsHeight + m.top() + m.bottom());
}

void MapWindow::setMessage(const QString& text) {
  message_->setText(text);
  // The one shown goes first out of the layout: for a moment both would need their room, and
  // the window would grow to give it.
  if (text.isEmpty()) {
    message_->hide();
    view_->show();
  } else {
    view_->hide();
    message_->show();
  }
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
  // The view's own buttons act on the map: not while the surface or the charts are shown.
  const bool onMap = tabs_->currentWidget() == mapPage_;
  reset_->setEnabled(drawn && onMap);
  path_->setEnabled(drawn && onMap);
  growing_->setEnabled(drawn);
  save_->setEnabled(drawn);
}

plot::ReplayStep MapWindow::shownStep() const {
  return plot::ReplayStep::Of(described(), iteration(), form1::DecimalSeparator);
}

// The saved picture is what the view shows, at its scale: the header (plot/mapheader.h) and
// the view's picture of layoutSize(), scaled up as the view scales its own.
QSize MapWindow::pictureSize() const {
  const QSize map = view_->layoutSize();
  const double header = view_->run() ? plot::MapHeaderHeight(shownStep(), map.width()) : 0.0;
  const double scale = view_->textScale();
  return {qRound(map.width() * scale), qRound((map.height() + header) * scale)};
}

void MapWindow::paintSavedPicture(QPainter& painter, QSize size) const {
  if (!view_->run()) return;
  const double scale = view_->textScale();
  const QSize layout(qRound(size.width() / scale), qRound(size.height() / scale));
  const plot::ReplayStep step = shownStep();
  const double header = plot::MapHeaderHeight(step, layout.width());
  painter.save();
  painter.scale(scale, scale);
  plot::PaintMapHeader(painter, *run_, step, layout.width(), form1::DecimalSeparator);
  painter.translate(0, header);
  view_->paintPicture(painter, QSize(layout.width(), layout.height() - static_cast<int>(header)));
  painter.restore();
}

void MapWindow::resizeEvent(QResizeEvent* event) {
  // Larger than its first size, the window draws larger: text readable from the back of a
  // classroom. The iteration's lines grow with the map.
  // The comparison's panel and table take their own room, not the map's.
  const double scale = std::clamp(std::min(width() / (720.0 + comparisonRoom_.width()),
                                           height() / (600.0 + comparisonRoom_.height())),
                                  1.0, kLargestTextScale);
  const double stepped = std::floor(scale * 10) / 10;  // in tenths: no redraw for a pixel
  if (stepped != view_->textScale()) {
    view_->setTextScale(stepped);
    if (textPointSize_ > 0) {
      QFont font = text_->font();
      font.setPointSizeF(textPointSize_ * stepped);
      text_->setFont(font);
      gradients_->setFont(font);
    }
    textWidth_ = -1;
    fitIterationText();
  }
  QWidget::resizeEvent(event);
}

SurfaceView* MapWindow::surface() const { return surface_->view(); }

QTabBar* MapWindow::tabBar() const { return tabs_->tabBar(); }

bool MapWindow::surfaceShown() const { return tabs_->currentWidget() == surface_; }

void MapWindow::showSurface(bool on) { tabs_->setCurrentWidget(on ? surface_ : mapPage_); }

std::vector<QImage> MapWindow::animationFrames() const {
  if (!view_->run()) return {};
  const QSize map = view_->layoutSize();
  if (compare_->comparing() && compare_->shown().size() > 1) {
    // Every run shown moves together, as far as the longest of them goes.
    std::vector<engine::Run> runs;
    for (const ui::ShownRun& shown : compare_->shown()) runs.push_back(*shown.run);
    return plot::CompareAnimationFrames(runs, map, form1::DecimalSeparator);
  }
  const double lines = plot::ReplayLinesHeight(*run_, map.width(), form1::DecimalSeparator);
  return plot::AnimationFrames(
      *run_, QSize(map.width(), map.height() + qCeil(lines)), form1::DecimalSeparator,
      [this](QPainter& painter, QSize size, int k) { view_->paintFrame(painter, size, k); });
}

void MapWindow::saveAnimation(const QString& path) const {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  plot::WriteAnimation(path, animationFrames(), playSpeed());
}

void MapWindow::SaveClick() {
  if (!view_->run()) return;
  if (tabs_->currentWidget() == compare_->chart()) return compare_->saveChart();
  const QString path = ui::AskPictureFile(this, QStringLiteral("Сохранить карту"),
                                          QStringLiteral("карта.png"), true);
  if (path.isEmpty()) return;
  if (runtime::IsGifName(path.toStdString())) {
    saveAnimation(path);
    return;
  }
  if (surfaceShown()) {
    plot::WritePicture(
        path, surface()->size(),
        [this](QPainter& painter, QSize size) { surface()->paintPicture(painter, size); },
        QStringLiteral("Поверхность"));
    return;
  }
  plot::WritePicture(
      path, pictureSize(),
      [this](QPainter& painter, QSize size) { paintSavedPicture(painter, size); },
      QString::fromUtf8(kTitle));
}

bool MapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::Resize) {
    fitIterationText();
    return false;
  }
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  if (static_cast<QWidget*>(watched)->window() != this) return false;
  // The arrows turn the surface where it has the focus and choose the tab on the tabs' bar;
  // the other keys step as everywhere.
  if (watched == surface() || watched == tabBar()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
      return false;
  }
  if (qobject_cast<QLineEdit*>(watched)) return false;  // β is typed and edited there
  return replayKey(static_cast<QKeyEvent*>(event));
}

// The replay's keys, from whichever widget of the window has the focus; true when taken.
bool MapWindow::replayKey(QKeyEvent* event) {
  if (event->modifiers() & ~Qt::KeypadModifier) return false;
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
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Space plays: Enter presses the button that has the focus.
      if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
        if (button->isEnabled()) button->click();
        break;
      }
      return false;
    default:
      return false;
  }
  event->accept();
  return true;
}

void MapWindow::closeEvent(QCloseEvent* event) {
  setPlaying(false);
  closedAt_ = pos();  // the window is only hidden: it opens again where it was
  QWidget::closeEvent(event);
}
