// The description dialog as designed: six texts in one place, one shown at a
// time, above the Registration button.
#include "forms/RegTexts.h"
#include "forms/RegUnit.h"

namespace {

using C = ComponentDecl<TRegBox>;

constexpr TBounds MemoBounds(int left, int height)
{
    return {left, 8, 537, height};
}

}  // namespace

// Built on first use, after every text it refers to is in place.
const FormLayout<TRegBox>& TRegBox::Layout()
{
    static const C kComponents[] = {
        {.props = {.name = "RegBtn", .bounds = {208, 328, 137, 25}, .cursor = TCursor::crHandPoint, .tabOrder = 0},
         .kind = BitBtnSpec<TRegBox>{.slot = &TRegBox::RegBtn,
                                     .caption = "Registration",
                                     .glyph = "handshake.bmp",
                                     .onClick = &TRegBox::RegBtnClick}},
        {.props = {.name = "SpedMemo", .bounds = MemoBounds(8, 305), .visible = false, .color = clMenu, .tabOrder = 1},
         .kind = MemoSpec<TRegBox>{.slot = &TRegBox::SpedMemo, .lines = SpedMemoText}},
        {.props = {.name = "SendMemo", .bounds = MemoBounds(7, 305), .visible = false, .color = clMenu, .tabOrder = 2},
         .kind = MemoSpec<TRegBox>{.slot = &TRegBox::SendMemo, .lines = SendMemoText}},
        {.props = {.name = "AllMemo", .bounds = MemoBounds(7, 305), .visible = false, .color = clMenu, .tabOrder = 3},
         .kind = MemoSpec<TRegBox>{.slot = &TRegBox::AllMemo, .lines = AllMemoText}},
        {.props = {.name = "GoingMemo", .bounds = MemoBounds(7, 305), .visible = false, .color = clMenu, .tabOrder = 4},
         .kind = MemoSpec<TRegBox>{.slot = &TRegBox::GoingMemo, .lines = GoingMemoText}},
        {.props = {.name = "AuctMemo", .bounds = MemoBounds(7, 305), .visible = false, .color = clMenu, .tabOrder = 5},
         .kind = MemoSpec<TRegBox>{.slot = &TRegBox::AuctMemo, .lines = AuctMemoText}},
        {.props = {.name = "MoreMemo", .bounds = MemoBounds(7, 297), .visible = false, .color = clMenu, .tabOrder = 6},
         .kind = MemoSpec<TRegBox>{.slot = &TRegBox::MoreMemo, .lines = MoreMemoText}},
    };

    static const FormLayout<TRegBox> kLayout{
        .form = {.caption = "Description",
                 .clientWidth = 552,
                 .clientHeight = 369,
                 .left = 172,
                 .top = 40,
                 .borderStyle = TFormBorderStyle::bsDialog,
                 .borderIcons = biSystemMenu},
        .components = kComponents,
    };
    return kLayout;
}
