// The information window's panel on an X display, where it draws its own
// window: what the screen shows after each step, after a jump, and after a
// part of it was covered or off the screen, is what the panel paints.
// Runs only on X (the suite's run under Xvfb); elsewhere the panel is drawn
// through Qt and these tests are skipped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "tests/TestSupport.h"
#include "toolkit/qt/Platform.h"

namespace {

using namespace testing_support;

class PanelOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the panel draws its own window only on X";
        help_ = tk::WindowOf(*HelpBox);
        panel_ = qobject_cast<tk::ScrollPanel*>(tk::WidgetOf(HelpBox->SecretPanel1));
        ASSERT_NE(panel_, nullptr);
        HelpBox->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
        const qreal ratio = panel_->devicePixelRatioF();
        ASSERT_EQ(panel_->drawsOwnWindow(), ratio == static_cast<int>(ratio)) << "at a pixel ratio of " << ratio;
        if (!panel_->drawsOwnWindow())
            GTEST_SKIP() << "at a fractional pixel ratio the panel is drawn through Qt";
    }
    void TearDown() override
    {
        if (panel_ != nullptr)
            HelpBox->Close();
    }

    // Moves the clock by steps of the panel and waits until it has shown them.
    void Step(int steps)
    {
        const int offset = (panel_->shownOffset() + steps) % HelpBox->SecretPanel1.CycleLength();
        AdvanceClock(static_cast<std::int64_t>(steps) * 100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->shownOffset() == offset; }, 2000)) << offset;
    }

    // The panel's window as the X server has it.
    QImage OnScreen() const
    {
        xcb_connection_t* c = tk::XConnection();
        const QSize size = panel_->size() * panel_->devicePixelRatioF();
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(panel_->winId()), 0, 0,
                          static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()), ~0u),
            nullptr);
        if (reply == nullptr)
            return {};
        QImage img(size, QImage::Format_RGB32);
        const auto* data = reinterpret_cast<const QRgb*>(xcb_get_image_data(reply));
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] = data[y * size.width() + x] | 0xff000000u;
        }
        std::free(reply);
        return img;
    }

    // Rows of the screen that differ from what the panel paints, as a list
    // for the failure message; empty when they agree.
    std::string DifferingRows() const
    {
        const QImage screen = OnScreen();
        const QImage painted = Grab(panel_).convertToFormat(QImage::Format_RGB32);
        if (screen.size() != painted.size())
            return "sizes differ";
        std::string rows;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if ((screen.pixel(x, y) & 0xffffff) != (painted.pixel(x, y) & 0xffffff)) {
                    rows += std::to_string(y) + " ";
                    break;
                }
        return rows;
    }
    bool ScreenAgrees() const { return DifferingRows().empty(); }

    QWidget* help_ = nullptr;
    tk::ScrollPanel* panel_ = nullptr;
};

// From where the text enters, through a full panel, to where the last line
// leaves and the cycle starts over: each a few single steps, then a jump.
TEST_F(PanelOnScreen, EveryStepAndJumpShowsWhatThePanelPaints)
{
    const int height = panel_->height();
    const int cycle = HelpBox->SecretPanel1.CycleLength();
    struct Case {
        const char* where;
        int from;
    };
    const Case cases[] = {
        {"the text enters", 0},
        {"the first line is half in", 7},
        {"a full panel", height + 40},
        {"another full panel", height * 2 + 3},
        {"the last lines leave", cycle - 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const int now = panel_->shownOffset();
        Step(((c.from - now) % cycle + cycle) % cycle);  // a jump, painted whole when Qt asks
        EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenAgrees(); }, 2000)) << "after the jump to " << c.from << ": "
                                                                            << DifferingRows();
        for (int k = 1; k <= 25; ++k) {
            Step(1);
            ASSERT_EQ(DifferingRows(), "") << "step " << k << " from " << c.from;
        }
    }
}

// Another window over the lower half of the panel: the rows moved up from
// under it cannot come from the screen, and once it is gone the screen
// holds the panel's text again without a step.
TEST_F(PanelOnScreen, WhatWasCoveredIsRightOnceUncovered)
{
    Step(HelpBox->SecretPanel1.Height() + 30);
    const QRect panel(panel_->mapToGlobal(QPoint(0, 0)), panel_->size());
    QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover.setGeometry(panel.left() - 10, panel.top() + panel.height() / 2, panel.width() + 20, panel.height());
    cover.show();
    cover.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    for (int k = 0; k < 20; ++k)
        Step(1);
    cover.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenAgrees(); }, 2000)) << DifferingRows();
    Step(1);
    EXPECT_EQ(DifferingRows(), "");
}

// The window partly beyond the screen's bottom edge while the text moves,
// then back.
TEST_F(PanelOnScreen, PartlyOffTheScreenAndBackIsRight)
{
    Step(HelpBox->SecretPanel1.Height() + 60);
    const QPoint home = help_->pos();
    const QRect screen = help_->screen()->geometry();
    help_->move(home.x(), screen.bottom() - panel_->height() / 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help_->pos().y() != home.y(); }, 2000));
    for (int k = 0; k < 20; ++k)
        Step(1);
    help_->move(home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help_->pos() == home; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenAgrees(); }, 2000)) << DifferingRows();
    Step(1);
    EXPECT_EQ(DifferingRows(), "");
}

// Hidden and shown again, the panel's own window shows where the clock is.
TEST_F(PanelOnScreen, ShownAgainItShowsWhereTheClockIs)
{
    Step(50);
    HelpBox->Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !help_->isVisible(); }, 2000));
    AdvanceClock(3'000);
    HelpBox->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->shownOffset() == HelpBox->SecretPanel1.Offset(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenAgrees(); }, 2000)) << DifferingRows();
    for (int k = 0; k < 5; ++k) {
        Step(1);
        EXPECT_EQ(DifferingRows(), "") << "step " << k;
    }
}

}  // namespace
