// The about box, its links and the home-page command.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QToolTip>

#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"
#include "forms/MainUnit.h"
#include "tests/TestSupport.h"

namespace {

using namespace testing_support;

class About : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = tk::WindowOf(*MainForm);
        box_ = tk::WindowOf(*AboutBox);
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    }
    void TearDown() override { EXPECT_FALSE(AboutBox->Visible()); }
    QWidget* main_ = nullptr;
    QWidget* box_ = nullptr;
};

// Runs first: the home page command needs no earlier visit to the box.
TEST_F(About, HomePageOpensWithoutTheBoxEverShown)
{
    LinkRecorder recorder;
    QTest::keyClick(main_, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{deployer::kHomePage});
    EXPECT_FALSE(AboutBox->Visible());
    // The direct commands repeat the same address as their prefix.
    EXPECT_EQ(TMainForm::SurveysLink().rfind(deployer::kHomePage, 0), 0u);
    EXPECT_EQ(TMainForm::WebmasterLink().rfind(deployer::kHomePage, 0), 0u);
    EXPECT_EQ(AboutBox->Label5.Caption(), deployer::kHomePage);
}

TEST_F(About, LinksOpenAndLeaveTheBoxOpenEnterClosesEscDoesNot)
{
    LinkRecorder recorder;
    WhenShown(*AboutBox, [&] {
        EXPECT_EQ(QApplication::focusWidget(), tk::WidgetOf(AboutBox->BitBtn1));
        ClickWidget(tk::WidgetOf(AboutBox->Label4), QPoint(3, 3));
        ClickWidget(tk::WidgetOf(AboutBox->Label5), QPoint(3, 3));
        EXPECT_TRUE(AboutBox->Visible()) << "a link click leaves the box open";
        PressKey(Qt::Key_Escape);
        QTest::qWait(20);
        EXPECT_TRUE(AboutBox->Visible()) << "Esc must not close the box";
        // Enter presses OK even when the pointer has just clicked a label.
        QTest::keyClick(box_, Qt::Key_Return);
    });
    QTest::keyClick(main_, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(recorder.Files(),
              (std::vector<std::string>{std::string("mailto:") + deployer::kEmail, deployer::kHomePage}));
}

TEST_F(About, ClosedByOkGivesOkAndByTheCloseBoxGivesCancel)
{
    WhenShown(*AboutBox, [] { ClickWidget(tk::WidgetOf(AboutBox->BitBtn1)); });
    EXPECT_EQ(AboutBox->ShowModal(), mrOk);
    WhenShown(*AboutBox, [this] { box_->close(); });
    EXPECT_EQ(AboutBox->ShowModal(), mrCancel);
}

TEST_F(About, OnlyTheTwoLinkLabelsShowTheirRussianHints)
{
    WhenShown(*AboutBox, [] {
        struct HintCase {
            QWidget* widget;
            const char* utf8;  // nullptr: no hint
        };
        const HintCase cases[] = {
            {tk::WidgetOf(AboutBox->Label4), "Присылайте замечания и предложения..."},
            {tk::WidgetOf(AboutBox->Label5), "Здесь можно получить свежие версии программ..."},
            {tk::WidgetOf(AboutBox->Label1), nullptr},
            {tk::WidgetOf(AboutBox->RxLabel1), nullptr},
            {tk::WidgetOf(AboutBox->RxLabel2), nullptr},
            {tk::WidgetOf(AboutBox->RxLabel3), nullptr},
            {tk::WidgetOf(AboutBox->RxLabel4), nullptr},
            {tk::WidgetOf(AboutBox->Bevel1), nullptr},
            {tk::WidgetOf(AboutBox->Image1), nullptr},
            {tk::WidgetOf(AboutBox->BitBtn1), nullptr},
            {tk::ClientOf(*AboutBox), nullptr},
        };
        for (const HintCase& c : cases) {
            SCOPED_TRACE(c.widget->objectName().toStdString());
            QToolTip::hideText();
            (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000);
            const QPoint pos(2, 2);
            QHelpEvent help(QEvent::ToolTip, pos, c.widget->mapToGlobal(pos));
            QApplication::sendEvent(c.widget, &help);
            if (c.utf8 != nullptr) {
                EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
                EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.utf8));
            } else {
                QTest::qWait(30);
                EXPECT_FALSE(QToolTip::isVisible());
            }
        }
        QToolTip::hideText();
        AboutBox->Close();
    });
    AboutBox->ShowModal();
}

TEST_F(About, LayoutPictureAndShadowsAsDesigned)
{
    WhenShown(*AboutBox, [] {
        EXPECT_EQ(AboutBox->Caption(), "About...");
        EXPECT_EQ(AboutBox->ClientWidth(), 289);
        EXPECT_EQ(AboutBox->ClientHeight(), 184);
        EXPECT_EQ(AboutBox->BitBtn1.Caption(), "OK");
        EXPECT_TRUE(AboutBox->BitBtn1.Default());
        EXPECT_EQ(AboutBox->BitBtn1.BoundsRect(), (TBounds{112, 154, 75, 25}));
        const QImage img = Grab(tk::ClientOf(*AboutBox));

        // The picture fills its 41 x 41 box with gold.
        EXPECT_TRUE(AboutBox->Image1.HasPicture());
        EXPECT_GT(CountColour(img, QRect(8, 48, 41, 41), QColor(230, 190, 40), 150), 200);
        EXPECT_EQ(CountColour(img, QRect(8, 48, 41, 41), tk::ToQColor(clBtnFace), 0) < 41 * 41 / 2, true);

        // A shadowed label: the shadow shows as pixels lighter than the face,
        // and each was cast by a text pixel one up and one to the right.
        const TBounds b = AboutBox->RxLabel1.BoundsRect();
        const int face = qGray(tk::ToQColor(clBtnFace).rgb());
        ASSERT_GT(qGray(tk::ToQColor(clBtnHighlight).rgb()), face + 4);
        int lit = 0;
        int cast = 0;
        for (int y = b.top + 1; y < b.top + b.height; ++y)
            for (int x = b.left; x < b.left + b.width - 1; ++x)
                if (qGray(img.pixel(x, y)) > face + 4) {
                    ++lit;
                    cast += qGray(img.pixel(x + 1, y - 1)) < face - 4;
                }
        EXPECT_GT(lit, 20) << "the shadow is there";
        EXPECT_EQ(cast, lit) << "and lies down and to the left of the text";

        // The labels keep their designed boxes in the designed faces, and the
        // colon of "E-mail:" ends before the address begins.
        if (tk::DesignedFacesInUse()) {
            EXPECT_EQ(AboutBox->Label1.BoundsRect(), (TBounds{72, 24, 90, 19}));
            EXPECT_EQ(AboutBox->Label4.BoundsRect(), (TBounds{104, 96, 107, 13}));
            EXPECT_EQ(AboutBox->Label5.BoundsRect(), (TBounds{104, 120, 168, 13}));
            EXPECT_EQ(AboutBox->RxLabel1.BoundsRect(), (TBounds{72, 48, 61, 13}));
            EXPECT_EQ(AboutBox->RxLabel2.BoundsRect(), (TBounds{72, 72, 151, 13}));
            EXPECT_EQ(AboutBox->RxLabel3.BoundsRect(), (TBounds{72, 96, 33, 13}));
            EXPECT_EQ(AboutBox->RxLabel4.BoundsRect(), (TBounds{72, 120, 28, 13}));
        }
        // The caption is drawn in the window's text colour, the address in blue.
        auto inkColumns = [&](QColor colour, int tolerance) {
            std::vector<int> columns;
            for (int x = 72; x < 211; ++x)
                if (CountColour(img, QRect(x, 96, 1, 13), colour, tolerance) > 0)
                    columns.push_back(x);
            return columns;
        };
        const std::vector<int> label = inkColumns(tk::ToQColor(clWindowText), 60);
        const std::vector<int> address = inkColumns(QColor(0, 0, 255), 60);
        EXPECT_FALSE(label.empty());
        EXPECT_FALSE(address.empty());
        if (!label.empty() && !address.empty())
            EXPECT_LT(label.back(), address.front())
                << "\"E-mail:\" runs into the address; its box: " << AboutBox->RxLabel3.BoundsRect().width;
        AboutBox->Close();
    });
    AboutBox->ShowModal();
}

}  // namespace
