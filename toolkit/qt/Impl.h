#pragma once
// Private to the Qt realisation of the component layer.
#include <QEventLoop>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

namespace tk {

// Texts are single-byte Windows-1251 strings; they are decoded here, once, on
// their way into the window system.
QString FromAnsi(std::string_view text);
QColor ToQColor(TColor color);
// The Windows family names the layouts use, mapped to installed fonts with
// the same metrics, for a character height in pixels.
QString FontFamilyFor(const char* name, int characterHeight);
// Registers the designed bitmap faces from the installed font package, once
// the application object exists; where the screen's pixel ratio is not 1 or
// the files are missing, outline faces stand in.
void RegisterDesignedFonts();
bool DesignedFacesInUse();
// Where the designed faces are looked for; tests point it elsewhere, before
// the application registers them, to see the outline stand-ins.
void SetDesignedFontDirectory(const QString& directory);
QFont ToQFont(const TFont& font, double scale);
// Loads a picture embedded in the program by its resource name. JPEG pictures
// go through the program's own strict decoder. A null image on failure.
QImage LoadPicture(const char* name);
// A copy of image, transparent wherever transparentAt says so.
QImage WithTransparency(const QImage& image, const std::function<bool(int x, int y)>& transparentAt);
// A bitmap-button glyph: the colour of its bottom-left pixel is transparent.
QPixmap GlyphPixmap(const QImage& image);

class FormWindow;

struct FormImpl {
    FormWindow* window = nullptr;  // owned: deleted by ~FormImpl
    QWidget* client = nullptr;     // child of window, holds the components
    QMenuBar* menuBar = nullptr;
    TFormProps props{};
    std::string caption;
    double scale = 1.0;
    bool isMain = false;
    QEventLoop* modalLoop = nullptr;
    TModalResult modalResult = mrNone;
    QPointer<QPushButton> defaultButton;
    std::vector<std::pair<int, QPointer<QWidget>>> tabOrder;

    int Scaled(int v) const;
    void UpdateFixedSize();
    // Tells the window manager what kind of window this is, before it shows.
    void PrepareFrame();
    void FocusFirst();
    ~FormImpl();
};

struct ControlImpl {
    QPointer<QWidget> widget;
    TForm* owner = nullptr;
    TControlProps props{};
    std::string caption;
    std::function<void()> onClick;
    TModalResult modalResult = mrNone;
    bool isDefault = false;
    bool hasPicture = false;
    bool readOnly = true;
    virtual ~ControlImpl();
};

struct ImageListImpl {
    std::vector<QPixmap> images;
};

struct MenuItemImpl {
    QMenuBar* bar = nullptr;  // set on a menu's root item
    QMenu* submenu = nullptr;
    QAction* action = nullptr;
    std::string caption;
    bool isDefault = false;
    int imageIndex = -1;
    TShortCut shortCut = 0;
    std::function<void()> onClick;
    std::vector<TMenuItem*> children;
};

// Places a freshly made widget on the owner's client area with the shared
// settings: bounds (scaled), font, colour, hint, cursor, visibility, tab order.
void PlaceControl(TForm& owner, ControlImpl& impl, QWidget* widget, const TControlProps& props);

}  // namespace tk
