// What only the Qt realisation shows of the main window: its window flags,
// the text boxes' selection, and the labels' fonts and pixels.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

#include <regex>

#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"

namespace {

using namespace testing_support;

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = tk::WindowOf(*MainForm);
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
        ASSERT_FALSE(RegBox->Visible());
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
        EXPECT_FALSE(RegBox->Visible()) << "a dialog was left open";
    }

    QWidget* main_ = nullptr;
};

TEST_F(MainWindow, TheVisibleTextCanBeSelectedButNotChanged)
{
    LinkRecorder recorder;
    WhenShown(*RegBox, [&] {
        auto* edit = qobject_cast<QPlainTextEdit*>(tk::WidgetOf(RegBox->SpedMemo));
        ASSERT_NE(edit, nullptr);
        const QString before = edit->toPlainText();
        ClickWidget(edit, QPoint(20, 10));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "xyz");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->toPlainText(), before);
        EXPECT_TRUE(edit->textCursor().hasSelection()) << "the text can be selected";
        RegBox->Close();
    });
    MainForm->Spedia1Click();
}

TEST_F(MainWindow, FixedSizeNoMaximiseTheMenuBarAboveTheClientArea)
{
    const int menuHeight = tk::MenuBarOf(*MainForm)->height();
    EXPECT_GT(menuHeight, 10);
    EXPECT_EQ(main_->size(), QSize(404, 139 + menuHeight)) << "the client area lies below the menu bar";
    EXPECT_EQ(main_->minimumSize(), main_->maximumSize()) << "no resizing";
    const Qt::WindowFlags flags = main_->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(main_->windowIcon().isNull()) << "the coin stack is the window's icon";
}

TEST_F(MainWindow, LabelsAndIconsAsDesigned)
{
    struct Expect {
        TLabel TMainForm::*label;
        TBounds bounds;
        QColor colour;
        const char* family;
        int pixelSize;
    };
    const Expect labels[] = {
        {&TMainForm::Label5, {80, 16, 120, 13}, QColor(0, 128, 128), "Liberation Mono", 13},
        {&TMainForm::Label2, {80, 48, 50, 15}, QColor(0, 0, 255), "Liberation Serif", 12},
        {&TMainForm::Label4, {216, 48, 85, 13}, QColor(128, 0, 0), "DejaVu Sans Condensed", 11},
        {&TMainForm::Label10, {232, 72, 81, 13}, QColor(0, 0, 255), "DejaVu Sans Condensed", 11},
        {&TMainForm::Label3, {16, 80, 96, 15}, QColor(255, 0, 0), "Liberation Sans", 12},
        {&TMainForm::Label11, {328, 80, 62, 15}, QColor(255, 0, 255), "Liberation Serif", 13},
        {&TMainForm::Label8, {144, 120, 64, 13}, QColor(0, 0, 0), "DejaVu Sans Condensed", 11},
    };
    const QImage client = Grab(tk::ClientOf(*MainForm));
    for (const Expect& e : labels) {
        const TLabel& label = MainForm->*e.label;
        SCOPED_TRACE(label.Caption());
        // Auto-size keeps the designed box where the text fits and only grows
        // it where the installed font draws wider; the place never moves.
        const TBounds b = label.BoundsRect();
        EXPECT_EQ(b.left, e.bounds.left);
        EXPECT_EQ(b.top, e.bounds.top);
        EXPECT_GE(b.width, e.bounds.width);
        EXPECT_GE(b.height, e.bounds.height);
        EXPECT_LE(b.width, e.bounds.width + 8) << "the substitute font stays close to the original";
        QWidget* w = tk::WidgetOf(label);
        EXPECT_EQ(w->font().family().toStdString(), e.family);
        EXPECT_EQ(w->font().pixelSize(), e.pixelSize);
        const QRect box(e.bounds.left, e.bounds.top, e.bounds.width, e.bounds.height);
        EXPECT_GT(CountColour(client, box, e.colour, 90), 12) << "the text is drawn in its colour inside its box";
        // Text wider than its box would be cut off at the right.
        EXPECT_LE(w->fontMetrics().horizontalAdvance(tk::FromAnsi(label.Caption())), b.width);
    }

    const QColor face = tk::ToQColor(clBtnFace);
    for (TImage* icon : {&MainForm->Image4, &MainForm->Image5, &MainForm->Image2, &MainForm->Image12, &MainForm->Image8,
                         &MainForm->Image3, &MainForm->Image10}) {
        SCOPED_TRACE(icon->Name());
        EXPECT_TRUE(icon->HasPicture());
        EXPECT_EQ(icon->Width(), 33);
        EXPECT_EQ(icon->Height(), 33);
        const QRect art(icon->Left(), icon->Top(), 32, 32);
        EXPECT_GT(CountColour(client, art, QColor(255, 255, 0), 150), 40) << "gold coins at the icon's place";
        // The 33rd row and column lie outside the 32 x 32 art.
        EXPECT_EQ(CountColour(client, QRect(icon->Left(), icon->Top() + 32, 33, 1), face, 0), 33);
        // The corners are transparent: the window colour shows through.
        EXPECT_EQ(client.pixelColor(icon->Left(), icon->Top()), face);
    }
}

}  // namespace
