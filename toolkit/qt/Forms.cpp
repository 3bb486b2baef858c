// Forms and the application object on Qt Widgets.
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "toolkit/qt/Accessibility.h"
#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/Impl.h"
#include "toolkit/qt/Platform.h"
#include "toolkit/qt/Widgets.h"

TApplication* Application = nullptr;

namespace tk {

int FormImpl::Scaled(int v) const
{
    return static_cast<int>(std::lround(v * scale));
}

void FormImpl::UpdateFixedSize()
{
    const int menuHeight = menuBar != nullptr ? menuBar->sizeHint().height() : 0;
    const int w = Scaled(props.clientWidth);
    const int h = Scaled(props.clientHeight);
    if (menuBar != nullptr)
        menuBar->setGeometry(0, 0, w, menuHeight);
    client->setGeometry(0, menuHeight, w, h);
    window->setFixedSize(w, menuHeight + h);
}

void FormImpl::FocusFirst()
{
    for (auto& [order, widget] : tabOrder) {
        if (widget && !widget->isHidden() && widget->isEnabled()) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

FormImpl::~FormImpl()
{
    if (modalLoop != nullptr)
        modalLoop->quit();
    delete window;
}

FormWindow::FormWindow(FormImpl& form) : form_(form) {}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (form_.isMain) {
        // The main window ends the program, whatever else is open.
        QCoreApplication::exit(0);
    }
}

void FormWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window also gets a (spontaneous) hide; only a real hide ends
    // a modal run.
    if (!event->spontaneous() && form_.modalLoop != nullptr)
        form_.modalLoop->quit();
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        form_.FocusFirst();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Escape: event->accept(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (form_.defaultButton && form_.defaultButton->isVisible() && form_.defaultButton->isEnabled()) {
                form_.defaultButton->click();
                event->accept();
                return;
            }
            break;
        default: break;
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
    QWidget* main = Application->MainForm()->Impl()->window;
    const bool minimised = (state & Qt::WindowMinimized) != 0;
    if (!form_.isMain) {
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

}  // namespace tk

TForm::TForm() : impl_(std::make_unique<tk::FormImpl>())
{
    impl_->window = new tk::FormWindow(*impl_);
    impl_->client = new tk::ClientArea(impl_->window);
    impl_->client->setObjectName(QStringLiteral("client"));
    impl_->client->setAutoFillBackground(true);
}

TForm::~TForm() = default;

void TForm::ApplyProps(const TFormProps& props)
{
    tk::FormImpl& f = *impl_;
    f.props = props;
    f.caption = props.caption;

    // Layouts were designed for a window font of a given text height; when the
    // installed font measures otherwise, everything is scaled by the ratio.
    const int textHeight = QFontMetrics(tk::ToQFont(props.font, 1.0)).height();
    f.scale = (textHeight > 0 && props.designTextHeight > 0 && textHeight != props.designTextHeight)
                  ? static_cast<double>(textHeight) / props.designTextHeight
                  : 1.0;

    QWidget* w = f.window;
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
    w->setWindowFlags(flags);
    w->setWindowTitle(tk::FromAnsi(props.caption));
    w->setFont(tk::ToQFont(props.font, f.scale));

    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, tk::ToQColor(props.color));
    pal.setColor(QPalette::WindowText, tk::ToQColor(props.font.color));
    w->setPalette(pal);
    f.client->setPalette(pal);
    if (props.showHint && props.hint[0] != '\0')
        f.client->setToolTip(tk::FromAnsi(props.hint));

    w->move(props.left, props.top);
    f.UpdateFixedSize();
}

void TForm::Loaded()
{
    impl_->UpdateFixedSize();
}

std::string TForm::Caption() const
{
    return impl_->caption;
}

void TForm::SetCaption(std::string_view caption)
{
    impl_->caption = std::string(caption);
    impl_->window->setWindowTitle(tk::FromAnsi(caption));
}

int TForm::ClientWidth() const
{
    return impl_->client->width();
}
int TForm::ClientHeight() const
{
    return impl_->client->height();
}
int TForm::Left() const
{
    return impl_->window->x();
}
int TForm::Top() const
{
    return impl_->window->y();
}
bool TForm::Visible() const
{
    return impl_->window->isVisible();
}
bool TForm::ShowHint() const
{
    return impl_->props.showHint;
}
std::string TForm::Hint() const
{
    return impl_->props.hint;
}
TFormStyle TForm::FormStyle() const
{
    return impl_->props.formStyle;
}
TFormBorderStyle TForm::BorderStyle() const
{
    return impl_->props.borderStyle;
}
unsigned TForm::BorderIcons() const
{
    return impl_->props.borderIcons;
}
double TForm::ScaleFactor() const
{
    return impl_->scale;
}
TWindowHandle TForm::Handle() const
{
    return static_cast<TWindowHandle>(impl_->window->winId());
}

void TForm::Show()
{
    QWidget* w = impl_->window;
    if (!w->isVisible())
        impl_->PrepareFrame();
    w->show();
    w->raise();
    w->activateWindow();
}

TModalResult TForm::ShowModal()
{
    tk::FormImpl& f = *impl_;
    if (f.modalLoop != nullptr || f.window->isVisible())
        return mrCancel;
    f.modalResult = mrNone;
    f.window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    f.modalLoop = &loop;
    Show();
    tk::NotifyModalChanged(f.window);
    loop.exec(QEventLoop::DialogExec);
    f.modalLoop = nullptr;
    // Ends the run in case the loop was left for another reason (the
    // application quitting) with the window still up.
    f.window->hide();
    f.window->setWindowModality(Qt::NonModal);
    tk::NotifyModalChanged(f.window);
    return f.modalResult == mrNone ? mrCancel : f.modalResult;
}

void TForm::Close()
{
    impl_->window->close();
}

void TForm::SetModalResult(TModalResult result)
{
    impl_->modalResult = result;
    if (result != mrNone && impl_->modalLoop != nullptr)
        Close();
}

namespace {
int g_argc = 1;
char g_argv0[] = "zellory";
char* g_argv[] = {g_argv0, nullptr};
std::unique_ptr<QApplication> g_qapp;
}  // namespace

TApplication::TApplication()
{
    Application = this;
    if (QCoreApplication::instance() == nullptr) {
        // Keep the menu bar inside the window, as the layouts expect.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, true);
        g_qapp = tk::StartGuiApplication(g_argc, g_argv);
    }
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this)
        Application = nullptr;
    // The window system goes with the application object, not with the
    // program's static data: by then Qt's own has gone.
    g_qapp.reset();
}

void TApplication::Initialize()
{
    QApplication::setQuitOnLastWindowClosed(false);
    tk::RegisterDesignedFonts();
    tk::InstallAccessibility();
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);
#ifdef ZELLORY_DESKTOP_ID
    // On Wayland the windows carry the desktop entry's name as their app id,
    // by which the desktop finds the entry's name and icon for them.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELLORY_DESKTOP_ID));
#endif
}

std::string TApplication::Title() const
{
    return title_;
}

void TApplication::SetTitle(std::string_view title)
{
    title_ = std::string(title);
    // The name becomes the window class that the desktop groups windows by.
    QCoreApplication::setApplicationName(tk::FromAnsi(title));
}

void TApplication::SetIcon(const char* picture)
{
    const QImage image = tk::LoadPicture(picture);
    if (!image.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void TApplication::Adopt(std::unique_ptr<TForm> form, std::function<void()> clearReference)
{
    if (forms_.empty())
        form->Impl()->isMain = true;
    forms_.push_back({std::move(form), std::move(clearReference)});
}

TForm* TApplication::MainForm() const
{
    return forms_.empty() ? nullptr : forms_.front().form.get();
}

int TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    return QApplication::exec();
}

void TApplication::DestroyForms()
{
    while (!forms_.empty()) {
        Owned last = std::move(forms_.back());
        forms_.pop_back();
        last.clearReference();
        last.form.reset();
    }
}
