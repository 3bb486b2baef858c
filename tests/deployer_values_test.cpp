// The deployer's values: every link built from them fits the link buffer,
// passes the link check, and has the form its sponsor expects.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/OpenLink.h"
#include "forms/DeployerValues.h"
#include "forms/MainUnit.h"

namespace {

struct LinkForm {
    const char* what;
    std::string link;
    const char* pattern;
};

TEST(DeployerValues, EveryLinkFitsTheBufferAndHasItsForm)
{
    const std::string home = deployer::kHomePage;
    const LinkForm links[] = {
        {"Spedia", TMainForm::Sponsors().spedia.link,
         R"(http://www\.spedia\.com/cgi-bin/dir/tz\.cgi\?run=show_svc&fl=8&vid=[0-9]{7})"},
        {"InboxDollars", TMainForm::Sponsors().inboxDollars.link,
         R"(http://www\.inboxdollars\.com/signup\.php\?ref=[0-9]{7})"},
        {"SendMoreInfo", TMainForm::Sponsors().sendMoreInfo.link, R"(http://www\.sendmoreinfo\.com/id/[0-9]{6})"},
        {"AllCommunity", TMainForm::Sponsors().allCommunity.link,
         R"(http://www\.allcommunity\.com/all\.members/[A-Za-z0-9_.-]+/)"},
        {"EmailThatCounts", TMainForm::Sponsors().emailThatCounts.link,
         R"(http://www\.emailthatcounts\.com/cgi-bin/srwp\.pl\?[0-9]{5})"},
        {"PlatinClicks", TMainForm::Sponsors().platinClicks.link,
         R"(http://www\.platinclicks\.com/cgi-bin/signup\.cgi\?r=[A-Za-z0-9_.-]+)"},
        {"surveys", TMainForm::SurveysLink(), R"(http://[^/]+(/[^/]+)*/survey\.htm)"},
        {"webmaster", TMainForm::WebmasterLink(), R"(http://[^/]+(/[^/]+)*/web\.htm)"},
        {"home page", home, R"(http://[^/]+(/[^/]+)+)"},
        {"e-mail", std::string("mailto:") + deployer::kEmail, R"(mailto:[^@\s]+@[^@\s]+\.[a-z]+)"},
    };
    for (const LinkForm& l : links) {
        SCOPED_TRACE(l.what);
        EXPECT_LE(l.link.size(), kLinkBufferSize - 1);
        EXPECT_TRUE(IsOpenableLink(l.link));
        EXPECT_TRUE(std::regex_match(l.link, std::regex(l.pattern))) << l.link;
        EXPECT_EQ(l.link.find('#'), std::string::npos) << "no fragment";
    }
    EXPECT_NE(home.back(), '/') << "the home page has no trailing slash";
    EXPECT_EQ(deployer::kInboxDollarsReferral.front(), '0') << "leading zeros are written";
}

TEST(DeployerValues, SponsorHostsMatchTheDomainStyleCaptions)
{
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {deployer::kSpediaHost, deployer::kSpediaCaption},
        {deployer::kInboxDollarsHost, deployer::kInboxDollarsCaption},
        {deployer::kAllCommunityHost, deployer::kAllCommunityCaption},
    };
    for (const auto& [host, caption] : pairs) {
        std::string lower(caption);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(std::string(host), "www." + lower);
    }
}

}  // namespace
