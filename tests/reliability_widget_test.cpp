// The real windows when time or the desktop misbehaves: the clock jumping on
// (a suspended machine, a stopped process), an opener that is missing, fails
// or hangs, and the embedded picture being the one in the source tree.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "tests/TestSupport.h"
#include "toolkit/JpegDecoder.h"

namespace {

using namespace testing_support;

// The information window's text moves up a pixel every 100 ms.
constexpr std::int64_t kStepMs = 100;
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { widget_->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget* widget_;
};

// Stops this whole process with SIGSTOP and has a helper process resume it
// once it is seen stopped, so no timer of ours runs in between.
void StopAndResume()
{
    const pid_t self = getpid();
    const pid_t helper = fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        // Only async-signal-safe calls here: the parent has threads.
        char path[64];
        const int len = snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(self));
        (void)len;
        const timespec tick{0, 10'000'000};
        for (int i = 0; i < 1000; ++i) {
            char buf[512];
            const int fd = open(path, O_RDONLY);
            const ssize_t n = fd >= 0 ? read(fd, buf, sizeof buf - 1) : -1;
            if (fd >= 0)
                close(fd);
            if (n > 0) {
                buf[n] = '\0';
                const char* close = strrchr(buf, ')');
                if (close != nullptr && close[1] == ' ' && close[2] == 'T')
                    break;
            }
            nanosleep(&tick, nullptr);
        }
        const timespec stopped{0, 200'000'000};
        nanosleep(&stopped, nullptr);  // stay stopped past several timer ticks
        kill(self, SIGCONT);
        _exit(0);
    }
    raise(SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(helper, &status, 0), helper);
}

struct ClockJump {
    const char* what;
    std::int64_t ms;  // a whole number of steps
    bool stopProcess;
};

// Failures name the case by its description.
void PrintTo(const ClockJump& c, std::ostream* os)
{
    *os << c.what;
}

class HelpPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        help_ = tk::WindowOf(*HelpBox);
        panel_ = qobject_cast<tk::ScrollPanel*>(tk::WidgetOf(HelpBox->SecretPanel1));
        ASSERT_NE(panel_, nullptr);
        HelpBox->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help_));
    }
    void TearDown() override { HelpBox->Close(); }

    QWidget* help_ = nullptr;
    tk::ScrollPanel* panel_ = nullptr;
};

class ClockJumps : public HelpPanel, public ::testing::WithParamInterface<ClockJump> {};

// After the clock jumps, the text is at once where the time says, the next
// tick paints it there once (not once for every step it missed), and the
// arithmetic holds however far the jump goes.
TEST_P(ClockJumps, TextIsWhereTheClockSaysAfterOnePaint)
{
    const ClockJump& c = GetParam();
    const int cycle = HelpBox->SecretPanel1.CycleLength();
    // Settle on a frame first, so no paint from before the jump is counted.
    AdvanceClock(kStepMs);
    const int before = HelpBox->SecretPanel1.Offset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->shownOffset() == before; }, 2000));
    QTest::qWait(static_cast<int>(3 * kStepMs));

    const int expected = static_cast<int>((before + (c.ms / kStepMs) % cycle) % cycle);
    PaintCounter counter(panel_);
    AdvanceClock(c.ms);
    EXPECT_EQ(HelpBox->SecretPanel1.Offset(), expected) << "the offset is right before any tick";
    if (c.stopProcess)
        StopAndResume();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->shownOffset() == expected; }, 2000));
    // Ticks go on while the clock stands; none may paint again.
    QTest::qWait(static_cast<int>(5 * kStepMs));
    EXPECT_EQ(panel_->shownOffset(), expected);
    EXPECT_GE(panel_->shownOffset(), 0);
    EXPECT_LT(panel_->shownOffset(), cycle);
    EXPECT_EQ(counter.paints, expected == before ? 0 : 1);

    // And from there it moves on a step at a time as before.
    AdvanceClock(kStepMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->shownOffset() == (expected + 1) % cycle; }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Clock, ClockJumps,
                         ::testing::Values(ClockJump{"a stall of 2.5 s", 2'500, false},
                                           ClockJump{"a suspend of 30 s", 30'000, false},
                                           ClockJump{"a suspend of three days", 3 * kDayMs, false},
                                           ClockJump{"a century", 36'525 * kDayMs, false},
                                           ClockJump{"the process stopped for 30 s and resumed", 30'000, true},
                                           ClockJump{"the process stopped for two days and resumed", 2 * kDayMs, true}),
                         [](const ::testing::TestParamInfo<ClockJump>& info) { return std::to_string(info.index); });

// A whole cycle's length depends on the font, so this jump is worked out at
// run time.
TEST_F(HelpPanel, AJumpOfAWholeCycleLeavesTheTextWhereItWasAndPaintsNothing)
{
    const int cycle = HelpBox->SecretPanel1.CycleLength();
    AdvanceClock(kStepMs);
    const int before = HelpBox->SecretPanel1.Offset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->shownOffset() == before; }, 2000));
    QTest::qWait(static_cast<int>(3 * kStepMs));
    PaintCounter counter(panel_);
    AdvanceClock(static_cast<std::int64_t>(cycle) * kStepMs);
    EXPECT_EQ(HelpBox->SecretPanel1.Offset(), before);
    QTest::qWait(static_cast<int>(5 * kStepMs));
    EXPECT_EQ(counter.paints, 0);
}

// ----------------------------------------------- the opener misbehaving

struct OpenerFault {
    const char* what;
    const char* exitCode;  // nullptr: the opener is missing
    const char* sleepSeconds;
};

// Failures name the case by its description.
void PrintTo(const OpenerFault& c, std::ostream* os)
{
    *os << c.what;
}

class OpenerFaultsInTheWindow : public ::testing::TestWithParam<OpenerFault> {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zellory-window-opener-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const char* path = std::getenv("PATH");
        oldPath_ = path != nullptr ? path : "";
        const OpenerFault& c = GetParam();
        if (c.exitCode != nullptr) {
            ASSERT_EQ(symlink(FAKE_OPENER, (dir_ + "/xdg-open").c_str()), 0);
            setenv("ZELLORY_OPENER_EXIT", c.exitCode, 1);
        }
        if (c.sleepSeconds != nullptr)
            setenv("ZELLORY_OPENER_SLEEP", c.sleepSeconds, 1);
        // Only this directory: a missing opener must not be found elsewhere.
        setenv("PATH", dir_.c_str(), 1);
        setenv("ZELLORY_OPENER_RECORD", (dir_ + "/record").c_str(), 1);
        main_ = tk::WindowOf(*MainForm);
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    }
    void TearDown() override
    {
        std::ifstream in(dir_ + "/record");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("pid ", 0) == 0)
                kill(static_cast<pid_t>(std::stol(line.substr(4))), SIGKILL);
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("ZELLORY_OPENER_RECORD");
        unsetenv("ZELLORY_OPENER_EXIT");
        unsetenv("ZELLORY_OPENER_SLEEP");
        std::filesystem::remove_all(dir_);
    }
    int Records()
    {
        std::ifstream in(dir_ + "/record");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line == "end";
        return n;
    }

    std::string dir_;
    std::string oldPath_;
    QWidget* main_ = nullptr;
};

std::set<QWidget*> VisibleWindows()
{
    std::set<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windows.insert(w);
    return windows;
}

// A click on "Greenfield Online" hands its link on at once; whatever the
// opener then does, the program shows nothing and its window goes on
// answering.
TEST_P(OpenerFaultsInTheWindow, ShowNothingAndNeverBlockTheWindow)
{
    const OpenerFault& c = GetParam();
    const std::set<QWidget*> before = VisibleWindows();
    for (int i = 0; i < 3; ++i)
        ClickWidget(tk::WidgetOf(MainForm->Label10), QPoint(3, 3));
    if (c.exitCode != nullptr)
        EXPECT_TRUE(QTest::qWaitFor([&] { return Records() == 3; }, 10000)) << Records();
    else
        EXPECT_EQ(Records(), 0);
    QTest::qWait(50);  // let any window the program wrongly opened appear
    EXPECT_EQ(VisibleWindows(), before);
    EXPECT_TRUE(main_->isActiveWindow());
    bool answered = false;
    QTimer::singleShot(0, main_, [&] { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Opener, OpenerFaultsInTheWindow,
                         ::testing::Values(OpenerFault{"missing", nullptr, nullptr},
                                           OpenerFault{"exits 4", "4", nullptr}, OpenerFault{"hangs", "0", "300"}),
                         [](const ::testing::TestParamInfo<OpenerFault>& info) { return std::to_string(info.index); });

// ------------------------------------------------ the embedded picture

// The picture compiled into the program is byte for byte the file in the
// source tree (whose checksum the build takes when it is configured), and it
// decodes as the about box expects.
TEST(EmbeddedPicture, IsTheSourceFileAndDecodes)
{
    QFile file(":/about.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              std::string(ZELLORY_ABOUT_JPG_SHA256));
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()), image, &error))
        << error;
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 56);
    EXPECT_EQ(image.components, 3);
}

}  // namespace
