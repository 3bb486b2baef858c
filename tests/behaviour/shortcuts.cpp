// The main menu's shortcuts work for the whole program: from the information
// window as from the main window, and from neither while a modal dialog runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"

namespace {

using namespace drive;

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

class ProgramShortcuts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Activate(*MainForm)); }
    void TearDown() override
    {
        HelpBox->Close();
        EXPECT_FALSE(AboutBox->Visible()) << "the about box was left open";
        EXPECT_FALSE(RegBox->Visible()) << "the description dialog was left open";
    }

    // The information window shown with F1 and made the active window.
    static void FromTheInformationWindow()
    {
        Press(Key::F1);
        ASSERT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible; })) << "F1 from the main window";
        ASSERT_TRUE(Activate(*HelpBox));
    }
};

TEST_F(ProgramShortcuts, F1FromTheInformationWindowKeepsOneWindowInFront)
{
    FromTheInformationWindow();
    Press(Key::F1);
    EXPECT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible && StateOf(*HelpBox).active; }));
    EXPECT_EQ(Sorted(ShownWindows()), Sorted({"Information", "Zellory"}));
}

TEST_F(ProgramShortcuts, CtrlF1FromTheInformationWindowRunsTheAboutBoxModally)
{
    FromTheInformationWindow();
    ShellRecorder recorder;
    bool shown = false;
    constexpr int kWatchdogMs = 3000;
    WhenShown(
        *AboutBox,
        [&] {
            shown = true;
            EXPECT_TRUE(StateOf(*AboutBox).active);
            EXPECT_EQ(Sorted(ShownWindows()), Sorted({"About...", "Information", "Zellory"}));
            Click(AboutBox->BitBtn1);
        },
        kWatchdogMs);
    Press(Key::F1, kCtrl);
    // Where the key does nothing, the watchdog gives up on the box within
    // this test.
    EXPECT_TRUE(WaitUntil([&] { return shown; }, kWatchdogMs + 1000)) << "Ctrl+F1 showed no about box";
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_TRUE(recorder.requests.empty());
}

TEST_F(ProgramShortcuts, ShiftF1FromTheInformationWindowOpensTheHomePageWithoutTheAboutBox)
{
    FromTheInformationWindow();
    ShellRecorder recorder;
    Press(Key::F1, kShift);
    EXPECT_TRUE(WaitUntil([&] { return !recorder.requests.empty(); }, 1000));
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{deployer::kHomePage});
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_EQ(Sorted(ShownWindows()), Sorted({"Information", "Zellory"}));
}

struct ModalRun {
    const char* name;
    TForm* (*form)();
    // Starts the modal run; returns when it ends.
    std::function<void()> run;
};

TEST_F(ProgramShortcuts, NoneWorksWhileAModalDialogRuns)
{
    const ModalRun runs[] = {
        {"about box", [] { return static_cast<TForm*>(AboutBox); }, [] { MainForm->About1Click(); }},
        {"description dialog", [] { return static_cast<TForm*>(RegBox); }, [] { MainForm->Going1Click(); }},
    };
    const std::pair<const char*, unsigned> keys[] = {{"F1", kNoModifier}, {"Ctrl+F1", kCtrl}, {"Shift+F1", kShift}};
    for (const ModalRun& m : runs) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(Activate(*MainForm));
        ShellRecorder recorder;
        TForm* form = m.form();
        bool ran = false;
        WhenShown(*form, [&] {
            ran = true;
            const std::vector<std::string> before = Sorted(ShownWindows());
            for (const auto& [key, modifiers] : keys) {
                SCOPED_TRACE(key);
                Press(Key::F1, modifiers);
                Wait(0);
                EXPECT_EQ(Sorted(ShownWindows()), before) << "a window came or went";
                EXPECT_FALSE(HelpBox->Visible());
                EXPECT_TRUE(recorder.requests.empty()) << "a link went out";
                EXPECT_TRUE(StateOf(*form).active) << "the dialog lost the keyboard";
            }
            form->Close();
        });
        m.run();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(form->Visible()) << "one close ended the run";
    }
}

}  // namespace
