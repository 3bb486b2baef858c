// What only the Qt realisation shows of the about box: its layout, picture
// and shadows in pixels.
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

TEST_F(About, LayoutPictureAndShadowsAsDesigned)
{
    WhenShown(*AboutBox, [] {
        EXPECT_EQ(AboutBox->Caption(), "About...");
        EXPECT_EQ(AboutBox->ClientWidth(), Scaled(*AboutBox, 289));
        EXPECT_EQ(AboutBox->ClientHeight(), Scaled(*AboutBox, 184));
        EXPECT_EQ(AboutBox->BitBtn1.Caption(), "OK");
        EXPECT_TRUE(AboutBox->BitBtn1.Default());
        EXPECT_EQ(AboutBox->BitBtn1.BoundsRect(), Scaled(*AboutBox, {112, 154, 75, 25}));
        const QImage img = Grab(tk::ClientOf(*AboutBox));

        // The picture fills its 41 x 41 box with gold.
        EXPECT_TRUE(AboutBox->Image1.HasPicture());
        const QRect picture = ScaledRect(*AboutBox, {8, 48, 41, 41});
        EXPECT_GT(CountColour(img, picture, QColor(230, 190, 40), 150), 200);
        EXPECT_EQ(CountColour(img, picture, tk::ToQColor(clBtnFace), 0) < picture.width() * picture.height() / 2, true);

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
            const QRect row = ScaledRect(*AboutBox, {72, 96, 211 - 72, 13});
            for (int x = row.left(); x <= row.right(); ++x)
                if (CountColour(img, QRect(x, row.top(), 1, row.height()), colour, tolerance) > 0)
                    columns.push_back(x);
            return columns;
        };
        const std::vector<int> label = inkColumns(tk::ToQColor(clWindowText), 60);
        const std::vector<int> address = inkColumns(QColor(0, 0, 255), 60);
        EXPECT_FALSE(label.empty());
        EXPECT_FALSE(address.empty());
        if (!label.empty() && !address.empty()) {
            EXPECT_LT(label.back(), address.front())
                << "\"E-mail:\" runs into the address; its box: " << AboutBox->RxLabel3.BoundsRect().width;
        }
        AboutBox->Close();
    });
    AboutBox->ShowModal();
}

}  // namespace
