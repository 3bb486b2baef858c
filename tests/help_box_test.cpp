// The information window and its scrolling text.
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
    EXPECT_EQ(HelpBox->Caption(), "Information");
    EXPECT_EQ(HelpBox->ClientWidth(), 278);
    EXPECT_EQ(HelpBox->ClientHeight(), 265);
    EXPECT_EQ(help_->minimumSize(), help_->maximumSize());
    EXPECT_TRUE(help_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(help_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(panel_->geometry(), QRect(0, 0, 278, 265)) << "the panel fills the client area";
    EXPECT_EQ(HelpBox->SecretPanel1.CycleLength(), 265 + 57 * panel_->fontMetrics().height());
}

TEST_F(HelpWindow, F1ShowsOneWindowAtItsPlaceAndTheMainWindowStillWorks)
{
    QTest::keyClick(main_, Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help_->isVisible(); }, 2000));
    EXPECT_EQ(help_->pos(), QPoint(275, 132));
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    QTest::keyClick(main_, Qt::Key_F1);
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += w->isVisible() && w->windowTitle() == "Information";
    EXPECT_EQ(windows, 1);
    EXPECT_FALSE(help_->isModal());

    // A sponsor command runs while the window is open.
    LinkRecorder recorder;
    WhenShown(*RegBox, [] { RegBox->Close(); });
    ClickWidget(tk::WidgetOf(MainForm->Label11), QPoint(3, 3));
    EXPECT_EQ(recorder.requests.size(), 1u);
    EXPECT_TRUE(help_->isVisible());
}

TEST_F(HelpWindow, EachStepMovesTheWholeTextUpOnePixel)
{
    HelpBox->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
    const int start = 200;
    const QImage before = FrameAt(start);
    for (int steps : {1, 7, 40}) {
        SCOPED_TRACE(steps);
        const QImage after = FrameAt(start + steps);
        const int h = before.height() - steps;
        EXPECT_EQ(after.copy(0, 0, before.width(), h), before.copy(0, steps, before.width(), h));
        FrameAt(start);
    }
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
    QTest::qWait(50);  // the last strip reaches the window
    QScreen* screen = help_->screen();
    const QPoint at = panel_->mapTo(help_, QPoint(0, 0));
    const QImage onScreen = screen->grabWindow(help_->winId(), at.x(), at.y(), panel_->width(), panel_->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = Grab(panel_).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), fresh.size());
    EXPECT_FALSE(InkedRows(fresh).empty()) << "the text is in view at this offset";
    EXPECT_EQ(onScreen, fresh);
}

TEST_F(HelpWindow, TextEntersFromTheBottomEdgeAndStartsOverAfterTheLastLine)
{
    HelpBox->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
    const int cycle = HelpBox->SecretPanel1.CycleLength();
    const int height = panel_->height();
    EXPECT_TRUE(InkedRows(FrameAt(0)).empty()) << "at offset 0 the text sits just below the panel";
    const std::vector<int> entering = InkedRows(FrameAt(6));
    ASSERT_FALSE(entering.empty());
    EXPECT_GE(entering.front(), height - 6) << "only the bottom rows show the first line";
    // The first line's top stands exactly the offset above the bottom edge:
    // the frame is that one line, centred, drawn there on the panel's colour.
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
    // Just before the end only the last line's last rows remain at the top.
    const std::vector<int> leaving = InkedRows(FrameAt(cycle - 8));
    ASSERT_FALSE(leaving.empty());
    EXPECT_LT(leaving.back(), 8);
    EXPECT_TRUE(InkedRows(FrameAt(cycle - 1)).size() <= 1u);
    // Then the cycle starts over from the bottom edge.
    AdvanceClock(100);
    EXPECT_EQ(HelpBox->SecretPanel1.Offset(), 0);
    const std::vector<int> again = InkedRows(FrameAt(6));
    EXPECT_EQ(again, entering);
}

TEST_F(HelpWindow, HiddenTheTextMovesOnAndShowsWhereTheClockSays)
{
    HelpBox->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
    FrameAt(100);
    HelpBox->Close();
    EXPECT_FALSE(help_->isVisible());
    AdvanceClock(10'000);  // ten seconds hidden: a hundred steps
    EXPECT_EQ(HelpBox->SecretPanel1.Offset(), 200);
    HelpBox->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
    EXPECT_EQ(panel_->shownOffset(), 200) << "the window opens where the cycle has got to";
    const QImage shown = Grab(panel_);
    HelpBox->Close();
    HelpBox->Show();
    EXPECT_EQ(Grab(panel_), shown) << "showing again neither restarts nor moves the text";
}

}  // namespace
