// The components' widgets on Qt Widgets, one peer for each kind.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTextOption>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <array>
#include <functional>

#include "toolkit/qt/PanelScreen.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/Support.h"
#include "toolkit/qt/Widgets.h"

namespace tk {

namespace {

constexpr char kModelProperty[] = "zelloryModel";

QStringList LineList(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& line : lines)
        list << FromAnsi(line);
    return list;
}

int WidestLine(const QFontMetrics& metrics, const QStringList& lines)
{
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

void UpdateTabOrder(const FormModel& form)
{
    QWidget* previous = nullptr;
    for (ControlModel* c : form.TabOrder()) {
        QWidget* w = WidgetOf(*c);
        if (w == nullptr)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QtControlPeer::QtControlPeer(ControlModel& m, QWidget* w) : model(m), widget(w)
{
    widget->setObjectName(QString::fromLatin1(model.props.name));
    widget->setProperty(kModelProperty, QVariant::fromValue(static_cast<void*>(&model)));
    widget->setGeometry(model.bounds.left, model.bounds.top, model.bounds.width, model.bounds.height);
    const TFont& font = model.Font();
    // Qt measures fonts in the screen's logical pixels, the design's unit:
    // a font is made at its declared size, and where it measures otherwise
    // the boxes are scaled around it.
    widget->setFont(ToQFont(font, 1.0));
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, ToQColor(font.color));
    pal.setColor(QPalette::Text, ToQColor(font.color));
    const QColor background = ToQColor(model.Color());
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Base, background);
    widget->setPalette(pal);

    // A component without a hint of its own shows its window's: Qt passes
    // the tooltip request on to the parent.
    if (model.HasOwnHint()) {
        const std::string hint = model.HintText();
        if (!hint.empty())
            widget->setToolTip(FromAnsi(hint));
    }
    if (model.props.cursor == TCursor::crHandPoint)
        widget->setCursor(Qt::PointingHandCursor);
    widget->setFocusPolicy(model.TakesFocus() ? Qt::StrongFocus : Qt::NoFocus);
    // Later components lie above earlier ones, in their declared order.
    widget->raise();
    if (!model.visible)
        widget->hide();
}

QtControlPeer::~QtControlPeer()
{
    delete widget.data();
}

void QtControlPeer::BoundsChanged()
{
    if (widget)
        widget->setGeometry(model.bounds.left, model.bounds.top, model.bounds.width, model.bounds.height);
}

void QtControlPeer::VisibleChanged()
{
    if (widget)
        widget->setVisible(model.visible);
}

QWidget* WidgetOf(const ControlModel& control)
{
    return control.peer ? static_cast<QtControlPeer&>(*control.peer).widget.data() : nullptr;
}

ControlModel* ModelOfWidget(const QWidget* widget)
{
    return widget != nullptr ? static_cast<ControlModel*>(widget->property(kModelProperty).value<void*>()) : nullptr;
}

// ------------------------------------------------------------------ labels

ClickLabel::ClickLabel(ControlModel& model, QWidget* parent) : QLabel(parent), model_(model) {}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press released outside the label is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        model_.UserClick();
}

namespace {

// The stretch that narrows the font step by step until the text fits room,
// but never below the least narrowing the layouts allow: the font unchanged
// when it fits already, the narrowest allowed when nothing fits. Stretch is
// absolute and a condensed face already has its own, so steps that do not
// narrow are passed. widthAt gives the text's width at a stretch, or in the
// font as declared for stretch 0; the answer is such a stretch, 0 for the
// font unchanged.
int NarrowedToFit(const QFont& font, const std::function<int(int)>& widthAt, int room)
{
    const int own = widthAt(0);
    if (own <= room)
        return 0;
    // A bitmap face draws its strikes as they are at every stretch, so no
    // step would narrow it; trying them all would load a font engine for
    // each of the hundred stretches, which made start-up slow.
    const QFontInfo resolved(font);
    if (!QFontDatabase::isScalable(resolved.family(), resolved.styleName()))
        return 0;
    int best = 0;
    // The first step, unstretched, draws the faces the families map to
    // (none of them expanded) as wide as they are: it narrows nothing and
    // would be passed, so it is passed without an engine of its own.
    for (int stretch = QFont::Unstretched - 1; stretch >= 1; --stretch) {
        const int w = widthAt(stretch);
        if (w >= own)
            continue;
        if (w * 100 < own * kLeastNarrowingPercent)
            break;
        best = stretch;
        if (w <= room)
            break;
    }
    return best;
}

// A caption drawn in the box the model gives it: where the font draws it a
// little wider than the box, narrowed to fit, within the least narrowing the
// layouts allow; the model grows a box that would need more.
class CaptionPeer : public QtControlPeer {
public:
    CaptionPeer(CaptionModel& m, QWidget* w) : QtControlPeer(m, w), caption(m), font(w->font()) { widths.fill(-1); }
    void BoundsChanged() override
    {
        QtControlPeer::BoundsChanged();
        widget->setFont(Stretched(NarrowedToFit(font, widthAt(), caption.bounds.width - caption.shadowSize)));
    }
    TSize ContentSize() const override
    {
        return SizeWithShadow(widthAt()(NarrowedToFit(font, widthAt(), 0)));
    }
    TSize NaturalSize() const override { return SizeWithShadow(widthAt()(0)); }
    TSize ContentSizeWithin(int width) const override
    {
        // The narrowing stops at the first stretch that fits; where none
        // does, it goes on to the narrowest allowed, as ContentSize does.
        return SizeWithShadow(widthAt()(NarrowedToFit(font, widthAt(), width - caption.shadowSize)));
    }

private:
    // The shadow's column to the side is room the box must have.
    TSize SizeWithShadow(int textWidth) const
    {
        return {textWidth + caption.shadowSize, QFontMetrics(font).height()};
    }
    QFont Stretched(int stretch) const
    {
        QFont f = font;
        if (stretch != 0)
            f.setStretch(stretch);
        return f;
    }
    // Each width is measured once for the caption it belongs to: every
    // stretch tried loads a font engine and lays the text out anew, and the
    // layout asks for the same widths again each time the box is placed.
    std::function<int(int)> widthAt() const
    {
        const std::string& text = caption.caption;
        if (text != measuredText) {
            measuredText = text;
            widths.fill(-1);
        }
        return [this](int stretch) {
            int& w = widths[static_cast<std::size_t>(stretch)];
            if (w < 0)
                w = QFontMetrics(Stretched(stretch)).size(Qt::TextSingleLine, FromAnsi(measuredText)).width();
            return w;
        };
    }
    CaptionModel& caption;
    QFont font;  // as declared, before any narrowing
    mutable std::string measuredText;  // the caption the widths belong to
    mutable std::array<int, 101> widths{};  // by stretch; -1 where not measured yet
};

class LabelPeer : public CaptionPeer {
public:
    explicit LabelPeer(CaptionModel& m) : CaptionPeer(m, new ClickLabel(m, PeerOf(m.Form()).client)), caption(m)
    {
        label()->setTextFormat(Qt::PlainText);
        label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        CaptionChanged();
    }
    void CaptionChanged() override { label()->setText(FromAnsi(caption.caption)); }

private:
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget.data()); }
    CaptionModel& caption;
};

// ---------------------------------------------------------------- pictures

class PicturePeer : public QtControlPeer {
public:
    explicit PicturePeer(PictureModel& m) : QtControlPeer(m, new ClickLabel(m, PeerOf(m.Form()).client)), picture(m)
    {
        label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image = LoadPicture(m.picture.c_str());
        m.hasPicture = !image.isNull();
    }
    void BoundsChanged() override
    {
        QtControlPeer::BoundsChanged();
        if (image.isNull())
            return;
        // An icon is drawn unscaled at the top left; a stretched picture
        // fills the box.
        QPixmap pixmap = QPixmap::fromImage(image);
        if (picture.stretch)
            pixmap = pixmap.scaled(label()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        label()->setPixmap(pixmap);
    }

private:
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget.data()); }
    PictureModel& picture;
    QImage image;
};

// ------------------------------------------------------------- text boxes

class MemoPeer : public QtControlPeer {
public:
    static constexpr int kMargin = 2;

    explicit MemoPeer(MemoModel& m) : QtControlPeer(m, new QPlainTextEdit(PeerOf(m.Form()).client)), memo(m)
    {
        QPlainTextEdit* e = edit();
        e->setFrameShape(QFrame::NoFrame);
        e->setReadOnly(m.readOnly);
        e->setWordWrapMode(QTextOption::WordWrap);
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The box never shows a scroll bar: its text is made to fit.
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->document()->setDocumentMargin(kMargin);
        if (m.readOnly)
            e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The stored lines as they stand, each a row of its own.
        e->setPlainText(FromAnsi(m.Text()));
        e->viewport()->setAutoFillBackground(true);
        // Named after its window's caption; the window renames it when that
        // changes.
        e->setAccessibleName(FromAnsi(AccessibleName(m)));
    }
    TSize ContentSize() const override
    {
        // The widest row and every row, inside the document's margins; the
        // layout keeps one pixel clear of the right margin.
        const QFontMetrics metrics(edit()->font());
        const int rows = static_cast<int>(memo.lines.size());
        return {WidestLine(metrics, LineList(memo.lines)) + 2 * kMargin + 1,
                rows * metrics.lineSpacing() + 2 * kMargin};
    }

private:
    QPlainTextEdit* edit() const { return static_cast<QPlainTextEdit*>(widget.data()); }
    MemoModel& memo;
};

}  // namespace

// ----------------------------------------------------------------- buttons

BitButton::BitButton(ButtonModel& model, QWidget* parent) : QPushButton(parent), model_(model)
{
    connect(this, &QPushButton::clicked, this, [this] { model_.Press(); });
}

namespace {

class ButtonPeer : public QtControlPeer {
public:
    explicit ButtonPeer(ButtonModel& m) : QtControlPeer(m, new BitButton(m, PeerOf(m.Form()).client))
    {
        auto* button = static_cast<BitButton*>(widget.data());
        button->setText(FromAnsi(m.caption));
        if (!m.glyph.empty()) {
            const QPixmap pixmap = QPixmap::fromImage(ToQImage(m.glyph));
            button->setIcon(QIcon(pixmap));
            button->setIconSize(pixmap.size());
        }
        // Enter presses a button that has the focus, as Space does; the
        // default one wears its frame.
        button->setAutoDefault(true);
        button->setDefault(m.isDefault);
    }
};

}  // namespace

// ------------------------------------------------------------------ bevels

BevelWidget::BevelWidget(BevelModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor shadow = ToQColor(clBtnShadow);
    const QColor light = ToQColor(clBtnHighlight);
    const bool lowered = model_.style == TBevelStyle::bsLowered;
    const int r = width() - 1;
    const int b = height() - 1;
    p.setPen(lowered ? shadow : light);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(lowered ? light : shadow);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
}

// --------------------------------------------------------- shadowed labels

ShadowLabel::ShadowLabel(CaptionModel& model, QWidget* parent) : QWidget(parent), model_(model) {}

QString ShadowLabel::text() const
{
    return FromAnsi(model_.caption);
}

void ShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const CaptionModel::Offsets at = model_.ShadowOffsets();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    const QString caption = text();
    p.setPen(ToQColor(model_.shadowColor));
    p.drawText(rect().adjusted(at.shadowX, at.shadowY, 0, 0), flags, caption);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(at.textX, at.textY, 0, 0), flags, caption);
}

namespace {

class ShadowLabelPeer : public CaptionPeer {
public:
    explicit ShadowLabelPeer(CaptionModel& m) : CaptionPeer(m, new ShadowLabel(m, PeerOf(m.Form()).client)) {}
    void CaptionChanged() override { widget->update(); }
};

}  // namespace

// -------------------------------------------------------- scrolling panel

ScrollPanel::ScrollPanel(PanelModel& model, QWidget* parent)
    : QWidget(parent), model_(model), lines_(LineList(model.lines)), drawn_(static_cast<std::size_t>(lines_.size()))
{
    // The panel fills what it paints itself, with the one painter a step
    // needs; Qt would otherwise open another to fill the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // On X the panel has a window of its own, so that it can draw there
    // itself; the window it is in stays as it was.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
    }
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ScrollPanel::step);
}

ScrollPanel::~ScrollPanel() = default;

QPaintEngine* ScrollPanel::paintEngine() const
{
    // None while the panel draws its window itself: Qt then leaves the
    // window to its paint events (and keeps no picture of it).
    return screen_ != nullptr ? nullptr : QWidget::paintEngine();
}

void ScrollPanel::chooseHowToDraw()
{
    const qreal ratio = devicePixelRatioF();
    const bool able = testAttribute(Qt::WA_NativeWindow) && ratio == std::floor(ratio);
    if (!able)
        screen_.reset();
    else if (screen_ == nullptr || screen_->Window() != winId())
        screen_ = PanelScreen::Open(*this);
    if (screen_ == nullptr)
        pictures_.clear();
    else
        pictures_.resize(drawn_.size());
    setAttribute(Qt::WA_PaintOnScreen, screen_ != nullptr);
}

void ScrollPanel::scheduleNext()
{
    if (!model_.active || !isVisible())
        return;
    // Wake just after the next step is due, not on a fixed beat, so late
    // ticks cannot accumulate.
    timer_.start(model_.MsToNextStep() + 1);
}

void ScrollPanel::step()
{
    const int next = model_.Offset();
    const int moved = next - shownOffset_;
    shownOffset_ = next;
    // Moved to a screen of another ratio: a fractional one is Qt's to draw.
    if (screen_ != nullptr && devicePixelRatioF() != std::floor(devicePixelRatioF())) {
        chooseHowToDraw();
        update();
    } else if (moved > 0 && moved < height()) {
        if (screen_ != nullptr)
            moveOnScreen(moved);
        else
            scroll(0, -moved);  // only the strip that comes in is painted anew
    } else if (moved != 0) {
        update();
    }
    scheduleNext();
}

void ScrollPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    chooseHowToDraw();
    shownOffset_ = model_.Offset();
    update();
    scheduleNext();
}

void ScrollPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
    if (screen_ != nullptr)
        screen_->Unmapped();
}

void ScrollPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    shownOffset_ = model_.Offset();
    forgetDrawnLines();
}

void ScrollPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The drawn lines hold the font and the colours they were drawn in.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        forgetDrawnLines();
}

namespace {
constexpr int kLineFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;

bool Is32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// Where the pixels of img differ from background.
QRect InkOf(const QImage& img, QRgb background)
{
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((row[x] & 0xffffff) != (background & 0xffffff)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
}  // namespace

void ScrollPanel::forgetDrawnLines()
{
    drawn_.assign(drawn_.size(), QPixmap());
    if (!pictures_.empty())
        pictures_.assign(pictures_.size(), Picture());
}

const QPixmap* ScrollPanel::drawnLine(int i)
{
    // A picture can be placed only on whole device pixels.
    const qreal ratio = devicePixelRatioF();
    if (ratio != std::floor(ratio))
        return nullptr;
    QPixmap& line = drawn_[static_cast<std::size_t>(i)];
    if (line.isNull()) {
        const QSize size(width(), model_.lineHeight);
        line = QPixmap(size * ratio);
        line.setDevicePixelRatio(ratio);
        line.fill(palette().color(backgroundRole()));
        QPainter p(&line);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(QPoint(0, 0), size), kLineFlags, lines_[i]);
    }
    return &line;
}

const ScrollPanel::Picture* ScrollPanel::picture(int i)
{
    Picture& pic = pictures_[static_cast<std::size_t>(i)];
    if (pic.pixels.isNull()) {
        const QPixmap* line = lines_[i].isEmpty() ? nullptr : drawnLine(i);
        if (line == nullptr)
            return nullptr;
        // The same pixels as the drawn line, which is not drawn on again.
        pic.pixels = line->toImage();
        if (!Is32Bit(pic.pixels.format()))
            pic.pixels = pic.pixels.convertToFormat(QImage::Format_RGB32);
        pic.ink = InkOf(pic.pixels, palette().color(backgroundRole()).rgb());
    }
    return &pic;
}

void ScrollPanel::dropLinesOutOfView()
{
    for (int i = 0; i < lines_.size(); ++i) {
        QPixmap& line = drawn_[static_cast<std::size_t>(i)];
        const int top = model_.LineTop(i, shownOffset_);
        if (!line.isNull() && (top >= height() || top + model_.lineHeight <= 0)) {
            line = QPixmap();
            if (!pictures_.empty())
                pictures_[static_cast<std::size_t>(i)] = Picture();
        }
    }
}

void ScrollPanel::putRows(int from, int to)
{
    // What paintEvent paints, row by row: a line's picture where a line with
    // text lies, else the panel's colour.
    const int ratio = static_cast<int>(devicePixelRatioF());
    const int w = width() * ratio;
    const int lineHeight = model_.lineHeight * ratio;
    const int top0 = model_.LineTop(0, shownOffset_) * ratio;
    const QRgb background = palette().color(backgroundRole()).rgb();
    from = std::max(from, 0);
    to = std::min(to, height() * ratio);
    if (from >= to || w <= 0)
        return;
    rows_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(to - from));
    for (int y = from; y < to; ++y) {
        std::uint32_t* out = rows_.data() + static_cast<std::size_t>(y - from) * w;
        const int i = y >= top0 && lineHeight > 0 ? (y - top0) / lineHeight : -1;
        const Picture* pic = i >= 0 && i < lines_.size() ? picture(i) : nullptr;
        if (pic != nullptr && pic->pixels.width() == w)
            std::copy_n(reinterpret_cast<const std::uint32_t*>(pic->pixels.constScanLine(y - top0 - i * lineHeight)),
                        w, out);
        else
            std::fill_n(out, w, background);
    }
    screen_->Put(from, w, to - from, rows_.data());
}

void ScrollPanel::moveOnScreen(int moved)
{
    const int ratio = static_cast<int>(devicePixelRatioF());
    const int by = moved * ratio;
    const int h = height() * ratio;
    if (screen_->Unobscured()) {
        // Only where ink is does anything change: from the first line's ink at
        // the new offset down to the last one's at the old. One move of all of
        // it costs the server less than a move a line, each request being
        // worth some thousands of pixels to it.
        const int lineHeight = model_.lineHeight * ratio;
        const int top0 = model_.LineTop(0, shownOffset_) * ratio;
        QRect moving;
        for (int i = 0; i < lines_.size(); ++i) {
            const int top = top0 + i * lineHeight;
            if (top >= h)
                break;
            if (top + lineHeight + by <= 0)
                continue;  // above the panel at the old offset too
            const Picture* pic = picture(i);
            if (pic != nullptr && !pic->ink.isEmpty())
                moving |= QRect(pic->ink.left(), top + pic->ink.top(), pic->ink.width(), pic->ink.height() + by);
        }
        screen_->MoveUp(moving & QRect(0, 0, width() * ratio, h - by), by);
        putRows(h - by, h);
    } else {
        putRows(0, h);
    }
    screen_->Flush();
    dropLinesOutOfView();
}

void ScrollPanel::paintEvent(QPaintEvent* event)
{
    if (screen_ != nullptr && redirected(nullptr) == nullptr) {
        // On the panel's own window: the rows asked for, from the pictures.
        const int ratio = static_cast<int>(devicePixelRatioF());
        const QRect dirty = event->rect();
        putRows(dirty.top() * ratio, (dirty.bottom() + 1) * ratio);
        screen_->Flush();
        dropLinesOutOfView();
        return;
    }
    // Each line is laid out and drawn once, when it comes into view, and
    // copied from that picture while it crosses the panel: the strip a step
    // brings in would otherwise shape every line crossing it again.
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = model_.lineHeight;
    const QRect dirty = event->rect();
    p.fillRect(dirty, palette().brush(backgroundRole()));
    for (int i = 0; i < lines_.size(); ++i) {
        const QRect lineRect(0, model_.LineTop(i, shownOffset_), width(), lineHeight);
        if (!lineRect.intersects(dirty) || lines_[i].isEmpty())
            continue;
        if (const QPixmap* line = drawnLine(i))
            p.drawPixmap(lineRect.topLeft(), *line);
        else
            p.drawText(lineRect, kLineFlags, lines_[i]);
    }
    dropLinesOutOfView();
}

namespace {

class PanelPeer : public QtControlPeer {
public:
    explicit PanelPeer(PanelModel& m) : QtControlPeer(m, new ScrollPanel(m, PeerOf(m.Form()).client))
    {
        m.lineHeight = widget->fontMetrics().height();
    }
    TSize ContentSize() const override
    {
        // A column to spare, so that even the widest line stands clear of
        // the panel's edges, as in the design.
        return {WidestLine(widget->fontMetrics(), static_cast<ScrollPanel*>(widget.data())->lines()) + 1, 0};
    }
};

template <class Peer, class M>
std::unique_ptr<ControlPeer> Make(M& model)
{
    return std::make_unique<Peer>(model);
}

}  // namespace

std::unique_ptr<ControlPeer> backend::MakeLabel(CaptionModel& m)
{
    return Make<LabelPeer>(m);
}
std::unique_ptr<ControlPeer> backend::MakeShadowLabel(CaptionModel& m)
{
    return Make<ShadowLabelPeer>(m);
}
std::unique_ptr<ControlPeer> backend::MakePicture(PictureModel& m)
{
    return Make<PicturePeer>(m);
}
std::unique_ptr<ControlPeer> backend::MakeMemo(MemoModel& m)
{
    return Make<MemoPeer>(m);
}
std::unique_ptr<ControlPeer> backend::MakeButton(ButtonModel& m)
{
    return Make<ButtonPeer>(m);
}
std::unique_ptr<ControlPeer> backend::MakeBevel(BevelModel& m)
{
    return std::make_unique<QtControlPeer>(m, new BevelWidget(m, PeerOf(m.Form()).client));
}
std::unique_ptr<ControlPeer> backend::MakePanel(PanelModel& m)
{
    return Make<PanelPeer>(m);
}

}  // namespace tk
