// Forms and the application object on Qt Widgets.
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include <utility>

#include "toolkit/qt/Accessibility.h"
#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/Platform.h"
#include "toolkit/qt/Support.h"
#include "toolkit/qt/Widgets.h"

namespace tk {

namespace {

// The key of a key event as a shortcut: its virtual-key code (the Windows
// numbering the layouts use) and its modifiers.
TShortCut ShortCutOfEvent(const QKeyEvent& event)
{
    const int key = event.key();
    int vk = 0;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = 0x70 + (key - Qt::Key_F1);
    else if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        vk = key;  // digits and letters share their codes with Qt's
    else
        return 0;
    const Qt::KeyboardModifiers mods = event.modifiers();
    return ShortCutOf({vk, (mods & Qt::ShiftModifier) != 0, (mods & Qt::ControlModifier) != 0,
                       (mods & Qt::AltModifier) != 0});
}

}  // namespace

FormWindow::FormWindow(QtFormPeer& peer) : peer_(peer) {}

void ClientArea::WhenPainted(std::function<void()> work)
{
    if (painted_)
        QTimer::singleShot(0, this, std::move(work));
    else
        whenPainted_.push_back(std::move(work));
}

void ClientArea::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (painted_)
        return;
    // After this paint, on a later turn: the window's picture goes to the
    // screen first.
    painted_ = true;
    for (std::function<void()>& work : std::exchange(whenPainted_, {}))
        QTimer::singleShot(0, this, std::move(work));
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The model decides what closing means: every window it closes is
    // hidden, and the main one ends the program.
    event->accept();
    peer_.model.CloseRequested();
}

void FormWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window also gets a (spontaneous) hide; only a real hide ends
    // a modal run.
    if (!event->spontaneous() && peer_.modalLoop != nullptr)
        peer_.modalLoop->quit();
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        peer_.FocusFirst();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Escape: event->accept(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (peer_.PressEnterTarget()) {
                event->accept();
                return;
            }
            break;
        default:
            // The main menu's shortcuts work from every window of the
            // program, unless a modal run keeps them away.
            if (RunShortCut(ShortCutOfEvent(*event))) {
                event->accept();
                return;
            }
            break;
    }
    QWidget::keyPressEvent(event);
}

// The program's windows minimise and come back as one: minimising any of
// them takes the main window and every shown secondary window along, and
// restoring the main window brings them back. No window is ever left on
// screen dead behind a hidden dialog. A fixed-size window also refuses to be
// maximised or made full screen, whoever asks.
void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates state = windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        return;
    }
    if (Application == nullptr || Application->MainForm() == nullptr)
        return;
    QWidget* main = PeerOf(Application->MainForm()->Model()).window;
    const bool minimised = (state & Qt::WindowMinimized) != 0;
    if (!peer_.model.isMain) {
        if (minimised && !main->isMinimized())
            main->setWindowState(main->windowState() | Qt::WindowMinimized);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* other = qobject_cast<FormWindow*>(w);
        if (other == nullptr || other == this || !other->isVisible())
            continue;
        if (minimised != other->isMinimized())
            other->setWindowState(minimised ? (other->windowState() | Qt::WindowMinimized)
                                            : (other->windowState() & ~Qt::WindowMinimized));
    }
    if (!minimised) {
        // The window that runs modally comes back on top, with the focus.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isModal()) {
                w->raise();
                w->activateWindow();
            }
        }
    }
}

// Some window managers pass on a resize that another program asks for,
// whatever the size hints say; the window takes its own size back.
void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (minimumSize() != maximumSize() || size() == minimumSize())
        return;
    QTimer::singleShot(0, this, [this] {
        if (minimumSize() == maximumSize() && size() != minimumSize())
            resize(minimumSize());
    });
}

QtFormPeer::QtFormPeer(FormModel& m) : model(m)
{
    window = new FormWindow(*this);
    client = new ClientArea(window);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
}

QtFormPeer::~QtFormPeer()
{
    if (modalLoop != nullptr)
        modalLoop->quit();
    delete window;
}

QtFormPeer& PeerOf(const FormModel& form)
{
    return static_cast<QtFormPeer&>(*form.peer);
}

void QtFormPeer::PropsApplied()
{
    const TFormProps& props = model.props;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (props.borderStyle == TFormBorderStyle::bsDialog) {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowCloseButtonHint;
    } else {
        if (props.borderIcons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (props.borderIcons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (props.borderIcons & biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (props.formStyle == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(FromAnsi(model.caption));
    window->setFont(ToQFont(props.font, 1.0));

    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, ToQColor(props.color));
    pal.setColor(QPalette::WindowText, ToQColor(props.font.color));
    window->setPalette(pal);
    client->setPalette(pal);
    if (props.showHint && props.hint[0] != '\0')
        client->setToolTip(FromAnsi(props.hint));

    window->move(props.left, props.top);
    LayoutChanged();
}

void QtFormPeer::LayoutChanged()
{
    const int menuHeight = menuBar != nullptr ? menuBar->sizeHint().height() : 0;
    const TSize design = model.ClientDesignSize();
    const int w = model.Scaled(design.width);
    const int h = model.Scaled(design.height);
    if (menuBar != nullptr)
        menuBar->setGeometry(0, 0, w, menuHeight);
    client->setGeometry(0, menuHeight, w, h);
    window->setFixedSize(w, menuHeight + h);
    UpdateTabOrder(model);
}

void QtFormPeer::CaptionChanged()
{
    window->setWindowTitle(FromAnsi(model.caption));
    // A text box is named after its window's caption, so a reader hears the
    // new name with the new caption.
    for (ControlModel* c : model.controls)
        if (QWidget* w = c->kind == ControlKind::Memo ? WidgetOf(*c) : nullptr)
            w->setAccessibleName(FromAnsi(AccessibleName(*c)));
}

TBounds QtFormPeer::Frame() const
{
    return {window->x(), window->y(), window->width(), window->height()};
}

TSize QtFormPeer::ClientSize() const
{
    return {client->width(), client->height()};
}

bool QtFormPeer::Shown() const
{
    return window->isVisible();
}

TWindowHandle QtFormPeer::Handle()
{
    return static_cast<TWindowHandle>(window->winId());
}

void QtFormPeer::FocusFirst()
{
    for (ControlModel* c : model.TabOrder()) {
        QWidget* widget = WidgetOf(*c);
        if (widget != nullptr && !widget->isHidden() && widget->isEnabled()) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool QtFormPeer::PressEnterTarget()
{
    // A focused button takes Enter itself; here it reaches the default one.
    ButtonModel* target = model.EnterTarget(nullptr);
    auto* button = target != nullptr ? qobject_cast<QPushButton*>(WidgetOf(*target)) : nullptr;
    if (button == nullptr || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

void QtFormPeer::Show()
{
    if (!window->isVisible())
        PrepareFrame();
    window->show();
    window->raise();
    window->activateWindow();
}

void QtFormPeer::Hide()
{
    window->hide();
}

void QtFormPeer::RunModal()
{
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop = &loop;
    Show();
    NotifyModalChanged(window);
    loop.exec(QEventLoop::DialogExec);
    modalLoop = nullptr;
    window->hide();
    window->setWindowModality(Qt::NonModal);
    NotifyModalChanged(window);
}

void QtFormPeer::EndModal()
{
    if (modalLoop != nullptr)
        modalLoop->quit();
    window->hide();
}

void QtFormPeer::RequestClose()
{
    window->close();
}

namespace {
int g_argc = 1;
char g_argv0[] = "zellory";
char* g_argv[] = {g_argv0, nullptr};
std::unique_ptr<QApplication> g_qapp;
}  // namespace

std::unique_ptr<FormPeer> backend::MakeForm(FormModel& form)
{
    return std::make_unique<QtFormPeer>(form);
}

void backend::StartApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        // Keep the menu bar inside the window, as the layouts expect.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, true);
        g_qapp = StartGuiApplication(g_argc, g_argv);
    }
}

void backend::EndApplication()
{
    // The window system goes with the application object, not with the
    // program's static data: by then Qt's own has gone.
    g_qapp.reset();
}

void backend::InitializeApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterDesignedFonts();
    InstallAccessibility();
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);
#ifdef ZELLORY_DESKTOP_ID
    // On Wayland the windows carry the desktop entry's name as their app id,
    // by which the desktop finds the entry's name and icon for them.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELLORY_DESKTOP_ID));
#endif
}

void backend::ApplicationTitleChanged(const std::string& title)
{
    // The name becomes the window class that the desktop groups windows by.
    QCoreApplication::setApplicationName(FromAnsi(title));
}

void backend::SetApplicationIcon(const char* picture)
{
    const QImage image = LoadPicture(picture);
    if (!image.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

int backend::RunEventLoop()
{
    return QApplication::exec();
}

void backend::WhenSettled(FormModel& form, std::function<void()> work)
{
    static_cast<ClientArea*>(PeerOf(form).client)->WhenPainted(std::move(work));
}

void backend::QuitEventLoop(int code)
{
    QCoreApplication::exit(code);
}

}  // namespace tk
