#pragma once
// The component model: each component's state and every rule the forms rely
// on, written once for every window system. A window system's side of a
// component is its peer: it makes the native object, shows what the model
// holds, paints where the platform wants it, and reports input back here. It
// decides nothing the model can decide.
//
// Nothing here includes a window system's header; the realisations
// (toolkit/qt, toolkit/win32) implement the peers and the functions in
// tk::backend.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Pixels.h"

namespace tk {

struct TSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(TSize, TSize) = default;
};

struct FormModel;

// ------------------------------------------------------------- components

enum class ControlKind : std::uint8_t { Label, Image, Memo, Button, Bevel, ShadowLabel, Panel };

// The native side of one component.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    // The model's box, visibility or caption changed: show it.
    virtual void BoundsChanged() = 0;
    virtual void VisibleChanged() = 0;
    virtual void CaptionChanged() {}
    // The least box the content can be drawn in, in the component's font: a
    // caption's text (narrowed at most as far as kLeastNarrowingPercent
    // allows, where the platform narrows), a text box's widest row and all
    // its rows with the box's margins, the panel's widest line. Zero where
    // nothing must fit.
    virtual TSize ContentSize() const { return {}; }
    // The content's size before any narrowing: never smaller than
    // ContentSize() and cheaper to learn, so a box that holds it needs no
    // further measuring. The same where the platform narrows nothing.
    virtual TSize NaturalSize() const { return ContentSize(); }
    // ContentSize() where that is wider than width; where the content can be
    // drawn within width, a size of it no wider, found with less measuring.
    virtual TSize ContentSizeWithin(int width) const
    {
        static_cast<void>(width);
        return ContentSize();
    }
};

struct ControlModel {
    explicit ControlModel(ControlKind k) : kind(k) {}
    virtual ~ControlModel();
    ControlModel(const ControlModel&) = delete;
    ControlModel& operator=(const ControlModel&) = delete;

    ControlKind kind;
    TForm* owner = nullptr;
    TControlProps props{};
    // In the form's client pixels, scaled (and grown by auto-size).
    TBounds bounds{};
    bool visible = true;
    std::function<void()> onClick;
    std::unique_ptr<ControlPeer> peer;
    // Makes the kind's native side; the component gets it when its form is
    // realised (see FormModel::Realise).
    std::unique_ptr<ControlPeer> (*makePeer)(ControlModel&) = nullptr;

    FormModel& Form() const;
    // The declared font, or the form's; its height is the designed one.
    const TFont& Font() const;
    TColor Color() const;
    // What resting the pointer on the component shows: its own hint, else
    // its window's when hints are on for it; "" for none.
    std::string HintText() const;
    // Whether the hint is the component's own rather than its window's.
    bool HasOwnHint() const;
    bool TakesFocus() const { return props.tabOrder >= 0; }
    // A click, as the user makes it: the bound handler runs, unless another
    // window's modal run keeps this one from taking input.
    void UserClick();
    // Recomputes the box from the declaration at the form's scale.
    virtual void Place();
    // Makes the native side, once, in the declared box at the form's scale,
    // and places the component.
    void MakePeer();
    // Realises the component's form, if it has one (see FormModel::Realise):
    // what the component shows depends on the form's layout.
    void RealiseForm() const;
};

// Labels and shadowed labels: a caption that auto-sizes.
struct CaptionModel : ControlModel {
    using ControlModel::ControlModel;
    std::string caption;
    bool autoSize = true;
    // Shadowed labels.
    int shadowSize = 0;
    TColor shadowColor = clBtnHighlight;
    TShadowPosition shadowPos = TShadowPosition::spLeftBottom;
    // Where the text and its shadow are drawn, relative to the box: the text
    // keeps clear of the shadow's side, so both fit.
    struct Offsets {
        int textX = 0, textY = 0, shadowX = 0, shadowY = 0;
    };
    Offsets ShadowOffsets() const;
    // Grows the box to hold the caption where the font draws it wider.
    void Place() override;
};

struct PictureModel : ControlModel {
    using ControlModel::ControlModel;
    std::string picture;
    bool stretch = false;
    bool hasPicture = false;  // set by the peer once it has loaded it
    bool IsIcon() const;
};

struct MemoModel : ControlModel {
    using ControlModel::ControlModel;
    // The stored lines, each shown as a row of its own.
    std::vector<std::string> lines;
    bool readOnly = true;
    // The lines joined by "\n": what the box holds and copies.
    std::string Text() const;
};

struct ButtonModel : ControlModel {
    using ControlModel::ControlModel;
    std::string caption;
    std::string glyphName;
    Pixels glyph;  // keyed: the bottom-left colour transparent
    TModalResult modalResult = mrNone;
    bool isDefault = false;
    // A press of the button: its modal result ends its form's modal run,
    // then its handler runs.
    void Press();
};

struct BevelModel : ControlModel {
    using ControlModel::ControlModel;
    TBevelStyle style = TBevelStyle::bsLowered;
};

struct PanelModel : ControlModel {
    using ControlModel::ControlModel;
    std::vector<std::string> lines;
    int intervalMs = 100;
    bool cycled = true;
    bool active = false;
    std::int64_t startMs = 0;
    int lineHeight = 0;  // measured by the peer, in the panel's font
    // How far the text has moved up now, by the scroll clock.
    int Offset() const;
    // Steps in one cycle: the panel's height plus the text's.
    int CycleLength() const;
    // Milliseconds from now until the next step.
    int MsToNextStep() const;
    // The top of line i at offset: offset 0 puts the first line's top at the
    // panel's bottom edge.
    int LineTop(int index, int offset) const { return bounds.height - offset + index * lineHeight; }
};

// ------------------------------------------------------------------- menus

class MenuItemPeer {
public:
    virtual ~MenuItemPeer() = default;
};

struct ImageListModel {
    int width = 0;
    int height = 0;
    std::vector<Pixels> images;
    const Pixels* Image(int index) const;
};

struct MenuItemModel {
    FormModel* form = nullptr;
    MenuItemModel* parent = nullptr;
    bool isBar = false;  // the root of a menu bar
    std::string caption;
    bool isDefault = false;
    int imageIndex = -1;
    TShortCut shortCut = 0;
    const ImageListModel* images = nullptr;
    std::function<void()> onClick;
    std::vector<TMenuItem*> children;
    std::unique_ptr<MenuItemPeer> peer;

    bool IsSeparator() const { return caption == "-"; }
    // A group on the menu bar.
    bool IsGroup() const { return parent != nullptr && parent->isBar; }
    // The caption as the menu shows it, with the shortcut's text after a tab.
    std::string MenuText() const;
    // The character the caption marks with "&" as its access key, as
    // written; 0 for none.
    char AccessKey() const;
    void Choose();
};

// -------------------------------------------------------------------- forms

class FormPeer {
public:
    virtual ~FormPeer() = default;
    // The declared settings are in the model: frame, title, colours, font.
    virtual void PropsApplied() = 0;
    // The window's scale or its menu changed: the client area takes the
    // designed size, scaled, whatever the frame and the menu bar take.
    virtual void LayoutChanged() = 0;
    virtual void CaptionChanged() = 0;
    // The window's frame in screen pixels, and its client area's size.
    virtual TBounds Frame() const = 0;
    virtual TSize ClientSize() const = 0;
    virtual bool Shown() const = 0;
    virtual TWindowHandle Handle() = 0;
    // Shows the window without modality, or brings it to the front, and
    // gives the focus to its first component in the tab order.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Runs the window modally: the other windows take no input until
    // EndModal (or the application's end).
    virtual void RunModal() = 0;
    virtual void EndModal() = 0;
    // Closes the window as its close box does.
    virtual void RequestClose() = 0;
};

struct FormModel {
    explicit FormModel(TForm& f) : form(f) {}
    TForm& form;
    TFormProps props{};
    std::string caption;
    double fontScale = 1.0;
    double layoutScale = 1.0;
    bool isMain = false;
    // Every component is declared.
    bool loaded = false;
    // The window's settings, its components' native sides and its layout
    // are made (see Realise).
    bool realised = false;
    bool inModal = false;
    TModalResult modalResult = mrNone;
    std::vector<ControlModel*> controls;  // in creation order: later lie above
    MenuItemModel* menu = nullptr;        // the menu bar's root, if any
    std::unique_ptr<FormPeer> peer;

    int Scaled(int v) const;
    TBounds Scaled(const TBounds& b) const;
    TSize ClientDesignSize() const;
    // The buttons Enter presses: the focused one if it is a button, else the
    // default one; null for none.
    ButtonModel* EnterTarget(const ControlModel* focused) const;
    ButtonModel* DefaultButton() const;
    // The components that take the focus, in tab order.
    std::vector<ControlModel*> TabOrder() const;
    // The user or the window system asks the window to close: the main window
    // ends the program, a modal run ends, any other window hides.
    void CloseRequested();
    // Works out the window's scale from its texts, once every component is
    // made, and lays them out at it.
    void Layout();
    // Makes what the window shows, once: its font scale, its native window's
    // settings, each component's native side (fonts, measures, pictures) and
    // the layout. The main window is realised as it is declared; a window
    // declared after it, when first needed (shown, or asked for its size,
    // place, scale or handle, or for a component's box), and at the latest
    // once the running program's main window has settled on screen (see
    // TApplication::Run and backend::WhenSettled). What it answers then is
    // what it would have answered had it been realised at once.
    void Realise();
};

// ------------------------------------------------------------------- rules

// Whether form may take input now: not while another window runs modally.
bool TakesInput(const FormModel& form);
bool ModalRunActive();
// Runs the main menu's item with this shortcut, from whichever of the
// program's windows is active; refused (false) while a modal run lasts or
// when no item has it.
bool RunShortCut(TShortCut shortCut);

// A shortcut's key and modifiers, as the keyboard gives them.
struct KeyChord {
    int virtualKey = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};
KeyChord ChordOf(TShortCut shortCut);
TShortCut ShortCutOf(const KeyChord& chord);
// "Ctrl+F1"; "" for none or a key without a name here.
std::string ShortCutText(TShortCut shortCut);

// The factors a window is scaled by, from its designed text height and what
// the running fonts measure. Fonts scale by the text height's ratio. Sizes
// and positions scale by that too, and further, uniformly, where a text
// would not fit its designed box: each content needs its box at least as
// big as it draws, never narrowed.
struct ContentNeed {
    TSize content;   // as drawn at the font scale
    TSize designed;  // the designed box, unscaled
};
double FontScaleFor(int textHeight, int designTextHeight);
double LayoutScaleFor(double fontScale, const std::vector<ContentNeed>& needs);

// What a screen reader is told, the same on every window system.
// A caption as it reads: "&" marks the access key and is dropped, "&&" is an
// ampersand.
std::string WithoutAccessMarks(std::string_view caption);
// A component's accessible name: a caption's text as it reads (an ampersand
// in a label is read out; in a button's caption it marks the access key and
// is not), a picture's own hint, a text box's window's subject; "" for none.
std::string AccessibleName(const ControlModel& control);
// What a window is for, announced when it opens: the names of its shown
// components declared to describe it (`describesForm`), in their order,
// joined by spaces; "" for none.
std::string AccessibleDescription(const FormModel& form);

// A caption that the running font draws a little wider than its box may be
// narrowed to fit, to no less than this share of its natural width (in
// percent); past that its box grows, and the window with it.
inline constexpr int kLeastNarrowingPercent = 95;

// The standard OK button.
inline constexpr const char* kOkCaption = "OK";
inline constexpr const char* kOkGlyph = "okglyph.bmp";

// The time panels scroll by, in milliseconds: the system's time since boot by
// default, replaceable for tests. Panels take their start time from it when
// created.
using ScrollClock = std::function<std::int64_t()>;
void SetScrollClock(ScrollClock clock);
std::int64_t ScrollClockNow();

// ------------------------------------------------------------ back ends

// What a window system provides; each realisation defines these.
namespace backend {

std::unique_ptr<FormPeer> MakeForm(FormModel& form);
std::unique_ptr<ControlPeer> MakeLabel(CaptionModel& label);
std::unique_ptr<ControlPeer> MakeShadowLabel(CaptionModel& label);
std::unique_ptr<ControlPeer> MakePicture(PictureModel& picture);
std::unique_ptr<ControlPeer> MakeMemo(MemoModel& memo);
std::unique_ptr<ControlPeer> MakeButton(ButtonModel& button);
std::unique_ptr<ControlPeer> MakeBevel(BevelModel& bevel);
std::unique_ptr<ControlPeer> MakePanel(PanelModel& panel);
// The menu bar on its form, and an item added at the end of its parent.
std::unique_ptr<MenuItemPeer> MakeMenuBar(MenuItemModel& root);
std::unique_ptr<MenuItemPeer> MakeMenuItem(MenuItemModel& item);

// A picture embedded in the program, by its resource name; empty on failure.
// JPEG pictures go through the program's own strict decoder.
Pixels LoadPixels(const char* picture);
// Whether the faces the layouts were drawn in (the bitmap faces) draw the
// windows' texts at a font scale of 1.
bool DesignedFacesInUse();
// The text height of the window font at the screen's density, as a window
// would measure it before any scaling.
int DesignFontTextHeight(const TFont& font);
// The window system's clock: milliseconds since boot.
std::int64_t SystemClockMs();

// The application object's life on the window system: made with
// TApplication, before any window, and ended with it.
void StartApplication();
void EndApplication();
void InitializeApplication();
void ApplicationTitleChanged(const std::string& title);
void SetApplicationIcon(const char* picture);
// Shows nothing itself: runs the event loop until QuitEventLoop.
int RunEventLoop();
// Runs work once from the event loop, while it waits for input, once form
// has settled on screen: on Qt once it has first been painted, on Win32 once
// the pointer has first come over it (which it does before any click there,
// and a start it never comes over pays nothing more); where form has
// settled already, on a later turn of the loop. Work still waiting when the
// form goes is dropped.
void WhenSettled(FormModel& form, std::function<void()> work);
void QuitEventLoop(int code);

// The desktop's own open request.
std::intptr_t DesktopShellExecute(TWindowHandle owner, const char* operation, const char* file,
                                  const char* parameters, const char* directory, int showCommand);

}  // namespace backend

}  // namespace tk
