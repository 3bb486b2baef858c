// Runs the widget tests against the program's own four windows, created once
// as the program creates them, on Qt's offscreen platform unless a display is
// chosen.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "tests/TestSupport.h"
#include "tests/driver/Driver.h"
#include "toolkit/qt/QtAccess.h"
#include "toolkit/qt/Widgets.h"

namespace testing_support {
std::int64_t& FakeNowMs()
{
    static std::int64_t now = 1'000'000;
    return now;
}
}  // namespace testing_support

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A run at another screen density: Qt's scale factor, in logical pixels.
    if (const QByteArray scale = qgetenv("ZELLORY_TEST_SCREEN_SCALE"); !scale.isEmpty())
        qputenv("QT_SCALE_FACTOR", scale);
    ::testing::InitGoogleTest(&argc, argv);
    drive::InstallScrollClock();
    // The suite runs a second time with the designed faces hidden, to see the
    // outline stand-ins hold the layouts.
    if (const QByteArray dir = qgetenv("ZELLORY_TEST_FONT_DIR"); !dir.isNull())
        tk::SetDesignedFontDirectory(QString::fromLocal8Bit(dir));
    return drive::RunTestsOnTheProgramWindows();
}
