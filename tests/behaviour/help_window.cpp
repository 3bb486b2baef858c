// The information window: one window however often F1 is pressed, and its
// text scrolling a pixel a step on the panel's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"
#include "forms/HelpText.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"

namespace {

using namespace drive;

class InformationWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Activate(*MainForm)); }
    void TearDown() override { HelpBox->Close(); }

    // Moves the clock so the panel stands at offset, and waits until it has
    // painted that frame.
    static Image FrameAt(int offset)
    {
        const int now = HelpBox->SecretPanel1.Offset();
        const int cycle = HelpBox->SecretPanel1.CycleLength();
        AdvanceScrollClock(static_cast<std::int64_t>(((offset - now) % cycle + cycle) % cycle) * 100);
        EXPECT_EQ(HelpBox->SecretPanel1.Offset(), offset);
        EXPECT_TRUE(WaitPainted(HelpBox->SecretPanel1, offset)) << offset;
        return Grab(HelpBox->SecretPanel1);
    }

    // Rows of the panel holding any pixel other than the background.
    static std::vector<int> InkedRows(const Image& img)
    {
        const Rgb bg = ColourOf(clInfoBk);
        std::vector<int> rows;
        for (int y = 0; y < img.height; ++y)
            if (CountNear(img, {0, y, img.width, 1}, bg, 0) != img.width)
                rows.push_back(y);
        return rows;
    }

    static void ShowIt()
    {
        HelpBox->Show();
        ASSERT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible; }));
    }
};

TEST_F(InformationWindow, F1TwiceShowsOneWindowAtItsPlaceAndTheMainWindowStillWorks)
{
    Press(Key::F1);
    ASSERT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible; }));
    const WindowState shown = StateOf(*HelpBox);
    EXPECT_EQ(shown.caption, "Information");
    EXPECT_EQ(shown.left, 275);
    EXPECT_EQ(shown.top, 132);
    ASSERT_TRUE(Activate(*MainForm));
    Press(Key::F1);
    Wait(50);
    const std::vector<std::string> windows = ShownWindows();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "Information"), 1);

    // The window is modeless: a sponsor command runs while it is open.
    ShellRecorder recorder;
    ASSERT_TRUE(Activate(*MainForm));
    WhenShown(*RegBox, [] { RegBox->Close(); });
    Click(MainForm->Label11);
    EXPECT_EQ(recorder.requests.size(), 1u);
    EXPECT_TRUE(StateOf(*HelpBox).visible);
}

// The main menu's shortcuts work for the whole program: from the information
// window, where a user who has just pressed F1 is, Shift+F1 opens the home
// page and Ctrl+F1 the about box; while that box runs, none of them works.
TEST_F(InformationWindow, TheMenusShortcutsWorkFromItAndNoneWhileADialogRuns)
{
    ShowIt();
    ASSERT_TRUE(Activate(*HelpBox));
    ShellRecorder recorder;
    Press(Key::F1, kShift);
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{deployer::kHomePage});

    bool ran = false;
    WhenShown(*AboutBox, [&] {
        ran = true;
        Press(Key::F1, kShift);
        EXPECT_EQ(recorder.requests.size(), 1u) << "Shift+F1 ran under the about box";
        Press(Key::F1, kCtrl);
        Click(AboutBox->BitBtn1);
    });
    ASSERT_TRUE(Activate(*HelpBox));
    Press(Key::F1, kCtrl);
    EXPECT_TRUE(ran) << "Ctrl+F1 from the information window shows the about box";
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_EQ(recorder.requests.size(), 1u);
}

TEST_F(InformationWindow, EachStepMovesTheWholeTextUpOnePixel)
{
    ShowIt();
    const int start = 200;
    const Image before = FrameAt(start);
    for (int steps : {1, 7, 40}) {
        SCOPED_TRACE(steps);
        const Image after = FrameAt(start + steps);
        const int h = before.height - steps;
        EXPECT_EQ(after.Crop({0, 0, before.width, h}), before.Crop({0, steps, before.width, h}));
        FrameAt(start);
    }
}

TEST_F(InformationWindow, TextEntersFromTheBottomEdgeAndStartsOverAfterTheLastLine)
{
    ShowIt();
    const int cycle = HelpBox->SecretPanel1.CycleLength();
    const int height = HelpBox->SecretPanel1.Height();
    EXPECT_TRUE(InkedRows(FrameAt(0)).empty()) << "at offset 0 the text sits just below the panel";
    const std::vector<int> entering = InkedRows(FrameAt(6));
    ASSERT_FALSE(entering.empty());
    EXPECT_GE(entering.front(), height - 6) << "only the bottom rows show the first line";
    // Just before the end only the last line's last rows remain at the top.
    const std::vector<int> leaving = InkedRows(FrameAt(cycle - 8));
    ASSERT_FALSE(leaving.empty());
    EXPECT_LT(leaving.back(), 8);
    EXPECT_TRUE(InkedRows(FrameAt(cycle - 1)).size() <= 1u);
    // Then the cycle starts over from the bottom edge.
    AdvanceScrollClock(100);
    EXPECT_EQ(HelpBox->SecretPanel1.Offset(), 0);
    const std::vector<int> again = InkedRows(FrameAt(6));
    EXPECT_EQ(again, entering);
}

TEST_F(InformationWindow, HiddenTheTextMovesOnAndShowsWhereTheClockSays)
{
    ShowIt();
    FrameAt(100);
    HelpBox->Close();
    EXPECT_FALSE(StateOf(*HelpBox).visible);
    AdvanceScrollClock(10'000);  // ten seconds hidden: a hundred steps
    EXPECT_EQ(HelpBox->SecretPanel1.Offset(), 200);
    ShowIt();
    EXPECT_TRUE(WaitPainted(HelpBox->SecretPanel1, 200)) << "the window opens where the cycle has got to";
    const Image shown = Grab(HelpBox->SecretPanel1);
    HelpBox->Close();
    ShowIt();
    EXPECT_TRUE(WaitPainted(HelpBox->SecretPanel1, 200));
    EXPECT_EQ(Grab(HelpBox->SecretPanel1), shown) << "showing again neither restarts nor moves the text";
}

// The information window at the screen density of the run: part of the
// scaled layouts' table.
using ScaledLayoutOfTheInformationWindow = InformationWindow;

TEST_F(ScaledLayoutOfTheInformationWindow, EveryLineIsDrawnWholeInsideThePanelAtItsFontsNaturalWidth)
{
    ShowIt();
    const TSecretPanel& panel = HelpBox->SecretPanel1;
    const int height = panel.Height();
    const int lineHeight = FaceOf(panel).lineHeight;
    ASSERT_GT(lineHeight, 0);
    const Rgb ink = ColourOf(clWindowText);
    const Rgb background = ColourOf(clInfoBk);
    const int lines = static_cast<int>(InformationText.size());
    const int perFrame = height / lineHeight - 1;
    ASSERT_GT(perFrame, 0);
    int least = 100;
    int narrowed = 0;
    // Each frame has a run of whole lines from its top edge down.
    for (int first = 0; first < lines; first += perFrame) {
        const Image frame = FrameAt(height + first * lineHeight);
        const double k = static_cast<double>(frame.height) / height;
        for (int i = first; i < std::min(first + perFrame, lines); ++i) {
            const std::string line = ProgramTextAsUtf8(InformationText[static_cast<std::size_t>(i)]);
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
            const int top = static_cast<int>(std::lround((i - first) * lineHeight * k));
            const int bottom = static_cast<int>(std::lround((i - first + 1) * lineHeight * k));
            const Span drawn = InkSpan(frame, {0, top, frame.width, bottom - top}, ink, background);
            const int natural = NaturalInkWidth(panel, line, ink, background);
            if (natural == 0) {
                EXPECT_EQ(drawn.Width(), 0);
                continue;
            }
            ASSERT_GT(drawn.Width(), 0) << "the line is not drawn where it belongs";
            // A line that reaches an edge may have been cut off there, unless
            // all of its ink is drawn (the widest line fills its panel to the
            // last column in the designed face).
            if (drawn.Width() < natural) {
                EXPECT_GT(drawn.first, 0) << "the line reaches the panel's left edge: cut off there";
                EXPECT_LT(drawn.last, frame.width - 1) << "the line reaches the panel's right edge: cut off there";
            }
            const int percent = (drawn.Width() + 1) * 100 / natural;  // a pixel's give for smoothed edges
            least = std::min(least, percent);
            if (percent < 95)
                ++narrowed;
        }
    }
    EXPECT_GE(least, 95) << narrowed << " of " << lines << " lines are drawn narrower than 95 % of their width";
}

}  // namespace
