// Start-up and the end of the program.
#include <gtest/gtest.h>

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"

namespace {

using namespace testing_support;

TEST(AppShell, FourWindowsOnlyTheMainOneShownAndTitled)
{
    ASSERT_NE(Application, nullptr);
    EXPECT_EQ(Application->Title(), "Zellory");
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "Zellory");
    EXPECT_EQ(Application->MainForm(), MainForm) << "the first window created is the main window";
    ASSERT_NE(AboutBox, nullptr);
    ASSERT_NE(HelpBox, nullptr);
    ASSERT_NE(RegBox, nullptr);
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_FALSE(HelpBox->Visible());
    EXPECT_FALSE(RegBox->Visible());
    EXPECT_EQ(RegBox->Caption(), "Description");
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
    EXPECT_EQ(shown, 1);
}

TEST(AppShell, ClosingTheMainWindowEndsTheLoopWithZeroWhileAnotherWindowIsShown)
{
    QWidget* main = tk::WindowOf(*MainForm);
    QTimer::singleShot(0, [main] {
        HelpBox->Show();
        QTimer::singleShot(50, main, [main] { main->close(); });
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // watchdog
    const int code = QApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HelpBox->Visible()) << "the loop ended although the information window was open";
    // Puts things back for the other tests.
    HelpBox->Close();
    main->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
}

}  // namespace
