// What only the Windows realisation has: the windows made only once needed,
// the frames' styles, the secondary windows owned by the main one, the main
// window disabled during a modal run, Alt+F4, which the system itself turns
// into a close, the focused button's frame, what the shell is handed, and the
// scale at the screen's dpi.
#include "toolkit/win32/Win32Access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// A menu runs a loop of its own, which wakes for none of the program's
// work: the text goes on moving on its clock while the menu is open.
struct MenuLoopWatch {
    const TSecretPanel* panel = nullptr;
    int before = -1;
    int expected = -1;
    int seenInTheLoop = -1;
    bool done = false;
    DWORD started = 0;
};
MenuLoopWatch menuLoopWatch;

void CALLBACK WatchFromTheMenuLoop(HWND, UINT, UINT_PTR timer, DWORD)
{
    MenuLoopWatch& w = menuLoopWatch;
    const bool open = FindWindowW(L"#32768", nullptr) != nullptr && IsWindowVisible(FindWindowW(L"#32768", nullptr));
    const bool late = GetTickCount() - w.started > 3000;
    if (open && w.before < 0) {
        // Inside the menu's loop now: the clock moves on three steps.
        w.before = tk::ShownOffsetOf(*w.panel);
        AdvanceScrollClock(300);
        w.expected = w.panel->Offset();
        return;
    }
    if (open && tk::ShownOffsetOf(*w.panel) != w.expected && !late)
        return;
    if (open)
        w.seenInTheLoop = tk::ShownOffsetOf(*w.panel);
    if (open || late) {
        KillTimer(nullptr, timer);
        EndMenu();
        w.done = true;
    }
}

TEST(Win32Panel, TheTextMovesOnWhileAMenuIsOpen)
{
    HelpBox->Show();
    ASSERT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible; }));
    ASSERT_TRUE(Activate(*MainForm));
    menuLoopWatch = MenuLoopWatch{&HelpBox->SecretPanel1};
    menuLoopWatch.started = GetTickCount();
    SetTimer(nullptr, 0, 20, &WatchFromTheMenuLoop);
    // Alt and the Surfing group's key: the menu bar's loop runs in the
    // dispatch of that key, until the watch ends it.
    PressLetter('S', kAlt);
    EXPECT_TRUE(WaitUntil([] { return menuLoopWatch.done; }, 5000));
    EXPECT_GE(menuLoopWatch.before, 0) << "the menu opened";
    EXPECT_EQ(menuLoopWatch.seenInTheLoop, menuLoopWatch.expected)
        << "the panel showed the clock's offset in the menu's loop";
    HelpBox->Close();
}

// The button that Enter would press wears a dark outer frame: here the
// about box's OK, which has the focus when the box comes up.
TEST(Win32Buttons, TheFocusedButtonWearsADarkFrame)
{
    ASSERT_TRUE(Activate(*MainForm));
    bool ran = false;
    WhenShown(*AboutBox, [&] {
        ran = true;
        const TBitBtn& ok = AboutBox->BitBtn1;
        EXPECT_TRUE(HasFocus(ok));
        const Image shown = Grab(ok);
        ASSERT_GT(shown.width, 4);
        ASSERT_GT(shown.height, 4);
        const Rgb black{0, 0, 0};
        const struct {
            const char* edge;
            Rect rect;
            int length;
        } edges[] = {
            {"top", {0, 0, shown.width, 1}, shown.width},
            {"bottom", {0, shown.height - 1, shown.width, 1}, shown.width},
            {"left", {0, 0, 1, shown.height}, shown.height},
            {"right", {shown.width - 1, 0, 1, shown.height}, shown.height},
        };
        for (const auto& e : edges)
            EXPECT_EQ(CountNear(shown, e.rect, black, 30), e.length) << "the " << e.edge << " edge is not dark";
        // Inside the frame is the button's face, not more of the frame.
        EXPECT_LT(CountNear(shown, {2, 2, shown.width - 4, shown.height - 4}, black, 30),
                  (shown.width - 4) * (shown.height - 4) / 2);
        Click(ok);
    });
    AboutBox->ShowModal();
    EXPECT_TRUE(ran);
}

// What the program hands the shell's own ShellExecuteA, seen by a stand-in
// jumped to from the function's first bytes in the loaded shell32, so the
// program's real call is what is seen.
struct ShellCall {
    int calls = 0;
    HWND owner = nullptr;
    std::string operation, file, parameters, directory;
    int showCommand = -1;
};
ShellCall g_shellCall;

std::string OrNull(LPCSTR text)
{
    return text == nullptr ? std::string("(null)") : std::string(text);
}

HINSTANCE WINAPI RecordShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                    LPCSTR directory, INT showCommand)
{
    g_shellCall = {g_shellCall.calls + 1, owner, OrNull(operation), OrNull(file), OrNull(parameters),
                   OrNull(directory), showCommand};
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

class ShellExecuteStandIn {
public:
    ShellExecuteStandIn()
    {
        HMODULE shell = LoadLibraryW(L"shell32.dll");
        target_ = shell == nullptr ? nullptr
                                   : reinterpret_cast<std::uint8_t*>(
                                         reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")));
        if (target_ == nullptr || !VirtualProtect(target_, sizeof saved_, PAGE_EXECUTE_READWRITE, &protection_)) {
            target_ = nullptr;
            return;
        }
        std::memcpy(saved_, target_, sizeof saved_);
        // jmp rel32 to the stand-in.
        const auto from = reinterpret_cast<std::intptr_t>(target_) + 5;
        const auto to = reinterpret_cast<std::intptr_t>(&RecordShellExecute);
        const auto offset = static_cast<std::int32_t>(to - from);
        target_[0] = 0xE9;
        std::memcpy(target_ + 1, &offset, sizeof offset);
        FlushInstructionCache(GetCurrentProcess(), target_, sizeof saved_);
    }
    ~ShellExecuteStandIn()
    {
        if (target_ == nullptr)
            return;
        std::memcpy(target_, saved_, sizeof saved_);
        DWORD unused = 0;
        VirtualProtect(target_, sizeof saved_, protection_, &unused);
        FlushInstructionCache(GetCurrentProcess(), target_, sizeof saved_);
    }
    ShellExecuteStandIn(const ShellExecuteStandIn&) = delete;
    ShellExecuteStandIn& operator=(const ShellExecuteStandIn&) = delete;
    bool Installed() const { return target_ != nullptr; }

private:
    std::uint8_t* target_ = nullptr;
    std::uint8_t saved_[5] = {};
    DWORD protection_ = 0;
};

TEST(Win32Shell, TheShellIsAskedWithTheMainWindowAsOwner)
{
    ASSERT_TRUE(Activate(*MainForm));
    g_shellCall = {};
    {
        ShellExecuteStandIn standIn;
        ASSERT_TRUE(standIn.Installed());
        Click(MainForm->Label10);
        EXPECT_TRUE(WaitUntil([] { return g_shellCall.calls > 0; }, 5000));
    }
    EXPECT_EQ(g_shellCall.calls, 1);
    EXPECT_EQ(g_shellCall.owner, tk::WindowOf(*MainForm)) << "the main window owns the request";
    EXPECT_EQ(g_shellCall.operation, "open");
    EXPECT_EQ(g_shellCall.file, TMainForm::SurveysLink());
    EXPECT_EQ(g_shellCall.parameters, "");
    EXPECT_EQ(g_shellCall.directory, "");
    EXPECT_EQ(g_shellCall.showCommand, SW_SHOW);
}

// Fonts are scaled by the ratio of the window font's text height on this
// screen to the height they were designed with at 96 dpi, and windows by at
// least as much, further where a text would not fit its room. The suite runs
// once more with the screen at 120 dpi (run-wine-tests.sh with
// ZELLORY_WINE_DPI).
TEST(Win32Scaling, EveryWindowFollowsTheScreensDpi)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (const char* asked = std::getenv("ZELLORY_WINE_DPI")) {
        ASSERT_EQ(dpi, std::atoi(asked)) << "the screen is not at the dpi the run set";
    }
    const struct {
        const char* name;
        TForm* form;
        int width;
        int height;
    } windows[] = {
        {"main window", MainForm, 404, 139},
        {"about box", AboutBox, 289, 184},
        {"information window", HelpBox, 278, 265},
        {"description dialog", RegBox, 552, 369},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(std::string(w.name) + " at " + std::to_string(dpi) + " dpi");
        const double scale = w.form->ScaleFactor();
        if (dpi == 96) {
            EXPECT_EQ(w.form->FontScale(), 1.0);
            EXPECT_EQ(scale, 1.0);
        } else {
            // The text height's ratio lies near the dpi's, by the font's
            // own rounding; the outline faces may draw wider still.
            EXPECT_NEAR(w.form->FontScale(), dpi / 96.0, 0.1);
            EXPECT_GE(scale, w.form->FontScale());
            EXPECT_LE(scale, w.form->FontScale() * 1.25) << "a window grows no more than its texts need";
        }
        EXPECT_EQ(w.form->ClientWidth(), std::lround(w.width * scale));
        EXPECT_EQ(w.form->ClientHeight(), std::lround(w.height * scale));
    }
    const WindowState main = StateOf(*MainForm);
    EXPECT_EQ(main.clientWidth, MainForm->ClientWidth()) << "the main window's client area on screen";
    EXPECT_EQ(main.clientHeight, MainForm->ClientHeight());
}

}  // namespace
