// The application's name on Qt.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"
#include "toolkit/Model.h"

namespace {

using namespace testing_support;

// The desktop groups the windows and names the task-bar entry by the
// application's name.
TEST(AppShell, TheApplicationNameIsTheTitle)
{
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "Zellory");
}

// The windows made after the main one wait to be realised until the running
// program's main window has been drawn, and are realised then while it waits
// for input, without being shown: their first showing has nothing left to
// make.
TEST(AppShell, OnceTheMainWindowIsDrawnTheOtherWindowsAreRealisedWithoutShowing)
{
    const std::vector<TForm*> others = {AboutBox, HelpBox, RegBox};
    const auto allRealised = [&others] {
        return std::all_of(others.begin(), others.end(), [](const TForm* f) { return f->Model().realised; });
    };
    // Where the main window is first drawn during this run, none of the
    // others may be realised by then.
    struct FirstPaint : QObject {
        std::function<bool()> anyRealised;
        bool seen = false;
        bool othersRealisedBefore = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !seen) {
                seen = true;
                othersRealisedBefore = anyRealised();
            }
            return false;
        }
    } firstPaint;
    firstPaint.anyRealised = [&others] {
        return std::any_of(others.begin(), others.end(), [](const TForm* f) { return f->Model().realised; });
    };
    tk::ClientOf(*MainForm)->installEventFilter(&firstPaint);
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (allRealised())
            tk::backend::QuitEventLoop(0);
    });
    poll.start();
    QTimer::singleShot(5000, [] { tk::backend::QuitEventLoop(1); });
    const int code = Application->Run();
    tk::ClientOf(*MainForm)->removeEventFilter(&firstPaint);
    EXPECT_EQ(code, 0) << "the other windows were not realised within 5 s";
    EXPECT_TRUE(allRealised());
    EXPECT_FALSE(firstPaint.seen && firstPaint.othersRealisedBefore) << "realised before the main window was drawn";
    for (const TForm* f : others) {
        SCOPED_TRACE(f->Caption());
        EXPECT_FALSE(f->Visible());
        for (const tk::ControlModel* c : f->Model().controls)
            EXPECT_TRUE(c->peer != nullptr) << c->props.name;
    }
    EXPECT_TRUE(MainForm->Visible());
}

}  // namespace
