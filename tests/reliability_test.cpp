// How the program behaves when the world around it misbehaves: an opener that
// is missing, fails or never ends; descriptors and signal settings the
// program's host left behind; children of the host's own; and pictures that
// are damaged in ways the decoder's own tests do not try.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "app/OpenLink.h"
#include "tests/JpegFixtures.h"
#include "tests/ProcessProbe.h"
#include "toolkit/JpegDecoder.h"
#include "toolkit/Shell.h"

namespace {

using namespace process_probe;

// A field of /proc/PID/status, such as "SigIgn", as its text.
std::string StatusField(pid_t pid, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) {
            std::string value = line.substr(field.size() + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            return value;
        }
    return {};
}

// Where a process's descriptor points, as readlink shows it.
std::string DescriptorTarget(pid_t pid, int fd)
{
    char target[512];
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
}

std::vector<int> DescriptorsOf(pid_t pid)
{
    std::vector<int> fds;
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        fds.push_back(std::stoi(entry.path().filename()));
    std::sort(fds.begin(), fds.end());
    return fds;
}

// Polls cond every 10 ms for up to 10 s; only ever waits for something that
// is bound to happen, so a slow machine is merely slower.
bool WaitFor(const std::function<bool()>& cond)
{
    for (int i = 0; i < 1000; ++i) {
        if (cond())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
}

// ------------------------------------------------------ the stand-in opener

// One start of the stand-in opener, as it recorded it.
struct OpenerRecord {
    pid_t pid = 0;
    std::vector<std::string> args;
    std::string fds;
};

// A private directory with the stand-in opener, first on PATH, recording
// into the directory; every opener still running at the end is killed.
class OpenerSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zellory-reliability-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        bin_ = dir_ + "/bin";
        ASSERT_EQ(mkdir(bin_.c_str(), 0700), 0);
        ASSERT_EQ(symlink(FAKE_OPENER, (bin_ + "/xdg-open").c_str()), 0);
        const char* path = std::getenv("PATH");
        oldPath_ = path != nullptr ? path : "";
        setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
        setenv("ZELLORY_OPENER_RECORD", (dir_ + "/record").c_str(), 1);
        baselineDescriptors_ = CountOpenDescriptors();
    }

    void TearDown() override
    {
        for (const OpenerRecord& r : Records())
            kill(r.pid, SIGKILL);
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("ZELLORY_OPENER_RECORD");
        unsetenv("ZELLORY_OPENER_SLEEP");
        unsetenv("ZELLORY_OPENER_EXIT");
        std::filesystem::remove_all(dir_);
        EXPECT_TRUE(OwnChildren().empty()) << "a child of the test process is left over";
    }

    std::vector<OpenerRecord> Records() const
    {
        std::vector<OpenerRecord> records;
        std::ifstream in(dir_ + "/record");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line != "end") {
                lines.push_back(line);
                continue;
            }
            // pid N / argc / the arguments / the descriptors
            OpenerRecord r;
            if (lines.size() >= 3 && lines[0].rfind("pid ", 0) == 0) {
                r.pid = static_cast<pid_t>(std::stol(lines[0].substr(4)));
                const std::size_t argc = std::stoul(lines[1]);
                for (std::size_t i = 0; i < argc && 2 + i < lines.size(); ++i)
                    r.args.push_back(lines[2 + i]);
                r.fds = lines.back();
                records.push_back(r);
            }
            lines.clear();
        }
        return records;
    }

    std::vector<OpenerRecord> WaitForRecords(std::size_t n) const
    {
        WaitFor([&] { return Records().size() >= n; });
        return Records();
    }

    std::string dir_;
    std::string bin_;
    std::string oldPath_;
    int baselineDescriptors_ = 0;
};

// ------------------------------------------- the opener missing or failing

struct OpenerFault {
    const char* what;
    // Changes the sandbox so the fault occurs; given the sandbox's directory.
    std::function<void(const std::string& dir)> arrange;
    std::intptr_t result;  // what the shell call reports
    bool opens;            // whether the stand-in opener runs
};

// Failures name the case by its description.
void PrintTo(const OpenerFault& c, std::ostream* os)
{
    *os << c.what;
}

class OpenerFaults : public OpenerSandbox, public ::testing::WithParamInterface<OpenerFault> {};

TEST_P(OpenerFaults, OpenLinkReturnsAndLeavesNoChildAndNoDescriptor)
{
    const OpenerFault& c = GetParam();
    c.arrange(dir_);
    const std::string link = "http://example.com/fault";
    EXPECT_EQ(ShellExecuteA(0, "open", link.c_str(), "", "", SW_SHOW), c.result);
    OpenLink(link);
    EXPECT_TRUE(OwnChildren().empty()) << "the launcher was not reaped";
    EXPECT_EQ(CountOpenDescriptors(), baselineDescriptors_);
    if (!c.opens) {
        EXPECT_TRUE(Records().empty());
        return;
    }
    // Both calls reached the opener, each with the link alone.
    const std::vector<OpenerRecord> records = WaitForRecords(2);
    ASSERT_EQ(records.size(), 2u);
    for (const OpenerRecord& r : records)
        EXPECT_EQ(r.args, std::vector<std::string>{link});
    // Once the openers have ended, failed or not, nothing of theirs is ours
    // to reap.
    for (const OpenerRecord& r : records) {
        EXPECT_TRUE(WaitFor([&] {
            ProcessInfo info;
            return !ReadProcess(r.pid, info) || info.ppid != getpid();
        }));
    }
    EXPECT_TRUE(OwnChildren().empty());
}

void SetExit(const char* code)
{
    setenv("ZELLORY_OPENER_EXIT", code, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Opener, OpenerFaults,
    ::testing::Values(
        OpenerFault{"missing from PATH",
                    [](const std::string& dir) {
                        std::filesystem::remove(dir + "/bin/xdg-open");
                        setenv("PATH", (dir + "/bin").c_str(), 1);
                    },
                    SE_ERR_FNF, false},
        OpenerFault{"present but not executable",
                    [](const std::string& dir) {
                        std::filesystem::remove(dir + "/bin/xdg-open");
                        std::ofstream(dir + "/bin/xdg-open") << "#!/bin/sh\n";
                        chmod((dir + "/bin/xdg-open").c_str(), 0644);
                        setenv("PATH", (dir + "/bin").c_str(), 1);
                    },
                    SE_ERR_FNF, false},
        // A directory of that name earlier on PATH is no program: the search
        // goes on to the real opener, as a shell's would.
        OpenerFault{"a directory named xdg-open earlier on PATH",
                    [](const std::string& dir) {
                        std::filesystem::create_directories(dir + "/first/xdg-open");
                        setenv("PATH", (dir + "/first:" + dir + "/bin").c_str(), 1);
                    },
                    SE_OK, true},
        OpenerFault{"exits 0", [](const std::string&) { SetExit("0"); }, SE_OK, true},
        OpenerFault{"exits 1 (error in the command line)", [](const std::string&) { SetExit("1"); }, SE_OK, true},
        OpenerFault{"exits 3 (a required tool missing)", [](const std::string&) { SetExit("3"); }, SE_OK, true},
        OpenerFault{"exits 4 (the action failed)", [](const std::string&) { SetExit("4"); }, SE_OK, true}),
    [](const ::testing::TestParamInfo<OpenerFault>& info) { return std::to_string(info.index); });

// ------------------------------------------------- the opener never ending

TEST_F(OpenerSandbox, ThreeHundredOpensWhileEveryOpenerHangsStayBounded)
{
    setenv("ZELLORY_OPENER_SLEEP", "300", 1);
    constexpr int kLinks = 300;
    for (int i = 0; i < kLinks; ++i) {
        OpenLink("http://example.com/" + std::to_string(i));  // returns although no opener ends
        if (i % 50 == 49) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(OwnChildren().empty()) << "children pile up while the openers hang";
            ASSERT_EQ(CountOpenDescriptors(), baselineDescriptors_) << "descriptors pile up";
        }
    }
    const std::vector<OpenerRecord> records = WaitForRecords(kLinks);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kLinks));
    std::set<pid_t> pids;
    for (const OpenerRecord& r : records) {
        pids.insert(r.pid);
        ProcessInfo info;
        // Still hanging, and not ours: nothing here waits for it.
        ASSERT_TRUE(ReadProcess(r.pid, info)) << "opener " << r.pid << " should still be sleeping";
        EXPECT_NE(info.ppid, getpid());
    }
    EXPECT_EQ(pids.size(), static_cast<std::size_t>(kLinks));
    EXPECT_TRUE(OwnChildren().empty());
    // TearDown kills the sleepers.
}

// ------------------------------------------ what the opener inherits

struct InheritCase {
    const char* what;
    // Sets up the process state; returns what undoes it.
    std::function<std::function<void()>()> arrange;
};

// Failures name the case by its description.
void PrintTo(const InheritCase& c, std::ostream* os)
{
    *os << c.what;
}

class Inheritance : public OpenerSandbox, public ::testing::WithParamInterface<InheritCase> {};

// The opener starts with only standard input (from /dev/null), output and
// error, no signal ignored and none blocked, whatever the program's process
// had: that is how the desktop would start it.
TEST_P(Inheritance, OpenerGetsOnlyTheStandardDescriptorsAndDefaultSignals)
{
    setenv("ZELLORY_OPENER_SLEEP", "300", 1);
    const std::string ourStdout = DescriptorTarget(getpid(), 1);
    const std::string ourStderr = DescriptorTarget(getpid(), 2);
    const std::function<void()> undo = GetParam().arrange();
    OpenLink("http://example.com/inherit");
    undo();
    const std::vector<OpenerRecord> records = WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u);
    const pid_t opener = records[0].pid;
    EXPECT_EQ(records[0].fds, "0 1 2 ");
    EXPECT_EQ(DescriptorsOf(opener), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(DescriptorTarget(opener, 0), "/dev/null");
    EXPECT_EQ(DescriptorTarget(opener, 1), ourStdout);
    EXPECT_EQ(DescriptorTarget(opener, 2), ourStderr);
    EXPECT_EQ(StatusField(opener, "SigIgn"), "0000000000000000") << "signals ignored in the opener";
    EXPECT_EQ(StatusField(opener, "SigBlk"), "0000000000000000") << "signals blocked in the opener";
}

std::function<void()> Nothing()
{
    return [] {};
}

INSTANTIATE_TEST_SUITE_P(Opener, Inheritance,
                         ::testing::Values(InheritCase{"nothing unusual", [] { return Nothing(); }},
                                           InheritCase{"descriptor 1000 without close-on-exec",
                                                       [] {
                                                           EXPECT_EQ(dup2(1, 1000), 1000);
                                                           return std::function<void()>([] { close(1000); });
                                                       }},
                                           InheritCase{"a pipe without close-on-exec",
                                                       [] {
                                                           int p[2];
                                                           EXPECT_EQ(pipe(p), 0);
                                                           return std::function<void()>([=] {
                                                               close(p[0]);
                                                               close(p[1]);
                                                           });
                                                       }},
                                           InheritCase{"standard input closed",
                                                       [] {
                                                           const int saved = fcntl(0, F_DUPFD_CLOEXEC, 3);
                                                           close(0);
                                                           return std::function<void()>([=] {
                                                               dup2(saved, 0);
                                                               close(saved);
                                                           });
                                                       }},
                                           InheritCase{"standard input a pipe",
                                                       [] {
                                                           int p[2];
                                                           EXPECT_EQ(pipe(p), 0);
                                                           const int saved = fcntl(0, F_DUPFD_CLOEXEC, 3);
                                                           dup2(p[0], 0);
                                                           return std::function<void()>([=] {
                                                               dup2(saved, 0);
                                                               close(saved);
                                                               close(p[0]);
                                                               close(p[1]);
                                                           });
                                                       }},
                                           // A program started by nohup, or by a parent that ignores these, must
                                           // not hand that on to the user's browser.
                                           InheritCase{"SIGPIPE, SIGHUP and SIGINT ignored",
                                                       [] {
                                                           struct sigaction ignore {
                                                           }, old[3];
                                                           ignore.sa_handler = SIG_IGN;
                                                           sigaction(SIGPIPE, &ignore, &old[0]);
                                                           sigaction(SIGHUP, &ignore, &old[1]);
                                                           sigaction(SIGINT, &ignore, &old[2]);
                                                           return std::function<void()>([=] {
                                                               sigaction(SIGPIPE, &old[0], nullptr);
                                                               sigaction(SIGHUP, &old[1], nullptr);
                                                               sigaction(SIGINT, &old[2], nullptr);
                                                           });
                                                       }},
                                           InheritCase{"SIGUSR1 and SIGTERM blocked",
                                                       [] {
                                                           sigset_t block, old;
                                                           sigemptyset(&block);
                                                           sigaddset(&block, SIGUSR1);
                                                           sigaddset(&block, SIGTERM);
                                                           sigprocmask(SIG_BLOCK, &block, &old);
                                                           return std::function<void()>(
                                                               [=] { sigprocmask(SIG_SETMASK, &old, nullptr); });
                                                       }}),
                         [](const ::testing::TestParamInfo<InheritCase>& info) { return std::to_string(info.index); });

// ------------------------------------------------ the host's own children

volatile sig_atomic_t g_sigchldSeen = 0;
void CountSigchld(int)
{
    g_sigchldSeen = g_sigchldSeen + 1;
}

struct SigchldCase {
    const char* what;
    bool installHandler;
    int flags;  // for the handler
};

// Failures name the case by its description.
void PrintTo(const SigchldCase& c, std::ostream* os)
{
    *os << c.what;
}

class HostChildren : public OpenerSandbox, public ::testing::WithParamInterface<SigchldCase> {};

// The program waits only for the launcher it started itself: children of the
// host's remain the host's to wait for, with their status, and the SIGCHLD
// setting is left as the host made it (in particular never set to ignore,
// which would make the host's children vanish unwaited).
TEST_P(HostChildren, AreLeftForTheHostToWaitFor)
{
    const SigchldCase& c = GetParam();
    struct sigaction before {
    }, host{};
    if (c.installHandler) {
        struct sigaction handler {};
        handler.sa_handler = CountSigchld;
        handler.sa_flags = c.flags;
        sigemptyset(&handler.sa_mask);
        ASSERT_EQ(sigaction(SIGCHLD, &handler, &before), 0);
    } else {
        ASSERT_EQ(sigaction(SIGCHLD, nullptr, &before), 0);
    }
    ASSERT_EQ(sigaction(SIGCHLD, nullptr, &host), 0);

    // One child has exited before the links are opened, one exits only when
    // told to, after them.
    const pid_t exited = fork();
    ASSERT_GE(exited, 0);
    if (exited == 0)
        _exit(7);
    int release[2];
    ASSERT_EQ(pipe2(release, O_CLOEXEC), 0);
    const pid_t waiting = fork();
    ASSERT_GE(waiting, 0);
    if (waiting == 0) {
        char byte;
        close(release[1]);
        while (read(release[0], &byte, 1) < 0 && errno == EINTR) {
        }
        _exit(9);
    }
    close(release[0]);
    ASSERT_TRUE(WaitFor([&] {
        ProcessInfo info;
        return ReadProcess(exited, info) && info.state == 'Z';
    }));

    g_sigchldSeen = 0;
    for (int i = 0; i < 3; ++i)
        OpenLink("http://example.com/host-" + std::to_string(i));
    EXPECT_EQ(WaitForRecords(3).size(), 3u);
    if (c.installHandler) {
        EXPECT_GE(g_sigchldSeen, 1) << "the host's handler no longer hears of its children";
    }

    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGCHLD, nullptr, &now), 0);
    EXPECT_NE(now.sa_handler, SIG_IGN);
    EXPECT_EQ(now.sa_handler, host.sa_handler);
    EXPECT_EQ(now.sa_flags & SA_NOCLDWAIT, 0);

    int status = 0;
    EXPECT_EQ(waitpid(exited, &status, 0), exited);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    close(release[1]);
    status = 0;
    EXPECT_EQ(waitpid(waiting, &status, 0), waiting);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << status;

    sigaction(SIGCHLD, &before, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sigchld, HostChildren,
                         ::testing::Values(SigchldCase{"default disposition", false, 0},
                                           SigchldCase{"handler, restarting calls", true, SA_RESTART},
                                           SigchldCase{"handler, interrupting calls", true, 0}),
                         [](const ::testing::TestParamInfo<SigchldCase>& info) { return std::to_string(info.index); });

// A host that ignores SIGCHLD (inherited across exec) has its children reaped
// by the kernel; the launcher's wait then finds none, and must not take that
// for a failure or wait for ever.
TEST_F(OpenerSandbox, OpensWhenTheHostIgnoresSigchld)
{
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGCHLD, &ignore, &before), 0);
    const std::intptr_t result = ShellExecuteA(0, "open", "http://example.com/ignored", "", "", SW_SHOW);
    OpenLink("http://example.com/ignored");
    sigaction(SIGCHLD, &before, nullptr);
    EXPECT_EQ(result, SE_OK);
    EXPECT_EQ(WaitForRecords(2).size(), 2u);
}

// --------------------------------------------------- damaged pictures

using jpeg_fixtures::Bytes;

// A flat 32 x 32 picture with `components` channels, encoded in memory;
// restartMcus > 0 puts a restart marker after every that many blocks of
// pixels (four in the picture).
Bytes Encode(int components, int restartMcus = 0)
{
    jpeg_fixtures::EncodeOptions options;
    options.restartMcus = restartMcus;
    return jpeg_fixtures::Encode({32, 32, components,
                                  [](int, int) {
                                      return jpeg_fixtures::Rgb{0x70, 0x70, 0x70};
                                  }},
                                 options);
}

// Offset of marker FF code number `nth` (from 0); entropy-coded data has its
// 0xFF bytes stuffed, so only real markers are found.
std::size_t Marker(const Bytes& jpeg, std::uint8_t code, int nth = 0)
{
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code && nth-- == 0)
            return i;
    ADD_FAILURE() << "marker " << int(code) << " not in the fixture";
    return 0;
}

Bytes Segment(std::uint8_t marker, std::size_t payload, std::uint8_t fill)
{
    Bytes s{0xFF, marker, static_cast<std::uint8_t>((payload + 2) >> 8),
            static_cast<std::uint8_t>((payload + 2) & 0xFF)};
    s.insert(s.end(), payload, fill);
    return s;
}

Bytes InsertAt(Bytes jpeg, std::size_t at, const Bytes& what)
{
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), what.begin(), what.end());
    return jpeg;
}

struct PictureCase {
    const char* what;
    std::function<Bytes()> bytes;
    bool accepted;
    const char* reason;  // for a refusal: a fragment of the reason given
};

// Frame header fields after the SOF0 marker: precision at 4, the first
// component's sampling factors at 11.
constexpr std::size_t kSofPrecision = 4;
constexpr std::size_t kSofFirstSampling = 11;
// The first component's id after the SOS marker.
constexpr std::size_t kSosFirstComponent = 5;

std::vector<PictureCase> PictureCases()
{
    return {
        {"two start-of-image markers",
         [] {
             return InsertAt(Encode(3), 2, Bytes{0xFF, 0xD8});
         },
         false, "two SOI markers"},
        {"two frame headers",
         [] {
             const Bytes good = Encode(3);
             const std::size_t sof = Marker(good, 0xC0);
             const std::size_t length = (static_cast<std::size_t>(good[sof + 2]) << 8) | good[sof + 3];
             return InsertAt(good, sof,
                             Bytes(good.begin() + static_cast<std::ptrdiff_t>(sof),
                                   good.begin() + static_cast<std::ptrdiff_t>(sof + 2 + length)));
         },
         false, "two SOF markers"},
        {"12-bit samples in a baseline header",
         [] {
             Bytes b = Encode(3);
             b[Marker(b, 0xC0) + kSofPrecision] = 12;
             return b;
         },
         false, "precision"},
        {"sampling factors of zero",
         [] {
             Bytes b = Encode(3);
             b[Marker(b, 0xC0) + kSofFirstSampling] = 0x00;
             return b;
         },
         false, "sampling factors"},
        {"scan names a component the frame lacks",
         [] {
             Bytes b = Encode(3);
             b[Marker(b, 0xDA) + kSosFirstComponent] = 0x09;
             return b;
         },
         false, "component ID"},
        {"two components", [] { return Encode(2); }, false, "unsupported colour format"},
        {"restart markers out of sequence",
         [] {
             Bytes b = Encode(3, 1);
             b[Marker(b, 0xD1) + 1] = 0xD5;
             return b;
         },
         false, "Corrupt JPEG data"},
        {"a restart marker missing",
         [] {
             Bytes b = Encode(3, 1);
             const std::size_t rst = Marker(b, 0xD0);
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(rst), b.begin() + static_cast<std::ptrdiff_t>(rst + 2));
             return b;
         },
         false, "Corrupt JPEG data"},
        {"comment whose length runs past the end of the file",
         [] {
             Bytes b = Encode(3);
             const Bytes comment{0xFF, 0xFE, 0xFF, 0xF0, 'x'};
             b = InsertAt(b, Marker(b, 0xDB), comment);
             b.resize(Marker(b, 0xFE) + 64);
             return b;
         },
         false, "Premature end of JPEG file"},
        {"only a start-of-image and an end-of-image marker",
         [] {
             return Bytes{0xFF, 0xD8, 0xFF, 0xD9};
         },
         false, ""},
        // Not damage, but unusual: these must still decode.
        {"a 60000-byte application segment and a comment before the frame",
         [] {
             Bytes b = Encode(3);
             Bytes extra = Segment(0xE1, 60000, 0x00);
             const Bytes comment = Segment(0xFE, 20, 'c');
             extra.insert(extra.end(), comment.begin(), comment.end());
             return InsertAt(b, Marker(b, 0xC0), extra);
         },
         true, ""},
        {"fill bytes before a marker",
         [] {
             Bytes b = Encode(3);
             return InsertAt(b, Marker(b, 0xC0), Bytes(5, 0xFF));
         },
         true, ""},
    };
}

TEST(DamagedPictures, AreRefusedWithAReasonAndUnusualOnesStillDecode)
{
    for (const PictureCase& c : PictureCases()) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = c.bytes();
        DecodedImage image;
        std::string error;
        const bool decoded = DecodeJpeg(bytes.data(), bytes.size(), image, &error);
        EXPECT_EQ(decoded, c.accepted) << "reason: " << error;
        if (decoded) {
            EXPECT_EQ(image.width, 32);
            EXPECT_EQ(image.height, 32);
            EXPECT_EQ(image.rgb.size(), 32u * 32u * 3u);
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(c.reason), std::string::npos) << "reason was: \"" << error << "\"";
            EXPECT_TRUE(image.rgb.empty());
            EXPECT_EQ(image.width, 0);
        }
    }
}

}  // namespace
