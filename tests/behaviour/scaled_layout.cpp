// The windows at the screen density the test program runs at: each keeps its
// designed proportions, every caption is drawn whole inside its box at its
// font's natural width and clear of its neighbours, and the designed bitmap
// faces are used only where a window's pixel is a designed pixel. The test
// programs run these tables once at each density; ZELLORY_TEST_SCREEN_SCALE
// says which density a run was started with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"
#include "toolkit/Model.h"

namespace {

using namespace drive;

double AskedScreenScale()
{
    const char* asked = std::getenv("ZELLORY_TEST_SCREEN_SCALE");
    return asked != nullptr && *asked != '\0' ? std::atof(asked) : 1.0;
}

// Runs check while form is shown as the program shows it, then closes it.
void WhileShown(TForm* form, const std::function<void()>& check)
{
    if (form == MainForm) {
        ASSERT_TRUE(Activate(*MainForm));
        check();
        return;
    }
    if (form == HelpBox) {
        HelpBox->Show();
        ASSERT_TRUE(WaitUntil([] { return StateOf(*HelpBox).visible; }));
        check();
        HelpBox->Close();
        return;
    }
    bool ran = false;
    WhenShown(*form, [&] {
        ran = true;
        check();
        form->Close();
    });
    form->ShowModal();
    EXPECT_TRUE(ran) << "the window never came up";
}

// The component's box in the pixels of its form's picture.
Rect InPixels(const TControl& control, double pixelsPerUnit)
{
    const TBounds b = control.BoundsRect();
    const auto px = [pixelsPerUnit](int v) { return static_cast<int>(std::lround(v * pixelsPerUnit)); };
    return {px(b.left), px(b.top), px(b.left + b.width) - px(b.left), px(b.top + b.height) - px(b.top)};
}

double PixelsPerUnit(const TForm& form, const Image& picture)
{
    return static_cast<double>(picture.width) / StateOf(form).clientWidth;
}

// A window made after the main one is realised when it is first needed.
// Whatever asks first, it is then laid out exactly as a window realised as
// it is made, which a window made while no application has a main window is.
struct FirstNeed {
    const char* what;
    std::unique_ptr<TForm> (*make)();
    std::function<void(TForm&)> ask;
};

template <class F>
std::unique_ptr<TForm> Make()
{
    return std::make_unique<F>();
}

std::unique_ptr<TForm> MadeRealised(std::unique_ptr<TForm> (*make)())
{
    TApplication* const app = Application;
    Application = nullptr;
    std::unique_ptr<TForm> form = make();
    Application = app;
    return form;
}

TEST(ScaledLayout, AWindowRealisedWhenFirstNeededIsLaidOutAsOneRealisedAtOnce)
{
    const FirstNeed needs[] = {
        {"about box, asked for a link's box", &Make<TAboutBox>,
         [](TForm& f) { static_cast<TAboutBox&>(f).Label5.BoundsRect(); }},
        {"about box, asked for its scale", &Make<TAboutBox>, [](TForm& f) { f.ScaleFactor(); }},
        {"about box, asked whether its picture loaded", &Make<TAboutBox>,
         [](TForm& f) { static_cast<TAboutBox&>(f).Image1.HasPicture(); }},
        {"information window, asked how far its text has moved", &Make<THelpBox>,
         [](TForm& f) { static_cast<THelpBox&>(f).SecretPanel1.Offset(); }},
        {"information window, asked for its place", &Make<THelpBox>, [](TForm& f) { f.Left(); }},
        {"description dialog, asked for its client width", &Make<TRegBox>, [](TForm& f) { f.ClientWidth(); }},
        {"description dialog, asked for a text box's box", &Make<TRegBox>,
         [](TForm& f) { static_cast<TRegBox&>(f).SpedMemo.BoundsRect(); }},
        {"description dialog, asked for its font scale", &Make<TRegBox>, [](TForm& f) { f.FontScale(); }},
    };
    for (const FirstNeed& n : needs) {
        SCOPED_TRACE(n.what);
        const std::unique_ptr<TForm> atOnce = MadeRealised(n.make);
        const std::unique_ptr<TForm> later = n.make();
        ASSERT_TRUE(atOnce->Model().realised);
        ASSERT_FALSE(later->Model().realised);
        n.ask(*later);
        ASSERT_TRUE(later->Model().realised);
        EXPECT_EQ(later->ScaleFactor(), atOnce->ScaleFactor());
        EXPECT_EQ(later->FontScale(), atOnce->FontScale());
        EXPECT_EQ(later->ClientWidth(), atOnce->ClientWidth());
        EXPECT_EQ(later->ClientHeight(), atOnce->ClientHeight());
        EXPECT_EQ(later->Left(), atOnce->Left());
        EXPECT_EQ(later->Top(), atOnce->Top());
        const auto& early = atOnce->Model().controls;
        const auto& late = later->Model().controls;
        ASSERT_EQ(late.size(), early.size());
        for (std::size_t i = 0; i < late.size(); ++i) {
            SCOPED_TRACE(late[i]->props.name);
            EXPECT_TRUE(late[i]->peer != nullptr);
            EXPECT_EQ(late[i]->bounds, early[i]->bounds);
            EXPECT_EQ(late[i]->visible, early[i]->visible);
            if (late[i]->kind == tk::ControlKind::Panel) {
                EXPECT_EQ(static_cast<const tk::PanelModel*>(late[i])->CycleLength(),
                          static_cast<const tk::PanelModel*>(early[i])->CycleLength());
            }
            if (late[i]->kind == tk::ControlKind::Image) {
                EXPECT_EQ(static_cast<const tk::PictureModel*>(late[i])->hasPicture,
                          static_cast<const tk::PictureModel*>(early[i])->hasPicture);
            }
        }
    }
}

TEST(ScaledLayout, TheScreenHasTheDensityTheRunAsksFor)
{
    EXPECT_DOUBLE_EQ(ScreenScale(), AskedScreenScale());
}

struct Designed {
    const char* name;
    TForm* (*form)();
    int clientWidth;
    int clientHeight;
};

TEST(ScaledLayout, EveryWindowKeepsItsDesignedProportionsAndIsScaledByItsScaleFactor)
{
    const Designed windows[] = {
        {"main window", [] { return static_cast<TForm*>(MainForm); }, 404, 139},
        {"information window", [] { return static_cast<TForm*>(HelpBox); }, 278, 265},
        {"about box", [] { return static_cast<TForm*>(AboutBox); }, 289, 184},
        {"description dialog", [] { return static_cast<TForm*>(RegBox); }, 552, 369},
    };
    ShellRecorder recorder;  // nothing here opens a link; none must reach the desktop
    for (const Designed& d : windows) {
        SCOPED_TRACE(d.name);
        TForm* form = d.form();
        WhileShown(form, [&] {
            const WindowState s = StateOf(*form);
            const double k = form->ScaleFactor();
            EXPECT_NEAR(s.clientWidth, d.clientWidth * k, 1.0) << "scale factor " << k;
            EXPECT_NEAR(s.clientHeight, d.clientHeight * k, 1.0) << "scale factor " << k;
            const double designed = static_cast<double>(d.clientWidth) / d.clientHeight;
            const double shown = static_cast<double>(s.clientWidth) / s.clientHeight;
            EXPECT_NEAR(shown / designed, 1.0, 0.02) << s.clientWidth << " x " << s.clientHeight;
        });
    }
}

struct Caption {
    const char* name;
    TForm* form;
    const TControl* control;
    std::string caption;
    TColor ink;
};

std::vector<Caption> Captions()
{
    const auto c = [](const char* name, TForm* form, const auto& label, TColor ink) {
        return Caption{name, form, &label, label.Caption(), ink};
    };
    return {
        c("Label5", MainForm, MainForm->Label5, clTeal),
        c("Label2", MainForm, MainForm->Label2, clBlue),
        c("Label4", MainForm, MainForm->Label4, clMaroon),
        c("Label10", MainForm, MainForm->Label10, clBlue),
        c("Label3", MainForm, MainForm->Label3, clRed),
        c("Label11", MainForm, MainForm->Label11, clFuchsia),
        c("Label8", MainForm, MainForm->Label8, clWindowText),
        c("Label1", AboutBox, AboutBox->Label1, clBlue),
        c("Label4", AboutBox, AboutBox->Label4, clBlue),
        c("Label5", AboutBox, AboutBox->Label5, clBlue),
        c("RxLabel1", AboutBox, AboutBox->RxLabel1, clWindowText),
        c("RxLabel2", AboutBox, AboutBox->RxLabel2, clWindowText),
        c("RxLabel3", AboutBox, AboutBox->RxLabel3, clWindowText),
        c("RxLabel4", AboutBox, AboutBox->RxLabel4, clWindowText),
    };
}

Caption Named(const TForm* form, const char* name)
{
    for (const Caption& c : Captions())
        if (c.form == form && std::string(c.name) == name)
            return c;
    ADD_FAILURE() << "no caption " << name;
    return Captions().front();
}

TEST(ScaledLayout, EveryCaptionIsDrawnWholeInsideItsBoxAtItsFontsNaturalWidth)
{
    for (TForm* form : {static_cast<TForm*>(MainForm), static_cast<TForm*>(AboutBox)}) {
        WhileShown(form, [form] {
            const Image picture = Grab(*form);
            const double k = PixelsPerUnit(*form, picture);
            const Rgb background = ColourOf(clBtnFace);
            for (const Caption& c : Captions()) {
                if (c.form != form)
                    continue;
                SCOPED_TRACE(c.name);
                const Rect box = InPixels(*c.control, k);
                const Rgb ink = ColourOf(c.ink);
                const int drawn = InkSpan(picture, box, ink, background).Width();
                const int natural = NaturalInkWidth(*c.control, ProgramTextAsUtf8(c.caption), ink, background);
                ASSERT_GT(natural, 0);
                // A pixel's give for where a smoothed edge falls.
                EXPECT_GE((drawn + 1) * 100, natural * 95)
                    << "drawn over " << drawn << " px of its box, " << natural << " px at its natural width";
                const Rect pastTheRight{box.left + box.width, box.top, 1, box.height};
                EXPECT_EQ(InkSpan(picture, pastTheRight, ink, background).Width(), 0) << "the text runs past its box";
            }
        });
    }
}

struct Neighbours {
    TForm* (*form)();
    const char* left;
    const char* right;
};

TEST(ScaledLayout, NoCaptionTouchesItsNeighbour)
{
    const Neighbours pairs[] = {
        {[] { return static_cast<TForm*>(AboutBox); }, "RxLabel3", "Label4"},
        {[] { return static_cast<TForm*>(AboutBox); }, "RxLabel4", "Label5"},
        {[] { return static_cast<TForm*>(MainForm); }, "Label10", "Label11"},
        {[] { return static_cast<TForm*>(MainForm); }, "Label2", "Label4"},
    };
    for (const Neighbours& n : pairs) {
        SCOPED_TRACE(std::string(n.left) + " and " + n.right);
        TForm* form = n.form();
        const Caption left = Named(form, n.left);
        const Caption right = Named(form, n.right);
        WhileShown(form, [&] {
            const Image picture = Grab(*form);
            const double k = PixelsPerUnit(*form, picture);
            const Rect a = InPixels(*left.control, k);
            const Rect b = InPixels(*right.control, k);
            const int top = std::max(a.top, b.top);
            const int bottom = std::min(a.top + a.height, b.top + b.height);
            if (bottom <= top)
                return;  // not side by side at this density
            // Each caption's ink over the rows both share, told apart by colour.
            const Rgb background = ColourOf(clBtnFace);
            const Rgb leftInk = ColourOf(left.ink);
            const Rgb rightInk = ColourOf(right.ink);
            const Rect band{a.left, top, b.left + b.width - a.left, bottom - top};
            const auto span = [&](Rgb ink, Rgb other) {
                Span s;
                for (int x = band.left; x < band.left + band.width && x < picture.width; ++x)
                    for (int y = band.top; y < band.top + band.height && y < picture.height; ++y)
                        if (IsInk(picture.At(x, y), ink, background) && IsInk(picture.At(x, y), ink, other)) {
                            s.first = s.first < 0 ? x : s.first;
                            s.last = x;
                            break;
                        }
                return s;
            };
            const Span l = span(leftInk, rightInk);
            const Span r = span(rightInk, leftInk);
            ASSERT_GT(l.Width(), 0);
            ASSERT_GT(r.Width(), 0);
            EXPECT_GE(r.first - l.last, 2) << "no clear column between them: " << n.left << " ends at " << l.last
                                           << ", " << n.right << " begins at " << r.first;
        });
    }
}

// At the designed density, in the designed faces, every window keeps its
// designed numbers: nothing is scaled, and the bitmap faces draw the texts.
TEST(ScaledLayout, AtTheDesignedDensityNothingIsScaled)
{
    if (AskedScreenScale() != 1.0)
        GTEST_SKIP() << "a run at another density";
    for (TForm* form : {static_cast<TForm*>(MainForm), static_cast<TForm*>(AboutBox), static_cast<TForm*>(HelpBox),
                        static_cast<TForm*>(RegBox)}) {
        SCOPED_TRACE(form->Caption());
        const TextFace face = FaceOf(form == MainForm ? static_cast<const TControl&>(MainForm->Label4)
                                                      : static_cast<const TControl&>(AboutBox->RxLabel1));
        if (!face.bitmapStrikes)
            continue;  // the designed faces are hidden in this run
        EXPECT_EQ(form->ScaleFactor(), 1.0);
        EXPECT_EQ(form->FontScale(), 1.0);
    }
}

TEST(ScaledLayout, TheDesignedBitmapFacesOnlyWhereAWindowsPixelIsADesignedPixel)
{
    const std::pair<TForm*, std::vector<const TControl*>> forms[] = {
        {MainForm,
         {&MainForm->Label5, &MainForm->Label2, &MainForm->Label4, &MainForm->Label10, &MainForm->Label3,
          &MainForm->Label11, &MainForm->Label8}},
        {AboutBox,
         {&AboutBox->Label1, &AboutBox->Label4, &AboutBox->Label5, &AboutBox->RxLabel1, &AboutBox->RxLabel2,
          &AboutBox->RxLabel3, &AboutBox->RxLabel4, &AboutBox->BitBtn1}},
        {HelpBox, {&HelpBox->SecretPanel1}},
        {RegBox,
         {&RegBox->RegBtn, &RegBox->SpedMemo, &RegBox->SendMemo, &RegBox->AllMemo, &RegBox->GoingMemo,
          &RegBox->AuctMemo, &RegBox->MoreMemo}},
    };
    for (const auto& [form, controls] : forms) {
        SCOPED_TRACE(form->Caption());
        WhileShown(form, [&] {
            const double perUnit = PixelsPerUnit(*form, Grab(*form));
            const bool designedPixels = std::abs(perUnit - 1.0) < 0.01 && form->ScaleFactor() == 1.0;
            for (const TControl* c : controls) {
                const TextFace face = FaceOf(*c);
                SCOPED_TRACE(c->Name() + " in " + face.family);
                EXPECT_GT(face.lineHeight, 0);
                if (!designedPixels) {
                    EXPECT_FALSE(face.bitmapStrikes) << perUnit << " screen pixels a unit, window scaled by "
                                                     << form->ScaleFactor();
                }
            }
        });
    }
}

}  // namespace
