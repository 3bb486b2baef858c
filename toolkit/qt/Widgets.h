#pragma once
// The widgets behind the components.
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "toolkit/Controls.h"

namespace tk {

struct ControlImpl;

// Runs the control's click handler when the left button is pressed and
// released over it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    ClickLabel(ControlImpl& impl, QWidget* parent);
    // The control behind the label, whose click handler the accessibility
    // interface runs when a screen reader presses the label.
    ControlImpl& controlImpl() const { return impl_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ControlImpl& impl_;
    bool pressed_ = false;
};

// The client area of a form, below its menu bar; it holds the components.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A bitmap button.
class BitButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class BevelWidget : public QWidget {
    Q_OBJECT
public:
    BevelWidget(TBevelStyle style, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelStyle style_;
};

class ShadowLabel : public QWidget {
    Q_OBJECT
public:
    ShadowLabel(QString text, int shadowSize, QColor shadowColor, TShadowPosition pos, QWidget* parent);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int shadowSize_;
    QColor shadowColor_;
    TShadowPosition pos_;
};

// Credits-style scrolling text. The offset is derived from the clock, never
// accumulated, and the timer runs only while the panel is on screen.
class ScrollPanel : public QWidget {
    Q_OBJECT
public:
    ScrollPanel(QStringList lines, int intervalMs, bool cycled, bool active, QWidget* parent);
    int offset() const;
    int cycleLength() const;
    bool active() const { return active_; }
    int shownOffset() const { return shownOffset_; }
    const QStringList& lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::int64_t elapsedMs() const;
    void step();
    void scheduleNext();

    QStringList lines_;
    int intervalMs_;
    bool cycled_;
    bool active_;
    std::int64_t startMs_;
    int shownOffset_ = 0;
    QTimer timer_;
};

// The clock panels read, in milliseconds; time since boot by default, replaceable for
// tests. Panels take their start time from it when they are created.
using ScrollClock = std::function<std::int64_t()>;
void SetScrollClock(ScrollClock clock);
std::int64_t ScrollClockNow();

}  // namespace tk
