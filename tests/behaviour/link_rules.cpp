// The rules every link meets on its way to the desktop's shell, the same on
// every desktop: which links are handed on, whole and as they are, and the
// link buffer's bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "app/OpenLink.h"
#include "tests/driver/Driver.h"
#include "toolkit/Shell.h"

namespace {

std::string Repeat(std::string_view prefix, std::size_t total)
{
    std::string s(prefix);
    while (s.size() < total)
        s.push_back(static_cast<char>('a' + s.size() % 26));
    return s.substr(0, total);
}

struct LinkCase {
    const char* what;
    std::string link;
    bool opened;
};

class OpenLinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(OpenLinkTable, HandsOnExactlyTheAcceptedLinks)
{
    const LinkCase& c = GetParam();
    drive::ShellRecorder captured;
    OpenLink(c.link);
    if (!c.opened) {
        EXPECT_TRUE(captured.requests.empty()) << c.what;
        return;
    }
    ASSERT_EQ(captured.requests.size(), 1u) << c.what;
    const ShellRequest& r = captured.requests[0];
    EXPECT_EQ(r.file, c.link) << "the whole link, not a part of it";
    EXPECT_EQ(r.operation, "open");
    EXPECT_EQ(r.parameters, "");
    EXPECT_EQ(r.directory, "");
    EXPECT_EQ(r.showCommand, SW_SHOW);
}

INSTANTIATE_TEST_SUITE_P(
    Links, OpenLinkTable,
    ::testing::Values(
        LinkCase{"empty", "", false}, LinkCase{"one character", "h", false}, LinkCase{"scheme alone", "http://", false},
        LinkCase{"web link", "http://www.example.com/a?b=1&c=2", true},
        LinkCase{"secure web link", "https://example.com/", true},
        LinkCase{"mail link", "mailto:someone@example.com", true},
        LinkCase{"127 characters pass whole", Repeat("http://", 127), true},
        LinkCase{"128 characters are refused, not cut", Repeat("http://", 128), false},
        LinkCase{"4096 characters", Repeat("http://", 4096), false},
        LinkCase{"file scheme", "file:///etc/passwd", false}, LinkCase{"no scheme", "www.example.com", false},
        LinkCase{"upper-case scheme", "HTTP://example.com", false},
        LinkCase{"mail scheme without its colon", "mailtox@example.com", false},
        LinkCase{"web scheme with one slash", "http:/x", false},
        LinkCase{"secure web scheme without slashes", "https:x", false},
        LinkCase{"leading dash reads as an option", "--help", false},
        LinkCase{"dash before a scheme", "-http://example.com", false},
        LinkCase{"newline", "http://example.com/\nx", false}, LinkCase{"tab", "http://example.com/\tx", false},
        LinkCase{"escape", "http://example.com/\x1b[2J", false}, LinkCase{"delete", "http://example.com/\x7f", false},
        LinkCase{"high byte", "http://example.com/\xA0", false},
        LinkCase{"embedded zero", std::string("http://a.com/\0x", 15), false},
        LinkCase{"space is printable", "http://example.com/a b", true}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::to_string(info.index); });

TEST(LinkBuffer, HoldsAtMostOneLessThanItsSizeAndNeverWritesPastIt)
{
    // Guard bytes around the buffer catch a write past its end.
    struct Guarded {
        char before[16];
        LinkBuffer buffer;
        char after[16];
    } g{};
    std::memset(g.before, 0x5A, sizeof g.before);
    std::memset(g.after, 0x5A, sizeof g.after);

    EXPECT_TRUE(CopyLinkToBuffer(std::string(127, 'x'), g.buffer));
    EXPECT_EQ(std::strlen(g.buffer.data()), 127u);
    EXPECT_FALSE(CopyLinkToBuffer(std::string(128, 'y'), g.buffer));
    EXPECT_EQ(g.buffer[0], '\0') << "a refused link leaves nothing behind";
    EXPECT_FALSE(CopyLinkToBuffer(std::string(100000, 'z'), g.buffer));
    for (char c : g.before)
        EXPECT_EQ(c, 0x5A);
    for (char c : g.after)
        EXPECT_EQ(c, 0x5A);
}

}  // namespace
