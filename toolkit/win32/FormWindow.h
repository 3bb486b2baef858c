#pragma once
// A form's window on Win32: made when first needed, it paints the components
// that have no window of their own, passes their clicks and its children's
// notifications to the kind concerned, and runs the form modally.
#include "toolkit/win32/Api.h"

#include <functional>
#include <string>
#include <vector>

#include "toolkit/Model.h"
#include "toolkit/win32/Accessible.h"
#include "toolkit/win32/Gdi.h"
#include "toolkit/win32/Hints.h"
#include "toolkit/win32/Window.h"

namespace tk::win32 {

class Component;

class FormWindow final : public FormPeer, public Window {
public:
    explicit FormWindow(FormModel& model);
    ~FormWindow() override;

    FormModel& Model() const { return model_; }

    void PropsApplied() override;
    void LayoutChanged() override;
    void CaptionChanged() override;
    TBounds Frame() const override;
    TSize ClientSize() const override;
    bool Shown() const override;
    TWindowHandle Handle() override;
    void Show() override;
    void Hide() override;
    void RunModal() override;
    void EndModal() override;
    void RequestClose() override;

    // Makes the form's window and its components' windows, if not made yet.
    // A form's window is made when it is first needed (shown, or its handle
    // asked for), not when the form is: a window nobody has seen costs the
    // program's start, and the window system's memory, for nothing.
    HWND EnsureWindow();
    // A font as declared, at the form's font scale; owned by the form.
    HFONT FontFor(const TFont& font);
    int NextId() { return nextId_++; }
    UINT NextCommand() { return nextCommand_++; }
    HMENU MenuBar() const { return menu_; }
    void SetMenuBar(HMENU menu) { menu_ = menu; }
    Hints& Tips() { return hints_; }
    // Runs work from the loop, while it waits for input, once the pointer has
    // first come over the window; where it has already, on a later turn.
    void WhenSettled(std::function<void()> work);
    // The form's component with this window, or null.
    Component* ComponentOf(HWND child) const;
    // The icons every window of the program shows (shared, not owned), and
    // this window taking them.
    static void SetIcons(HICON large, HICON small);
    void ApplyIcons();

    // The form of one of the program's top-level windows, or null.
    static FormWindow* Of(HWND root);

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT Paint();
    LRESULT Command(WPARAM wp, LPARAM lp);
    LRESULT DefaultId() const;
    LRESULT Mouse(UINT msg, LPARAM lp);
    bool Reflect(HWND child, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) const;
    bool SetCursorFor(HWND over, LPARAM lp) const;
    void Activated(bool active);
    void ShownChanged(bool shown) const;
    // The client area takes the designed size, scaled, whatever the frame
    // and the menu bar take.
    void FitClient();
    void FocusFirst();
    // The topmost visible component without a window of its own at p.
    Component* PaintedAt(POINT p) const;
    Component* ComponentById(int id) const;

    FormModel& model_;
    GdiObject<HBRUSH> background_;
    HMENU menu_ = nullptr;  // destroyed with the window, or with the form if it has none
    Hints hints_;
    HWND lastFocus_ = nullptr;
    bool settled_ = false;  // the pointer has come over the window
    std::vector<std::function<void()>> whenSettled_;
    Component* pressed_ = nullptr;  // a press on a painted component, a click if released over it
    int nextId_ = 100;              // clear of IDOK and IDCANCEL
    UINT nextCommand_ = 1000;       // clear of the components' ids

    struct CachedFont {
        std::string name;
        int height;
        unsigned style;
        TFontCharset charset;
        GdiObject<HFONT> font;
    };
    std::vector<CachedFont> fonts_;

    // The modal run.
    bool modalDone_ = false;
    std::vector<HWND> disabled_;

    AccessLink access_;  // what screen readers were handed
};

inline FormWindow& PeerOf(const FormModel& form)
{
    return static_cast<FormWindow&>(*form.peer);
}

// Keyboard and pointer handling for one message of any loop: Esc is
// swallowed, the main menu's shortcuts run from whichever of the program's
// windows is active, the dialog keys (Tab, Enter, Space) are applied, and a
// form's hints are made when the pointer first moves over it. True when the
// message has been dealt with.
bool PreTranslate(MSG& msg);

}  // namespace tk::win32
