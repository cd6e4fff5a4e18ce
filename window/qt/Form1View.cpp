/*
 * Builds the Qt window for Form1 and serves as the RenderEngine's ViewSurface. The constructor
 * creates a widget for each non-timer control, a QTimer for each engine timer and the popup menu's
 * actions, then renders. Widget signals become control events passed to engine_.Report, while
 * window events (close, minimise, tray messages) go through engine_.Forward. The engine then calls
 * back ApplyControl, ApplyWindow and the timer, focus and quit methods, which find widgets by
 * control name in widgets_. Signals are blocked whenever a value from the form is written into a
 * widget, so the form never sees its own change come back as a user event.
 */
#include "Form1View.h"

#include "AboutAnimation.h"
#include "ColourConversion.h"
#include "ControlWidgets.h"
#include "HeaderLabels.h"
#include "KeyboardRules.h"
#include "LineToolTips.h"
#include "SkipTaskbar.h"
#include "SysTray.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

QString FromText(const std::string& text)
{
    // Latin-1 maps each byte to one character, so any byte of the form's texts shows as some
    // character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const PixelRect& rect)
{
    return {rect.Left, rect.Top, rect.Width, rect.Height};
}

Qt::Alignment ToQtAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case TextAlignment::Centre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case TextAlignment::Left:
        break;
    }
    // Left, and any value outside the enumeration, align left.
    return Qt::AlignLeft | Qt::AlignTop;
}

void SetColours(QWidget& widget, const Control& control)
{
    QPalette palette = widget.palette();
    // A disabled control keeps the palette's grey text.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, ToQColor(control.ForeColor));
        palette.setColor(group, QPalette::Text, ToQColor(control.ForeColor));
    }
    // Without a group, Window and Base are set for every colour group, so a disabled control keeps
    // its background.
    palette.setColor(QPalette::Window, ToQColor(control.BackColor));
    palette.setColor(QPalette::Base, ToQColor(control.BackColor));
    widget.setPalette(palette);
}

} // namespace

// engine_ gets this view before any widget exists. Its constructor only lists controls and timers,
// and nothing is rendered until the constructor's last line.
Form1View::Form1View(Form1& form, TwipsScale scale)
    : form_(form), scale_(scale), engine_(form, *this, scale)
{
    const Form1State& state = form_.State();
    setWindowIcon(ProgramIcon());
    // Fixed border, a minimise box but no maximise box, and no taskbar button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Fixed at the design's outer size for now; moveEvent shrinks the client area once the window
    // manager's frame is known.
    setFixedSize(OuterSize());
    CentreOnScreen();

    std::vector<QWidget*> painted;
    for (const Control* control : state.AllControls()) {
        const ControlKind kind = control->Kind;
        if (kind == ControlKind::TabControl) {
            BuildTabControl(*control);
        } else if (kind != ControlKind::Timer) {
            // CreateWidget finds the parent by name in widgets_ or among the tab pages, so a
            // container and the tab control must come before the controls inside them in
            // AllControls.
            QWidget* widget = CreateWidget(*control);
            widget->setObjectName(FromText(control->Name));
            widgets_[control->Name] = widget;
            if (kind == ControlKind::Label || kind == ControlKind::Shape ||
                kind == ControlKind::Image)
                painted.push_back(widget);
        }
    }
    // Labels, shapes and pictures are painted on their container, beneath the controls that
    // have windows of their own: a list box covers the column headers that touch it.
    for (QWidget* widget : painted)
        widget->lower();
    // Timer ids are places in engine_.Timers(), and timers_ is filled in the same order, so
    // timers_[id] is that timer's QTimer.
    for (TimerId timer = 0; timer < engine_.Timers().size(); ++timer)
        AddTimer(timer);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(FromText(state.mPopupSys.Name));
    for (const MenuItem& item : state.mPopupSys.Items) {
        // Here each action only gets its name and its report; captions and enabled and visible
        // states come from RenderMenu. The item is captured by reference, so the form's menu must
        // outlive the view.
        QAction* action = popupMenu_->addAction(QString());
        action->setObjectName(FromText(item.Name));
        connect(action, &QAction::triggered, this,
                [this, &item] { engine_.Report(MenuChosen(item)); });
    }
    // The first render sets every widget's whole look, since with no earlier state every member
    // counts as changed; controls on tab pages not yet opened wait for their page.
    Render();
}

void Form1View::Load()
{
    // Loading is a window event, so it goes through Forward and its outcome is rendered when it
    // returns.
    engine_.Forward([](Form1& form) { form.Load(); });
}

void Form1View::Render()
{
    engine_.Render();
}

void Form1View::AddTimer(TimerId id)
{
    auto* timer = new QTimer(this);
    timer->setObjectName(FromText(engine_.Timers()[id]->Name));
    connect(timer, &QTimer::timeout, this, [this, id] { engine_.Tick(id); });
    timers_.push_back(timer);
}

void Form1View::StartTimer(TimerId id, int milliseconds, bool tickNow)
{
    QTimer* timer = timers_[id];
    // start() restarts the countdown from zero even when the timer is already running.
    timer->setInterval(milliseconds);
    timer->start();
    if (tickNow)
        QTimer::singleShot(0, timer, [this, id] { engine_.Tick(id); });
}

void Form1View::StopTimer(TimerId id)
{
    timers_[id]->stop();
}

void Form1View::MoveFocus(const Control& control)
{
    // at throws for a name without a widget. The tab control's name maps to its composite widget.
    widgets_.at(control.Name)->setFocus();
}

void Form1View::Quit()
{
    QCoreApplication::quit();
}

void Form1View::BuildTabControl(const Control& control)
{
    tabControl_ = new QWidget(this);
    tabControl_->setObjectName(FromText(control.Name));
    tabPanel_ = new QFrame(tabControl_);
    tabPanel_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // Each page is a child of the tab control; RenderTabControl sizes them all and shows only the
    // current one.
    for (QWidget*& page : tabPages_)
        page = new QWidget(tabControl_);

    tabBar_ = new QTabBar(tabControl_);
    tabBar_->setExpanding(true);
    tabBar_->setDrawBase(false);
    for (const std::string& caption : form_.State().TabCaptions)
        tabBar_->addTab(FromText(caption));
    // A tab chosen by the user reaches the form as a value change of the tab control.
    // RenderTabControl blocks this signal when it sets the tab from the form.
    connect(tabBar_, &QTabBar::currentChanged, this,
            [this, &control](int tab) { engine_.Report(ValueChanged(control, tab)); });
    widgets_[control.Name] = tabControl_;
}

QWidget* Form1View::ContainerOf(const Control& control)
{
    if (control.TabPage >= 0)
        return tabPages_.at(static_cast<std::size_t>(control.TabPage));
    if (control.Container.empty())
        return this;
    return widgets_.at(control.Container);
}

QWidget* Form1View::CreateWidget(const Control& control)
{
    QWidget* parent = ContainerOf(control);
    switch (control.Kind) {
    case ControlKind::Frame:
        return new QGroupBox(parent);
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        if (control.Bordered)
            MakeHeaderLabel(*label);
        return label;
    }
    case ControlKind::OptionButton: {
        auto* option = new QRadioButton(parent);
        // Qt's exclusivity is off: whether each button is checked is set from its Value in
        // RenderControl.
        option->setAutoExclusive(false);
        connect(option, &QRadioButton::clicked, this,
                [this, &control] { engine_.Report(Clicked(control)); });
        OnOptionArrowKeys(*option, [this, &control](bool forward) {
            engine_.Report(KeyStepped(control, forward));
        });
        return option;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        connect(box, &QCheckBox::clicked, this,
                [this, &control] { engine_.Report(Clicked(control)); });
        return box;
    }
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(5);
        slider->setPageStep(5);
        // valueChanged fires for drags and keys alike. The form's own writes are blocked in
        // RenderControl.
        connect(slider, &QSlider::valueChanged, this,
                [this, &control](int value) { engine_.Report(ValueChanged(control, value)); });
        return slider;
    }
    case ControlKind::Shape:
        return new ShapeWidget(parent);
    case ControlKind::TextBox: {
        auto* text = new QPlainTextEdit(parent);
        text->setReadOnly(true);
        // Read-only, yet a stop of the Tab key whose text the keys scroll and select.
        text->setFocusPolicy(Qt::StrongFocus);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->document()->setDocumentMargin(2);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        ShowLineToolTips(*text, control.ItemToolTips);
        return text;
    }
    case ControlKind::Image: {
        auto* image =
            new ClickableImage([this, &control] { engine_.Report(Clicked(control)); }, parent);
        image->setPixmap(HelpSymbol());
        image->setScaledContents(true);
        return image;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        // As the design's list box: a line longer than the box is cut, not scrolled to.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideNone);
        connect(list, &QListWidget::currentRowChanged, this,
                [this, &control](int row) { engine_.Report(ValueChanged(control, row)); });
        return list;
    }
    case ControlKind::PictureBox: {
        // A plain widget filled with its palette's Window colour, which SetColours takes from
        // BackColor.
        auto* picture = new QWidget(parent);
        picture->setAutoFillBackground(true);
        return picture;
    }
    case ControlKind::FlashPlayer:
        return new AboutAnimation(parent);
    case ControlKind::TabControl:
    case ControlKind::Timer:
        break;
    }
    // The constructor handles tab controls and timers apart; a plain widget stands in for anything
    // else.
    return new QWidget(parent);
}

void Form1View::ApplyControl(const ControlChange& change)
{
    // The tab control is set whole, its bar, panel and pages, whichever member changed.
    if (change.Now.Kind == ControlKind::TabControl)
        RenderTabControl(change.Now);
    else
        RenderControl(change, *widgets_.at(change.Now.Name));
}

void Form1View::ApplyWindow(const WindowChange& change)
{
    const Form1Look& look = change.Now;
    if (change.Changed(&Form1Look::Caption))
        setWindowTitle(FromText(look.Caption));
    if (change.Changed(&Form1Look::PopupMenu))
        RenderMenu(look.PopupMenu);
    // Whether the window manager may give the window a task button, stated before anything
    // maps it (leaving the minimised state does) and again after, as Qt rewrites that state
    // whenever it maps the window.
    if (look.Visible)
        SkipTaskbar(*this, !look.ShowInTaskbar);
    // Only the minimised flag is toggled, keeping any other state bits Qt holds.
    if (change.Changed(&Form1Look::WindowState))
        setWindowState(look.WindowState == FormWindowState::Minimized
                           ? windowState() | Qt::WindowMinimized
                           : windowState() & ~Qt::WindowMinimized);
    setVisible(look.Visible);
    if (look.Visible)
        SkipTaskbar(*this, !look.ShowInTaskbar);
}

void Form1View::RenderMenu(const Menu& menu)
{
    const QList<QAction*> actions = popupMenu_->actions();
    // One action was made per item in the constructor; the shorter of the two lists bounds the
    // loop.
    for (std::size_t i = 0; i < menu.Items.size() && i < static_cast<std::size_t>(actions.size());
         ++i) {
        const MenuItem& item = menu.Items[i];
        QAction* action = actions[static_cast<qsizetype>(i)];
        action->setText(FromText(item.Caption));
        action->setEnabled(item.Enabled);
        action->setVisible(item.Visible);
    }
}

void Form1View::RenderTabControl(const Control& control)
{
    const QRect area = ToQRect(scale_.ToPixels(control));
    tabControl_->setGeometry(area);
    // The font is set before the bar's height is read, since its size hint depends on it.
    tabBar_->setFont(DesignFont(control.Font, font()));
    const int barHeight = tabBar_->sizeHint().height();
    tabBar_->setGeometry(0, 0, area.width(), barHeight);
    // The panel starts one pixel above the bar's bottom, so the bar's lower edge lies over the
    // panel's top border. With an area of 300 x 200 and a bar 22 high, the panel is at 0,21, sized
    // 300 x 179.
    tabPanel_->setGeometry(0, barHeight - 1, area.width(), area.height() - barHeight + 1);
    for (std::size_t page = 0; page < tabPages_.size(); ++page) {
        // Pages cover the whole tab control, bar included, so positions on a page are measured
        // from the tab control's top-left corner.
        tabPages_[page]->setGeometry(0, 0, area.width(), area.height());
        tabPages_[page]->setVisible(static_cast<int>(page) == control.Value);
    }
    // The pages span the bar's area too; raising the bar keeps its tabs above them.
    tabBar_->raise();
    // Blocked so that setting the form's own tab does not come back as a user's choice.
    const QSignalBlocker quiet(tabBar_);
    tabBar_->setCurrentIndex(control.Value);
}

void Form1View::RenderControl(const ControlChange& change, QWidget& widget)
{
    const Control& control = change.Now;
    const auto changed = [&change](auto member) { return change.Changed(member); };
    // A wrapped label's height depends on its font and caption as well as on its design size.
    if (Moved(change) || changed(&Control::Font) || changed(&Control::Caption))
        widget.setGeometry(ToQRect(scale_.ToPixels(control)));
    if (changed(&Control::Font))
        widget.setFont(DesignFont(control.Font, QGuiApplication::font()));
    if (changed(&Control::ForeColor) || changed(&Control::BackColor))
        SetColours(widget, control);
    // Tool tips are read as UTF-8, unlike captions, which are read as Latin-1.
    if (changed(&Control::ToolTip))
        widget.setToolTip(QString::fromStdString(control.ToolTip));
    if (changed(&Control::Enabled))
        widget.setEnabled(control.Enabled);
    if (changed(&Control::Visible))
        widget.setVisible(control.Visible);

    const QString caption = FromText(control.Caption);
    // The caption and value are applied on every change of the control, whichever member changed;
    // only list rows wait for a change to their items.
    if (auto* frame = qobject_cast<QGroupBox*>(&widget))
        frame->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(&widget);
             label && control.Kind == ControlKind::Label) {
        label->setText(caption);
        label->setAlignment(ToQtAlignment(control.Alignment));
        if (control.Bordered)
            FitHeaderCaption(*label, DesignFont(control.Font, QGuiApplication::font()));
        // Taller substitute fonts: let a wrapped caption grow downwards rather than lose a line.
        label->resize(label->width(),
                      std::max(label->height(), label->heightForWidth(label->width())));
        // On the face colour a label shows whatever its frame is painted with.
        label->setAutoFillBackground(control.BackColor != SystemColours::ButtonFace);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        // Blocked while the form's value is written, so no signal of the button reports it back.
        const QSignalBlocker quiet(button);
        button->setText(caption);
        button->setChecked(control.Value == 1);
        if (control.Kind == ControlKind::OptionButton)
            SetOptionTabStop(*button, control.Value == 1);
        // The substitute font runs a little wider than the design's: keep the caption whole.
        button->resize(std::max(button->width(), button->sizeHint().width()), button->height());
    } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
        // The rows are rebuilt only when the items or their tool tips change; the current row is
        // set every time.
        if (changed(&Control::Items) || changed(&Control::ItemToolTips)) {
            const QSignalBlocker quiet(list);
            list->clear();
            for (std::size_t i = 0; i < control.Items.size(); ++i) {
                auto* item = new QListWidgetItem(FromText(control.Items[i]), list);
                if (i < control.ItemToolTips.size())
                    item->setToolTip(QString::fromStdString(control.ItemToolTips[i]));
            }
        }
        const QSignalBlocker quiet(list);
        list->setCurrentRow(control.ListIndex);
    } else if (auto* slider = qobject_cast<QSlider*>(&widget)) {
        const QSignalBlocker quiet(slider);
        // The range is set first, so the value is not clamped to the old range.
        slider->setRange(control.Min, control.Max);
        slider->setValue(control.Value);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(&widget)) {
        QString lines = caption;
        // The form separates lines with CR LF; the editor takes LF alone.
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Rewriting only on a real change keeps the scroll position and selection the rest of the
        // time.
        if (text->toPlainText() != lines)
            text->setPlainText(lines);
    } else if (auto* shape = dynamic_cast<ShapeWidget*>(&widget)) {
        shape->SetLook(ToQColor(control.FillColor), control.BorderWidth);
    } else if (auto* animation = dynamic_cast<AboutAnimation*>(&widget)) {
        animation->ShowFrame(control.Value);
    }
}

// The close box unloads the form; the window goes only once the form has gone.
void Form1View::closeEvent(QCloseEvent* event)
{
    // If the form is still loaded afterwards, the close is refused and the window stays. Once it
    // has unloaded, Forward's render has already asked the application to quit.
    engine_.Forward([](Form1& form) { form.Unload(); });
    if (form_.State().Loaded)
        event->ignore();
    else
        event->accept();
}

// The window manager minimises the window or gives it back: the form's window state follows.
void Form1View::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The form is told only of a real change, so a state it set itself through ApplyWindow is not
    // reported back.
    const FormWindowState state =
        isMinimized() ? FormWindowState::Minimized : FormWindowState::Normal;
    if (state != form_.State().WindowState)
        engine_.Forward([state](Form1& form) { form.ChangeWindowState(state); });
}

HWND Form1View::Handle()
{
    // X11 window ids have 29 bits; other platforms' ids are only compared, never used.
    return static_cast<HWND>(winId() & 0x7fffffff);
}

void Form1View::BringToFront()
{
    // The form shows the window only after this call; raise it once it is there.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
}

void Form1View::OpenPopupMenu(const Menu& menu)
{
    // The form's mPopupSys is the only menu this view has a widget for; any other menu opens
    // nothing.
    if (menu.Name == form_.State().mPopupSys.Name)
        popupMenu_->popup(QCursor::pos());
}

void Form1View::WindowMessage(HWND hWnd, UINT uMsg, WPARAM /*wParam*/, LPARAM lParam)
{
    // Messages for other windows or of other kinds are ignored, and only lParam reaches the form.
    if (hWnd == Handle() && uMsg == kTrayIconMessage)
        engine_.Forward([lParam](Form1& form) { form.NotifyIconCallback(lParam); });
}

// The window manager puts its frame round the window only once it is on the screen, and moves
// the window into it: that is when the outer size can be fitted.
void Form1View::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Once the outer size matches, nothing more is fitted, so the move caused by FitOuterSize's
    // centring ends there.
    if (isVisible() && frameGeometry().size() != OuterSize())
        FitOuterSize();
}

QSize Form1View::OuterSize() const
{
    // Width and Height are the form's outer size in twips: 7200 x 5400 at 15 twips per pixel give
    // 480 x 360.
    return {scale_.ToPixels(form_.State().Width), scale_.ToPixels(form_.State().Height)};
}

void Form1View::CentreOnScreen()
{
    if (const QScreen* screen = this->screen()) {
        const QSize outer = OuterSize();
        // The outer size, not the client size, is centred in the screen's available area.
        move(screen->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
}

// The design gives the outer size; the client area is what is left inside the frame.
void Form1View::FitOuterSize()
{
    // With a frame adding 8 x 31 pixels and an outer size of 480 x 360, the client area becomes
    // 472 x 329.
    const QSize frame = frameGeometry().size() - geometry().size();
    setFixedSize(OuterSize() - frame);
    CentreOnScreen();
}
