// What only the Qt realisation shows of the main window: its window flags,
// the text boxes' selection, and the labels' fonts and pixels.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

#include <regex>

#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"

namespace {

using namespace testing_support;

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = tk::WindowOf(*MainForm);
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
        ASSERT_FALSE(RegBox->Visible());
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
        EXPECT_FALSE(RegBox->Visible()) << "a dialog was left open";
    }

    QWidget* main_ = nullptr;
};

TEST_F(MainWindow, TheVisibleTextCanBeSelectedButNotChanged)
{
    LinkRecorder recorder;
    WhenShown(*RegBox, [&] {
        auto* edit = qobject_cast<QPlainTextEdit*>(tk::WidgetOf(RegBox->SpedMemo));
        ASSERT_NE(edit, nullptr);
        const QString before = edit->toPlainText();
        ClickWidget(edit, QPoint(20, 10));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "xyz");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->toPlainText(), before);
        EXPECT_TRUE(edit->textCursor().hasSelection()) << "the text can be selected";
        RegBox->Close();
    });
    MainForm->Spedia1Click();
}

// The whole text of each description shows: nothing to scroll to, no
// scroll bar, no stored line wrapped.
TEST_F(MainWindow, EveryShownDescriptionHasNothingToScrollTo)
{
    const std::pair<TMemo TRegBox::*, void (TMainForm::*)()> visits[] = {
        {&TRegBox::SpedMemo, &TMainForm::Spedia1Click},         {&TRegBox::SendMemo, &TMainForm::MoreInfo1Click},
        {&TRegBox::MoreMemo, &TMainForm::more1Click},           {&TRegBox::AllMemo, &TMainForm::All1Click},
        {&TRegBox::AuctMemo, &TMainForm::EmailThatCounts1Click}, {&TRegBox::GoingMemo, &TMainForm::Going1Click},
    };
    for (const auto& [memo, command] : visits) {
        SCOPED_TRACE((RegBox->*memo).Name());
        LinkRecorder recorder;
        WhenShown(*RegBox, [memo] {
            auto* edit = qobject_cast<QPlainTextEdit*>(tk::WidgetOf(RegBox->*memo));
            ASSERT_NE(edit, nullptr);
            EXPECT_FALSE(edit->verticalScrollBar()->isVisible());
            EXPECT_EQ(edit->verticalScrollBar()->maximum(), 0) << "there is nothing to scroll to";
            const int lineHeight = edit->fontMetrics().height();
            EXPECT_LE(edit->blockCount() * lineHeight + 2 * 2, edit->viewport()->height())
                << "the text runs past the box";
            for (QTextBlock b = edit->document()->firstBlock(); b.isValid(); b = b.next())
                EXPECT_EQ(b.layout()->lineCount(), 1) << "a stored line wraps: " << b.text().toStdString();
            RegBox->Close();
        });
        (MainForm->*command)();
    }
}

TEST_F(MainWindow, FixedSizeNoMaximiseTheMenuBarAboveTheClientArea)
{
    const int menuHeight = tk::MenuBarOf(*MainForm)->height();
    EXPECT_GT(menuHeight, 10);
    EXPECT_EQ(main_->size(), QSize(404, 139 + menuHeight)) << "the client area lies below the menu bar";
    EXPECT_EQ(main_->minimumSize(), main_->maximumSize()) << "no resizing";
    const Qt::WindowFlags flags = main_->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(main_->windowIcon().isNull()) << "the coin stack is the window's icon";
}

// The designed bitmap faces hold strikes for a pixel ratio of 1 only: at 2
// they would be drawn tiny and spaced out, so every window's text must be in
// an outline face there. Runs at a pixel ratio of 2 as its own ctest entry.
TEST(PixelRatio, AtTwoNoTextIsInABitmapFace)
{
    const qreal ratio = tk::WindowOf(*MainForm)->devicePixelRatio();
    if (ratio == 1.0)
        GTEST_SKIP() << "needs a pixel ratio other than 1 (QT_SCALE_FACTOR=2)";
    EXPECT_FALSE(tk::DesignedFacesInUse());
    int texts = 0;
    for (const TForm* form : {static_cast<const TForm*>(MainForm), static_cast<const TForm*>(AboutBox),
                              static_cast<const TForm*>(HelpBox), static_cast<const TForm*>(RegBox)}) {
        for (QWidget* w : tk::WindowOf(*form)->findChildren<QWidget*>()) {
            const std::string given = QFontInfo(w->font()).family().toStdString();
            SCOPED_TRACE(w->objectName().toStdString() + " in " + form->Caption());
            EXPECT_NE(given, "MS Sans Serif");
            EXPECT_NE(given, "Courier");
            ++texts;
        }
    }
    EXPECT_GT(texts, 0);
}

TEST_F(MainWindow, LabelsAndIconsAsDesigned)
{
    constexpr auto kRussian = TFontCharset::RUSSIAN_CHARSET;
    constexpr auto kDefault = TFontCharset::DEFAULT_CHARSET;
    struct Expect {
        TLabel TMainForm::*label;
        const char* caption;
        TBounds bounds;  // the designed box
        QColor colour;
        const char* font;  // the name the layout gives
        int height;
        TFontCharset charset;
        const char* face;          // what draws it where the designed faces are in use
        const char* fallbackFace;  // and where they are not
        bool exact;                // the caption keeps the designed box exactly
    };
    // clang-format off
    const Expect labels[] = {
        {&TMainForm::Label5, "EmailThatCounts", {80, 16, 120, 13}, QColor(0, 128, 128), "Courier", -13, kRussian,
         "Courier", "Liberation Mono", true},
        {&TMainForm::Label2, "Spedia.com", {80, 48, 50, 15}, QColor(0, 0, 255), "Times New Roman", -12, kRussian,
         "Liberation Serif", "Liberation Serif", false},
        {&TMainForm::Label4, "AllCommunity.com", {216, 48, 85, 13}, QColor(128, 0, 0), "MS Sans Serif", -11, kDefault,
         "MS Sans Serif", "DejaVu Sans", true},
        {&TMainForm::Label10, "Greenfield Online", {232, 72, 81, 13}, QColor(0, 0, 255), "MS Sans Serif", -11,
         kDefault, "MS Sans Serif", "DejaVu Sans", true},
        {&TMainForm::Label3, "InboxDollars.com", {16, 80, 96, 15}, QColor(255, 0, 0), "Arial", -12, kRussian,
         "Liberation Sans", "Liberation Sans", false},
        {&TMainForm::Label11, "PlatinClicks", {328, 80, 62, 15}, QColor(255, 0, 255), "Times New Roman", -13,
         kRussian, "Liberation Serif", "Liberation Serif", true},
        {&TMainForm::Label8, "AdReport.net", {144, 120, 64, 13}, QColor(0, 0, 0), "MS Sans Serif", -11, kDefault,
         "MS Sans Serif", "DejaVu Sans", false},
    };
    // clang-format on
    const bool designed = tk::DesignedFacesInUse();
    // The designed faces come with the program's dependencies; only the run
    // that hides them on purpose goes without.
    EXPECT_EQ(designed, qEnvironmentVariableIsEmpty("ZELLORY_TEST_FONT_DIR"));
    const QImage client = Grab(tk::ClientOf(*MainForm));
    for (const Expect& e : labels) {
        const TLabel& label = MainForm->*e.label;
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(label.Caption(), e.caption);
        QWidget* w = tk::WidgetOf(label);
        const TFont font = tk::DeclaredFontOf(label);
        EXPECT_STREQ(font.name, e.font);
        EXPECT_EQ(font.height, e.height);
        EXPECT_EQ(font.style, 0u) << "neither bold, italic nor underlined";
        EXPECT_EQ(font.charset, e.charset);
        EXPECT_EQ(w->font().family().toStdString(), designed ? e.face : e.fallbackFace);
        EXPECT_EQ(w->font().pixelSize(), -e.height);
        EXPECT_FALSE(w->font().bold() || w->font().italic() || w->font().underline());
        auto* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), e.caption) << "a screen reader reads the caption";

        // Auto-size keeps the designed box where the text fits and only grows
        // it where the font draws wider; the place never moves (but with the
        // window's scale, where the stand-in faces need one).
        const TBounds b = label.BoundsRect();
        const TBounds designedBox = Scaled(*MainForm, e.bounds);
        EXPECT_EQ(b.left, designedBox.left);
        EXPECT_EQ(b.top, designedBox.top);
        if (designed && e.exact) {
            EXPECT_EQ(b, e.bounds) << "the caption keeps its designed box";
        }
        EXPECT_GE(b.width, designedBox.width);
        EXPECT_GE(b.height, designedBox.height);
        // The outline stand-in draws at its own width, a fifth wider at most
        // (a wider caption must still fit its room, checked below).
        EXPECT_LE(b.width * 5, designedBox.width * 6) << "the stand-in font stays close to the original";
        const QRect box = ScaledRect(*MainForm, e.bounds);
        EXPECT_GT(CountColour(client, box, e.colour, 90), 12) << "the text is drawn in its colour inside its box";
        // Text wider than its box would be cut off at the right.
        EXPECT_LE(w->fontMetrics().horizontalAdvance(tk::FromAnsi(label.Caption())), b.width);

        // Whichever font draws it, a caption covers no coin and no other caption.
        const QRect taken(b.left, b.top, b.width, b.height);
        EXPECT_TRUE(tk::ClientOf(*MainForm)->rect().contains(taken));
        for (TImage* icon : {&MainForm->Image4, &MainForm->Image5, &MainForm->Image2, &MainForm->Image12,
                             &MainForm->Image8, &MainForm->Image3, &MainForm->Image10})
            EXPECT_FALSE(taken.intersects(QRect(icon->Left(), icon->Top(), 32, 32))) << icon->Name();
        for (const Expect& other : labels) {
            const TBounds o = (MainForm->*other.label).BoundsRect();
            if (other.label != e.label) {
                EXPECT_FALSE(taken.intersects(QRect(o.left, o.top, o.width, o.height))) << other.caption;
            }
        }
    }

    const QColor face = tk::ToQColor(clBtnFace);
    for (TImage* icon : {&MainForm->Image4, &MainForm->Image5, &MainForm->Image2, &MainForm->Image12, &MainForm->Image8,
                         &MainForm->Image3, &MainForm->Image10}) {
        SCOPED_TRACE(icon->Name());
        EXPECT_TRUE(icon->HasPicture());
        EXPECT_EQ(icon->Model().props.bounds.width, 33);
        EXPECT_EQ(icon->Model().props.bounds.height, 33);
        EXPECT_EQ(icon->BoundsRect(), Scaled(*MainForm, icon->Model().props.bounds));
        const QRect art(icon->Left(), icon->Top(), 32, 32);
        EXPECT_GT(CountColour(client, art, QColor(255, 255, 0), 150), 40) << "gold coins at the icon's place";
        // The 33rd row and column lie outside the 32 x 32 art.
        EXPECT_EQ(CountColour(client, QRect(icon->Left(), icon->Top() + 32, 33, 1), face, 0), 33);
        // The corners are transparent: the window colour shows through.
        EXPECT_EQ(client.pixelColor(icon->Left(), icon->Top()), face);
    }
}

// The stretch a caption is narrowed to, found the long way: every stretch from
// unstretched down, each measured, passing those that narrow nothing, until
// one fits its room or the next would narrow it past the least narrowing
// allowed. 0 where the caption fits as it is or its face cannot be narrowed.
int StretchFoundStepByStep(const QFont& font, const QString& text, int room)
{
    const auto widthAt = [&](int stretch) {
        QFont f = font;
        if (stretch != 0)
            f.setStretch(stretch);
        return QFontMetrics(f).size(Qt::TextSingleLine, text).width();
    };
    const int own = widthAt(0);
    const QFontInfo resolved(font);
    if (own <= room || !QFontDatabase::isScalable(resolved.family(), resolved.styleName()))
        return 0;
    int best = 0;
    for (int stretch = 100; stretch >= 1; --stretch) {
        const int w = widthAt(stretch);
        if (w >= own)
            continue;
        if (w * 100 < own * tk::kLeastNarrowingPercent)
            break;
        best = stretch;
        if (w <= room)
            break;
    }
    return best;
}

// Each caption is drawn narrowed exactly as far as measuring every stretch
// would narrow it, though the program measures fewer.
TEST(CaptionNarrowing, EveryCaptionIsNarrowedAsFarAsMeasuringEveryStretchFinds)
{
    struct Caption {
        const char* name;
        const TControl* control;
        std::string caption;
        int shadow;
    };
    const Caption captions[] = {
        {"Label5", &MainForm->Label5, MainForm->Label5.Caption(), 0},
        {"Label2", &MainForm->Label2, MainForm->Label2.Caption(), 0},
        {"Label4", &MainForm->Label4, MainForm->Label4.Caption(), 0},
        {"Label10", &MainForm->Label10, MainForm->Label10.Caption(), 0},
        {"Label3", &MainForm->Label3, MainForm->Label3.Caption(), 0},
        {"Label11", &MainForm->Label11, MainForm->Label11.Caption(), 0},
        {"Label8", &MainForm->Label8, MainForm->Label8.Caption(), 0},
        {"about Label1", &AboutBox->Label1, AboutBox->Label1.Caption(), 0},
        {"about Label4", &AboutBox->Label4, AboutBox->Label4.Caption(), 0},
        {"about Label5", &AboutBox->Label5, AboutBox->Label5.Caption(), 0},
        {"RxLabel1", &AboutBox->RxLabel1, AboutBox->RxLabel1.Caption(), 1},
        {"RxLabel2", &AboutBox->RxLabel2, AboutBox->RxLabel2.Caption(), 1},
        {"RxLabel3", &AboutBox->RxLabel3, AboutBox->RxLabel3.Caption(), 1},
        {"RxLabel4", &AboutBox->RxLabel4, AboutBox->RxLabel4.Caption(), 1},
    };
    int narrowed = 0;
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.name);
        const QFont declared = tk::ToQFont(tk::DeclaredFontOf(*c.control), 1.0);
        const int room = c.control->BoundsRect().width - c.shadow;
        const int expected = StretchFoundStepByStep(declared, tk::FromAnsi(c.caption), room);
        EXPECT_EQ(tk::WidgetOf(*c.control)->font().stretch(), expected);
        narrowed += expected != 0 ? 1 : 0;
    }
    if (tk::DesignedFacesInUse() && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(narrowed, 2) << "the two Times New Roman captions of the main window are drawn narrowed";
    }
}

}  // namespace
