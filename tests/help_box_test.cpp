// What only the Qt realisation shows of the information window: its window
// flags and the panel's geometry and cycle in the installed font.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

#include "forms/HelpText.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"

namespace {

using namespace testing_support;

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = tk::WindowOf(*MainForm);
        help_ = tk::WindowOf(*HelpBox);
        panel_ = qobject_cast<tk::ScrollPanel*>(tk::WidgetOf(HelpBox->SecretPanel1));
        ASSERT_NE(panel_, nullptr);
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    }
    void TearDown() override { HelpBox->Close(); }

    // Moves the clock so the panel stands at offset, and waits until it has
    // painted that frame.
    QImage FrameAt(int offset)
    {
        const int now = HelpBox->SecretPanel1.Offset();
        const int cycle = HelpBox->SecretPanel1.CycleLength();
        AdvanceClock(static_cast<std::int64_t>(((offset - now) % cycle + cycle) % cycle) * 100);
        EXPECT_EQ(HelpBox->SecretPanel1.Offset(), offset);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->shownOffset() == offset; }, 2000));
        return Grab(panel_);
    }

    // Rows of the panel holding any pixel other than the background.
    std::vector<int> InkedRows(const QImage& img)
    {
        const QColor bg = tk::ToQColor(clInfoBk);
        std::vector<int> rows;
        for (int y = 0; y < img.height(); ++y)
            if (CountColour(img, QRect(0, y, img.width(), 1), bg, 0) != img.width())
                rows.push_back(y);
        return rows;
    }

    QWidget* main_ = nullptr;
    QWidget* help_ = nullptr;
    tk::ScrollPanel* panel_ = nullptr;
};

TEST_F(HelpWindow, SettingsAsDesigned)
{
    EXPECT_EQ(help_->minimumSize(), help_->maximumSize());
    EXPECT_TRUE(help_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(help_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(panel_->geometry(), ScaledRect(*HelpBox, {0, 0, 278, 265})) << "the panel fills the client area";
    EXPECT_EQ(HelpBox->SecretPanel1.CycleLength(), panel_->height() + 57 * panel_->fontMetrics().height());
}

// What the one-pixel steps leave on screen (each moves the pixels already
// there and paints only the strip that comes in) is what a fresh paint at the
// same offset shows.
TEST_F(HelpWindow, StepByStepTheScreenShowsWhatAFreshPaintShows)
{
    HelpBox->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
    FrameAt(300);
    for (int step = 1; step <= 25; ++step) {
        AdvanceClock(100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->shownOffset() == 300 + step; }, 2000));
    }
    QScreen* screen = help_->screen();
    const QPoint at = panel_->mapTo(help_, QPoint(0, 0));
    const QImage fresh = Grab(panel_).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(InkedRows(fresh).empty()) << "the text is in view at this offset";
    // The last strip reaches the window when the back buffer is flushed:
    // the screen must come to show what the fresh paint shows.
    QImage onScreen;
    (void)QTest::qWaitFor(
        [&] {
            onScreen = screen->grabWindow(help_->winId(), at.x(), at.y(), panel_->width(), panel_->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
            return onScreen == fresh;
        },
        2000);
    ASSERT_EQ(onScreen.size(), fresh.size());
    EXPECT_EQ(onScreen, fresh);
}

// The first line's top stands exactly the offset above the bottom edge: the
// frame is that one line, centred, drawn there on the panel's colour.
TEST_F(HelpWindow, TheFirstLineEntersAtItsExactPlace)
{
    HelpBox->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
    const int height = panel_->height();
    for (int offset : {6, 10}) {
        SCOPED_TRACE(offset);
        QImage expected(panel_->size(), QImage::Format_RGB32);
        expected.fill(tk::ToQColor(clInfoBk));
        {
            QPainter p(&expected);
            p.setFont(panel_->font());
            p.setPen(tk::ToQColor(clWindowText));
            p.drawText(QRect(0, height - offset, panel_->width(), panel_->fontMetrics().height()),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                       QStringLiteral("For those who for the first time has met with such"));
        }
        EXPECT_EQ(FrameAt(offset).convertToFormat(QImage::Format_RGB32), expected);
    }
}

}  // namespace
