// Start-up (four windows, only the main one shown, every window at its
// designed place and size) and the end of the event loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"

namespace {

using namespace drive;

// Runs first, before any command has shown a window or set a caption.
TEST(StartAndExit, FourWindowsOnlyTheMainOneShownAndTitled)
{
    ASSERT_NE(Application, nullptr);
    EXPECT_EQ(Application->Title(), "Zellory");
    EXPECT_EQ(Application->MainForm(), MainForm) << "the first window created is the main window";
    ASSERT_NE(AboutBox, nullptr);
    ASSERT_NE(HelpBox, nullptr);
    ASSERT_NE(RegBox, nullptr);
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_FALSE(HelpBox->Visible());
    EXPECT_FALSE(RegBox->Visible());
    EXPECT_EQ(RegBox->Caption(), "Description");
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"Zellory"});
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
            EXPECT_EQ(s.clientWidth, p.clientWidth);
            EXPECT_EQ(s.clientHeight, p.clientHeight);
            EXPECT_EQ(p.form()->ClientWidth(), p.clientWidth);
            EXPECT_EQ(p.form()->ClientHeight(), p.clientHeight);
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
