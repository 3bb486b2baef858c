#pragma once
// Drives the program's real windows in-process, as a person would: mouse
// clicks at a component, keys with their modifiers, menus by their access
// keys, and reads back what is on the screen: window state, pixels, menus and
// tooltips. The behaviour tables are written against this alone, so the same
// tables run against every window system the component layer is realised on;
// each realisation of the driver uses that window system's own input.
//
// Everything runs on the user-interface thread. An action that starts a modal
// run (a click that opens a dialog) returns when the run ends, so whatever is
// to happen inside it is armed first with WhenShown.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Shell.h"

namespace drive {

// ------------------------------------------------------------------ pixels

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Pixels as shown, row by row from the top left.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The part of the image inside r (clipped to the image).
    Image Crop(Rect r) const;
    friend bool operator==(const Image&, const Image&) = default;
};

// How many pixels inside rect are within tolerance of c (the sum of the
// three channels' differences).
int CountNear(const Image& image, Rect rect, Rgb c, int tolerance);
// The colour a component of this colour is painted in; system colours as the
// desktop's palette gives them.
Rgb ColourOf(TColor colour);

// The form's client area (below its menu bar) as painted.
Image Grab(const TForm& form);
// The component's own box as painted.
Image Grab(const TControl& control);

// Whether a pixel is a blend of ink and background nearer the ink: one a
// text's glyphs (or their smoothed edges) cover; a pixel of another colour
// is not.
bool IsInk(Rgb pixel, Rgb ink, Rgb background);
// The first and last columns inside rect that hold ink; {-1, -1} for none.
struct Span {
    int first = -1;
    int last = -1;
    int Width() const { return first < 0 ? 0 : last - first + 1; }
};
Span InkSpan(const Image& image, Rect rect, Rgb ink, Rgb background);

// ------------------------------------------------------------------- texts

// One of the program's English texts (ASCII and the no-break space, which
// Windows-1251 and Latin-1 write alike) in UTF-8; a test fails on any other
// byte.
std::string ProgramTextAsUtf8(std::string_view ansi);

// The screen's density over the design's: the device pixel ratio on Qt, the
// system's dots per inch over 96 on Windows.
double ScreenScale();

// The face the window system took for a component's font.
struct TextFace {
    std::string family;
    int lineHeight = 0;          // from one row of text to the next, in the form's units
    bool bitmapStrikes = false;  // drawn from fixed bitmap strikes, not from outlines
};
TextFace FaceOf(const TControl& control);

// How many columns text spans when drawn in the component's font at the
// font's natural width (never narrowed), in ink on background, in the pixels
// Grab returns; counted as InkSpan counts.
int NaturalInkWidth(const TControl& control, const std::string& utf8, Rgb ink, Rgb background);

// A row of a text box as the native control lays it out, in the box's own
// units.
struct TextRow {
    std::string text;  // UTF-8, without the line break
    Rect rect;         // the row: its text's width and the line's height
    int naturalWidth = 0;  // the same text in the box's font at its natural width
};
std::vector<TextRow> RowsOf(const TMemo& memo);

// ------------------------------------------------------------ window state

struct WindowState {
    bool visible = false;
    bool active = false;
    std::string caption;  // UTF-8, as the title bar shows it
    int clientWidth = 0;
    int clientHeight = 0;
    int left = 0;  // the window's frame, in screen pixels
    int top = 0;
};
WindowState StateOf(const TForm& form);
// Captions of the program's windows now shown on the desktop (not menus or
// tooltips), in no particular order.
std::vector<std::string> ShownWindows();
// Whether control has the keyboard focus.
bool HasFocus(const TControl& control);
// Makes form the active window, as clicking its title bar would, and waits
// until it is.
bool Activate(const TForm& form);

// ------------------------------------------------------------------- input

enum Modifiers : unsigned { kNoModifier = 0u, kShift = 1u, kCtrl = 2u, kAlt = 4u };
enum class Key : std::uint8_t { Return, KeypadEnter, Space, Escape, Tab, Right, F1, F4 };

// A left click at the component's centre, or at a point of it.
void Click(const TControl& control);
void ClickAt(const TControl& control, int x, int y);
// Presses the left button at the component's centre and lets it go at a
// point given in the component's own coordinates, which may lie outside it:
// a person who moves off before letting go.
void PressThenReleaseAt(const TControl& control, int x, int y);
// A key (or a letter, 'A' to 'Z') pressed and released with modifiers held,
// delivered where the window system sends keys: the focus, else the active
// window.
void Press(Key key, unsigned modifiers = kNoModifier);
void PressLetter(char letter, unsigned modifiers = kNoModifier);
// Chooses an item through the menu bar's access keys: Alt and groupKey opens
// the first group with that key, the right arrow moves on until the group at
// groupIndex is open (two groups may share a key), then itemKey chooses the
// item. Returns when the command it runs has returned.
void ChooseFromMenu(const TForm& form, char groupKey, int groupIndex, char itemKey);
// Closes the window as its title bar's close box does.
void CloseByCloseBox(const TForm& form);

// ------------------------------------------------------------------- menus

// A menu entry as the window system shows it.
struct MenuEntry {
    std::string text;  // with "&" before the access key; "-" for a separator
    bool bold = false;
    bool hasPicture = false;
    std::string shortcut;  // as shown beside the text, "Ctrl+F1"; empty for none
    std::vector<MenuEntry> items;
};
std::vector<MenuEntry> MenuBar(const TForm& form);

// ------------------------------------------------------------------- hints

// Rests the pointer on the component, or at a point of the form's client
// area, and returns the tooltip that comes up (UTF-8), or "" when none does.
std::string HintOver(const TControl& control);
std::string HintAt(const TForm& form, int x, int y);

// ----------------------------------------------------------- loops and time

// Processes events for ms milliseconds.
void Wait(int ms);
// Processes events until done() holds or timeoutMs has passed; returns done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs action once form is shown and active, from inside its modal loop when
// it has one. Armed before whatever opens the form. A watchdog closes the form
// and fails the test when it never comes up or the action leaves its modal run
// going, so a broken driver cannot hang the run.
void WhenShown(const TForm& form, std::function<void()> action, int watchdogMs = 10000);
// Runs the application's event loop, with inside() called from within it,
// and returns the loop's exit code; a watchdog ends the loop with 99.
int RunEventLoop(std::function<void()> inside, int watchdogMs = 5000);

// Makes the scrolling panels read the driver's clock, which stands still
// unless moved on; called once, before the windows are created.
void InstallScrollClock();
// Creates the program's windows as the program does, shows the main one, runs
// every test against them and returns the tests' result.
int RunTestsOnTheProgramWindows();
void AdvanceScrollClock(std::int64_t ms);
// Waits until the panel has painted the frame of this offset.
bool WaitPainted(const TSecretPanel& panel, int offset, int timeoutMs = 2000);

// ------------------------------------------------------------------- shell

// Records every request that reaches the desktop shell, instead of opening it.
class ShellRecorder {
public:
    ShellRecorder()
    {
        previous_ = SetShellHandler([this](const ShellRequest& r) {
            requests.push_back(r);
            return SE_OK;
        });
    }
    ~ShellRecorder() { SetShellHandler(previous_); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (const ShellRequest& r : requests)
            files.push_back(r.file);
        return files;
    }
    std::vector<ShellRequest> requests;

private:
    ShellHandler previous_;
};

}  // namespace drive
