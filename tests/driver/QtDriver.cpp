// The test driver on Qt Widgets: real mouse and key events through QTest,
// pixels through grab(), tooltips through the help events the pointer's rest
// sends.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <cmath>

#include "tests/TestSupport.h"
#include "tests/driver/Driver.h"
#include "toolkit/qt/QtAccess.h"

namespace drive {

namespace {

Image FromQImage(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    Image out;
    out.width = img.width();
    out.height = img.height();
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            out.pixels.push_back({static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                                  static_cast<std::uint8_t>(qBlue(p))});
        }
    return out;
}

Qt::KeyboardModifiers ToQt(unsigned modifiers)
{
    Qt::KeyboardModifiers mods;
    if (modifiers & kShift)
        mods |= Qt::ShiftModifier;
    if (modifiers & kCtrl)
        mods |= Qt::ControlModifier;
    if (modifiers & kAlt)
        mods |= Qt::AltModifier;
    return mods;
}

Qt::Key ToQt(Key key)
{
    switch (key) {
        case Key::Return: return Qt::Key_Return;
        case Key::KeypadEnter: return Qt::Key_Enter;
        case Key::Space: return Qt::Key_Space;
        case Key::Escape: return Qt::Key_Escape;
        case Key::Tab: return Qt::Key_Tab;
        case Key::Right: return Qt::Key_Right;
        case Key::F1: return Qt::Key_F1;
        case Key::F4: return Qt::Key_F4;
    }
    return Qt::Key_unknown;
}

Qt::Key LetterKey(char letter)
{
    return static_cast<Qt::Key>(Qt::Key_A + (std::toupper(static_cast<unsigned char>(letter)) - 'A'));
}

void KeyTo(Qt::Key key, Qt::KeyboardModifiers mods)
{
    // A menu that is open takes the keys, as it grabs the keyboard.
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
        target = QApplication::focusWidget();
    if (target == nullptr)
        target = QApplication::activeWindow();
    if (target == nullptr) {
        ADD_FAILURE() << "no window takes keys";
        return;
    }
    QTest::keyClick(target, key, mods);
}

// The font as its family draws it at the family's own width: a narrowing
// asked of it undone, and a condensed face of the family (which the family's
// name may have asked for) traded for the upright one.
QFont AtNaturalWidth(QFont font)
{
    font.setFamilies({QFontInfo(font).family()});
    font.setStretch(QFont::Unstretched);
    return font;
}

std::string ShownTooltipAfterRestingAt(QWidget* widget, QPoint pos)
{
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000);
    // What Qt sends when the pointer rests over a widget.
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    const bool shown = QTest::qWaitFor([] { return QToolTip::isVisible(); }, 300);
    const std::string text = shown ? QToolTip::text().toStdString() : std::string();
    QToolTip::hideText();
    return text;
}

}  // namespace

Rgb ColourOf(TColor colour)
{
    const QColor c = tk::ToQColor(colour);
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

Image Grab(const TForm& form)
{
    return FromQImage(tk::ClientOf(form)->grab().toImage());
}

Image Grab(const TControl& control)
{
    return FromQImage(tk::WidgetOf(control)->grab().toImage());
}

double ScreenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

TextFace FaceOf(const TControl& control)
{
    const QFont font = tk::WidgetOf(control)->font();
    const QFontInfo info(font);
    // A face that only has strikes cannot be drawn smoothly at any size.
    return {.family = (info.family() + QLatin1Char(' ') + info.styleName()).toStdString(),
            .lineHeight = QFontMetrics(font).height(),
            .bitmapStrikes = !QFontDatabase::isSmoothlyScalable(info.family(), info.styleName())};
}

int NaturalInkWidth(const TControl& control, const std::string& utf8, Rgb ink, Rgb background)
{
    QWidget* widget = tk::WidgetOf(control);
    const QFont font = AtNaturalWidth(widget->font());
    const QFontMetrics metrics(font);
    const QString text = QString::fromStdString(utf8);
    const int margin = metrics.height();
    const qreal ratio = widget->devicePixelRatioF();
    const QSize size(metrics.horizontalAdvance(text) + 2 * margin, 2 * margin);
    QImage canvas((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(QColor(background.r, background.g, background.b));
    {
        QPainter p(&canvas);
        p.setFont(font);
        p.setPen(QColor(ink.r, ink.g, ink.b));
        p.drawText(QRect(QPoint(margin, 0), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    const Image drawn = FromQImage(canvas);
    return InkSpan(drawn, {0, 0, drawn.width, drawn.height}, ink, background).Width();
}

std::vector<TextRow> RowsOf(const TMemo& memo)
{
    std::vector<TextRow> rows;
    auto* edit = qobject_cast<QPlainTextEdit*>(tk::WidgetOf(memo));
    if (edit == nullptr)
        return rows;
    const QFontMetrics natural(AtNaturalWidth(edit->font()));
    QTextDocument* document = edit->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Lays the block out if it is not yet.
        (void)document->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout != nullptr && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString text = block.text().mid(line.textStart(), line.textLength());
            QTextCursor at(block);
            at.setPosition(block.position() + line.textStart());
            const QPoint topLeft = edit->viewport()->mapTo(edit, edit->cursorRect(at).topLeft());
            rows.push_back({.text = text.toStdString(),
                            .rect = {topLeft.x(), topLeft.y(), static_cast<int>(std::ceil(line.naturalTextWidth())),
                                     static_cast<int>(std::ceil(line.height()))},
                            .naturalWidth = natural.horizontalAdvance(text)});
        }
    }
    return rows;
}

WindowState StateOf(const TForm& form)
{
    QWidget* w = tk::WindowOf(form);
    QWidget* client = tk::ClientOf(form);
    return {.visible = w->isVisible(),
            .active = w->isActiveWindow(),
            .caption = w->windowTitle().toStdString(),
            .clientWidth = client->width(),
            .clientHeight = client->height(),
            .left = w->pos().x(),
            .top = w->pos().y()};
}

std::vector<std::string> ShownWindows()
{
    std::vector<std::string> captions;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            captions.push_back(w->windowTitle().toStdString());
    return captions;
}

bool HasFocus(const TControl& control)
{
    return QApplication::focusWidget() == tk::WidgetOf(control);
}

bool Activate(const TForm& form)
{
    // A click elsewhere closes whatever menu is open.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(top))
            menu->hide();
    QWidget* w = tk::WindowOf(form);
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void Click(const TControl& control)
{
    QWidget* w = tk::WidgetOf(control);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void ClickAt(const TControl& control, int x, int y)
{
    QTest::mouseClick(tk::WidgetOf(control), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void PressThenReleaseAt(const TControl& control, int x, int y)
{
    QWidget* w = tk::WidgetOf(control);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    QTest::mouseMove(w, QPoint(x, y));
    // The widget pressed keeps the mouse until the button goes up.
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void Press(Key key, unsigned modifiers)
{
    KeyTo(ToQt(key), ToQt(modifiers));
}

void PressLetter(char letter, unsigned modifiers)
{
    KeyTo(LetterKey(letter), ToQt(modifiers));
}

void ChooseFromMenu(const TForm& form, char groupKey, int groupIndex, char itemKey)
{
    QWidget* window = tk::WindowOf(form);
    const QList<QAction*> groups = tk::MenuBarOf(form)->actions();
    ASSERT_LT(groupIndex, groups.size());
    QMenu* menu = groups[groupIndex]->menu();
    // A window manager gives the focus back when a dialog closes; the
    // offscreen platform has none.
    ASSERT_TRUE(Activate(form));
    // Qt hands the keys to the window it holds active, which it learns of
    // after the window system has said so: Alt and a letter go to the main
    // window once it is that window.
    ASSERT_TRUE(QTest::qWaitFor(
        [window] { return QApplication::activePopupWidget() == nullptr && QApplication::activeWindow() == window; },
        2000))
        << "the main window never took the keys back";
    QTest::keyClick(window, LetterKey(groupKey), Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
        << "Alt+" << groupKey << " opened no menu";
    for (int i = 0; i < groups.size() && QApplication::activePopupWidget() != menu; ++i) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        (void)QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }, 500);
    }
    ASSERT_EQ(QApplication::activePopupWidget(), menu) << "group " << groupIndex << " never opened";
    QTest::keyClick(menu, LetterKey(itemKey));
}

void CloseByCloseBox(const TForm& form)
{
    // What the window manager does when the close box is clicked.
    tk::WindowOf(form)->close();
}

std::vector<MenuEntry> MenuBar(const TForm& form)
{
    const std::function<MenuEntry(QAction*)> entry = [&entry](QAction* a) {
        MenuEntry e;
        e.text = a->isSeparator() ? "-" : a->text().toStdString();
        e.bold = a->font().bold();
        e.hasPicture = !a->icon().isNull();
        e.shortcut = a->shortcut().toString().toStdString();
        if (QMenu* sub = a->menu())
            for (QAction* child : sub->actions())
                e.items.push_back(entry(child));
        return e;
    };
    std::vector<MenuEntry> bar;
    for (QAction* group : tk::MenuBarOf(form)->actions())
        bar.push_back(entry(group));
    return bar;
}

std::string HintOver(const TControl& control)
{
    QWidget* w = tk::WidgetOf(control);
    return ShownTooltipAfterRestingAt(w, w->rect().center());
}

std::string HintAt(const TForm& form, int x, int y)
{
    QWidget* client = tk::ClientOf(form);
    QWidget* w = client->childAt(x, y);
    if (w == nullptr)
        w = client;
    return ShownTooltipAfterRestingAt(w, w->mapFrom(client, QPoint(x, y)));
}

void Wait(int ms)
{
    QTest::qWait(ms);
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

void WhenShown(const TForm& form, std::function<void()> action, int watchdogMs)
{
    testing_support::WhenShown(form, std::move(action), watchdogMs);
}

int RunEventLoop(std::function<void()> inside, int watchdogMs)
{
    QTimer::singleShot(0, std::move(inside));
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(watchdogMs);
    return QApplication::exec();
}

void InstallScrollClock()
{
    tk::SetScrollClock([] { return testing_support::FakeNowMs(); });
}

void AdvanceScrollClock(std::int64_t ms)
{
    testing_support::AdvanceClock(ms);
}

bool WaitPainted(const TSecretPanel& panel, int offset, int timeoutMs)
{
    auto* widget = qobject_cast<tk::ScrollPanel*>(tk::WidgetOf(panel));
    if (widget == nullptr)
        return false;
    return QTest::qWaitFor([&] { return widget->shownOffset() == offset; }, timeoutMs);
}

}  // namespace drive
