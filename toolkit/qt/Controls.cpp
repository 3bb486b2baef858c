// Components on Qt Widgets.
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "toolkit/ScrollMath.h"
#include "toolkit/qt/Impl.h"
#include "toolkit/qt/Widgets.h"

namespace tk {

ControlImpl::~ControlImpl()
{
    delete widget.data();
}

void PlaceControl(TForm& owner, ControlImpl& impl, QWidget* widget, const TControlProps& props)
{
    FormImpl& form = *owner.Impl();
    impl.widget = widget;
    impl.owner = &owner;
    impl.props = props;
    widget->setObjectName(QString::fromLatin1(props.name));

    if (props.alignClient) {
        widget->setGeometry(0, 0, form.client->width(), form.client->height());
    } else {
        widget->setGeometry(form.Scaled(props.bounds.left), form.Scaled(props.bounds.top),
                            form.Scaled(props.bounds.width), form.Scaled(props.bounds.height));
    }
    const TFont& font = props.font ? *props.font : form.props.font;
    widget->setFont(ToQFont(font, form.scale));
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, ToQColor(font.color));
    pal.setColor(QPalette::Text, ToQColor(font.color));
    const QColor background = ToQColor(props.color ? *props.color : form.props.color);
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Base, background);
    widget->setPalette(pal);

    // A component without a hint of its own shows its window's (Qt passes the
    // tooltip request on to the parent).
    const bool showHint = props.showHint.value_or(form.props.showHint);
    if (showHint && props.hint[0] != '\0')
        widget->setToolTip(FromAnsi(props.hint));
    if (props.cursor == TCursor::crHandPoint)
        widget->setCursor(Qt::PointingHandCursor);

    if (props.tabOrder >= 0) {
        widget->setFocusPolicy(Qt::StrongFocus);
        auto& order = form.tabOrder;
        order.emplace_back(props.tabOrder, widget);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1].second, order[i].second);
    } else {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    // Later components lie above earlier ones, in their declared order.
    widget->raise();
    if (!props.visible)
        widget->hide();
}

ClickLabel::ClickLabel(ControlImpl& impl, QWidget* parent) : QLabel(parent), impl_(impl) {}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && impl_.onClick)
        impl_.onClick();
}

BevelWidget::BevelWidget(TBevelStyle style, QWidget* parent) : QWidget(parent), style_(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor shadow = ToQColor(clBtnShadow);
    const QColor light = ToQColor(clBtnHighlight);
    const QColor topLeft = style_ == TBevelStyle::bsLowered ? shadow : light;
    const QColor bottomRight = style_ == TBevelStyle::bsLowered ? light : shadow;
    const int r = width() - 1;
    const int b = height() - 1;
    p.setPen(topLeft);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(bottomRight);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
}

ShadowLabel::ShadowLabel(QString text, int shadowSize, QColor shadowColor, TShadowPosition pos, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), shadowSize_(shadowSize), shadowColor_(shadowColor), pos_(pos)
{
}

void ShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const int s = shadowSize_;
    // The text keeps clear of the shadow's side, so both fit in the box.
    int dx = 0;
    int dy = 0;
    switch (pos_) {
        case TShadowPosition::spLeftTop:
            dx = -s;
            dy = -s;
            break;
        case TShadowPosition::spLeftBottom:
            dx = -s;
            dy = s;
            break;
        case TShadowPosition::spRightBottom:
            dx = s;
            dy = s;
            break;
        case TShadowPosition::spRightTop:
            dx = s;
            dy = -s;
            break;
    }
    const QRect textRect = rect().adjusted(std::max(0, -dx), std::max(0, -dy), 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    p.setPen(shadowColor_);
    p.drawText(textRect.translated(dx, dy), flags, text_);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect, flags, text_);
}

namespace {
ScrollClock& Clock()
{
    static ScrollClock clock;
    return clock;
}
}  // namespace

void SetScrollClock(ScrollClock clock)
{
    Clock() = std::move(clock);
}

std::int64_t ScrollClockNow()
{
    if (Clock())
        return Clock()();
    // Time since boot, suspended time included: after a suspend the text has
    // moved on by the time that passed. Like the monotonic clock, it ignores
    // changes of the wall clock.
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

ScrollPanel::ScrollPanel(QStringList lines, int intervalMs, bool cycled, bool active, QWidget* parent)
    : QWidget(parent),
      lines_(std::move(lines)),
      intervalMs_(intervalMs),
      cycled_(cycled),
      active_(active),
      startMs_(ScrollClockNow())
{
    setAutoFillBackground(true);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ScrollPanel::step);
}

std::int64_t ScrollPanel::elapsedMs() const
{
    return ScrollClockNow() - startMs_;
}

int ScrollPanel::cycleLength() const
{
    return height() + static_cast<int>(lines_.size()) * fontMetrics().height();
}

int ScrollPanel::offset() const
{
    if (!active_)
        return 0;
    return ScrollOffsetAt(elapsedMs(), intervalMs_, cycleLength(), cycled_);
}

void ScrollPanel::scheduleNext()
{
    if (!active_ || !isVisible())
        return;
    // Wake just after the next step is due, not on a fixed beat, so late
    // ticks cannot accumulate.
    timer_.start(MsToNextStep(elapsedMs(), intervalMs_) + 1);
}

void ScrollPanel::step()
{
    const int next = offset();
    const int moved = next - shownOffset_;
    shownOffset_ = next;
    if (moved > 0 && moved < height())
        scroll(0, -moved);  // only the strip that comes in is painted anew
    else if (moved != 0)
        update();
    scheduleNext();
}

void ScrollPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    shownOffset_ = offset();
    update();
    scheduleNext();
}

void ScrollPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

void ScrollPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    shownOffset_ = offset();
}

void ScrollPanel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    const QRect dirty = event->rect();
    int y = height() - shownOffset_;
    for (const QString& line : lines_) {
        const QRect lineRect(0, y, width(), lineHeight);
        if (lineRect.intersects(dirty) && !line.isEmpty()) {
            // Every line is drawn whole: one the installed font makes wider
            // than the panel is narrowed to fit rather than cut at both ends.
            const int advance = fontMetrics().horizontalAdvance(line);
            if (advance > width()) {
                p.save();
                p.translate(0, y);
                p.scale(static_cast<qreal>(width()) / advance, 1.0);
                p.drawText(QRect(0, 0, advance, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
                p.restore();
            } else {
                p.drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
            }
        }
        y += lineHeight;
    }
}

namespace {
QStringList LineList(TLines lines)
{
    QStringList list;
    for (const char* line : lines)
        list << FromAnsi(line);
    return list;
}

// A text box shows the stored lines as they are, one under another: they
// were broken to fit the box in the window font.
QString Lines(TLines lines)
{
    return LineList(lines).join(QLatin1Char('\n'));
}
}  // namespace

}  // namespace tk

TControl::TControl() : impl_(std::make_unique<tk::ControlImpl>()) {}
TControl::~TControl() = default;

std::string TControl::Name() const
{
    return impl_->props.name;
}

TBounds TControl::BoundsRect() const
{
    if (!impl_->widget)
        return {};
    const QRect g = impl_->widget->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

bool TControl::Visible() const
{
    return impl_->widget && !impl_->widget->isHidden();
}

void TControl::SetVisible(bool visible)
{
    if (impl_->widget)
        impl_->widget->setVisible(visible);
}

std::string TControl::Hint() const
{
    return impl_->props.hint;
}

void TControl::Click()
{
    if (impl_->onClick)
        impl_->onClick();
}

void TControl::SetOnClick(std::function<void()> handler)
{
    impl_->onClick = std::move(handler);
}

namespace tk {
// The font narrowed step by step until widthOf says the text fits room, but
// never below floorPercent of its own width; the font unchanged when it fits
// already, the narrowest tried when nothing fits. Stretch is absolute and a
// condensed face already has its own, so steps that do not narrow are passed.
QFont NarrowedToFit(const QFont& font, const std::function<int(const QFont&)>& widthOf, int room, int floorPercent)
{
    const int own = widthOf(font);
    if (own <= room)
        return font;
    QFont narrowed = font;
    QFont best = font;
    for (int stretch = 100; stretch >= 1; --stretch) {
        narrowed.setStretch(stretch);
        const int w = widthOf(narrowed);
        if (w >= own)
            continue;
        if (w * 100 < own * floorPercent)
            break;
        best = narrowed;
        if (w <= room)
            break;
    }
    return best;
}

// Sizes widget to hold text in its font, plus extra pixels each way. In the
// designed faces the designed box holds its caption. A font that draws a
// little wider is narrowed, by a tenth at most, so the caption keeps its box
// and stays clear of its neighbours; past that (a longer caption than the
// layout was made for) the box grows right and down.
void GrowToText(QWidget* widget, const QString& text, int extraWidth, int extraHeight)
{
    auto widthOf = [&text](const QFont& f) { return QFontMetrics(f).size(Qt::TextSingleLine, text).width(); };
    const int room = widget->width() - extraWidth;
    const QFont narrowed = NarrowedToFit(widget->font(), widthOf, room, 90);
    if (widthOf(narrowed) <= room)
        widget->setFont(narrowed);
    const QSize needed = widget->fontMetrics().size(Qt::TextSingleLine, text) + QSize(extraWidth, extraHeight);
    widget->resize(widget->size().expandedTo(needed));
}
}  // namespace tk

void TLabel::Create(TForm& owner, const TControlProps& props, std::string_view caption, bool autoSize)
{
    auto* label = new tk::ClickLabel(*impl_, owner.Impl()->client);
    impl_->caption = std::string(caption);
    label->setText(tk::FromAnsi(caption));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The window's own colour shows through, so a label that grew past its
    // designed box never blots out a neighbour.
    tk::PlaceControl(owner, *impl_, label, props);
    if (autoSize)
        tk::GrowToText(label, label->text(), 0, 0);
}

std::string TLabel::Caption() const
{
    return impl_->caption;
}

void TLabel::SetCaption(std::string_view caption)
{
    impl_->caption = std::string(caption);
    if (auto* label = qobject_cast<QLabel*>(impl_->widget.data()))
        label->setText(tk::FromAnsi(caption));
}

void TImage::Create(TForm& owner, const TControlProps& props, const char* picture, bool stretch)
{
    auto* box = new tk::ClickLabel(*impl_, owner.Impl()->client);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tk::PlaceControl(owner, *impl_, box, props);
    const QImage image = tk::LoadPicture(picture);
    impl_->hasPicture = !image.isNull();
    if (impl_->hasPicture) {
        QPixmap pixmap = QPixmap::fromImage(image);
        if (stretch)
            pixmap = pixmap.scaled(box->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        box->setPixmap(pixmap);
    }
}

bool TImage::HasPicture() const
{
    return impl_->hasPicture;
}

void TMemo::Create(TForm& owner, const TControlProps& props, TLines lines, bool readOnly)
{
    auto* edit = new QPlainTextEdit(owner.Impl()->client);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setReadOnly(readOnly);
    edit->setWordWrapMode(QTextOption::WordWrap);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The box never shows a scroll bar: its text is made to fit.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    constexpr int kMargin = 2;
    edit->document()->setDocumentMargin(kMargin);
    if (readOnly)
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    impl_->readOnly = readOnly;
    tk::PlaceControl(owner, *impl_, edit, props);
    // A stand-in font that draws wider than the window font is narrowed until
    // the widest line fits, so no line wraps into a row the box lacks.
    const QStringList list = tk::LineList(lines);
    const int room = edit->width() - 2 * kMargin - 1;
    const QFont narrowed = tk::NarrowedToFit(
        edit->font(),
        [&list](const QFont& font) {
            const QFontMetrics metrics(font);
            int w = 0;
            for (const QString& line : list)
                w = std::max(w, metrics.horizontalAdvance(line));
            return w;
        },
        room, 50);
    if (narrowed != edit->font())
        edit->setFont(narrowed);
    edit->setPlainText(tk::Lines(lines));
    edit->viewport()->setAutoFillBackground(true);
}

std::string TMemo::Text() const
{
    auto* edit = qobject_cast<QPlainTextEdit*>(impl_->widget.data());
    return edit ? edit->toPlainText().toStdString() : std::string();
}

bool TMemo::ReadOnly() const
{
    return impl_->readOnly;
}

void TBitBtn::Create(TForm& owner, const TControlProps& props, TBitBtnKind kind, const char* caption, const char* glyph)
{
    auto* button = new tk::BitButton(owner.Impl()->client);
    if (kind == TBitBtnKind::bkOK) {
        caption = "OK";
        glyph = "okglyph.bmp";
        impl_->modalResult = mrOk;
        impl_->isDefault = true;
        owner.Impl()->defaultButton = button;
    }
    impl_->caption = caption;
    button->setText(tk::FromAnsi(caption));
    const QPixmap pixmap = tk::GlyphPixmap(tk::LoadPicture(glyph));
    if (!pixmap.isNull()) {
        button->setIcon(QIcon(pixmap));
        button->setIconSize(pixmap.size());
    }
    // Enter presses a button that has the focus, as Space does.
    button->setAutoDefault(true);
    button->setDefault(impl_->isDefault);
    tk::PlaceControl(owner, *impl_, button, props);
    tk::ControlImpl* impl = impl_.get();
    QObject::connect(button, &QPushButton::clicked, button, [impl] {
        if (impl->modalResult != mrNone && impl->owner != nullptr)
            impl->owner->SetModalResult(impl->modalResult);
        if (impl->onClick)
            impl->onClick();
    });
}

std::string TBitBtn::Caption() const
{
    return impl_->caption;
}
TModalResult TBitBtn::ModalResult() const
{
    return impl_->modalResult;
}
bool TBitBtn::Default() const
{
    return impl_->isDefault;
}

void TBevel::Create(TForm& owner, const TControlProps& props, TBevelShape, TBevelStyle style)
{
    tk::PlaceControl(owner, *impl_, new tk::BevelWidget(style, owner.Impl()->client), props);
}

void TRxLabel::Create(TForm& owner, const TControlProps& props, std::string_view caption, int shadowSize,
                      TColor shadowColor, TShadowPosition shadowPos)
{
    impl_->caption = std::string(caption);
    auto* label = new tk::ShadowLabel(tk::FromAnsi(caption), shadowSize, tk::ToQColor(shadowColor), shadowPos,
                                      owner.Impl()->client);
    tk::PlaceControl(owner, *impl_, label, props);
    // The shadow's column to the side is room the box must have; the designed
    // boxes are one text height high, so the shadow's row beneath a
    // descender falls outside them and is not grown for.
    tk::GrowToText(label, label->text(), shadowSize, 0);
}

std::string TRxLabel::Caption() const
{
    return impl_->caption;
}

void TSecretPanel::Create(TForm& owner, const TControlProps& props, TLines lines, int intervalMs, bool cycled,
                          bool active)
{
    auto* panel = new tk::ScrollPanel(tk::LineList(lines), intervalMs, cycled, active, owner.Impl()->client);
    tk::PlaceControl(owner, *impl_, panel, props);
}

namespace {
tk::ScrollPanel* PanelOf(const tk::ControlImpl& impl)
{
    return qobject_cast<tk::ScrollPanel*>(impl.widget.data());
}
}  // namespace

bool TSecretPanel::Active() const
{
    return PanelOf(*impl_) != nullptr && PanelOf(*impl_)->active();
}
int TSecretPanel::Offset() const
{
    return PanelOf(*impl_) != nullptr ? PanelOf(*impl_)->offset() : 0;
}
int TSecretPanel::CycleLength() const
{
    return PanelOf(*impl_) != nullptr ? PanelOf(*impl_)->cycleLength() : 0;
}
