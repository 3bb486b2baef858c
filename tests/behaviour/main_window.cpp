// The main window's sponsor commands, its menu and its hints, and the
// description dialog's keys, driven as a person would.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "forms/DeployerValues.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"

namespace {

using namespace drive;

// Every description text of the dialog, to check that exactly one shows, and
// the size of its box as the dialog shows it: the full width above the
// button, one of them a little shorter.
struct MemoBox {
    const char* name;
    TMemo TRegBox::*memo;
    int left;
    int width;
    int height;
};
const MemoBox kMemos[] = {
    {"SpedMemo", &TRegBox::SpedMemo, 8, 537, 305},   {"SendMemo", &TRegBox::SendMemo, 7, 537, 305},
    {"AllMemo", &TRegBox::AllMemo, 7, 537, 305},     {"GoingMemo", &TRegBox::GoingMemo, 7, 537, 305},
    {"AuctMemo", &TRegBox::AuctMemo, 7, 537, 305},   {"MoreMemo", &TRegBox::MoreMemo, 7, 537, 297},
};

// A designed extent from start to start + length, as the dialog shows it
// scaled by its factor (1 at the designed density, in the designed faces).
int ScaledExtent(int start, int length)
{
    const double k = RegBox->ScaleFactor();
    return static_cast<int>(std::lround((start + length) * k)) - static_cast<int>(std::lround(start * k));
}

std::vector<std::string> VisibleMemos()
{
    std::vector<std::string> names;
    for (const MemoBox& m : kMemos)
        if ((RegBox->*m.memo).Visible())
            names.push_back(m.name);
    return names;
}

// The shown memo's box, as painted.
void ExpectShownMemoBox(const std::string& name)
{
    for (const MemoBox& m : kMemos) {
        if (name != m.name)
            continue;
        const Image shown = Grab(RegBox->*m.memo);
        EXPECT_EQ(shown.width, ScaledExtent(m.left, m.width)) << name;
        EXPECT_EQ(shown.height, ScaledExtent(8, m.height)) << name;
    }
}

struct Command {
    const char* name;
    TLabel TMainForm::*label;
    char group;         // access key of the menu group
    int groupIndex;     // which group, since two share a key
    char item;          // access key of the item
    const char* title;  // nullptr: a direct command
    const char* memo;
    std::string link;
};

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"Spedia", &TMainForm::Label2, 'S', 0, 'S', "Spedia", "SpedMemo",
         "http://www.spedia.com/cgi-bin/dir/tz.cgi?run=show_svc&fl=8&vid=1043817"},
        {"InboxDollars", &TMainForm::Label3, 'M', 1, 'I', "InboxDollars", "SendMemo",
         "http://www.inboxdollars.com/signup.php?ref=0052671"},
        {"SendMoreInfo", nullptr, 'M', 1, 'S', "SendMoreInfo", "MoreMemo", "http://www.sendmoreinfo.com/id/318204"},
        {"AllCommunity", &TMainForm::Label4, 'M', 1, 'A', "AllCommunity", "AllMemo",
         "http://www.allcommunity.com/all.members/zellory/"},
        {"EmailThatCounts", &TMainForm::Label5, 'M', 1, 'M', "EmailThatCounts", "AuctMemo",
         "http://www.emailthatcounts.com/cgi-bin/srwp.pl?27416"},
        {"PlatinClicks", &TMainForm::Label11, 'C', 2, 'L', "PlatinClicks", "GoingMemo",
         "http://www.platinclicks.com/cgi-bin/signup.cgi?r=zellory"},
        {"Surveys", &TMainForm::Label10, 'S', 3, 'G', nullptr, nullptr,
         std::string(deployer::kHomePage) + "/survey.htm"},
        {"Webmaster", &TMainForm::Label8, 'W', 4, 'R', nullptr, nullptr,
         std::string(deployer::kHomePage) + "/web.htm"},
    };
    return commands;
}

class SponsorCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Activate(*MainForm));
        ASSERT_FALSE(RegBox->Visible());
    }
    void TearDown() override
    {
        EXPECT_FALSE(RegBox->Visible()) << "a dialog was left open";
        EXPECT_TRUE(VisibleMemos().empty()) << "a visit left a text shown";
    }
};

// Drives one command end to end, started by start(), and checks what the user
// sees on the way: the dialog's caption and text, then the link, once.
void ExpectCommand(const Command& c, const std::function<void()>& start)
{
    ShellRecorder recorder;
    bool sawDialog = false;
    if (c.title != nullptr) {
        WhenShown(*RegBox, [&] {
            sawDialog = true;
            EXPECT_EQ(RegBox->Caption(), c.title);
            EXPECT_EQ(StateOf(*RegBox).caption, c.title) << "the title bar";
            EXPECT_EQ(VisibleMemos(), std::vector<std::string>{c.memo});
            ExpectShownMemoBox(c.memo);
            EXPECT_TRUE(recorder.requests.empty()) << "the link opens only after the dialog closes";
            Click(RegBox->RegBtn);
        });
    }
    start();
    Wait(0);
    EXPECT_EQ(sawDialog, c.title != nullptr) << c.name;
    EXPECT_FALSE(RegBox->Visible());
    ASSERT_EQ(recorder.Files(), std::vector<std::string>{c.link}) << c.name;
    const ShellRequest& r = recorder.requests[0];
    EXPECT_EQ(r.operation, "open");
    EXPECT_EQ(r.parameters, "");
    EXPECT_EQ(r.directory, "");
    EXPECT_EQ(r.showCommand, 5) << "SW_SHOW";
    EXPECT_EQ(r.owner, MainForm->Handle()) << "owned by the main window";
}

TEST_F(SponsorCommands, EveryCommandByItsLabel)
{
    for (const Command& c : Commands()) {
        if (c.label == nullptr)
            continue;  // SendMoreInfo has a menu item only
        SCOPED_TRACE(c.name);
        ExpectCommand(c, [&] { Click(MainForm->*c.label); });
    }
}

TEST_F(SponsorCommands, EveryCommandByItsMenuItemThroughAccessKeys)
{
    for (const Command& c : Commands()) {
        SCOPED_TRACE(c.name);
        ExpectCommand(c, [&] { ChooseFromMenu(*MainForm, c.group, c.groupIndex, c.item); });
    }
}

// A press on a sponsor's label that is let go off it, even over another
// label, is no click: nothing opens.
TEST_F(SponsorCommands, APressLetGoOffTheLabelOpensNothing)
{
    ShellRecorder recorder;
    const TLabel& surveys = MainForm->Label10;  // a direct link: no dialog to wait for
    const TBounds box = surveys.BoundsRect();
    const struct {
        const char* where;
        int x;
        int y;
    } releases[] = {
        {"above it", box.width / 2, -4},
        {"left of it", -4, box.height / 2},
        {"on the label above it", MainForm->Label4.Left() - box.left + 8, MainForm->Label4.Top() - box.top + 4},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(r.where);
        PressThenReleaseAt(surveys, r.x, r.y);
        Wait(0);
        EXPECT_EQ(recorder.Files(), std::vector<std::string>{});
    }
    EXPECT_EQ(ShownWindows().size(), 1u) << "a window came up";
    // The same press let go on the label is a click.
    PressThenReleaseAt(surveys, box.width / 2, box.height / 2);
    Wait(0);
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{TMainForm::SurveysLink()});
}

TEST_F(SponsorCommands, TwoVisitsInARowShowOnlyTheSecondTextUnderTheSecondTitle)
{
    ExpectCommand(Commands()[0], [] { MainForm->Spedia1Click(); });
    ExpectCommand(Commands()[1], [] { MainForm->MoreInfo1Click(); });
    EXPECT_EQ(RegBox->Caption(), "InboxDollars") << "the caption stays after the dialog closes";
}

struct CloseCase {
    const char* what;
    std::function<void()> close;
};

TEST_F(SponsorCommands, TheDialogClosedAnyWayStillOpensTheLinkAndEscClosesNothing)
{
    const CloseCase cases[] = {
        {"close box", [] { CloseByCloseBox(*RegBox); }},
        {"Enter", [] { Press(Key::Return); }},
        {"Space", [] { Press(Key::Space); }},
        {"keypad Enter", [] { Press(Key::KeypadEnter); }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShellRecorder recorder;
        WhenShown(*RegBox, [&] {
            EXPECT_TRUE(HasFocus(RegBox->RegBtn)) << "Registration has the focus";
            Press(Key::Escape);
            Wait(20);
            EXPECT_TRUE(RegBox->Visible()) << "Esc must not close the dialog";
            EXPECT_TRUE(recorder.requests.empty());
            c.close();
        });
        MainForm->Going1Click();
        EXPECT_FALSE(RegBox->Visible());
        EXPECT_EQ(recorder.Files(), std::vector<std::string>{Commands()[5].link});
    }
}

TEST(MainMenu, TreeAsDesignedAndAsShown)
{
    struct Row {
        const char* caption;
        bool isDefault;
        int image;
        const char* shortcut;
    };
    const std::vector<std::pair<const char*, std::vector<Row>>> expected = {
        {"&Surfing", {{"&Spedia", true, 0, ""}}},
        {"&Mails",
         {{"&InboxDollars", true, 0, ""},
          {"&SendMoreInfo", false, 0, ""},
          {"&AllCommunity", false, 0, ""},
          {"E&mailThatCounts", false, 0, ""}}},
        {"&Clicks", {{"P&latinClicks", true, 0, ""}}},
        {"&Surveys", {{"&Greenfield Online", true, 0, ""}}},
        {"&Webmaster", {{"&Reporting", true, 0, ""}}},
        {"&Help",
         {{"&Information", false, 3, "F1"},
          {"-", false, -1, ""},
          {"&About...", false, 2, "Ctrl+F1"},
          {"&Home Page", false, 4, "Shift+F1"}}},
    };
    const TMenuItem& root = MainForm->MainMenu1.Items();
    const std::vector<MenuEntry> bar = MenuBar(*MainForm);
    ASSERT_EQ(root.Count(), static_cast<int>(expected.size()));
    ASSERT_EQ(bar.size(), expected.size());
    for (int g = 0; g < root.Count(); ++g) {
        const TMenuItem& group = *root.Items(g);
        const MenuEntry& shownGroup = bar[static_cast<std::size_t>(g)];
        const auto& rows = expected[static_cast<std::size_t>(g)].second;
        SCOPED_TRACE(expected[static_cast<std::size_t>(g)].first);
        EXPECT_EQ(group.Caption(), expected[static_cast<std::size_t>(g)].first);
        EXPECT_EQ(shownGroup.text, expected[static_cast<std::size_t>(g)].first) << "the bar's order";
        ASSERT_EQ(group.Count(), static_cast<int>(rows.size()));
        ASSERT_EQ(shownGroup.items.size(), rows.size());
        for (int i = 0; i < group.Count(); ++i) {
            const Row& row = rows[static_cast<std::size_t>(i)];
            const TMenuItem& item = *group.Items(i);
            const MenuEntry& shown = shownGroup.items[static_cast<std::size_t>(i)];
            SCOPED_TRACE(row.caption);
            EXPECT_EQ(shown.text, row.caption);
            if (std::string(row.caption) == "-") {
                EXPECT_TRUE(item.IsSeparator());
                continue;
            }
            EXPECT_EQ(item.Caption(), row.caption);
            EXPECT_EQ(item.Default(), row.isDefault);
            EXPECT_EQ(shown.bold, row.isDefault) << "a default item is drawn in bold";
            EXPECT_EQ(item.ImageIndex(), row.image);
            EXPECT_TRUE(shown.hasPicture) << "every item shows its picture";
            EXPECT_EQ(shown.shortcut, row.shortcut);
        }
    }
    // The shortcuts as stored: virtual-key code plus modifier flags.
    EXPECT_EQ(MainForm->Contents1.ShortCut(), 112);
    EXPECT_EQ(MainForm->About1.ShortCut(), 16496);
    EXPECT_EQ(MainForm->Home1.ShortCut(), 8304);
}

TEST(MainWindowHints, TheWindowsHintShowsOverItsClientAreaLabelsAndIconsAndIconsTakeNoClick)
{
    ASSERT_TRUE(Activate(*MainForm));
    EXPECT_EQ(HintAt(*MainForm, 2, 2), "Register and earn!") << "the bare client area";
    for (const TControl* c : {static_cast<const TControl*>(&MainForm->Label11),
                              static_cast<const TControl*>(&MainForm->Label8),
                              static_cast<const TControl*>(&MainForm->Image8)}) {
        SCOPED_TRACE(c->Name());
        EXPECT_EQ(HintOver(*c), "Register and earn!");
    }

    ShellRecorder recorder;
    for (const TImage* icon : {&MainForm->Image4, &MainForm->Image5, &MainForm->Image2, &MainForm->Image12,
                               &MainForm->Image8, &MainForm->Image3, &MainForm->Image10})
        Click(*icon);
    Wait(20);
    EXPECT_TRUE(recorder.requests.empty());
    EXPECT_FALSE(RegBox->Visible());
}

}  // namespace
