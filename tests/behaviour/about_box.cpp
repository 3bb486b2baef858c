// The about box: its two links, its keys and results, its hints, and the home
// page command that reads the box's web label without showing the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"
#include "forms/MainUnit.h"
#include "tests/driver/Driver.h"

namespace {

using namespace drive;

class AboutBoxLinks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Activate(*MainForm)); }
    void TearDown() override { EXPECT_FALSE(AboutBox->Visible()); }
};

// The home page command needs no earlier visit to the box. (Run on its own, as
// ctest runs each test, the box has never been shown.)
TEST_F(AboutBoxLinks, HomePageOpensWithoutTheBoxEverShown)
{
    ShellRecorder recorder;
    Press(Key::F1, kShift);
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{deployer::kHomePage});
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"Zellory"});
    // The direct commands repeat the same address as their prefix.
    EXPECT_EQ(TMainForm::SurveysLink().rfind(deployer::kHomePage, 0), 0u);
    EXPECT_EQ(TMainForm::WebmasterLink().rfind(deployer::kHomePage, 0), 0u);
    EXPECT_EQ(AboutBox->Label5.Caption(), deployer::kHomePage);
}

TEST_F(AboutBoxLinks, LinksOpenAndLeaveTheBoxOpenEnterClosesEscDoesNot)
{
    ShellRecorder recorder;
    WhenShown(*AboutBox, [&] {
        EXPECT_TRUE(HasFocus(AboutBox->BitBtn1)) << "OK has the focus";
        Click(AboutBox->Label4);
        Click(AboutBox->Label5);
        EXPECT_TRUE(AboutBox->Visible()) << "a link click leaves the box open";
        Press(Key::Escape);
        Wait(20);
        EXPECT_TRUE(AboutBox->Visible()) << "Esc must not close the box";
        // Enter presses OK even when the pointer has just clicked a label.
        Press(Key::Return);
    });
    Press(Key::F1, kCtrl);
    EXPECT_EQ(recorder.Files(),
              (std::vector<std::string>{std::string("mailto:") + deployer::kEmail, deployer::kHomePage}));
    for (const ShellRequest& r : recorder.requests) {
        EXPECT_EQ(r.operation, "open");
        EXPECT_EQ(r.showCommand, 5) << "SW_SHOW";
        EXPECT_EQ(r.owner, MainForm->Handle()) << "the main window's, though the about box asked";
    }
}

TEST_F(AboutBoxLinks, ClosedByOkGivesOkAndByTheCloseBoxGivesCancel)
{
    WhenShown(*AboutBox, [] { Click(AboutBox->BitBtn1); });
    EXPECT_EQ(AboutBox->ShowModal(), mrOk);
    WhenShown(*AboutBox, [] { CloseByCloseBox(*AboutBox); });
    EXPECT_EQ(AboutBox->ShowModal(), mrCancel);
}

TEST_F(AboutBoxLinks, OnlyTheTwoLinkLabelsShowTheirRussianHints)
{
    WhenShown(*AboutBox, [] {
        struct HintCase {
            const TControl* control;
            const char* utf8;  // "": no hint
        };
        const HintCase cases[] = {
            {&AboutBox->Label4, "Присылайте замечания и предложения..."},
            {&AboutBox->Label5, "Здесь можно получить свежие версии программ..."},
            {&AboutBox->Label1, ""},
            {&AboutBox->RxLabel1, ""},
            {&AboutBox->RxLabel2, ""},
            {&AboutBox->RxLabel3, ""},
            {&AboutBox->RxLabel4, ""},
            {&AboutBox->Bevel1, ""},
            {&AboutBox->Image1, ""},
            {&AboutBox->BitBtn1, ""},
        };
        for (const HintCase& c : cases) {
            SCOPED_TRACE(c.control->Name());
            EXPECT_EQ(HintOver(*c.control), c.utf8);
        }
        EXPECT_EQ(HintAt(*AboutBox, 2, 2), "") << "the window itself has none";
        AboutBox->Close();
    });
    AboutBox->ShowModal();
}

}  // namespace
