// Start-up (four windows, only the main one shown, every window at its
// designed place and size) and the end of the event loop.
#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <string>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"
#include "toolkit/Model.h"

namespace {

using namespace drive;

// What the program shows when the tests begin, before any of them has run a
// command: taken before the first test, whichever order the tests run in.
struct StartUp {
    bool taken = false;
    bool mainVisible = false;
    bool aboutVisible = false;
    bool helpVisible = false;
    bool regVisible = false;
    std::string regCaption;
    std::vector<std::string> shown;
    // By window: whether it is realised, and how many of its components
    // have their native side.
    struct Realised {
        const char* name;
        bool realised;
        int withPeer;
        int components;
    };
    std::vector<Realised> realised;
};

StartUp::Realised RealisedNow(const char* name, const TForm& form)
{
    int withPeer = 0;
    for (const tk::ControlModel* c : form.Model().controls)
        withPeer += c->peer ? 1 : 0;
    return {name, form.Model().realised, withPeer, static_cast<int>(form.Model().controls.size())};
}

StartUp& AtStartUp()
{
    static StartUp state;
    return state;
}

class StartUpState : public ::testing::Environment {
public:
    void SetUp() override
    {
        StartUp& s = AtStartUp();
        s.taken = MainForm != nullptr && AboutBox != nullptr && HelpBox != nullptr && RegBox != nullptr;
        if (!s.taken)
            return;
        s.mainVisible = MainForm->Visible();
        s.aboutVisible = AboutBox->Visible();
        s.helpVisible = HelpBox->Visible();
        s.regVisible = RegBox->Visible();
        s.regCaption = RegBox->Caption();
        s.shown = ShownWindows();
        s.realised = {RealisedNow("main window", *MainForm), RealisedNow("about box", *AboutBox),
                      RealisedNow("information window", *HelpBox), RealisedNow("description dialog", *RegBox)};
    }
};
[[maybe_unused]] ::testing::Environment* const kStartUpState =
    ::testing::AddGlobalTestEnvironment(new StartUpState);

TEST(StartAndExit, FourWindowsOnlyTheMainOneShownAndTitled)
{
    ASSERT_NE(Application, nullptr);
    EXPECT_EQ(Application->Title(), "Zellory");
    EXPECT_EQ(Application->MainForm(), MainForm) << "the first window created is the main window";
    const StartUp& s = AtStartUp();
    ASSERT_TRUE(s.taken) << "the four windows exist when the event loop starts";
    EXPECT_TRUE(s.mainVisible);
    EXPECT_FALSE(s.aboutVisible);
    EXPECT_FALSE(s.helpVisible);
    EXPECT_FALSE(s.regVisible);
    EXPECT_EQ(s.regCaption, "Description");
    EXPECT_EQ(s.shown, std::vector<std::string>{"Zellory"});
}

// The main window shows without paying for the others: their fonts,
// measures, pictures and native components wait until they are first needed.
TEST(StartAndExit, OnlyTheMainWindowIsRealisedAtStartUp)
{
    const StartUp& s = AtStartUp();
    ASSERT_TRUE(s.taken);
    ASSERT_EQ(s.realised.size(), 4u);
    for (const StartUp::Realised& r : s.realised) {
        SCOPED_TRACE(r.name);
        const bool main = std::string(r.name) == "main window";
        EXPECT_EQ(r.realised, main);
        EXPECT_GT(r.components, 0);
        EXPECT_EQ(r.withPeer, main ? r.components : 0);
    }
}

struct Placed {
    const char* name;
    TForm* (*form)();
    const char* caption;  // the caption it shows (the dialog: the sponsor's)
    int clientWidth;
    int clientHeight;
    int left;
    int top;
    // Shows the form, runs check() while it is up, and closes it again.
    std::function<void(const std::function<void()>& check)> show;
};

void WhileModal(TForm* form, const std::function<void()>& check)
{
    WhenShown(*form, [form, check] {
        check();
        form->Close();
    });
    form->ShowModal();
}

TEST(StartAndExit, EveryWindowShowsAtItsDesignedPlaceWithItsClientSize)
{
    const Placed windows[] = {
        {"main window", []() -> TForm* { return MainForm; }, "Zellory", 404, 139, 209, 151,
         [](const std::function<void()>& check) { check(); }},
        {"information window", []() -> TForm* { return HelpBox; }, "Information", 278, 265, 275, 132,
         [](const std::function<void()>& check) {
             HelpBox->Show();
             EXPECT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible; }));
             check();
             HelpBox->Close();
         }},
        {"about box", []() -> TForm* { return AboutBox; }, "About...", 289, 184, 280, 139,
         [](const std::function<void()>& check) { WhileModal(AboutBox, check); }},
        {"description dialog", []() -> TForm* { return RegBox; }, "PlatinClicks", 552, 369, 172, 40,
         [](const std::function<void()>& check) {
             ShellRecorder recorder;  // the visit's link goes nowhere
             WhenShown(*RegBox, [check] {
                 check();
                 RegBox->Close();
             });
             MainForm->Going1Click();
         }},
    };
    for (const Placed& p : windows) {
        SCOPED_TRACE(p.name);
        bool checked = false;
        p.show([&] {
            checked = true;
            const WindowState s = StateOf(*p.form());
            EXPECT_TRUE(s.visible);
            EXPECT_EQ(s.caption, p.caption);
            // The designed client size, scaled by the window's factor (1 in
            // the designed faces at the designed density).
            const double k = p.form()->ScaleFactor();
            const int width = static_cast<int>(std::lround(p.clientWidth * k));
            const int height = static_cast<int>(std::lround(p.clientHeight * k));
            EXPECT_EQ(s.clientWidth, width);
            EXPECT_EQ(s.clientHeight, height);
            EXPECT_EQ(p.form()->ClientWidth(), width);
            EXPECT_EQ(p.form()->ClientHeight(), height);
            EXPECT_EQ(s.left, p.left);
            EXPECT_EQ(s.top, p.top);
        });
        EXPECT_TRUE(checked);
        EXPECT_EQ(ShownWindows(), std::vector<std::string>{"Zellory"}) << "closed again";
    }
}

TEST(StartAndExit, ClosingTheMainWindowEndsTheLoopWithZeroWhileAnotherWindowIsShown)
{
    const int code = RunEventLoop([] {
        HelpBox->Show();
        ASSERT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible; }));
        CloseByCloseBox(*MainForm);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HelpBox->Visible()) << "the loop ended although the information window was open";
    // Puts things back for the other tests.
    HelpBox->Close();
    MainForm->Show();
    EXPECT_TRUE(WaitUntil([] { return StateOf(*MainForm).visible; }));
    EXPECT_TRUE(Activate(*MainForm));
}

}  // namespace
