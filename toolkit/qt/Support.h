#pragma once
// Texts, colours, fonts and pictures on their way into Qt.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QString>

#include <string_view>

#include "toolkit/Graphics.h"
#include "toolkit/Pixels.h"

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
// Loads a picture embedded in the program by its resource name, decoded the
// first time it is asked for. JPEG pictures go through the program's own
// strict decoder. A null image on failure.
QImage LoadPicture(const char* name);
QImage ToQImage(const Pixels& pixels);
// A shortcut's key as Qt's key sequence; empty for a key without one here.
QKeySequence KeySequenceOf(unsigned shortCut);
Pixels ToPixels(const QImage& image);

}  // namespace tk
