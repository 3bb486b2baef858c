// The application's name on Qt.
#include <gtest/gtest.h>

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"

namespace {

using namespace testing_support;

// The desktop groups the windows and names the task-bar entry by the
// application's name.
TEST(AppShell, TheApplicationNameIsTheTitle)
{
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "Zellory");
}

}  // namespace
