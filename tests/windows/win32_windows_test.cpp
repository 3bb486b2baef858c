// What only the Windows realisation has: the windows made only once needed,
// the frames' styles, the secondary windows owned by the main one, the main
// window disabled during a modal run, and Alt+F4, which the system itself
// turns into a close.
#include "toolkit/win32/Win32Access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"

namespace {

using namespace drive;

BOOL CALLBACK CountFormWindow(HWND hwnd, LPARAM counter)
{
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (std::wstring(name) == L"ZelloryForm")
        ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// The forms' top-level windows the program has made so far.
int FormWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountFormWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Counted before the first test, whichever order the tests run in.
int g_formWindowsAtStartUp = -1;
class FormWindowsAtStartUp : public ::testing::Environment {
public:
    void SetUp() override { g_formWindowsAtStartUp = FormWindows(); }
};
[[maybe_unused]] ::testing::Environment* const kFormWindowsAtStartUp =
    ::testing::AddGlobalTestEnvironment(new FormWindowsAtStartUp);

// The four forms exist from the start, but a window nobody has seen yet is
// not made: each comes when first needed, at its place, owned by the main one.
TEST(Win32StartUp, OnlyTheMainWindowIsMadeUntilTheOthersAreNeeded)
{
    EXPECT_EQ(g_formWindowsAtStartUp, 1);
    const TForm* others[] = {AboutBox, HelpBox, RegBox};
    for (const TForm* form : others) {
        ASSERT_NE(form, nullptr);
        const int left = form->Left();
        const int top = form->Top();
        const int width = form->ClientWidth();
        const int height = form->ClientHeight();
        HWND hwnd = tk::WindowOf(*form);
        ASSERT_NE(hwnd, nullptr) << form->Caption();
        EXPECT_FALSE(IsWindowVisible(hwnd)) << form->Caption();
        EXPECT_EQ(GetWindow(hwnd, GW_OWNER), tk::WindowOf(*MainForm)) << form->Caption();
        // What the form said of its window before it had one holds after.
        EXPECT_EQ(form->Left(), left) << form->Caption();
        EXPECT_EQ(form->Top(), top) << form->Caption();
        EXPECT_EQ(form->ClientWidth(), width) << form->Caption();
        EXPECT_EQ(form->ClientHeight(), height) << form->Caption();
    }
    EXPECT_EQ(FormWindows(), 4);
}

struct Frame {
    const char* name;
    TForm* (*form)();
    bool minimiseBox;
    bool dialogFrame;
    bool onTop;
    bool ownedByMain;
};

TEST(Win32Frames, StylesAndOwnersAsDesigned)
{
    const Frame frames[] = {
        {"main window", [] { return static_cast<TForm*>(MainForm); }, true, false, false, false},
        {"information window", [] { return static_cast<TForm*>(HelpBox); }, true, false, true, true},
        {"about box", [] { return static_cast<TForm*>(AboutBox); }, false, true, false, true},
        {"description dialog", [] { return static_cast<TForm*>(RegBox); }, false, true, false, true},
    };
    HWND main = tk::WindowOf(*MainForm);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        HWND hwnd = tk::WindowOf(*f.form());
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
        EXPECT_TRUE(style & WS_SYSMENU) << "a close box";
        EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "no maximise";
        EXPECT_FALSE(style & WS_THICKFRAME) << "no resizing";
        EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, f.minimiseBox);
        EXPECT_EQ((exStyle & WS_EX_DLGMODALFRAME) != 0, f.dialogFrame);
        EXPECT_EQ((exStyle & WS_EX_TOPMOST) != 0, f.onTop);
        // Owned windows have no task-bar entry of their own and are minimised
        // with their owner.
        EXPECT_EQ(GetWindow(hwnd, GW_OWNER), f.ownedByMain ? main : nullptr);
    }
}

TEST(Win32Modal, TheMainWindowTakesNoInputWhileTheDialogRuns)
{
    ASSERT_TRUE(Activate(*MainForm));
    HWND main = tk::WindowOf(*MainForm);
    ShellRecorder recorder;
    bool ran = false;
    WhenShown(*RegBox, [&] {
        ran = true;
        EXPECT_FALSE(IsWindowEnabled(main));
        Click(RegBox->RegBtn);
    });
    Click(MainForm->Label3);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(IsWindowEnabled(main)) << "enabled again when the dialog closes";
    EXPECT_EQ(recorder.requests.size(), 1u);
}

// The boxes' window texts are what their Text() says, with the line breaks
// an edit control takes, once the dialog is on screen.
TEST(Win32Memos, TheDialogsBoxesHoldTheirTextsWhenShown)
{
    ASSERT_TRUE(Activate(*MainForm));
    const TMemo* memos[] = {&RegBox->SpedMemo, &RegBox->SendMemo,  &RegBox->AllMemo,
                            &RegBox->GoingMemo, &RegBox->AuctMemo, &RegBox->MoreMemo};
    bool ran = false;
    WhenShown(*RegBox, [&] {
        ran = true;
        for (const TMemo* memo : memos) {
            HWND box = tk::ControlWindowOf(*memo);
            std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
            shown.resize(static_cast<std::size_t>(GetWindowTextW(box, shown.data(), static_cast<int>(shown.size()))));
            std::string expected;
            for (const char ch : memo->Text())
                expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            EXPECT_FALSE(expected.empty()) << memo->Name();
            EXPECT_EQ(shown, tk::Wide(expected)) << memo->Name();
        }
        Click(RegBox->RegBtn);
    });
    ShellRecorder recorder;
    Click(MainForm->Label3);
    EXPECT_TRUE(ran);
}

TEST(Win32Keys, AltF4ClosesTheDialogAndTheLinkStillOpens)
{
    ASSERT_TRUE(Activate(*MainForm));
    ShellRecorder recorder;
    WhenShown(*RegBox, [&] {
        Press(Key::F4, kAlt);
        EXPECT_TRUE(WaitUntil([] { return !RegBox->Visible(); }, 2000)) << "Alt+F4 closes the dialog";
    });
    MainForm->Going1Click();
    EXPECT_FALSE(RegBox->Visible());
    EXPECT_EQ(recorder.requests.size(), 1u);
}

TEST(Win32Keys, AltF4OnTheMainWindowEndsTheLoopWithZero)
{
    const int code = RunEventLoop([] {
        ASSERT_TRUE(Activate(*MainForm));
        Press(Key::F4, kAlt);
    });
    EXPECT_EQ(code, 0);
    MainForm->Show();
    EXPECT_TRUE(WaitUntil([] { return StateOf(*MainForm).visible; }));
    EXPECT_TRUE(Activate(*MainForm));
}

// The panel scrolls the pixels already there and paints only the strip that
// comes in: after many single steps the screen shows what a whole fresh paint
// at that offset shows.
TEST(Win32Panel, StepByStepTheScreenShowsWhatAFreshPaintShows)
{
    HelpBox->Show();
    ASSERT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible; }));
    const TSecretPanel& panel = HelpBox->SecretPanel1;
    const int cycle = panel.CycleLength();
    AdvanceScrollClock(static_cast<std::int64_t>(((300 - panel.Offset()) % cycle + cycle) % cycle) * 100);
    ASSERT_TRUE(WaitPainted(panel, 300));
    for (int step = 1; step <= 25; ++step) {
        AdvanceScrollClock(100);
        ASSERT_TRUE(WaitPainted(panel, 300 + step)) << step;
    }
    const Image stepped = Grab(panel);
    HWND own = tk::ControlWindowOf(panel);
    ASSERT_NE(own, nullptr);
    InvalidateRect(own, nullptr, TRUE);
    const Image fresh = Grab(panel);
    const Rgb bg = ColourOf(clInfoBk);
    EXPECT_LT(CountNear(fresh, {0, 0, fresh.width, fresh.height}, bg, 0), fresh.width * fresh.height)
        << "the text is in view at this offset";
    EXPECT_EQ(stepped, fresh);
    HelpBox->Close();
}

}  // namespace
