// The about box as designed: a framed block of text beside the coin picture,
// and the OK button.
#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"

namespace {

using C = ComponentDecl<TAboutBox>;
using F = TAboutBox;

constexpr auto kRussian = TFontCharset::RUSSIAN_CHARSET;
constexpr TFont kLinkFont{.color = clBlue, .style = fsUnderline};

// The hints are Russian, stored in Windows-1251: "Send your remarks and
// suggestions..." and "Fresh versions of the programs can be had here...".
constexpr const char* kMailHint =
    "\xCF\xF0\xE8\xF1\xFB\xEB\xE0\xE9\xF2\xE5 \xE7\xE0\xEC\xE5\xF7\xE0\xED\xE8\xFF \xE8 "
    "\xEF\xF0\xE5\xE4\xEB\xEE\xE6\xE5\xED\xE8\xFF...";
constexpr const char* kWebHint =
    "\xC7\xE4\xE5\xF1\xFC \xEC\xEE\xE6\xED\xEE \xEF\xEE\xEB\xF3\xF7\xE8\xF2\xFC \xF1\xE2\xE5\xE6\xE8\xE5 "
    "\xE2\xE5\xF0\xF1\xE8\xE8 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC...";

constexpr RxLabelSpec<F> Shadowed(TRxLabel F::*slot, const char* caption)
{
    return {.slot = slot, .caption = caption};
}

}  // namespace

const FormLayout<TAboutBox>& TAboutBox::Layout()
{
    static const C kComponents[] = {
        {.props = {.name = "Bevel1", .bounds = {64, 16, 217, 129}},
         .kind = BevelSpec<F>{.slot = &F::Bevel1, .shape = TBevelShape::bsBox, .style = TBevelStyle::bsLowered}},
        // The name and the version (RxLabel1) say what the box is for: a
        // screen reader announces them when the box opens.
        {.props = {.name = "Label1",
                   .bounds = {72, 24, 90, 19},
                   .font = TFont{.name = "Times New Roman",
                                 .height = -16,
                                 .color = clBlue,
                                 .style = fsBold | fsItalic,
                                 .charset = kRussian},
                   .describesForm = true},
         .kind = LabelSpec<F>{.slot = &F::Label1, .caption = "Zellory"}},
        {.props = {.name = "Image1", .bounds = {8, 48, 41, 41}},
         .kind = ImageSpec<F>{.slot = &F::Image1, .picture = "about.jpg", .stretch = true}},
        {.props = {.name = "Label4",
                   .bounds = {104, 96, 107, 13},
                   .font = TFont{.color = clBlue, .style = fsUnderline, .charset = kRussian},
                   .hint = kMailHint,
                   .showHint = true,
                   .cursor = TCursor::crHandPoint},
         .kind = LabelSpec<F>{.slot = &F::Label4, .caption = deployer::kEmail, .onClick = &F::Label4Click}},
        {.props = {.name = "Label5",
                   .bounds = {104, 120, 168, 13},
                   .font = kLinkFont,
                   .hint = kWebHint,
                   .showHint = true,
                   .cursor = TCursor::crHandPoint},
         .kind = LabelSpec<F>{.slot = &F::Label5, .caption = deployer::kHomePage, .onClick = &F::Label5Click}},
        {.props = {.name = "RxLabel1", .bounds = {72, 48, 61, 13}, .describesForm = true},
         .kind = Shadowed(&F::RxLabel1, "Version 2.00")},
        {.props = {.name = "RxLabel2", .bounds = {72, 72, 151, 13}},
         .kind = Shadowed(&F::RxLabel2, deployer::kCopyright)},
        {.props = {.name = "RxLabel3", .bounds = {72, 96, 33, 13}}, .kind = Shadowed(&F::RxLabel3, "E-mail:")},
        {.props = {.name = "RxLabel4", .bounds = {72, 120, 28, 13}}, .kind = Shadowed(&F::RxLabel4, "Web:")},
        {.props = {.name = "BitBtn1", .bounds = {112, 154, 75, 25}, .tabOrder = 0},
         .kind = BitBtnSpec<F>{.slot = &F::BitBtn1, .kind = TBitBtnKind::bkOK}},
    };
    static const FormLayout<TAboutBox> kLayout{
        .form = {.caption = "About...",
                 .clientWidth = 289,
                 .clientHeight = 184,
                 .left = 280,
                 .top = 139,
                 .borderStyle = TFormBorderStyle::bsDialog,
                 .borderIcons = biSystemMenu,
                 .showHint = false},
        .components = kComponents,
    };
    return kLayout;
}
