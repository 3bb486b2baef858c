// What a screen reader finds in the program's windows through MSAA, asked as
// a reader asks: the accessibility library's own client calls on each form's
// window, the tree walked from its client area, presses through the default
// action, the events a reader listens to.
#include "tests/windows/MsaaClient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/AboutUnit.h"
#include "forms/HelpText.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"
#include "tests/driver/Driver.h"
#include "toolkit/Layout.h"
#include "toolkit/win32/Win32Access.h"

namespace {

using namespace drive;
using msaa::Node;

// Whether the accessibility library was in the process before the first
// test: it must come only when a reader asks.
bool g_oleaccAtStartUp = true;
class OleaccAtStartUp : public ::testing::Environment {
public:
    void SetUp() override { g_oleaccAtStartUp = GetModuleHandleW(L"oleacc.dll") != nullptr; }
};
[[maybe_unused]] ::testing::Environment* const kOleaccAtStartUp =
    ::testing::AddGlobalTestEnvironment(new OleaccAtStartUp);

TEST(Msaa, TheAccessibilityLibraryIsNotLoadedUntilAReaderAsks)
{
    EXPECT_FALSE(g_oleaccAtStartUp);
}

std::string Utf8(const std::string& programText)
{
    return ProgramTextAsUtf8(programText);
}

// The lines of a text as a reader gets its value: CR LF between them.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i > 0 ? "\r\n" : "") + lines[i];
    return text;
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char ch : text)
        out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

const Node* Find(const std::vector<Node>& nodes, const std::string& name, long role)
{
    for (const Node& n : nodes)
        if (n.name == name && n.role == role && (n.state & STATE_SYSTEM_INVISIBLE) == 0)
            return &n;
    return nullptr;
}

struct Expected {
    const char* what;
    std::string name;
    long role;
    const char* action;  // "" for none
};

void ExpectFound(const std::vector<Node>& nodes, const std::vector<Expected>& expected)
{
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        const Node* n = Find(nodes, e.name, e.role);
        ASSERT_NE(n, nullptr) << "no shown object \"" << e.name << "\" of role " << e.role << " among "
                              << msaa::Describe(nodes);
        EXPECT_EQ(n->action, e.action);
        EXPECT_EQ((n->state & STATE_SYSTEM_LINKED) != 0, e.role == ROLE_SYSTEM_LINK);
    }
}

// Every sponsor label is a link named by its caption, pressed by "Jump"; the
// coins are decoration, there but marked invisible.
TEST(Msaa, TheMainWindowsLabelsAreLinksNamedByTheirCaptions)
{
    ASSERT_TRUE(Activate(*MainForm));
    const msaa::Tree tree(tk::WindowOf(*MainForm));
    ASSERT_TRUE(tree.Ok());
    const std::vector<Node> nodes = tree.Walk();
    const TLabel* labels[] = {&MainForm->Label5, &MainForm->Label2,  &MainForm->Label4, &MainForm->Label10,
                              &MainForm->Label3, &MainForm->Label11, &MainForm->Label8};
    std::vector<Expected> expected;
    for (const TLabel* label : labels)
        expected.push_back({label->Name().c_str(), Utf8(label->Caption()), ROLE_SYSTEM_LINK, "Jump"});
    ExpectFound(nodes, expected);
    int graphics = 0;
    for (const Node& n : nodes) {
        if (n.role != ROLE_SYSTEM_GRAPHIC)
            continue;
        ++graphics;
        EXPECT_NE(n.state & STATE_SYSTEM_INVISIBLE, 0) << "a coin is decoration";
    }
    EXPECT_EQ(graphics, 7);
    EXPECT_EQ(tree.Root().name, "Zellory");
    EXPECT_EQ(tree.Root().role, ROLE_SYSTEM_CLIENT);
}

TEST(Msaa, TheAboutBoxReadsItsNameVersionCopyrightAndLinks)
{
    const msaa::Tree tree(tk::WindowOf(*AboutBox));
    ASSERT_TRUE(tree.Ok());
    const std::vector<Node> nodes = tree.Walk();
    ExpectFound(nodes, {
                           {"name", "Zellory", ROLE_SYSTEM_STATICTEXT, ""},
                           {"version", Utf8(AboutBox->RxLabel1.Caption()), ROLE_SYSTEM_STATICTEXT, ""},
                           {"copyright", Utf8(AboutBox->RxLabel2.Caption()), ROLE_SYSTEM_STATICTEXT, ""},
                           {"e-mail", "E-mail:", ROLE_SYSTEM_STATICTEXT, ""},
                           {"web", "Web:", ROLE_SYSTEM_STATICTEXT, ""},
                           {"e-mail link", Utf8(AboutBox->Label4.Caption()), ROLE_SYSTEM_LINK, "Jump"},
                           {"web link", Utf8(AboutBox->Label5.Caption()), ROLE_SYSTEM_LINK, "Jump"},
                           {"button", "OK", ROLE_SYSTEM_PUSHBUTTON, "Press"},
                       });
    EXPECT_EQ(tree.Root().role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(tree.Root().description, "Zellory Version 2.00") << "what the box is for";
}

TEST(Msaa, TheInformationTextIsReadOnlyTextWithEveryLineInItsValue)
{
    const msaa::Tree tree(tk::WindowOf(*HelpBox));
    ASSERT_TRUE(tree.Ok());
    const std::vector<Node> nodes = tree.Walk();
    std::vector<std::string> lines;
    for (const char* line : InformationText)
        lines.push_back(Utf8(line));
    ASSERT_EQ(lines.size(), 57u);
    const Node* text = nullptr;
    for (const Node& n : nodes)
        if (n.role == ROLE_SYSTEM_TEXT)
            text = &n;
    ASSERT_NE(text, nullptr) << msaa::Describe(nodes);
    EXPECT_EQ(text->value, Joined(lines));
    EXPECT_NE(text->state & STATE_SYSTEM_READONLY, 0);
    EXPECT_EQ(text->hwnd, tk::ControlWindowOf(HelpBox->SecretPanel1)) << "the panel's own window answers";
}

// Each place a reader is told matches where the component is painted, and
// a point there finds it again.
TEST(Msaa, LocationsAndHitTestsMatchTheComponentsOnScreen)
{
    ASSERT_TRUE(Activate(*MainForm));
    HWND main = tk::WindowOf(*MainForm);
    const msaa::Tree tree(main);
    ASSERT_TRUE(tree.Ok());
    const TLabel* labels[] = {&MainForm->Label5, &MainForm->Label2, &MainForm->Label11, &MainForm->Label8};
    for (const TLabel* label : labels) {
        SCOPED_TRACE(label->Name());
        RECT r = tk::RectOf(*label);
        MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&r), 2);
        const Node* n = Find(tree.Walk(), Utf8(label->Caption()), ROLE_SYSTEM_LINK);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->location.left, r.left);
        EXPECT_EQ(n->location.top, r.top);
        EXPECT_EQ(n->location.right, r.right);
        EXPECT_EQ(n->location.bottom, r.bottom);
        const Node hit = tree.HitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EXPECT_EQ(hit.name, n->name);
        EXPECT_EQ(hit.child, n->child);
    }
    // Between the labels lies the window's own client area.
    const RECT coin = tk::RectOf(MainForm->Image4);
    POINT at{(coin.left + coin.right) / 2, (coin.top + coin.bottom) / 2};
    ClientToScreen(main, &at);
    EXPECT_EQ(tree.HitTest(at.x, at.y).child, CHILDID_SELF) << "a decoration coin is passed over";
}

TEST(Msaa, NavigationVisitsEveryChildInOrder)
{
    const msaa::Tree tree(tk::WindowOf(*AboutBox));
    ASSERT_TRUE(tree.Ok());
    const std::vector<Node> children = tree.Walk();
    ASSERT_GE(children.size(), 9u);
    std::vector<std::string> visited;
    for (Node n = tree.Navigate(tree.Root(), NAVDIR_FIRSTCHILD); n.Ok(); n = tree.Navigate(n, NAVDIR_NEXT))
        visited.push_back(n.name);
    std::vector<std::string> walked;
    for (const Node& n : children)
        walked.push_back(n.name);
    EXPECT_EQ(visited, walked);
    EXPECT_EQ(tree.Navigate(tree.Root(), NAVDIR_LASTCHILD).name, walked.back());
    EXPECT_FALSE(tree.Navigate(tree.Navigate(tree.Root(), NAVDIR_FIRSTCHILD), NAVDIR_PREVIOUS).Ok());
}

// A reader's press of a sponsor label runs its command: the description
// comes up with its text box named after the sponsor, the reader presses its
// button, and the signup page opens.
TEST(Msaa, PressingASponsorLabelOpensItsDescriptionThenItsPage)
{
    ASSERT_TRUE(Activate(*MainForm));
    ShellRecorder recorder;
    const msaa::Tree tree(tk::WindowOf(*MainForm));
    ASSERT_TRUE(tree.Ok());
    const Node* label = Find(tree.Walk(), Utf8(MainForm->Label11.Caption()), ROLE_SYSTEM_LINK);
    ASSERT_NE(label, nullptr);
    bool shown = false;
    WhenShown(*RegBox, [&] {
        shown = true;
        const msaa::Tree dialog(tk::WindowOf(*RegBox));
        ASSERT_TRUE(dialog.Ok());
        const std::vector<Node> nodes = dialog.Walk();
        const Node* memo = Find(nodes, "Description of PlatinClicks", ROLE_SYSTEM_TEXT);
        ASSERT_NE(memo, nullptr) << msaa::Describe(nodes);
        EXPECT_EQ(memo->value, WithCrLf(Utf8(RegBox->GoingMemo.Text())));
        EXPECT_NE(memo->state & STATE_SYSTEM_READONLY, 0);
        EXPECT_EQ(recorder.requests.size(), 0u) << "no page before the description is closed";
        const Node* button = Find(nodes, Utf8(RegBox->RegBtn.Caption()), ROLE_SYSTEM_PUSHBUTTON);
        ASSERT_NE(button, nullptr) << msaa::Describe(nodes);
        EXPECT_EQ(dialog.DoDefaultAction(*button), S_OK);
    });
    ASSERT_EQ(tree.DoDefaultAction(*label), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return recorder.requests.size() == 1; }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(recorder.Files(), std::vector<std::string>{TMainForm::Sponsors().platinClicks.link});
}

// Fails the test and closes the form if it comes up while the guard lives,
// so a press that should have been refused cannot leave a modal run going.
class MustNotShow {
public:
    explicit MustNotShow(const TForm& form)
    {
        Watched() = &form;
        timer_ = SetTimer(nullptr, 0, 50, &MustNotShow::Check);
    }
    ~MustNotShow()
    {
        KillTimer(nullptr, timer_);
        Watched() = nullptr;
    }
    MustNotShow(const MustNotShow&) = delete;
    MustNotShow& operator=(const MustNotShow&) = delete;

private:
    static const TForm*& Watched()
    {
        static const TForm* watched = nullptr;
        return watched;
    }
    static void CALLBACK Check(HWND, UINT, UINT_PTR, DWORD)
    {
        const TForm* form = Watched();
        if (form == nullptr || !form->Visible())
            return;
        ADD_FAILURE() << form->Caption() << " came up";
        const_cast<TForm*>(form)->Close();
    }
    UINT_PTR timer_ = 0;
};

// The e-mail link pressed by a reader opens what a click on it opens; a
// sponsor label cannot be pressed while the box runs, neither asked then nor
// asked just before it opened.
TEST(Msaa, TheEmailLinkOpensWhatAClickOpensAndTheMainWindowIsRefusedMeanwhile)
{
    ASSERT_TRUE(Activate(*MainForm));
    HWND main = tk::WindowOf(*MainForm);
    const msaa::Tree mainTree(main);
    ASSERT_TRUE(mainTree.Ok());
    const Node* sponsor = Find(mainTree.Walk(), Utf8(MainForm->Label2.Caption()), ROLE_SYSTEM_LINK);
    ASSERT_NE(sponsor, nullptr);
    ShellRecorder clicked;
    const MustNotShow noDescription(*RegBox);
    std::vector<std::string> pressed;
    bool ran = false;
    WhenShown(*AboutBox, [&] {
        ran = true;
        // The press asked before the box opened has reached the main window
        // by now, and was refused there.
        EXPECT_TRUE(WaitUntil([&] {
            MSG m;
            return PeekMessageW(&m, main, WM_APP, 0xBFFF, PM_NOREMOVE) == FALSE;
        }));
        EXPECT_FALSE(RegBox->Visible());
        // Asked now, it is refused at once.
        EXPECT_NE(mainTree.DoDefaultAction(*sponsor), S_OK);
        EXPECT_NE(mainTree.StateOf(*sponsor) & STATE_SYSTEM_UNAVAILABLE, 0);

        const msaa::Tree box(tk::WindowOf(*AboutBox));
        ASSERT_TRUE(box.Ok());
        const std::vector<Node> nodes = box.Walk();
        const Node* mail = Find(nodes, Utf8(AboutBox->Label4.Caption()), ROLE_SYSTEM_LINK);
        ASSERT_NE(mail, nullptr);
        {
            ShellRecorder recorder;
            EXPECT_EQ(box.DoDefaultAction(*mail), S_OK);
            EXPECT_TRUE(WaitUntil([&] { return !recorder.requests.empty(); }));
            pressed = recorder.Files();
        }
        Click(AboutBox->Label4);
        const Node* ok = Find(nodes, "OK", ROLE_SYSTEM_PUSHBUTTON);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(box.DoDefaultAction(*ok), S_OK);
    });
    // Asked while the main window still takes input, run only once the box
    // is up.
    ASSERT_EQ(mainTree.DoDefaultAction(*sponsor), S_OK);
    AboutBox->ShowModal();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(AboutBox->Visible());
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], "mailto:" + Utf8(AboutBox->Label4.Caption()));
    EXPECT_EQ(clicked.Files(), pressed) << "the click opened the same, and nothing else was opened";
}

// When a dialog opens, a reader hears of the dialog and then of the button
// that has the focus in it, which it can then ask about.
TEST(Msaa, ADialogsStartAndItsFocusedButtonAreAnnounced)
{
    ASSERT_TRUE(Activate(*MainForm));
    msaa::EventLog log;
    HWND about = tk::WindowOf(*AboutBox);
    HWND ok = tk::ControlWindowOf(AboutBox->BitBtn1);
    bool ran = false;
    WhenShown(*AboutBox, [&] {
        ran = true;
        EXPECT_TRUE(WaitUntil([&] {
            const int start = log.IndexOf(EVENT_SYSTEM_DIALOGSTART, about);
            return start >= 0 && log.IndexOf(EVENT_OBJECT_FOCUS, ok, start) > start;
        })) << log.Describe();
        const Node focused = msaa::FromEvent(ok, OBJID_CLIENT, CHILDID_SELF);
        EXPECT_EQ(focused.name, "OK");
        EXPECT_EQ(focused.role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_NE(focused.state & STATE_SYSTEM_FOCUSED, 0);
        Click(AboutBox->BitBtn1);
    });
    AboutBox->ShowModal();
    EXPECT_TRUE(ran);
    EXPECT_GE(log.IndexOf(EVENT_SYSTEM_DIALOGEND, about), 0) << log.Describe();
}

// A window of its own for the objects' lifetime: a reader keeps them after
// the window and its components are gone, and is told they are.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(const FormLayout<TProbeForm>& layout) { ApplyLayout(*this, layout); }
    TLabel Label1;
    TMemo Memo1;
};

const char* const kProbeLines[] = {"first", "second"};

TEST(Msaa, ObjectsHeldPastTheirWindowAnswerDisconnected)
{
    static const ComponentDecl<TProbeForm> components[] = {
        {.props = {.name = "Label1", .bounds = {8, 8, 60, 13}},
         .kind = LabelSpec<TProbeForm>{.slot = &TProbeForm::Label1, .caption = "Probe label"}},
        {.props = {.name = "Memo1", .bounds = {8, 30, 100, 40}, .tabOrder = 0},
         .kind = MemoSpec<TProbeForm>{.slot = &TProbeForm::Memo1, .lines = kProbeLines}},
    };
    static const FormLayout<TProbeForm> layout{.form = {.caption = "Probe", .clientWidth = 200, .clientHeight = 100},
                                               .components = components};
    auto form = std::make_unique<TProbeForm>(layout);
    msaa::Held client(tk::WindowOf(*form), OBJID_CLIENT);
    msaa::Held memo(tk::ControlWindowOf(form->Memo1), OBJID_CLIENT);
    ASSERT_TRUE(client.Ok() && memo.Ok());
    EXPECT_EQ(client.ChildName(1), "Probe label");
    EXPECT_EQ(memo.Value(), "first\r\nsecond");
    form.reset();
    EXPECT_EQ(client.NameResult(1), RPC_E_DISCONNECTED);
    EXPECT_EQ(client.NameResult(CHILDID_SELF), RPC_E_DISCONNECTED);
    EXPECT_EQ(memo.NameResult(CHILDID_SELF), RPC_E_DISCONNECTED);
}

// The menus are the system's: each Help item's shortcut comes from the text
// after its tab, its access key from the "&". Wine's accessibility library
// has no objects for menus, so there this is left to Windows.
TEST(Msaa, TheHelpItemsGiveTheirShortcutsAndAccessKeys)
{
    HWND main = tk::WindowOf(*MainForm);
    if (!msaa::ObjectOf(main, static_cast<DWORD>(OBJID_MENU)))
        GTEST_SKIP() << "the system's accessibility library gives no object for a menu bar";
    const std::vector<msaa::MenuItem> items = msaa::MenuItems(main, "Help");
    struct Case {
        const char* name;
        const char* shortcut;
    };
    const Case cases[] = {{"Information", "F1"}, {"About...", "Ctrl+F1"}, {"Home Page", "Shift+F1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        for (const msaa::MenuItem& item : items) {
            if (item.name != c.name)
                continue;
            found = true;
            EXPECT_EQ(item.shortcut, c.shortcut);
        }
        EXPECT_TRUE(found) << msaa::Describe(items);
    }
}

}  // namespace
