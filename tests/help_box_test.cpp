// What only the Qt realisation shows of the information window: its window
// flags and the panel's geometry and cycle in the installed font.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "forms/HelpText.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"

namespace {

using namespace testing_support;

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = tk::WindowOf(*MainForm);
        help_ = tk::WindowOf(*HelpBox);
        panel_ = qobject_cast<tk::ScrollPanel*>(tk::WidgetOf(HelpBox->SecretPanel1));
        ASSERT_NE(panel_, nullptr);
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    }
    void TearDown() override { HelpBox->Close(); }

    QWidget* main_ = nullptr;
    QWidget* help_ = nullptr;
    tk::ScrollPanel* panel_ = nullptr;
};

TEST_F(HelpWindow, SettingsAsDesigned)
{
    EXPECT_EQ(help_->minimumSize(), help_->maximumSize());
    EXPECT_TRUE(help_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(help_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(panel_->geometry(), QRect(0, 0, 278, 265)) << "the panel fills the client area";
    EXPECT_EQ(HelpBox->SecretPanel1.CycleLength(), 265 + 57 * panel_->fontMetrics().height());
}

}  // namespace
