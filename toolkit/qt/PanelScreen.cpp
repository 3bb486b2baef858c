#include "toolkit/qt/PanelScreen.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include "toolkit/qt/Platform.h"

namespace tk {

namespace {

template <class Reply>
struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Whether pixels of depth on visual are 32 bits each, red, green and blue a
// byte each from the high end down, in the byte order of the program's own
// 32-bit pixels: then a picture's rows go to the server as they are.
bool TakesOurPixels(const xcb_setup_t* setup, xcb_visualid_t visual, std::uint8_t depth)
{
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32))
        return false;
    bool format = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
        format = format || (f.data->depth == depth && f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32);
    if (!format)
        return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d)) {
            if (d.data->depth != depth)
                continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                           v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<PanelScreen> PanelScreen::Open(QWidget& panel)
{
    xcb_connection_t* c = XConnection();
    if (c == nullptr || !panel.testAttribute(Qt::WA_NativeWindow))
        return nullptr;
    const auto window = static_cast<xcb_window_t>(panel.winId());
    // Two round trips, once for each window the panel is given.
    const auto attributesCookie = xcb_get_window_attributes(c, window);
    const auto geometryCookie = xcb_get_geometry(c, window);
    const Freed<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(c, attributesCookie, nullptr)};
    const Freed<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, geometryCookie, nullptr)};
    if (!attributes || !geometry || !TakesOurPixels(xcb_get_setup(c), attributes->visual, geometry->depth))
        return nullptr;
    // The server says when the window comes wholly into view and when it no
    // longer is; the rest of what Qt asked for stays.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    // No exposure events for what a move could not take from an obscured
    // part: that is known from the window's visibility, without an event a
    // step.
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    auto screen = std::unique_ptr<PanelScreen>(new PanelScreen(c, window, gc, geometry->depth));
    QCoreApplication::instance()->installNativeEventFilter(screen.get());
    return screen;
}

PanelScreen::PanelScreen(xcb_connection_t* c, std::uint32_t window, std::uint32_t gc, std::uint8_t depth)
    : c_(c), window_(window), gc_(gc), depth_(depth),
      // The server's largest request, in bytes, less a picture request's own.
      maxRequestBytes_(xcb_get_maximum_request_length(c) * 4 - sizeof(xcb_put_image_request_t))
{
}

PanelScreen::~PanelScreen()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_free_gc(c_, gc_);
    xcb_flush(c_);
}

void PanelScreen::Put(int y, int width, int rows, const std::uint32_t* pixels)
{
    if (width <= 0 || rows <= 0)
        return;
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(width) * 4;
    const int most = std::max(1, static_cast<int>(maxRequestBytes_ / rowBytes));
    for (int done = 0; done < rows; done += most) {
        const int n = std::min(most, rows - done);
        xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(n), 0, static_cast<std::int16_t>(y + done), 0, depth_,
                      rowBytes * static_cast<std::uint32_t>(n),
                      reinterpret_cast<const std::uint8_t*>(pixels + static_cast<std::size_t>(done) * width));
    }
}

void PanelScreen::MoveUp(const QRect& into, int by)
{
    if (into.isEmpty() || by <= 0)
        return;
    xcb_copy_area(c_, window_, window_, gc_, static_cast<std::int16_t>(into.x()),
                  static_cast<std::int16_t>(into.y() + by), static_cast<std::int16_t>(into.x()),
                  static_cast<std::int16_t>(into.y()), static_cast<std::uint16_t>(into.width()),
                  static_cast<std::uint16_t>(into.height()));
}

void PanelScreen::Flush()
{
    xcb_flush(c_);
}

bool PanelScreen::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_VISIBILITY_NOTIFY) {
        const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        if (visibility->window == window_)
            visibility_ = visibility->state;
    }
    return false;  // Qt's too
}

}  // namespace tk
