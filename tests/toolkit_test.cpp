// The component layer's own rules: text decoding, shortcuts, pictures,
// scaling and the checks over every window's declared layout.
#include <gtest/gtest.h>

#include <set>

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"

namespace {

using namespace testing_support;

TEST(Text, WindowsCyrillicAndTheNoBreakSpaceDecode)
{
    const struct {
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"Zellory", "Zellory"},
        {"\xA0 So", "\xC2\xA0 So"},
        {"\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 \xE4\xEB\xFF \xE7\xE0\xF0\xE0\xE1\xEE\xF2\xEA\xE0",
         "Программа для заработка"},
        {"\xB8\xA8", "ёЁ"},
        {"", ""},
        {"\x98", "\xEF\xBF\xBD"},  // the one unassigned byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::FromAnsi(c.ansi), QString::fromUtf8(c.utf8)) << c.utf8;
}

TEST(ShortCuts, VirtualKeyCodesWithModifierFlags)
{
    const struct {
        TShortCut code;
        const char* text;
    } cases[] = {
        {112, "F1"}, {16496, "Ctrl+F1"}, {8304, "Shift+F1"}, {0x7B, "F12"}, {scCtrl | 0x41, "Ctrl+A"},
        {0, ""},     {0x01, ""},  // a mouse button is no key
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::KeySequenceOf(c.code).toString().toStdString(), c.text) << c.code;
}

TEST(Pictures, EveryEmbeddedPictureLoads)
{
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {
        {"coin.ico", {32, 32}},      {"imagelist.bmp", {64, 32}}, {"imagelist_mask.bmp", {64, 32}},
        {"handshake.bmp", {16, 16}}, {"okglyph.bmp", {16, 16}},   {"about.jpg", {48, 56}},
    };
    for (const auto& p : pictures) {
        const QImage image = tk::LoadPicture(p.name);
        EXPECT_FALSE(image.isNull()) << p.name;
        EXPECT_EQ(image.size(), p.size) << p.name;
    }
    EXPECT_TRUE(tk::LoadPicture("no-such-picture.png").isNull());
}

TEST(Pictures, CoinIconHasSixteenColoursAndAMask)
{
    const QImage coin = tk::LoadPicture("coin.ico").convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> colours;
    int transparent = 0;
    for (int y = 0; y < coin.height(); ++y)
        for (int x = 0; x < coin.width(); ++x) {
            const QRgb p = coin.pixel(x, y);
            if (qAlpha(p) == 0)
                ++transparent;
            else
                colours.insert(p);
        }
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GT(transparent, 100) << "the mask leaves the background clear";
}

TEST(Pictures, GlyphBottomLeftColourIsTransparent)
{
    for (const char* name : {"handshake.bmp", "okglyph.bmp"}) {
        const QImage image = tk::LoadPicture(name);
        const QImage glyph = tk::ToQImage(tk::WithTransparentKey(tk::ToPixels(image)));
        const QRgb key = image.pixel(0, image.height() - 1);
        int keyed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool isKey = image.pixel(x, y) == key;
                keyed += isKey;
                EXPECT_EQ(qAlpha(glyph.pixel(x, y)) == 0, isKey) << name << " at " << x << "," << y;
            }
        EXPECT_GT(keyed, 0) << name;
    }
}

TEST(ImageList, FivePicturesCutFromTheStripRowByRowTransparentWhereTheMaskIsWhite)
{
    const TImageList& list = MainForm->ImageList;
    const QImage strip = tk::LoadPicture("imagelist.bmp");
    const QImage mask = tk::LoadPicture("imagelist_mask.bmp");
    ASSERT_GE(list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QImage cell = tk::ToQImage(list.Model().images[static_cast<std::size_t>(i)]);
        ASSERT_EQ(cell.size(), QSize(16, 16));
        const int left = (i % 4) * 16;  // four to a row
        const int top = (i / 4) * 16;
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool white = qGray(mask.pixel(left + x, top + y)) > 127;
                const QRgb p = cell.pixel(x, y);
                EXPECT_EQ(qAlpha(p) == 0, white) << x << "," << y;
                if (!white) {
                    ++opaque;
                    EXPECT_EQ(p, strip.pixel(left + x, top + y) | 0xFF000000u);
                }
            }
        EXPECT_GT(opaque, 20) << "a picture, not an empty cell";
    }
}

// A small window for the layer's own rules.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(const FormLayout<TProbeForm>& layout) { ApplyLayout(*this, layout); }
    TLabel Label1;
    TBitBtn Button1;
    int clicks = 0;
    void Label1Click() { ++clicks; }
};

TEST(Scaling, AWindowFontThatMeasuresOtherwiseScalesTheWholeWindow)
{
    static const ComponentDecl<TProbeForm> components[] = {
        {.props = {.name = "Label1", .bounds = {10, 20, 40, 13}},
         .kind =
             LabelSpec<TProbeForm>{.slot = &TProbeForm::Label1, .caption = "x", .onClick = &TProbeForm::Label1Click}},
    };
    struct Case {
        int height;  // the window font's
        bool scaled;
    };
    for (const Case c : {Case{-11, false}, Case{-22, true}}) {
        const FormLayout<TProbeForm> layout{
            .form = {.caption = "Probe", .clientWidth = 200, .clientHeight = 100, .font = TFont{.height = c.height}},
            .components = components};
        TProbeForm form(layout);
        const double k = QFontMetrics(tk::ToQFont(TFont{.height = c.height}, 1.0)).height() / 13.0;
        SCOPED_TRACE(c.height);
        EXPECT_EQ(form.ScaleFactor() != 1.0, c.scaled);
        EXPECT_DOUBLE_EQ(form.ScaleFactor(), c.scaled ? k : 1.0);
        EXPECT_EQ(form.ClientWidth(), static_cast<int>(std::lround(200 * form.ScaleFactor())));
        EXPECT_EQ(form.Label1.Left(), static_cast<int>(std::lround(10 * form.ScaleFactor())));
        EXPECT_EQ(form.Label1.Width(), static_cast<int>(std::lround(40 * form.ScaleFactor())));
        form.Label1.Click();
        EXPECT_EQ(form.clicks, 1) << "the declared handler is bound";
    }
}

// Checks over every window's declared layout.
template <class F>
void ExpectSoundLayout(const FormLayout<F>& layout)
{
    std::set<std::string> names;
    std::set<int> tabOrders;
    for (const ComponentDecl<F>& c : layout.components) {
        SCOPED_TRACE(c.props.name);
        EXPECT_TRUE(names.insert(c.props.name).second) << "names are unique";
        const TBounds& b = c.props.bounds;
        EXPECT_GE(b.left, 0);
        EXPECT_GE(b.top, 0);
        EXPECT_LE(b.left + b.width, layout.form.clientWidth) << "inside its window";
        EXPECT_LE(b.top + b.height, layout.form.clientHeight) << "inside its window";
        if (c.props.tabOrder >= 0) {
            EXPECT_TRUE(tabOrders.insert(c.props.tabOrder).second) << "tab orders are distinct";
        }
    }
}

TEST(DeclaredLayouts, NamesUniqueComponentsInsideTheirWindowsTabOrdersDistinct)
{
    ExpectSoundLayout(TMainForm::Layout());
    ExpectSoundLayout(TRegBox::Layout());
    ExpectSoundLayout(THelpBox::Layout());
    ExpectSoundLayout(TAboutBox::Layout());
}

TEST(DeclaredLayouts, MenuShortcutsAndAccessKeysWithinAGroupAreDistinct)
{
    std::set<TShortCut> shortcuts;
    const TMenuItem& root = MainForm->MainMenu1.Items();
    for (int g = 0; g < root.Count(); ++g) {
        std::set<char> keys;
        for (int i = 0; i < root.Items(g)->Count(); ++i) {
            const TMenuItem& item = *root.Items(g)->Items(i);
            if (item.ShortCut() != 0) {
                EXPECT_TRUE(shortcuts.insert(item.ShortCut()).second) << item.Caption();
            }
            const std::string caption = item.Caption();
            const auto amp = caption.find('&');
            if (amp != std::string::npos && amp + 1 < caption.size()) {
                EXPECT_TRUE(keys.insert(static_cast<char>(std::tolower(caption[amp + 1]))).second) << caption;
            }
        }
    }
}

}  // namespace
