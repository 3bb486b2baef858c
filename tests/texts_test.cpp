// Checks the layout rules of the program's fixed long texts: the six sponsor descriptions and the scrolling
// information text. The wording itself is free; what the forms rely on is the shape of the lines.
#include "forms/HelpText.h"
#include "forms/RegTexts.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>

#include <memory>

#include "toolkit/qt/QtAccess.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns the first dollar amount written with a decimal point ("$0.05"), if any; the program writes
// amounts with a decimal comma.
std::optional<std::string> dollarAmountWithPoint(std::string_view line)
{
    for (std::size_t i = line.find('$'); i != std::string_view::npos; i = line.find('$', i + 1)) {
        std::size_t j = i + 1;
        while (j < line.size() && isDigit(line[j]))
            ++j;
        if (j > i + 1 && j + 1 < line.size() && line[j] == '.' && isDigit(line[j + 1]))
            return std::string(line.substr(i, j + 2 - i));
    }
    return std::nullopt;
}

// Printable ASCII only; the no-break space is accepted as well where the caller allows it.
bool hasOnlyAllowedBytes(std::string_view line, bool allowNoBreakSpace)
{
    return std::all_of(line.begin(), line.end(), [&](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return (b >= 0x20 && b < 0x7F) || (allowNoBreakSpace && b == 0xA0);
    });
}

std::string lowerCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The texts are measured in the font the windows draw them in: the window font, "MS Sans Serif" at -11, in
// its designed face.
std::unique_ptr<QGuiApplication> g_fontApp;

class FontEnvironment : public ::testing::Environment {
public:
    void TearDown() override { g_fontApp.reset(); }
};
const auto* const kFontEnvironment = ::testing::AddGlobalTestEnvironment(new FontEnvironment);

QFontMetrics WindowFontMetrics()
{
    static int argc = 1;
    static char arg0[] = "texts_test";
    static char* argv[] = {arg0, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        g_fontApp = std::make_unique<QGuiApplication>(argc, argv);
        tk::RegisterDesignedFonts();
    }
    return QFontMetrics(tk::ToQFont(TFont{}, 1.0));
}

int WidthOf(std::string_view line)
{
    return WindowFontMetrics().horizontalAdvance(tk::FromAnsi(line));
}

// ---------------------------------------------------------------------------------------------------------
// The six sponsor descriptions.

struct DescriptionCase {
    const char* name;
    const TLines* text;
    std::size_t lineCount;
    const char* opening;  // the first paragraph's opening words, or nullptr when they are free
    int boxHeight;        // the text box's, in pixels
};

std::ostream& operator<<(std::ostream& os, const DescriptionCase& c)
{
    return os << c.name;
}

constexpr std::size_t kMaxDescriptionLine = 126;

const DescriptionCase kDescriptions[] = {
    {"SpedMemoText", &SpedMemoText, 23, "Number one!!! One of the best sponsors!", 305},
    {"SendMemoText", &SendMemoText, 8, nullptr, 305},
    {"AllMemoText", &AllMemoText, 12, "The sponsor pays for reading of the advertising mails", 305},
    {"GoingMemoText", &GoingMemoText, 16, "One of the newest and perspective sponsors", 305},
    {"AuctMemoText", &AuctMemoText, 13, "The mail sponsor regularly sending the advertising letter.", 305},
    {"MoreMemoText", &MoreMemoText, 14, "One of the best such sponsors (at any rate so is considered).", 297},
};

// Every text box is 537 pixels wide; the text keeps 2 pixels clear on each side, and one more for the caret.
constexpr int kDescriptionRoom = 537 - 2 * 2 - 1;

class DescriptionText : public ::testing::TestWithParam<DescriptionCase> {
protected:
    const TLines& text() const { return *GetParam().text; }
};

TEST_P(DescriptionText, HasTheExpectedNumberOfLines)
{
    EXPECT_EQ(text().size(), GetParam().lineCount);
    for (std::size_t i = 0; i < text().size(); ++i)
        ASSERT_NE(text()[i], nullptr) << "line " << i + 1;
}

TEST_P(DescriptionText, BeginsWithAnIndentedOpening)
{
    ASSERT_FALSE(text().empty());
    const std::string_view first = text()[0];
    EXPECT_TRUE(startsWith(first, "  ")) << '"' << first << '"';
    if (const char* opening = GetParam().opening) {
        EXPECT_TRUE(startsWith(first, std::string("  ") + opening)) << '"' << first << '"';
    }
}

TEST_P(DescriptionText, NoLineIsLongerThanTheLimit)
{
    for (std::size_t i = 0; i < text().size(); ++i)
        EXPECT_LE(std::string_view(text()[i]).size(), kMaxDescriptionLine) << "line " << i + 1 << ": " << text()[i];
}

// A paragraph opens with exactly two spaces; a line that continues it starts straight with a word.
// In the window font each stored line fits the box's width, so the box shows the lines as stored, and all of
// them fit its height: nothing wraps, nothing is cut and nothing needs a scroll bar.
TEST_P(DescriptionText, EveryLineFitsTheBoxInTheWindowFont)
{
    const int lineHeight = WindowFontMetrics().height();
    ASSERT_TRUE(tk::DesignedFacesInUse()) << "the designed faces are installed with the program";
    for (std::size_t i = 0; i < text().size(); ++i)
        EXPECT_LE(WidthOf(text()[i]), kDescriptionRoom) << "line " << i + 1 << ": " << text()[i];
    EXPECT_EQ(lineHeight, 13);
    EXPECT_LE(static_cast<int>(text().size()) * lineHeight + 2 * 2, GetParam().boxHeight);
}

TEST_P(DescriptionText, LinesFollowTheIndentationRule)
{
    for (std::size_t i = 0; i < text().size(); ++i) {
        const std::string_view line = text()[i];
        const bool opensParagraph = line.size() > 2 && startsWith(line, "  ") && line[2] != ' ';
        const bool continuesParagraph = !line.empty() && line[0] != ' ';
        EXPECT_TRUE(opensParagraph || continuesParagraph) << "line " << i + 1 << ": \"" << line << '"';
    }
}

TEST_P(DescriptionText, NoLineEndsWithASpace)
{
    for (std::size_t i = 0; i < text().size(); ++i)
        EXPECT_FALSE(endsWith(text()[i], " ")) << "line " << i + 1 << ": \"" << text()[i] << '"';
}

TEST_P(DescriptionText, DollarAmountsUseADecimalComma)
{
    for (std::size_t i = 0; i < text().size(); ++i) {
        const auto wrong = dollarAmountWithPoint(text()[i]);
        EXPECT_FALSE(wrong.has_value()) << "line " << i + 1 << " has " << wrong.value_or("");
    }
}

TEST_P(DescriptionText, LastParagraphUrgesTheReaderToRegister)
{
    ASSERT_FALSE(text().empty());
    std::size_t start = text().size() - 1;
    while (start > 0 && !startsWith(text()[start], "  "))
        --start;
    std::string paragraph;
    for (std::size_t i = start; i < text().size(); ++i)
        paragraph.append(text()[i]).append(" ");
    EXPECT_NE(lowerCase(paragraph).find("regist"), std::string::npos) << paragraph;
}

TEST_P(DescriptionText, ContainsOnlyAsciiBytes)
{
    for (std::size_t i = 0; i < text().size(); ++i)
        EXPECT_TRUE(hasOnlyAllowedBytes(text()[i], false)) << "line " << i + 1 << ": " << text()[i];
}

INSTANTIATE_TEST_SUITE_P(Sponsors, DescriptionText, ::testing::ValuesIn(kDescriptions),
                         [](const ::testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------------------
// The scrolling information text.

constexpr std::size_t kInformationLines = 57;
constexpr std::size_t kMaxInformationLine = 63;
constexpr std::size_t kIntroductionLines = 8;
constexpr std::size_t kClosingLines = 7;
constexpr std::string_view kClosingStart = "\xA0 ";

struct Item {
    const char* opening;
    const char* ending;  // how the item's last line ends, or nullptr when it is free
};

const Item kItems[] = {
    {"1) Pays for surfing in the Net...", "so consider..."},
    {"2) Pay for reading of the advertising letters...", "So consider..."},
    {"3) Pays to You for registration for the different sponsors.", nullptr},
    {"4) Pays for click on banners of the advertizers.", nullptr},
    {"5) Pays for filling of the questionnaire and surveys.", "So consider..."},
    {"6) Pays for web-master - man, which has own site in the", "So consider..."},
};

std::vector<std::string_view> informationLines()
{
    return {InformationText.begin(), InformationText.end()};
}

TEST(InformationText, HasFiftySevenLinesThatFitTheWindow)
{
    ASSERT_EQ(InformationText.size(), kInformationLines);
    for (std::size_t i = 0; i < InformationText.size(); ++i) {
        ASSERT_NE(InformationText[i], nullptr) << "line " << i + 1;
        EXPECT_LE(std::string_view(InformationText[i]).size(), kMaxInformationLine)
            << "line " << i + 1 << ": " << InformationText[i];
    }
}

// Each line is drawn whole and centred at its natural width in the window font, never condensed.
TEST(InformationText, EveryLineFitsTheWindowWidthInTheWindowFont)
{
    (void)WindowFontMetrics();
    ASSERT_TRUE(tk::DesignedFacesInUse()) << "the designed faces are installed with the program";
    for (std::size_t i = 0; i < InformationText.size(); ++i)
        EXPECT_LE(WidthOf(InformationText[i]), 278) << "line " << i + 1 << ": " << InformationText[i];
}

TEST(InformationText, IntroductionTakesTheFirstEightLines)
{
    const auto lines = informationLines();
    ASSERT_EQ(lines.size(), kInformationLines);
    EXPECT_TRUE(startsWith(lines[0], "For those who for the first time has met with such")) << lines[0];
    EXPECT_TRUE(endsWith(lines[kIntroductionLines - 1], "ways. So:")) << lines[kIntroductionLines - 1];
}

// The numbered items follow the introduction directly, in order, each starting a line of its own; each one
// runs up to the next, and the last one up to the closing paragraph.
TEST(InformationText, NumberedItemsFollowInOrderWithTheirEndings)
{
    const auto lines = informationLines();
    ASSERT_EQ(lines.size(), kInformationLines);

    std::vector<std::size_t> starts;
    for (const Item& item : kItems) {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (startsWith(lines[i], item.opening))
                found.push_back(i);
        ASSERT_EQ(found.size(), 1u) << "item \"" << item.opening << "\" should start exactly one line";
        starts.push_back(found.front());
    }
    EXPECT_EQ(starts.front(), kIntroductionLines) << "the first item should follow the introduction";
    ASSERT_TRUE(std::is_sorted(starts.begin(), starts.end())) << "items are out of order";

    const std::size_t closingStart = lines.size() - 2 - kClosingLines;
    starts.push_back(closingStart);
    for (std::size_t k = 0; k < std::size(kItems); ++k) {
        ASSERT_LT(starts[k], starts[k + 1]) << "item " << k + 1 << " runs into the closing paragraph";
        if (const char* ending = kItems[k].ending) {
            const std::string_view last = lines[starts[k + 1] - 1];
            EXPECT_TRUE(endsWith(last, ending)) << "item " << k + 1 << " ends with \"" << last << '"';
        }
    }
}

TEST(InformationText, ClosingParagraphEmptyLineAndFarewellComeLast)
{
    const auto lines = informationLines();
    ASSERT_EQ(lines.size(), kInformationLines);
    const std::size_t closingStart = lines.size() - 2 - kClosingLines;

    const std::string_view first = lines[closingStart];
    EXPECT_TRUE(startsWith(first, kClosingStart) && first.size() > 2 && first[2] != ' ')
        << "the closing paragraph should open with a no-break space and one space: \"" << first << '"';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != closingStart) {
            EXPECT_FALSE(startsWith(lines[i], kClosingStart)) << "line " << i + 1 << " also opens a paragraph";
        }
    }

    EXPECT_TRUE(endsWith(lines[closingStart + kClosingLines - 1], "So, do it!!!"))
        << lines[closingStart + kClosingLines - 1];
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "Good Luck!");
}

TEST(InformationText, AmountsUseADecimalCommaAndBytesAreAsciiOrNoBreakSpace)
{
    for (std::size_t i = 0; i < InformationText.size(); ++i) {
        const std::string_view line = InformationText[i];
        const auto wrong = dollarAmountWithPoint(line);
        EXPECT_FALSE(wrong.has_value()) << "line " << i + 1 << " has " << wrong.value_or("");
        EXPECT_TRUE(hasOnlyAllowedBytes(line, true)) << "line " << i + 1 << ": " << line;
    }
}

}  // namespace
