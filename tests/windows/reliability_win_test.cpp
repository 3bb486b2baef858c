// The Windows program when the world around it misbehaves, in-process with the
// real windows under Wine: the desktop's opener hanging or missing while links
// are opened, and the clock jumping under the scrolling text.
//
// Links go through the real ShellExecuteA: under Wine it starts winebrowser,
// which runs the first program of the list in HKCU\Software\Wine\WineBrowser
// "Browsers" with the link. The cases set that list: to a stand-in that never
// ends (run-wine-tests.sh makes it and names it in ZELLORY_TEST_HANGING_OPENER;
// it notes each start in the file ZELLORY_TEST_OPENER_LOG), or to a name that
// no program has.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/OpenLink.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "tests/driver/Driver.h"
#include "toolkit/win32/Win32Access.h"

#include <commctrl.h>
#include <winternl.h>

namespace {

// ------------------------------------------------------------ the opener

const wchar_t kBrowserKey[] = L"Software\\Wine\\WineBrowser";

// Sets winebrowser's list of programs for as long as it lives, and puts
// back what was there before.
class BrowserList {
public:
    explicit BrowserList(const std::string& programs)
    {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                            &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        wchar_t old[512];
        DWORD size = sizeof old, type = 0;
        if (RegQueryValueExW(key_, L"Browsers", nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ) {
            hadOld_ = true;
            old_.assign(old, size / sizeof(wchar_t));
        }
        const std::wstring wide(programs.begin(), programs.end());
        set_ = RegSetValueExW(key_, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                              static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    ~BrowserList()
    {
        if (key_ == nullptr)
            return;
        if (hadOld_)
            RegSetValueExW(key_, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(old_.c_str()),
                           static_cast<DWORD>(old_.size() * sizeof(wchar_t)));
        else
            RegDeleteValueW(key_, L"Browsers");
        RegCloseKey(key_);
    }
    BrowserList(const BrowserList&) = delete;
    BrowserList& operator=(const BrowserList&) = delete;
    bool Set() const { return set_; }

private:
    HKEY key_ = nullptr;
    bool hadOld_ = false;
    bool set_ = false;
    std::wstring old_;
};

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A Unix path as this process sees it, through Wine's drive for the whole
// Unix tree.
std::string DosPath(const std::string& unix)
{
    std::string dos = "Z:" + unix;
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    return dos;
}

int LinesIn(const std::string& path)
{
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// One entry of the system's list of open handles, as Wine gives it.
struct SystemHandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
struct SystemHandleList {
    ULONG count;
    SystemHandleEntry entries[1];
};
constexpr ULONG kSystemHandleInformation = 16;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

// The handles this process holds. Wine 8's GetProcessHandleCount always says
// 0, so the count comes from the system's list of handles when it does.
DWORD HandleCount()
{
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0)
        return count;
    std::vector<unsigned char> buffer(1 << 16);
    NTSTATUS status;
    ULONG needed = 0;
    while ((status = NtQuerySystemInformation(static_cast<SYSTEM_INFORMATION_CLASS>(kSystemHandleInformation),
                                              buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
           kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        return 0;
    const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
    for (ULONG i = 0; i < list->count; ++i)
        if (list->entries[i].ownerPid == GetCurrentProcessId())
            ++count;
    return count;
}

BOOL CALLBACK CountIfShownAndOurs(HWND window, LPARAM counter)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // A hint that comes up where an earlier test left the pointer is no
    // window of the shell's.
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (pid == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(name) != TOOLTIPS_CLASSW)
        ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// The process's visible top-level windows: an error box from the shell
// would be one more.
int VisibleTopLevelWindows()
{
    int count = 0;
    EnumWindows(CountIfShownAndOurs, reinterpret_cast<LPARAM>(&count));
    return count;
}

bool MainWindowAnswers()
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(tk::WindowOf(*MainForm), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result) != 0 &&
           IsWindowEnabled(tk::WindowOf(*MainForm));
}

struct OpenerCase {
    const char* what;
    bool hanging;  // the stand-in that never ends; otherwise no program at all
    int links;
};
void PrintTo(const OpenerCase& c, std::ostream* os)
{
    *os << c.what;
}
class OpenerFaults : public ::testing::TestWithParam<OpenerCase> {};

// Every call returns, the process keeps no handle per call (counted every 50
// links, against the count after a first few, which warm the shell's caches),
// no message comes up and the main window goes on answering; with the
// hanging opener, every link reached it.
TEST_P(OpenerFaults, EveryLinkReturnsAndLeavesNoHandleBehind)
{
    const OpenerCase& c = GetParam();
    const std::string opener = c.hanging ? Env("ZELLORY_TEST_HANGING_OPENER") : "zellory-no-such-opener";
    const std::string log = Env("ZELLORY_TEST_OPENER_LOG");
    if (c.hanging) {
        ASSERT_FALSE(opener.empty() || log.empty())
            << "run the test program with tests/windows/run-wine-tests.sh, which provides the hanging opener";
    }
    // The program's own calls, not a test's recorder.
    const ShellHandler recorder = SetShellHandler({});
    BrowserList browsers(opener);
    ASSERT_TRUE(browsers.Set());
    const int startedBefore = c.hanging ? LinesIn(DosPath(log)) : 0;
    const int windowsBefore = VisibleTopLevelWindows();

    constexpr int kWarmUp = 5;
    constexpr int kEvery = 50;
    constexpr DWORD kSlack = 2;
    DWORD baseline = 0;
    for (int i = 0; i < c.links; ++i) {
        OpenLink("http://www.example.com/sponsor?ref=" + std::to_string(i));
        if (i + 1 == kWarmUp) {
            baseline = HandleCount();
            ASSERT_GT(baseline, 0u) << "the process's handles cannot be counted";
        }
        if (i + 1 > kWarmUp && (i + 1) % kEvery == 0) {
            ASSERT_LE(HandleCount(), baseline + kSlack) << "after " << i + 1 << " links";
        }
    }
    drive::Wait(200);
    EXPECT_LE(HandleCount(), baseline + kSlack) << "after all " << c.links << " links";
    EXPECT_EQ(VisibleTopLevelWindows(), windowsBefore) << "a window came up";
    EXPECT_TRUE(MainWindowAnswers());
    if (c.hanging) {
        const bool all = drive::WaitUntil([&] { return LinesIn(DosPath(log)) - startedBefore >= c.links; }, 60000);
        EXPECT_TRUE(all) << LinesIn(DosPath(log)) - startedBefore << " of " << c.links << " links reached the opener";
    }
    SetShellHandler(recorder);
}
INSTANTIATE_TEST_SUITE_P(Opener, OpenerFaults,
                         ::testing::Values(OpenerCase{"300 links while the opener hangs", true, 300},
                                           OpenerCase{"50 links with no opener at all", false, 50}),
                         [](const ::testing::TestParamInfo<OpenerCase>& info) {
                             return info.param.hanging ? std::string("Hanging") : std::string("Missing");
                         });

// --------------------------------------------------------------- the clock

constexpr std::int64_t kStepMs = 100;
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// Counts the frames the panel shows: each change of the offset it has
// painted, seen after every message its window handles and whenever a test
// looks.
class FrameCounter {
public:
    explicit FrameCounter(const TSecretPanel& panel) : panel_(panel), last_(tk::ShownOffsetOf(panel))
    {
        window_ = tk::ControlWindowOf(panel);
        if (window_ != nullptr)
            SetWindowSubclass(window_, &FrameCounter::Proc, kId, reinterpret_cast<DWORD_PTR>(this));
    }
    ~FrameCounter()
    {
        if (window_ != nullptr)
            RemoveWindowSubclass(window_, &FrameCounter::Proc, kId);
    }
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    void Look()
    {
        const int now = tk::ShownOffsetOf(panel_);
        if (now != last_) {
            ++frames;
            last_ = now;
        }
    }
    int frames = 0;

private:
    static constexpr UINT_PTR kId = 0x5A17;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
    {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        reinterpret_cast<FrameCounter*>(self)->Look();
        return result;
    }
    const TSecretPanel& panel_;
    HWND window_ = nullptr;
    int last_;
};

class ScrollClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        HelpBox->Show();
        ASSERT_TRUE(drive::WaitUntil([] { return drive::StateOf(*HelpBox).visible; }));
    }
    void TearDown() override
    {
        HelpBox->Close();
        drive::WaitUntil([] { return !drive::StateOf(*HelpBox).visible; });
    }
    TSecretPanel& Panel() { return HelpBox->SecretPanel1; }
    // Moves the clock one step and waits until that frame is shown and
    // nothing more is to come, so no frame from before a jump is counted.
    int Settle()
    {
        drive::AdvanceScrollClock(kStepMs);
        const int offset = Panel().Offset();
        EXPECT_TRUE(drive::WaitPainted(Panel(), offset));
        drive::Wait(static_cast<int>(3 * kStepMs));
        return offset;
    }
    bool Shows(FrameCounter& counter, int offset)
    {
        return drive::WaitUntil(
            [&] {
                counter.Look();
                return tk::ShownOffsetOf(Panel()) == offset;
            },
            2000);
    }
};

struct Jump {
    const char* what;
    std::int64_t ms;  // a whole number of steps
};
void PrintTo(const Jump& j, std::ostream* os)
{
    *os << j.what;
}
class ClockJumps : public ScrollClock, public ::testing::WithParamInterface<Jump> {};

// After the clock jumps, the offset is right at once, the panel shows it in
// one frame (not a frame for every step it missed), shows nothing more while
// the clock stands, and then moves a step at a time again. A jump of a whole
// cycle shows nothing new at all.
TEST_P(ClockJumps, TextIsWhereTheClockSaysInOneFrame)
{
    const std::int64_t cycle = Panel().CycleLength();
    ASSERT_GT(cycle, 0);
    const std::int64_t ms = GetParam().ms < 0 ? cycle * kStepMs : GetParam().ms;
    const int before = Settle();
    const int expected = static_cast<int>((before + (ms / kStepMs) % cycle) % cycle);

    FrameCounter counter(Panel());
    drive::AdvanceScrollClock(ms);
    EXPECT_EQ(Panel().Offset(), expected) << "the offset is right before any tick";
    EXPECT_TRUE(Shows(counter, expected));
    drive::Wait(static_cast<int>(5 * kStepMs));
    counter.Look();
    EXPECT_EQ(tk::ShownOffsetOf(Panel()), expected);
    EXPECT_EQ(counter.frames, expected == before ? 0 : 1);

    drive::AdvanceScrollClock(kStepMs);
    EXPECT_TRUE(Shows(counter, static_cast<int>((expected + 1) % cycle)));
}
INSTANTIATE_TEST_SUITE_P(Clock, ClockJumps,
                         ::testing::Values(Jump{"a stall of 2.5 s", 2'500}, Jump{"a suspend of 30 s", 30'000},
                                           Jump{"a suspend of three days", 3 * kDayMs},
                                           Jump{"a century", 36'525 * kDayMs},
                                           Jump{"exactly one cycle (worked out from the font)", -1}),
                         [](const ::testing::TestParamInfo<Jump>& info) { return std::to_string(info.index); });

}  // namespace
