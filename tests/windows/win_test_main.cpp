// Runs the Windows tests against the program's own four windows, created once
// as the program creates them.
#include <gtest/gtest.h>

#include "tests/driver/Driver.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    drive::InstallScrollClock();
    return drive::RunTestsOnTheProgramWindows();
}
