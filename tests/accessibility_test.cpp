// What a screen reader finds in the program's windows: frames and dialogs
// named by their captions, modal while they run; the clickable labels as
// named links it can press; the information text; and no change to what the
// keyboard reaches.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

#include "forms/AboutUnit.h"
#include "forms/DeployerValues.h"
#include "forms/HelpText.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/TestSupport.h"
#include "toolkit/qt/Accessibility.h"

namespace {

using namespace testing_support;

QAccessibleInterface* InterfaceOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QString LabelText(const TLabel& label)
{
    auto* widget = qobject_cast<QLabel*>(tk::WidgetOf(label));
    return widget != nullptr ? widget->text() : QString();
}

struct Clickable {
    const char* name;
    const TLabel* label;
};

// Every label with a click handler, in both windows that have them.
std::vector<Clickable> ClickableLabels()
{
    return {
        {"EmailThatCounts", &MainForm->Label5}, {"Spedia", &MainForm->Label2},
        {"AllCommunity", &MainForm->Label4},    {"Greenfield Online", &MainForm->Label10},
        {"InboxDollars", &MainForm->Label3},    {"PlatinClicks", &MainForm->Label11},
        {"Reporting", &MainForm->Label8},       {"About e-mail", &AboutBox->Label4},
        {"About home page", &AboutBox->Label5},
    };
}

TEST(Accessibility, EveryClickableLabelIsAPressableLinkNamedByItsText)
{
    for (const Clickable& c : ClickableLabels()) {
        SCOPED_TRACE(c.name);
        QWidget* widget = tk::WidgetOf(*c.label);
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* iface = InterfaceOf(widget);
        ASSERT_NE(iface, nullptr);
        ASSERT_TRUE(iface->isValid());
        EXPECT_EQ(iface->object(), widget);
        EXPECT_EQ(iface->role(), QAccessible::Link);
        EXPECT_FALSE(LabelText(*c.label).isEmpty());
        EXPECT_EQ(iface->text(QAccessible::Name), LabelText(*c.label));
        EXPECT_EQ(iface->text(QAccessible::Name), tk::FromAnsi(c.label->Caption()));
        EXPECT_TRUE(iface->state().linked);

        QAccessibleActionInterface* actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << actions->actionNames().join(", ").toStdString();
    }
}

TEST(Accessibility, TheLinksStayOutOfTheKeyboardFocusChain)
{
    for (const Clickable& c : ClickableLabels()) {
        SCOPED_TRACE(c.name);
        QWidget* widget = tk::WidgetOf(*c.label);
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
        QAccessibleInterface* iface = InterfaceOf(widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_FALSE(iface->state().focusable);
        EXPECT_FALSE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    }
}

struct Plain {
    const char* name;
    std::function<QWidget*()> widget;
    QAccessible::Role role;
    QString accessibleName;
};

TEST(Accessibility, WhatCannotBeClickedHasNoPressAction)
{
    const Plain cases[] = {
        {"the about box's title", [] { return tk::WidgetOf(AboutBox->Label1); }, QAccessible::StaticText,
         QStringLiteral("Zellory")},
        {"a coin", [] { return tk::WidgetOf(MainForm->Image4); }, QAccessible::Graphic, QString()},
        {"the about picture", [] { return tk::WidgetOf(AboutBox->Image1); }, QAccessible::Graphic, QString()},
        {"a shadowed caption", [] { return tk::WidgetOf(AboutBox->RxLabel1); }, QAccessible::StaticText,
         QStringLiteral("Version 2.00")},
        {"the copyright", [] { return tk::WidgetOf(AboutBox->RxLabel2); }, QAccessible::StaticText,
         tk::FromAnsi(deployer::kCopyright)},
    };
    for (const Plain& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = InterfaceOf(c.widget());
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.accessibleName);
        EXPECT_FALSE(iface->state().linked);
        if (QAccessibleActionInterface* actions = iface->actionInterface()) {
            EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }
}

// Presses labels from the main window as it is when the user works in it,
// and leaves the sponsor page's caption as it found it for the tests that
// read it.
class Pressing : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedCaption_ = RegBox->Caption();
        QWidget* main = tk::WindowOf(*MainForm);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override
    {
        EXPECT_FALSE(RegBox->Visible()) << "a dialog was left open";
        RegBox->SetCaption(savedCaption_);
    }

    // Presses target as a screen reader would. The press must answer at once:
    // the sponsor's page comes afterwards from the event loop (sawDialog is
    // set while it shows), and its link once the page has closed.
    static void PressAndSeeTheDialogThenTheLink(QAccessibleInterface* target, const bool& sawDialog,
                                                const LinkRecorder& recorder, const std::string& link)
    {
        target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(sawDialog) << "the dialog must not run inside the screen reader's request";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.requests.empty(); }, 10000));
        EXPECT_TRUE(sawDialog);
        EXPECT_FALSE(RegBox->Visible());
        EXPECT_EQ(recorder.Files(), std::vector<std::string>{link});
    }

private:
    std::string savedCaption_;
};

TEST_F(Pressing, TheSurveysLinkAsksForTheSurveysPageWithoutMovingTheFocus)
{
    QWidget* focusBefore = QApplication::focusWidget();

    LinkRecorder recorder;
    QAccessibleInterface* iface = InterfaceOf(tk::WidgetOf(MainForm->Label10));
    ASSERT_NE(iface, nullptr);
    ASSERT_EQ(iface->text(QAccessible::Name), QStringLiteral("Greenfield Online"));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press runs from the event loop, so a screen reader's request returns
    // even when the command opens a modal dialog.
    EXPECT_TRUE(recorder.requests.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.requests.empty(); }, 5000));
    QTest::qWait(0);
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{TMainForm::SurveysLink()}) << "asked once, for the surveys";
    EXPECT_EQ(recorder.requests[0].owner, MainForm->Handle());
    EXPECT_EQ(QApplication::focusWidget(), focusBefore);
}

TEST_F(Pressing, ASponsorLinkShowsItsPageThenOpensItsSignup)
{
    LinkRecorder recorder;
    bool sawDialog = false;
    WhenShown(*RegBox, [&] {
        sawDialog = true;
        EXPECT_EQ(RegBox->Caption(), TMainForm::Sponsors().spedia.title);
        EXPECT_TRUE(recorder.requests.empty()) << "the link opens only after the page closes";
        ClickWidget(tk::WidgetOf(RegBox->RegBtn));
    });
    QAccessibleInterface* iface = InterfaceOf(tk::WidgetOf(MainForm->Label2));
    ASSERT_NE(iface, nullptr);
    PressAndSeeTheDialogThenTheLink(iface, sawDialog, recorder, TMainForm::Sponsors().spedia.link);
}

// A screen reader's press waits for the event loop; when a dialog opens
// before the loop gets to it, the main window is blocked by then and the
// press is dropped: it must not run inside the dialog's modal run, nor after.
TEST_F(Pressing, APressQueuedBeforeADialogOpensDoesNotRunInsideIt)
{
    LinkRecorder recorder;
    QAccessibleInterface* surveys = InterfaceOf(tk::WidgetOf(MainForm->Label10));
    ASSERT_NE(surveys, nullptr);
    int shown = 0;
    std::vector<std::string> openedInside;
    std::string captionInside;
    WhenShown(*RegBox, [&] {
        // The dialog's run has gone round its loop by now: whatever was
        // queued before it opened has had its turn.
        ++shown;
        openedInside = recorder.Files();
        captionInside = RegBox->Caption();
        ClickWidget(tk::WidgetOf(RegBox->RegBtn));
    });
    surveys->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(recorder.requests.empty()) << "the press ran inside the screen reader's request";
    MainForm->Going1Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(openedInside, std::vector<std::string>{}) << "the queued press ran inside the dialog's modal run";
    EXPECT_EQ(captionInside, TMainForm::Sponsors().platinClicks.title);
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{TMainForm::Sponsors().platinClicks.link})
        << "only the dialog's own link, once it closed";
}

TEST(Accessibility, EachWindowIsNamedByItsCaption)
{
    const std::pair<const char*, TForm*> forms[] = {
        {"main", MainForm}, {"about", AboutBox}, {"help", HelpBox}, {"sponsor page", RegBox}};
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        QAccessibleInterface* iface = InterfaceOf(tk::WindowOf(*form));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), tk::FromAnsi(form->Caption()));
    }
    EXPECT_EQ(InterfaceOf(tk::WindowOf(*MainForm))->text(QAccessible::Name), QStringLiteral("Zellory"));
    EXPECT_EQ(InterfaceOf(tk::WindowOf(*AboutBox))->text(QAccessible::Name), QStringLiteral("About..."));

    // The sponsor page's caption changes with each sponsor; its name follows.
    const std::string saved = RegBox->Caption();
    RegBox->SetCaption("PlatinClicks");
    EXPECT_EQ(InterfaceOf(tk::WindowOf(*RegBox))->text(QAccessible::Name), QStringLiteral("PlatinClicks"));
    RegBox->SetCaption(saved);
}

TEST(Accessibility, WindowsAreFramesAndTheDialogsDialogs)
{
    const std::tuple<const char*, TForm*, QAccessible::Role> forms[] = {
        {"main", MainForm, QAccessible::Window},
        {"help", HelpBox, QAccessible::Window},
        {"about", AboutBox, QAccessible::Dialog},
        {"sponsor page", RegBox, QAccessible::Dialog},
    };
    for (const auto& [name, form, role] : forms) {
        SCOPED_TRACE(name);
        QAccessibleInterface* iface = InterfaceOf(tk::WindowOf(*form));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), role);
        EXPECT_FALSE(iface->state().modal) << "no window is modal outside its modal run";
    }
}

TEST(Accessibility, ADialogIsModalWhileItRunsAndBlocksTheMainWindow)
{
    const std::pair<const char*, TForm*> dialogs[] = {{"about", AboutBox}, {"sponsor page", RegBox}};
    for (const auto& [name, form] : dialogs) {
        SCOPED_TRACE(name);
        QWidget* window = tk::WindowOf(*form);
        bool modalInside = false;
        bool mainBlocked = false;
        WhenShown(*form, [&, form = form] {
            modalInside = InterfaceOf(window)->state().modal;
            mainBlocked = tk::BlockedByModal(tk::WidgetOf(MainForm->Label10));
            form->Close();
        });
        form->ShowModal();
        EXPECT_TRUE(modalInside);
        EXPECT_TRUE(mainBlocked);
        EXPECT_FALSE(InterfaceOf(window)->state().modal);
        EXPECT_FALSE(tk::BlockedByModal(tk::WidgetOf(MainForm->Label10)));
    }
}

TEST(Accessibility, TheInformationTextReadsWholeInItsLinesAsReadOnlyText)
{
    QAccessibleInterface* iface = InterfaceOf(tk::WidgetOf(HelpBox->SecretPanel1));
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_FALSE(iface->state().editable);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);

    QStringList lines;
    for (const char* line : InformationText)
        lines << tk::FromAnsi(line);
    ASSERT_EQ(lines.size(), 57);
    const QString whole = lines.join(QLatin1Char('\n'));
    EXPECT_EQ(text->characterCount(), whole.size());
    EXPECT_EQ(text->text(0, text->characterCount()), whole);
    EXPECT_EQ(text->text(0, -1), whole) << "to the end";
    EXPECT_EQ(text->text(20, 60), whole.mid(20, 40));
    EXPECT_EQ(text->text(whole.size() - 10, whole.size() + 50), QStringLiteral("Good Luck!")) << "cut at the end";
    // The same text whatever the scroll has got to.
    AdvanceClock(12'345);
    EXPECT_EQ(text->text(0, -1), whole);
}

TEST(Accessibility, TheCoinsAreDecorationLeftOutOfTheTree)
{
    QAccessibleInterface* client = InterfaceOf(tk::ClientOf(*MainForm));
    ASSERT_NE(client, nullptr);
    std::vector<QWidget*> children;
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface* child = client->child(i);
        ASSERT_NE(child, nullptr);
        children.push_back(qobject_cast<QWidget*>(child->object()));
        EXPECT_EQ(client->indexOfChild(child), i);
    }
    const std::vector<QWidget*> labels = {
        tk::WidgetOf(MainForm->Label5),  tk::WidgetOf(MainForm->Label2), tk::WidgetOf(MainForm->Label4),
        tk::WidgetOf(MainForm->Label10), tk::WidgetOf(MainForm->Label3), tk::WidgetOf(MainForm->Label11),
        tk::WidgetOf(MainForm->Label8)};
    EXPECT_EQ(children, labels) << "the seven links in their order, and nothing else";
    EXPECT_EQ(client->indexOfChild(InterfaceOf(tk::WidgetOf(MainForm->Image4))), -1);
}

// A press that a screen reader asks for while a modal run blocks the window
// is refused: the label and the menu item offer nothing to press, and a press
// asked for anyway runs nothing.
TEST_F(Pressing, TheMainWindowRefusesPressesWhileTheSponsorPageRuns)
{
    LinkRecorder recorder;
    QAccessibleInterface* label = InterfaceOf(tk::WidgetOf(MainForm->Label10));
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(tk::ActionOf(MainForm->Send1));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("InboxDollars"));
    EXPECT_EQ(item->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    int shown = 0;
    QStringList labelActions;
    QStringList itemActions;
    bool disabled = false;
    WhenShown(*RegBox, [&] {
        ++shown;
        labelActions = label->actionInterface()->actionNames();
        itemActions = item->actionInterface()->actionNames();
        disabled = label->state().disabled && item->state().disabled;
        label->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(50);
        EXPECT_EQ(RegBox->Caption(), TMainForm::Sponsors().platinClicks.title) << "no second visit began";
        EXPECT_TRUE(recorder.requests.empty());
        ClickWidget(tk::WidgetOf(RegBox->RegBtn));
    });
    MainForm->Going1Click();
    QTest::qWait(50);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(labelActions, QStringList{});
    EXPECT_EQ(itemActions, QStringList{});
    EXPECT_TRUE(disabled);
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{TMainForm::Sponsors().platinClicks.link});
}

// A menu item's press returns before its command runs, so the request of a
// screen reader is answered even though the command runs a modal dialog.
TEST_F(Pressing, AMenuItemRunsItsCommandAfterThePressReturns)
{
    LinkRecorder recorder;
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(tk::ActionOf(MainForm->PlatinClicks1));
    ASSERT_NE(item, nullptr);
    bool sawDialog = false;
    WhenShown(*RegBox, [&] {
        sawDialog = true;
        EXPECT_EQ(RegBox->Caption(), TMainForm::Sponsors().platinClicks.title);
        EXPECT_TRUE(InterfaceOf(tk::WindowOf(*RegBox))->state().modal);
        QAccessibleInterface* button = InterfaceOf(tk::WidgetOf(RegBox->RegBtn));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Registration"));
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(RegBox->Visible()) << "the button's press runs from the event loop too";
    });
    PressAndSeeTheDialogThenTheLink(item, sawDialog, recorder, TMainForm::Sponsors().platinClicks.link);
}

}  // namespace
