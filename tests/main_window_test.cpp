// The main window and its sponsor commands, driven through the real widgets.
#include <gtest/gtest.h>

#include <QAccessible>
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

// Every description text of the dialog, to check that exactly one shows.
const std::pair<const char*, TMemo TRegBox::*> kMemos[] = {
    {"SpedMemo", &TRegBox::SpedMemo},   {"SendMemo", &TRegBox::SendMemo}, {"AllMemo", &TRegBox::AllMemo},
    {"GoingMemo", &TRegBox::GoingMemo}, {"AuctMemo", &TRegBox::AuctMemo}, {"MoreMemo", &TRegBox::MoreMemo},
};

std::vector<std::string> VisibleMemos()
{
    std::vector<std::string> names;
    for (const auto& [name, memo] : kMemos)
        if ((RegBox->*memo).Visible())
            names.push_back(name);
    return names;
}

struct Command {
    const char* name;
    TLabel TMainForm::*label;
    Qt::Key group;      // access key of the menu group
    int groupIndex;     // which group, since two share a key
    Qt::Key item;       // access key of the item
    const char* title;  // nullptr: a direct command
    const char* memo;
    std::string link;
};

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"Spedia", &TMainForm::Label2, Qt::Key_S, 0, Qt::Key_S, "Spedia", "SpedMemo",
         "http://www.spedia.com/cgi-bin/dir/tz.cgi?run=show_svc&fl=8&vid=1043817"},
        {"InboxDollars", &TMainForm::Label3, Qt::Key_M, 1, Qt::Key_I, "InboxDollars", "SendMemo",
         "http://www.inboxdollars.com/signup.php?ref=0052671"},
        {"SendMoreInfo", nullptr, Qt::Key_M, 1, Qt::Key_S, "SendMoreInfo", "MoreMemo",
         "http://www.sendmoreinfo.com/id/318204"},
        {"AllCommunity", &TMainForm::Label4, Qt::Key_M, 1, Qt::Key_A, "AllCommunity", "AllMemo",
         "http://www.allcommunity.com/all.members/zellory/"},
        {"EmailThatCounts", &TMainForm::Label5, Qt::Key_M, 1, Qt::Key_M, "EmailThatCounts", "AuctMemo",
         "http://www.emailthatcounts.com/cgi-bin/srwp.pl?27416"},
        {"PlatinClicks", &TMainForm::Label11, Qt::Key_C, 2, Qt::Key_L, "PlatinClicks", "GoingMemo",
         "http://www.platinclicks.com/cgi-bin/signup.cgi?r=zellory"},
        {"Surveys", &TMainForm::Label10, Qt::Key_S, 3, Qt::Key_G, nullptr, nullptr,
         std::string(deployer::kHomePage) + "/survey.htm"},
        {"Webmaster", &TMainForm::Label8, Qt::Key_W, 4, Qt::Key_R, nullptr, nullptr,
         std::string(deployer::kHomePage) + "/web.htm"},
    };
    return commands;
}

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
        EXPECT_TRUE(VisibleMemos().empty()) << "a visit left a text shown";
    }

    // Opens the item through the menu bar's access keys, as a user would:
    // Alt and the group's key opens the first group with that key; where two
    // groups share it, the arrow keys move on to the other.
    void ChooseFromMenu(const Command& c)
    {
        const QList<QAction*> groups = tk::MenuBarOf(*MainForm)->actions();
        QMenu* menu = groups[c.groupIndex]->menu();
        // A window manager gives the focus back when a dialog closes; the
        // offscreen platform has none.
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        QTest::qWait(50);  // the menu bar settles after a menu closes, as a user's pause allows
        QTest::keyClick(main_, c.group, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) << c.name;
        for (int i = 0; i < groups.size() && QApplication::activePopupWidget() != menu; ++i) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
            (void)QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }, 500);
        }
        ASSERT_EQ(QApplication::activePopupWidget(), menu) << c.name;
        QTest::keyClick(menu, c.item);
    }

    QWidget* main_ = nullptr;
};

// Drives one command end to end, started by start(), and checks what the user
// sees on the way: the dialog's caption and text, then the link, once.
void ExpectCommand(const Command& c, const std::function<void()>& start)
{
    LinkRecorder recorder;
    bool sawDialog = false;
    if (c.title != nullptr) {
        WhenShown(*RegBox, [&] {
            sawDialog = true;
            EXPECT_EQ(RegBox->Caption(), c.title);
            EXPECT_EQ(tk::WindowOf(*RegBox)->windowTitle().toStdString(), c.title);
            EXPECT_EQ(VisibleMemos(), std::vector<std::string>{c.memo});
            // The whole text shows: nothing to scroll to, no scroll bar.
            for (const auto& [name, memo] : kMemos) {
                auto* edit = qobject_cast<QPlainTextEdit*>(tk::WidgetOf(RegBox->*memo));
                if (name != std::string(c.memo) || edit == nullptr)
                    continue;
                EXPECT_FALSE(edit->verticalScrollBar()->isVisible());
                EXPECT_EQ(edit->verticalScrollBar()->maximum(), 0) << "there is nothing to scroll to";
                const int lineHeight = edit->fontMetrics().height();
                EXPECT_LE(edit->blockCount() * lineHeight + 2 * 2, edit->viewport()->height())
                    << "the text runs past the box";
                for (QTextBlock b = edit->document()->firstBlock(); b.isValid(); b = b.next())
                    EXPECT_EQ(b.layout()->lineCount(), 1) << "a stored line wraps: " << b.text().toStdString();
            }
            EXPECT_TRUE(recorder.requests.empty()) << "the link opens only after the dialog closes";
            ClickWidget(tk::WidgetOf(RegBox->RegBtn));
        });
    }
    start();
    QTest::qWait(0);
    EXPECT_EQ(sawDialog, c.title != nullptr) << c.name;
    EXPECT_FALSE(RegBox->Visible());
    ASSERT_EQ(recorder.Files(), std::vector<std::string>{c.link}) << c.name;
    const ShellRequest& r = recorder.requests[0];
    EXPECT_EQ(r.operation, "open");
    EXPECT_EQ(r.showCommand, SW_SHOW);
    EXPECT_EQ(r.owner, MainForm->Handle());
}

TEST_F(MainWindow, EveryCommandByItsLabel)
{
    for (const Command& c : Commands()) {
        if (c.label == nullptr)
            continue;  // SendMoreInfo has a menu item only
        SCOPED_TRACE(c.name);
        QWidget* label = tk::WidgetOf(MainForm->*c.label);
        ExpectCommand(c, [&] { ClickWidget(label, QPoint(3, 3)); });
    }
}

TEST_F(MainWindow, EveryCommandByItsMenuItemThroughAccessKeys)
{
    for (const Command& c : Commands()) {
        SCOPED_TRACE(c.name);
        ExpectCommand(c, [&] { ChooseFromMenu(c); });
    }
}

TEST_F(MainWindow, TwoVisitsInARowShowOnlyTheSecondTextUnderTheSecondTitle)
{
    ExpectCommand(Commands()[0], [] { MainForm->Spedia1Click(); });
    ExpectCommand(Commands()[1], [] { MainForm->MoreInfo1Click(); });
    EXPECT_EQ(RegBox->Caption(), "InboxDollars") << "the caption stays after the dialog closes";
}

struct CloseCase {
    const char* what;
    std::function<void()> close;
};

TEST_F(MainWindow, TheDialogClosedAnyWayStillOpensTheLinkAndEscClosesNothing)
{
    const CloseCase cases[] = {
        {"close box", [] { tk::WindowOf(*RegBox)->close(); }},
        {"Enter", [] { PressKey(Qt::Key_Return); }},
        {"Space", [] { PressKey(Qt::Key_Space); }},
        {"keypad Enter", [] { PressKey(Qt::Key_Enter); }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        LinkRecorder recorder;
        WhenShown(*RegBox, [&] {
            EXPECT_EQ(QApplication::focusWidget(), tk::WidgetOf(RegBox->RegBtn)) << "Registration has the focus";
            PressKey(Qt::Key_Escape);
            QTest::qWait(20);
            EXPECT_TRUE(RegBox->Visible()) << "Esc must not close the dialog";
            EXPECT_TRUE(recorder.requests.empty());
            c.close();
        });
        MainForm->Going1Click();
        EXPECT_EQ(recorder.Files(), std::vector<std::string>{Commands()[5].link});
    }
}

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

TEST_F(MainWindow, MenuTreeAsDesigned)
{
    struct Row {
        const char* caption;
        bool isDefault;
        int image;
        const char* shortcut;
    };
    const std::vector<std::pair<const char*, std::vector<Row>>> expected = {
        {"&Surfing", {{"&Spedia", true, 0, ""}}},
        {"&Mails",
         {{"&InboxDollars", true, 0, ""},
          {"&SendMoreInfo", false, 0, ""},
          {"&AllCommunity", false, 0, ""},
          {"E&mailThatCounts", false, 0, ""}}},
        {"&Clicks", {{"P&latinClicks", true, 0, ""}}},
        {"&Surveys", {{"&Greenfield Online", true, 0, ""}}},
        {"&Webmaster", {{"&Reporting", true, 0, ""}}},
        {"&Help",
         {{"&Information", false, 3, "F1"},
          {"-", false, -1, ""},
          {"&About...", false, 2, "Ctrl+F1"},
          {"&Home Page", false, 4, "Shift+F1"}}},
    };
    const TMenuItem& root = MainForm->MainMenu1.Items();
    const QList<QAction*> bar = tk::MenuBarOf(*MainForm)->actions();
    ASSERT_EQ(root.Count(), static_cast<int>(expected.size()));
    ASSERT_EQ(bar.size(), static_cast<int>(expected.size()));
    for (int g = 0; g < root.Count(); ++g) {
        const TMenuItem& group = *root.Items(g);
        SCOPED_TRACE(expected[g].first);
        EXPECT_EQ(group.Caption(), expected[g].first);
        EXPECT_EQ(bar[g]->text().toStdString(), expected[g].first) << "the bar's order";
        const QList<QAction*> actions = bar[g]->menu()->actions();
        ASSERT_EQ(group.Count(), static_cast<int>(expected[g].second.size()));
        ASSERT_EQ(actions.size(), group.Count());
        for (int i = 0; i < group.Count(); ++i) {
            const Row& row = expected[g].second[static_cast<std::size_t>(i)];
            const TMenuItem& item = *group.Items(i);
            QAction* action = actions[i];
            SCOPED_TRACE(row.caption);
            EXPECT_EQ(tk::ActionOf(item), action);
            if (std::string(row.caption) == "-") {
                EXPECT_TRUE(action->isSeparator());
                continue;
            }
            EXPECT_EQ(action->text().toStdString(), row.caption);
            EXPECT_EQ(action->font().bold(), row.isDefault) << "a default item is drawn in bold";
            EXPECT_EQ(item.ImageIndex(), row.image);
            EXPECT_FALSE(action->icon().isNull()) << "every item shows its picture";
            EXPECT_EQ(action->shortcut().toString().toStdString(), row.shortcut);
        }
    }
    // The shortcuts as stored: virtual-key code plus modifier flags.
    EXPECT_EQ(MainForm->Contents1.ShortCut(), 112);
    EXPECT_EQ(MainForm->About1.ShortCut(), 16496);
    EXPECT_EQ(MainForm->Home1.ShortCut(), 8304);
}

TEST_F(MainWindow, HintShowsOverTheClientAreaLabelsAndIconsAndIconsTakeNoClick)
{
    QWidget* places[] = {tk::ClientOf(*MainForm), tk::WidgetOf(MainForm->Label11), tk::WidgetOf(MainForm->Label8),
                         tk::WidgetOf(MainForm->Image8)};
    for (QWidget* w : places) {
        SCOPED_TRACE(w->objectName().toStdString());
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000);
        const QPoint pos(2, 2);
        QHelpEvent help(QEvent::ToolTip, pos, w->mapToGlobal(pos));
        QApplication::sendEvent(w, &help);
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
        EXPECT_EQ(QToolTip::text().toStdString(), "Register and earn!");
    }
    QToolTip::hideText();

    LinkRecorder recorder;
    for (TImage* icon : {&MainForm->Image4, &MainForm->Image5, &MainForm->Image2, &MainForm->Image12, &MainForm->Image8,
                         &MainForm->Image3, &MainForm->Image10})
        ClickWidget(tk::WidgetOf(*icon));
    QTest::qWait(20);
    EXPECT_TRUE(recorder.requests.empty());
    EXPECT_FALSE(RegBox->Visible());
}

TEST_F(MainWindow, FixedSizeNoMaximiseAtItsDesignedPlace)
{
    EXPECT_EQ(MainForm->Caption(), "Zellory");
    EXPECT_EQ(main_->windowTitle().toStdString(), "Zellory");
    EXPECT_EQ(MainForm->ClientWidth(), 404);
    EXPECT_EQ(MainForm->ClientHeight(), 139);
    const int menuHeight = tk::MenuBarOf(*MainForm)->height();
    EXPECT_GT(menuHeight, 10);
    EXPECT_EQ(main_->size(), QSize(404, 139 + menuHeight)) << "the client area lies below the menu bar";
    EXPECT_EQ(main_->minimumSize(), main_->maximumSize()) << "no resizing";
    const Qt::WindowFlags flags = main_->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(main_->pos(), QPoint(209, 151));
    EXPECT_FALSE(main_->windowIcon().isNull()) << "the coin stack is the window's icon";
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
         "MS Sans Serif", "DejaVu Sans Condensed", true},
        {&TMainForm::Label10, "Greenfield Online", {232, 72, 81, 13}, QColor(0, 0, 255), "MS Sans Serif", -11,
         kDefault, "MS Sans Serif", "DejaVu Sans Condensed", true},
        {&TMainForm::Label3, "InboxDollars.com", {16, 80, 96, 15}, QColor(255, 0, 0), "Arial", -12, kRussian,
         "Liberation Sans", "Liberation Sans", false},
        {&TMainForm::Label11, "PlatinClicks", {328, 80, 62, 15}, QColor(255, 0, 255), "Times New Roman", -13,
         kRussian, "Liberation Serif", "Liberation Serif", true},
        {&TMainForm::Label8, "AdReport.net", {144, 120, 64, 13}, QColor(0, 0, 0), "MS Sans Serif", -11, kDefault,
         "MS Sans Serif", "DejaVu Sans Condensed", false},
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
        // it where the font draws wider; the place never moves.
        const TBounds b = label.BoundsRect();
        EXPECT_EQ(b.left, e.bounds.left);
        EXPECT_EQ(b.top, e.bounds.top);
        if (designed && e.exact) {
            EXPECT_EQ(b, e.bounds) << "the caption keeps its designed box";
        }
        EXPECT_GE(b.width, e.bounds.width);
        EXPECT_GE(b.height, e.bounds.height);
        EXPECT_LE(b.width, e.bounds.width + 8) << "the stand-in font stays close to the original";
        const QRect box(e.bounds.left, e.bounds.top, e.bounds.width, e.bounds.height);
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
            if (other.label != e.label)
                EXPECT_FALSE(taken.intersects(QRect(o.left, o.top, o.width, o.height))) << other.caption;
        }
    }

    const QColor face = tk::ToQColor(clBtnFace);
    for (TImage* icon : {&MainForm->Image4, &MainForm->Image5, &MainForm->Image2, &MainForm->Image12, &MainForm->Image8,
                         &MainForm->Image3, &MainForm->Image10}) {
        SCOPED_TRACE(icon->Name());
        EXPECT_TRUE(icon->HasPicture());
        EXPECT_EQ(icon->Width(), 33);
        EXPECT_EQ(icon->Height(), 33);
        const QRect art(icon->Left(), icon->Top(), 32, 32);
        EXPECT_GT(CountColour(client, art, QColor(255, 255, 0), 150), 40) << "gold coins at the icon's place";
        // The 33rd row and column lie outside the 32 x 32 art.
        EXPECT_EQ(CountColour(client, QRect(icon->Left(), icon->Top() + 32, 33, 1), face, 0), 33);
        // The corners are transparent: the window colour shows through.
        EXPECT_EQ(client.pixelColor(icon->Left(), icon->Top()), face);
    }
}

}  // namespace
