// The description dialog's text boxes: each shows its stored lines as they
// stand, one row a line, every row inside the box at the font's natural
// width, and Text() gives back the stored lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/RegTexts.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"

namespace {

using namespace drive;

struct Box {
    const char* name;
    TMemo TRegBox::*memo;
    const TLines* lines;
    int rows;  // as designed
};

const Box kBoxes[] = {
    {"SpedMemo", &TRegBox::SpedMemo, &SpedMemoText, 23},   {"SendMemo", &TRegBox::SendMemo, &SendMemoText, 8},
    {"AllMemo", &TRegBox::AllMemo, &AllMemoText, 12},      {"GoingMemo", &TRegBox::GoingMemo, &GoingMemoText, 16},
    {"AuctMemo", &TRegBox::AuctMemo, &AuctMemoText, 13},   {"MoreMemo", &TRegBox::MoreMemo, &MoreMemoText, 14},
};

// What a box shows while the dialog is up with that box's text.
struct Shown {
    std::vector<TextRow> rows;
    std::string text;
    int width = 0;
    int height = 0;
};

Shown WhileShown(const Box& box)
{
    TMemo& memo = RegBox->*box.memo;
    Shown shown;
    memo.SetVisible(true);
    bool ran = false;
    WhenShown(*RegBox, [&] {
        ran = true;
        shown = {RowsOf(memo), memo.Text(), memo.Width(), memo.Height()};
        RegBox->Close();
    });
    RegBox->ShowModal();
    memo.SetVisible(false);
    EXPECT_TRUE(ran) << "the dialog never came up";
    return shown;
}

TEST(DescriptionBoxes, EachStoredLineIsARowOfItsOwnAndTextGivesTheLinesBack)
{
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.name);
        ASSERT_EQ(box.lines->size(), static_cast<std::size_t>(box.rows));
        const Shown shown = WhileShown(box);
        const std::vector<std::string> stored(box.lines->begin(), box.lines->end());
        EXPECT_EQ(shown.rows.size(), stored.size()) << "rows shown";
        // The first row that differs says how the box broke the text.
        for (std::size_t i = 0; i < std::min(shown.rows.size(), stored.size()); ++i) {
            if (shown.rows[i].text != stored[i]) {
                ADD_FAILURE() << "row " << i + 1 << " shows \"" << shown.rows[i].text << "\"\n  the line is \""
                              << stored[i] << "\"";
                break;
            }
        }
        std::string joined;
        for (const std::string& line : stored)
            joined += (joined.empty() ? "" : "\n") + line;
        const auto differ = std::mismatch(shown.text.begin(), shown.text.end(), joined.begin(), joined.end());
        EXPECT_TRUE(shown.text == joined) << "Text() differs from the stored lines joined by line breaks at character "
                                          << differ.first - shown.text.begin() << " of " << joined.size();
    }
}

TEST(ScaledLayout, EveryDescriptionRowLiesInsideItsBoxAtTheFontsNaturalWidth)
{
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.name);
        const Shown shown = WhileShown(box);
        EXPECT_EQ(shown.rows.size(), static_cast<std::size_t>(box.rows)) << "no line wraps into a row of its own";
        int least = 100;
        for (std::size_t i = 0; i < shown.rows.size(); ++i) {
            const TextRow& row = shown.rows[i];
            SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + row.text);
            EXPECT_GE(row.rect.left, 0);
            EXPECT_LE(row.rect.left + row.rect.width, shown.width) << "the row runs past the box's right edge";
            EXPECT_GE(row.rect.top, 0);
            EXPECT_LE(row.rect.top + row.rect.height, shown.height) << "the row lies below the box";
            if (row.naturalWidth > 0)
                least = std::min(least, row.rect.width * 100 / row.naturalWidth);
        }
        EXPECT_GE(least, 95) << "the narrowest row, in per cent of its natural width";
    }
}

}  // namespace
