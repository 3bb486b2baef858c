#pragma once
// The scrolling panel's own window on an X display, drawn by the program
// itself: the X server moves the rows that only move, and only the rows that
// come in are sent to it. Qt's way (the window's picture kept in a pixmap of
// the server's, scrolled there and then copied to the window) has the server
// move the whole panel twice a step, behind a posted repaint.
#include <QAbstractNativeEventFilter>
#include <QRect>

#include <cstdint>
#include <memory>

class QWidget;
struct xcb_connection_t;

namespace tk {

class PanelScreen : public QAbstractNativeEventFilter {
public:
    // The native window of panel, or null when it is not on an X display or
    // its pixels are not 32-bit RGB as the panel's pictures are.
    static std::unique_ptr<PanelScreen> Open(QWidget& panel);
    ~PanelScreen() override;
    PanelScreen(const PanelScreen&) = delete;
    PanelScreen& operator=(const PanelScreen&) = delete;

    std::uintptr_t Window() const { return window_; }
    // Whether the whole window is on the screen, so that the server has every
    // pixel of it to move: another window over it, or the screen's edge
    // through it, leaves the rows moved from there as they were.
    bool Unobscured() const { return visibility_ == kUnobscured; }
    // Forgets what the server said of the window's visibility, until it says
    // so again as the window is mapped.
    void Unmapped() { visibility_ = kUnknown; }

    // rows rows of 32-bit pixels, each width wide, at row y of the window.
    void Put(int y, int width, int rows, const std::uint32_t* pixels);
    // Moves the pixels of the rectangle by rows below it up into it.
    void MoveUp(const QRect& into, int by);
    void Flush();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    PanelScreen(xcb_connection_t* c, std::uint32_t window, std::uint32_t gc, std::uint8_t depth);

    static constexpr int kUnknown = -1;
    static constexpr int kUnobscured = 0;  // VisibilityUnobscured

    xcb_connection_t* c_;
    std::uint32_t window_;
    std::uint32_t gc_;
    std::uint8_t depth_;
    int visibility_ = kUnknown;
    std::uint32_t maxRequestBytes_;
};

}  // namespace tk
