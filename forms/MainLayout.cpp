// The main window as designed: seven sponsor names among seven coin icons,
// and the sponsor menu.
#include "forms/DeployerValues.h"
#include "forms/MainUnit.h"

namespace {

using C = ComponentDecl<TMainForm>;
using M = MenuItemDecl<TMainForm>;
using F = TMainForm;

constexpr auto kRussian = TFontCharset::RUSSIAN_CHARSET;

constexpr TControlProps Coin(const char* name, int left, int top)
{
    return {.name = name, .bounds = {left, top, 33, 33}};
}

constexpr ImageSpec<F> CoinPicture(TImage F::*slot)
{
    return {.slot = slot, .picture = "coin.ico"};
}

template <std::size_t N>
constexpr M Group(TMenuItem F::*slot, const char* caption, const M (&items)[N])
{
    return {.slot = slot, .caption = caption, .items = items, .itemCount = N};
}

const M kSurfing[] = {
    {.slot = &F::Spedia1, .caption = "&Spedia", .isDefault = true, .imageIndex = 0, .onClick = &F::Spedia1Click},
};
const M kMails[] = {
    {.slot = &F::Send1, .caption = "&InboxDollars", .isDefault = true, .imageIndex = 0, .onClick = &F::MoreInfo1Click},
    {.slot = &F::more1, .caption = "&SendMoreInfo", .imageIndex = 0, .onClick = &F::more1Click},
    {.slot = &F::All1, .caption = "&AllCommunity", .imageIndex = 0, .onClick = &F::All1Click},
    {.slot = &F::EmailThatCounts1,
     .caption = "E&mailThatCounts",
     .imageIndex = 0,
     .onClick = &F::EmailThatCounts1Click},
};
const M kClicks[] = {
    {.slot = &F::PlatinClicks1,
     .caption = "P&latinClicks",
     .isDefault = true,
     .imageIndex = 0,
     .onClick = &F::Going1Click},
};
const M kSurveys[] = {
    {.slot = &F::Amer1, .caption = "&Greenfield Online", .isDefault = true, .imageIndex = 0, .onClick = &F::Amer1Click},
};
const M kWebmaster[] = {
    {.slot = &F::Link1, .caption = "&Reporting", .isDefault = true, .imageIndex = 0, .onClick = &F::LinkShare1Click},
};
const M kHelp[] = {
    {.slot = &F::Contents1,
     .caption = "&Information",
     .imageIndex = 3,
     .shortCut = VK_F1,
     .onClick = &F::Contents1Click},
    {.slot = &F::N2, .caption = "-"},
    {.slot = &F::About1,
     .caption = "&About...",
     .imageIndex = 2,
     .shortCut = scCtrl | VK_F1,
     .onClick = &F::About1Click},
    {.slot = &F::Home1,
     .caption = "&Home Page",
     .imageIndex = 4,
     .shortCut = scShift | VK_F1,
     .onClick = &F::Home1Click},
};

const M kGroups[] = {
    Group(&F::Surf1, "&Surfing", kSurfing),     Group(&F::Mail1, "&Mails", kMails),
    Group(&F::Reg1, "&Clicks", kClicks),        Group(&F::Anket1, "&Surveys", kSurveys),
    Group(&F::Mast1, "&Webmaster", kWebmaster), Group(&F::Help2, "&Help", kHelp),
};

const MenuDecl<F> kMenu{.slot = &F::MainMenu1, .images = &F::ImageList, .groups = kGroups};

const ImageListDecl<F> kImageList{.slot = &F::ImageList, .strip = "imagelist.bmp", .mask = "imagelist_mask.bmp"};

}  // namespace

const FormLayout<TMainForm>& TMainForm::Layout()
{
    static const C kComponents[] = {
        {.props = {.name = "Label5",
                   .bounds = {80, 16, 120, 13},
                   .font = TFont{.name = "Courier", .height = -13, .color = clTeal, .charset = kRussian}},
         .kind = LabelSpec<F>{.slot = &F::Label5, .caption = "EmailThatCounts", .onClick = &F::EmailThatCounts1Click}},
        {.props = {.name = "Label2",
                   .bounds = {80, 48, 50, 15},
                   .font = TFont{.name = "Times New Roman", .height = -12, .color = clBlue, .charset = kRussian}},
         .kind = LabelSpec<F>{.slot = &F::Label2, .caption = deployer::kSpediaCaption, .onClick = &F::Spedia1Click}},
        {.props = {.name = "Label4",
                   .bounds = {216, 48, 85, 13},
                   .font = TFont{.name = "MS Sans Serif", .height = -11, .color = clMaroon}},
         .kind = LabelSpec<F>{.slot = &F::Label4, .caption = deployer::kAllCommunityCaption, .onClick = &F::All1Click}},
        {.props = {.name = "Label10",
                   .bounds = {232, 72, 81, 13},
                   .font = TFont{.name = "MS Sans Serif", .height = -11, .color = clBlue}},
         .kind = LabelSpec<F>{.slot = &F::Label10, .caption = "Greenfield Online", .onClick = &F::Amer1Click}},
        {.props = {.name = "Label3",
                   .bounds = {16, 80, 96, 15},
                   .font = TFont{.name = "Arial", .height = -12, .color = clRed, .charset = kRussian}},
         .kind =
             LabelSpec<F>{
                 .slot = &F::Label3, .caption = deployer::kInboxDollarsCaption, .onClick = &F::MoreInfo1Click}},
        {.props = {.name = "Label11",
                   .bounds = {328, 80, 62, 15},
                   .font = TFont{.name = "Times New Roman", .height = -13, .color = clFuchsia, .charset = kRussian}},
         .kind = LabelSpec<F>{.slot = &F::Label11, .caption = "PlatinClicks", .onClick = &F::Going1Click}},
        {.props = {.name = "Label8", .bounds = {144, 120, 64, 13}},
         .kind =
             LabelSpec<F>{.slot = &F::Label8, .caption = deployer::kReportingCaption, .onClick = &F::LinkShare1Click}},
        {.props = Coin("Image4", 32, 8), .kind = CoinPicture(&F::Image4)},
        {.props = Coin("Image5", 248, 8), .kind = CoinPicture(&F::Image5)},
        {.props = Coin("Image2", 144, 32), .kind = CoinPicture(&F::Image2)},
        {.props = Coin("Image12", 336, 32), .kind = CoinPicture(&F::Image12)},
        {.props = Coin("Image8", 168, 80), .kind = CoinPicture(&F::Image8)},
        {.props = Coin("Image3", 40, 96), .kind = CoinPicture(&F::Image3)},
        {.props = Coin("Image10", 264, 96), .kind = CoinPicture(&F::Image10)},
    };
    static const FormLayout<TMainForm> kLayout{
        .form = {.caption = "Zellory",
                 .clientWidth = 404,
                 .clientHeight = 139,
                 .left = 209,
                 .top = 151,
                 .hint = "Register and earn!",
                 .showHint = true},
        .components = kComponents,
        .imageList = &kImageList,
        .menu = &kMenu,
    };
    return kLayout;
}
