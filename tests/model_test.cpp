// The component model's rules, without a window system: what both
// realisations show is decided here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Model.h"

namespace {

using tk::ContentNeed;
using tk::Pixels;

TEST(ShortCuts, TextAndKeysComeFromTheOneCode)
{
    struct Case {
        TShortCut code;
        const char* text;
        int key;
        bool shift, ctrl, alt;
    };
    const Case cases[] = {
        {VK_F1, "F1", 0x70, false, false, false},
        {scCtrl | VK_F1, "Ctrl+F1", 0x70, false, true, false},
        {scShift | VK_F1, "Shift+F1", 0x70, true, false, false},
        {scShift | scCtrl | scAlt | 'A', "Shift+Ctrl+Alt+A", 'A', true, true, true},
        {0x87, "F24", 0x87, false, false, false},
        {'7', "7", '7', false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tk::ShortCutText(c.code), c.text);
        const tk::KeyChord chord = tk::ChordOf(c.code);
        EXPECT_EQ(chord.virtualKey, c.key);
        EXPECT_EQ(chord.shift, c.shift);
        EXPECT_EQ(chord.ctrl, c.ctrl);
        EXPECT_EQ(chord.alt, c.alt);
        EXPECT_EQ(tk::ShortCutOf(chord), c.code) << "the keys pressed find the item again";
    }
    // No shortcut, and a key the menus have no name for, show nothing.
    EXPECT_EQ(tk::ShortCutText(0), "");
    EXPECT_EQ(tk::ShortCutText(0x20), "");
    EXPECT_EQ(tk::ShortCutOf({}), 0);
}

TEST(ScreenReaders, ACaptionReadsWithoutItsAccessMarkWhichGivesItsAccessKey)
{
    struct Case {
        const char* caption;
        const char* reads;
        char key;
    };
    const Case cases[] = {
        {"&Information", "Information", 'I'},
        {"&About...", "About...", 'A'},
        {"Home &Page", "Home Page", 'P'},
        {"Salt && &Pepper", "Salt & Pepper", 'P'},
        {"R&&D", "R&D", 0},
        {"No mark", "No mark", 0},
        {"Trailing &", "Trailing ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(tk::WithoutAccessMarks(c.caption), c.reads);
        tk::MenuItemModel item;
        item.caption = c.caption;
        EXPECT_EQ(item.AccessKey(), c.key);
    }
}

TEST(WindowScale, FontsScaleByTheTextHeightAndBoxesFurtherWhereATextWouldNotFit)
{
    EXPECT_DOUBLE_EQ(tk::FontScaleFor(13, 13), 1.0);
    EXPECT_DOUBLE_EQ(tk::FontScaleFor(16, 13), 16.0 / 13);
    EXPECT_DOUBLE_EQ(tk::FontScaleFor(0, 13), 1.0) << "a font that measures nothing scales nothing";

    struct Case {
        const char* name;
        double font;
        std::vector<ContentNeed> needs;
        double layout;
    };
    const Case cases[] = {
        {"everything fits as designed", 1.0, {{{50, 13}, {50, 13}}, {{536, 303}, {537, 305}}}, 1.0},
        {"a text wider than its box", 1.0, {{{60, 13}, {50, 13}}, {{10, 13}, {50, 13}}}, 1.2},
        {"rows taller than the box", 1.0, {{{500, 368}, {537, 305}}}, 368.0 / 305},
        {"the font's own scale is the least", 1.25, {{{50, 13}, {50, 13}}}, 1.25},
        {"the widest need wins", 1.25, {{{70, 13}, {50, 13}}, {{90, 13}, {50, 13}}}, 1.8},
        {"a box without a designed height needs no height", 1.0, {{{277, 900}, {278, 0}}}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(tk::LayoutScaleFor(c.font, c.needs), c.layout) << c.name;
}

Pixels Solid(int width, int height, std::vector<std::uint32_t> argb)
{
    return {width, height, std::move(argb)};
}

TEST(ImageStrip, CutRowByRowAndTransparentWhereTheMaskIsLight)
{
    // Three 2x1 cells in a 4x2 strip (the fourth slot is cut too); the mask
    // clears the left pixel of the first cell and the right of the third.
    const Pixels strip = Solid(4, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004,  //
                                      0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008});
    constexpr std::uint32_t W = 0xFFFFFFFF, B = 0xFF000000;
    const Pixels mask = Solid(4, 2, {W, B, B, B, B, W, B, B});
    const std::vector<Pixels> cells = tk::CutStrip(strip, mask, 2, 1);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].argb, (std::vector<std::uint32_t>{0, 0xFF000002}));
    EXPECT_EQ(cells[1].argb, (std::vector<std::uint32_t>{0xFF000003, 0xFF000004}));
    EXPECT_EQ(cells[2].argb, (std::vector<std::uint32_t>{0xFF000005, 0}));
    EXPECT_EQ(cells[3].argb, (std::vector<std::uint32_t>{0xFF000007, 0xFF000008}));

    // A mask of another size, or none, leaves every picture opaque.
    for (const Pixels& other : {Pixels{}, Solid(2, 1, {W, W})})
        EXPECT_EQ(tk::CutStrip(strip, other, 2, 1)[0].argb, (std::vector<std::uint32_t>{0xFF000001, 0xFF000002}));
    EXPECT_TRUE(tk::CutStrip(strip, mask, 0, 1).empty());
    EXPECT_TRUE(tk::CutStrip(strip, mask, 5, 1).empty()) << "a cell wider than the strip";
}

TEST(ImageStrip, AGlyphsBottomLeftColourIsTransparentWhereverItIs)
{
    constexpr std::uint32_t K = 0xFF800080, A = 0xFF00FF00;
    const Pixels glyph = Solid(2, 2, {K, A, K, A});
    EXPECT_EQ(tk::WithTransparentKey(glyph).argb, (std::vector<std::uint32_t>{0, A, 0, A}));
    EXPECT_TRUE(tk::WithTransparentKey(Pixels{}).empty());
}

TEST(ShadowedLabel, TextKeepsClearOfItsShadowsSide)
{
    struct Case {
        TShadowPosition pos;
        tk::CaptionModel::Offsets at;
    };
    const Case cases[] = {
        {TShadowPosition::spLeftBottom, {1, 0, 0, 1}},
        {TShadowPosition::spLeftTop, {1, 1, 0, 0}},
        {TShadowPosition::spRightBottom, {0, 0, 1, 1}},
        {TShadowPosition::spRightTop, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        tk::CaptionModel label(tk::ControlKind::ShadowLabel);
        label.shadowSize = 1;
        label.shadowPos = c.pos;
        const auto at = label.ShadowOffsets();
        SCOPED_TRACE(static_cast<int>(c.pos));
        EXPECT_EQ(at.textX, c.at.textX);
        EXPECT_EQ(at.textY, c.at.textY);
        EXPECT_EQ(at.shadowX, c.at.shadowX);
        EXPECT_EQ(at.shadowY, c.at.shadowY);
    }
}

TEST(TextBox, HoldsItsStoredLinesAsTheyStandOneARow)
{
    tk::MemoModel memo(tk::ControlKind::Memo);
    memo.lines = {"  Number one!!!", "continued here", "", "  Next."};
    EXPECT_EQ(memo.Text(), "  Number one!!!\ncontinued here\n\n  Next.");
    memo.lines.clear();
    EXPECT_EQ(memo.Text(), "");
}

TEST(ScrollingPanel, OffsetCycleAndLinePlacesFollowTheClock)
{
    std::int64_t now = 1000;
    tk::SetScrollClock([&now] { return now; });
    tk::PanelModel panel(tk::ControlKind::Panel);
    panel.bounds = {0, 0, 278, 100};
    panel.lineHeight = 13;
    panel.lines = {"a", "b", "c"};
    panel.intervalMs = 100;
    panel.active = true;
    panel.startMs = now;
    EXPECT_EQ(panel.CycleLength(), 100 + 3 * 13);
    EXPECT_EQ(panel.Offset(), 0);
    EXPECT_EQ(panel.LineTop(0, 0), 100) << "the text enters from the bottom edge";
    now += 250;
    EXPECT_EQ(panel.Offset(), 2);
    EXPECT_EQ(panel.MsToNextStep(), 50);
    EXPECT_EQ(panel.LineTop(2, panel.Offset()), 100 - 2 + 26);
    now = 1000 + 139 * 100;
    EXPECT_EQ(panel.Offset(), 0) << "after the last line has left, the text starts over";
    panel.active = false;
    EXPECT_EQ(panel.Offset(), 0) << "an inactive panel stands still";
    tk::SetScrollClock({});
}

}  // namespace
