// The one way links leave the program on Linux: the owner before the windows
// exist, and the real opener it starts.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/OpenLink.h"
#include "forms/MainUnit.h"
#include "tests/ProcessProbe.h"
#include "tests/driver/Driver.h"
#include "toolkit/Shell.h"

namespace {

TEST(OpenLink, OwnerIsTheMainWindowOrNoneBeforeItExists)
{
    ASSERT_EQ(MainForm, nullptr) << "these tests run without the program's windows";
    drive::ShellRecorder captured;
    OpenLink("http://example.com/");
    ASSERT_EQ(captured.requests.size(), 1u);
    EXPECT_EQ(captured.requests[0].owner, 0u);
}

// The recording stand-in for the desktop's opener, first on PATH.
class RealOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zellory-opener-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(symlink(FAKE_OPENER, (dir_ + "/xdg-open").c_str()), 0);
        oldPath_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
        setenv("ZELLORY_OPENER_RECORD", (dir_ + "/record").c_str(), 1);
    }
    void TearDown() override
    {
        // Ends any opener still running.
        for (pid_t pid : Pids())
            kill(pid, SIGKILL);
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("ZELLORY_OPENER_RECORD");
        unsetenv("ZELLORY_OPENER_SLEEP");
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        std::ifstream in(dir_ + "/record");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<pid_t> Pids()
    {
        std::vector<pid_t> pids;
        for (const std::string& line : Lines())
            if (line.rfind("pid ", 0) == 0)
                pids.push_back(static_cast<pid_t>(std::stol(line.substr(4))));
        return pids;
    }
    // Waits until n openers have written their records.
    std::vector<std::string> WaitForRecords(std::size_t n)
    {
        for (int i = 0; i < 500; ++i) {
            const std::vector<std::string> lines = Lines();
            if (static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "end")) >= n)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Lines();
    }
    std::string dir_;
    std::string oldPath_;
};

using process_probe::CountOpenDescriptors;
using process_probe::CountZombieChildren;

TEST_F(RealOpener, GetsTheLinkAsItsOnlyArgumentAndOnlyTheStandardDescriptors)
{
    // A descriptor the program left open without close-on-exec must not
    // reach the opener.
    const int leaked = dup(1);
    ASSERT_GE(leaked, 3);
    const std::string link = "http://example.com/cgi-bin/x.cgi?a=1&b=$(id);c='\"`|*";
    OpenLink(link);
    close(leaked);
    const std::vector<std::string> lines = WaitForRecords(1);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "1") << "exactly one argument";
    EXPECT_EQ(lines[2], link) << "the link's exact bytes, no shell in between";
    EXPECT_EQ(lines[3], "0 1 2 ");
}

TEST_F(RealOpener, ManyOpensWhileEveryOpenerStillRunsLeaveNoZombieAndNoDescriptor)
{
    setenv("ZELLORY_OPENER_SLEEP", "60", 1);
    const int before = CountOpenDescriptors();
    for (int i = 0; i < 60; ++i)
        OpenLink("http://example.com/" + std::to_string(i));
    EXPECT_EQ(CountOpenDescriptors(), before);
    EXPECT_EQ(CountZombieChildren(), 0);
    // Every call has returned although no opener has finished.
    const std::vector<std::string> records = WaitForRecords(60);
    EXPECT_EQ(std::count(records.begin(), records.end(), "end"), 60);
    EXPECT_EQ(Pids().size(), 60u);
}

TEST_F(RealOpener, MissingOpenerIsIgnored)
{
    const std::string empty = dir_ + "/empty";
    ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
    setenv("PATH", empty.c_str(), 1);  // no xdg-open there
    EXPECT_EQ(ShellExecuteA(0, "open", "http://example.com/", "", "", SW_SHOW), SE_ERR_FNF);
    OpenLink("http://example.com/");  // returns, shows nothing
    EXPECT_EQ(CountZombieChildren(), 0);
}

}  // namespace
