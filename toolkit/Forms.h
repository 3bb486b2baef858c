#pragma once
// Windows and the application object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Graphics.h"

namespace tk {
struct FormModel;
}

enum class TFormBorderStyle : std::uint8_t { bsSingle, bsDialog };
enum class TFormStyle : std::uint8_t { fsNormal, fsStayOnTop };
enum TBorderIcon : unsigned { biSystemMenu = 1u, biMinimize = 2u, biMaximize = 4u };

// A window's own settings, from its declaration.
struct TFormProps {
    const char* caption = "";
    int clientWidth = 0;
    int clientHeight = 0;
    int left = 0;
    int top = 0;
    TFormBorderStyle borderStyle = TFormBorderStyle::bsSingle;
    unsigned borderIcons = biSystemMenu | biMinimize;
    TFormStyle formStyle = TFormStyle::fsNormal;
    TColor color = clBtnFace;
    TFont font{};
    const char* hint = "";
    bool showHint = false;
    // The text height the layout was designed for; a font that measures
    // otherwise scales the whole window by the ratio.
    int designTextHeight = 13;
};

// The native handle of a window, as the desktop knows it (an X window id, a
// window handle on Windows), as an opaque number.
using TWindowHandle = std::uintptr_t;

class TForm {
public:
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    int ClientWidth() const;
    int ClientHeight() const;
    int Left() const;
    int Top() const;
    bool Visible() const;
    bool ShowHint() const;
    std::string Hint() const;
    TFormStyle FormStyle() const;
    TFormBorderStyle BorderStyle() const;
    unsigned BorderIcons() const;
    // The factor the window's sizes and positions are scaled by: 1 where the
    // window font measures as designed, else enough for every designed text
    // to fit whole.
    double ScaleFactor() const;
    // The factor its fonts are scaled by: the running window font's text
    // height over the designed one.
    double FontScale() const;
    TWindowHandle Handle() const;

    // Shows the window without modality, or brings it to the front.
    void Show();
    // Shows the window modally and returns when it closes. Other windows take
    // no input meanwhile.
    TModalResult ShowModal();
    // Closes the window: a secondary window is hidden; the main window ends
    // the application.
    void Close();
    void SetModalResult(TModalResult result);

    tk::FormModel& Model() const { return *model_; }
    // Called once by the declared layout before any component is created.
    void ApplyProps(const TFormProps& props);
    // Called once by the declared layout after every component is created.
    void Loaded();

protected:
    TForm();

private:
    std::unique_ptr<tk::FormModel> model_;
};

class TApplication {
public:
    // The program takes no command line; the window system gets none either.
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    std::string Title() const;
    void SetTitle(std::string_view title);
    // The icon of the program's windows and task-bar entry.
    void SetIcon(const char* picture);

    // Creates a form and stores it in its global reference. The first form
    // created becomes the main window. The reference is cleared when the
    // application destroys the form.
    template <class F>
    void CreateForm(F*& reference)
    {
        auto form = std::make_unique<F>();
        reference = form.get();
        Adopt(std::move(form), [&reference] { reference = nullptr; });
    }
    TForm* MainForm() const;
    // The forms in creation order.
    std::vector<TForm*> Forms() const;

    // Shows the main window and runs the event loop until it closes. Once
    // the main window has settled on screen, the other windows are realised
    // (see tk::FormModel::Realise) while the program waits for input.
    int Run();
    // Destroys the forms in the reverse order of their creation.
    void DestroyForms();

private:
    void Adopt(std::unique_ptr<TForm> form, std::function<void()> clearReference);
    struct Owned {
        std::unique_ptr<TForm> form;
        std::function<void()> clearReference;
    };
    std::vector<Owned> forms_;
    std::string title_;
};

extern TApplication* Application;
