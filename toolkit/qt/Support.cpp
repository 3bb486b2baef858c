// Text decoding, colours, fonts and pictures for the Qt realisation.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "toolkit/JpegDecoder.h"
#include "toolkit/Model.h"
#include "toolkit/qt/Support.h"

namespace tk {

QString FromAnsi(std::string_view text)
{
    if (text.empty())
        return {};
    // Every byte of Windows-1251 but one (0x98, unassigned) maps to a single
    // character, so UTF-8 needs at most three bytes for each.
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    std::string out(text.size() * 3 + 4, '\0');
    std::string in(text);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno == EILSEQ || errno == EINVAL) {
                // An unassigned byte shows as the replacement character.
                static constexpr char kReplacement[] = "\xEF\xBF\xBD";
                if (outLeft < 3)
                    break;
                std::memcpy(outPtr, kReplacement, 3);
                outPtr += 3;
                outLeft -= 3;
                ++inPtr;
                --inLeft;
                continue;
            }
            break;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(outPtr - out.data()));
}

QColor ToQColor(TColor color)
{
    if (!IsSysColor(color))
        return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    const QPalette pal = QApplication::palette();
    switch (SysColorRole(color)) {
        case TSysColor::BtnFace: return pal.color(QPalette::Active, QPalette::Button);
        case TSysColor::WindowText: return pal.color(QPalette::Active, QPalette::WindowText);
        case TSysColor::InfoBk: return pal.color(QPalette::Active, QPalette::ToolTipBase);
        case TSysColor::Menu: return pal.color(QPalette::Active, QPalette::Window);
        case TSysColor::BtnHighlight: return pal.color(QPalette::Active, QPalette::Light);
        case TSysColor::BtnShadow: return pal.color(QPalette::Active, QPalette::Dark);
        case TSysColor::Window: return pal.color(QPalette::Active, QPalette::Base);
    }
    return {};
}

namespace {
// Debian's fonts-wine ships bitmap faces drawn to the metrics the layouts
// were designed with. They are not in fontconfig's path, so the program
// registers them itself.
//
// A bitmap face serves only the character height of its strike: the 13 px
// strikes are "MS Sans Serif" at 8 points (11 px without internal leading)
// and "Courier" at 10 points.
struct DesignedFace {
    const char* family;
    const char* file;
    int characterHeight;
};
constexpr DesignedFace kDesignedFaces[] = {
    {"MS Sans Serif", "ms_sans_serif.ttf", 11},
    {"Courier", "courier.ttf", 13},
};

QString& DesignedFontDirectory()
{
    static QString directory = QStringLiteral("/usr/share/wine/fonts");
    return directory;
}

bool g_designedFacesInUse = false;
}  // namespace

void SetDesignedFontDirectory(const QString& directory)
{
    DesignedFontDirectory() = directory;
}

void RegisterDesignedFonts()
{
    g_designedFacesInUse = false;
    // The faces hold strikes for a pixel ratio of 1 only; drawn at any other
    // ratio they would be blown up pixel by pixel, so outline faces stand in.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->devicePixelRatio() != 1.0)
        return;
    bool all = true;
    for (const DesignedFace& face : kDesignedFaces) {
        const QString path = DesignedFontDirectory() + QLatin1Char('/') + QLatin1String(face.file);
        const int id = QFile::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
        all = all && id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(face.family));
    }
    g_designedFacesInUse = all;
}

bool DesignedFacesInUse()
{
    return g_designedFacesInUse;
}

bool backend::DesignedFacesInUse()
{
    return g_designedFacesInUse;
}

QString FontFamilyFor(const char* name, int characterHeight)
{
    if (g_designedFacesInUse) {
        for (const DesignedFace& face : kDesignedFaces)
            if (std::strcmp(face.family, name) == 0 && face.characterHeight == characterHeight)
                return QString::fromLatin1(name);
    }
    struct Mapping {
        const char* windows;
        const char* installed;
    };
    // Metric-compatible families where they exist. For "MS Sans Serif" the
    // outline stand-in is DejaVu Sans, drawn at its own width: it is wider
    // than the designed face, and the window's scale makes room for it, so
    // no text is ever squeezed.
    static constexpr Mapping kMappings[] = {
        {"MS Sans Serif", "DejaVu Sans"}, {"Courier", "Liberation Mono"},
        {"Courier New", "Liberation Mono"},         {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const Mapping& m : kMappings) {
        if (std::strcmp(m.windows, name) == 0)
            return QString::fromLatin1(m.installed);
    }
    return QString::fromLatin1(name);
}

QFont ToQFont(const TFont& font, double scale)
{
    const int pixels = std::max(1, static_cast<int>(std::lround(std::abs(font.height) * scale)));
    QFont f(FontFamilyFor(font.name, pixels));
    f.setPixelSize(pixels);
    f.setBold((font.style & fsBold) != 0);
    f.setItalic((font.style & fsItalic) != 0);
    f.setUnderline((font.style & fsUnderline) != 0);
    return f;
}

namespace {
QImage DecodePicture(const char* name)
{
    QFile file(QStringLiteral(":/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const std::size_t len = std::strlen(name);
    if (len > 4 && std::strcmp(name + len - 4, ".jpg") == 0) {
        DecodedImage decoded;
        if (!DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()), decoded))
            return {};
        QImage image(decoded.width, decoded.height, QImage::Format_RGB888);
        for (int y = 0; y < decoded.height; ++y)
            std::memcpy(image.scanLine(y), decoded.rgb.data() + static_cast<std::size_t>(y) * decoded.width * 3,
                        static_cast<std::size_t>(decoded.width) * 3);
        return image;
    }
    QImage image;
    image.loadFromData(bytes);
    return image;
}
}  // namespace

QImage LoadPicture(const char* name)
{
    if (name == nullptr || *name == '\0')
        return {};
    // The embedded pictures never change: each is decoded once, and every
    // use shares it (the coin is the program's icon and seven pictures).
    static std::map<std::string, QImage, std::less<>> decoded;
    const auto found = decoded.find(std::string_view(name));
    if (found != decoded.end())
        return found->second;
    return decoded.emplace(name, DecodePicture(name)).first->second;
}

QImage ToQImage(const Pixels& pixels)
{
    if (pixels.empty())
        return {};
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image.scanLine(y), pixels.argb.data() + static_cast<std::size_t>(y) * pixels.width,
                    static_cast<std::size_t>(pixels.width) * 4);
    return image;
}

Pixels ToPixels(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Pixels pixels;
    pixels.width = argb.width();
    pixels.height = argb.height();
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(pixels.argb.data() + static_cast<std::size_t>(y) * pixels.width, argb.constScanLine(y),
                    static_cast<std::size_t>(pixels.width) * 4);
    // Alpha is all or nothing.
    for (std::uint32_t& p : pixels.argb)
        p = (p >> 24) >= 128 ? (p | 0xFF000000u) : 0;
    return pixels;
}

QKeySequence KeySequenceOf(unsigned shortCut)
{
    const KeyChord chord = ChordOf(static_cast<TShortCut>(shortCut));
    const int vk = chord.virtualKey;
    int key = 0;
    if (vk >= 0x70 && vk <= 0x87)
        key = Qt::Key_F1 + (vk - 0x70);
    else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = vk;  // digits and letters share their codes with Qt's
    else
        return {};
    Qt::KeyboardModifiers mods;
    if (chord.shift)
        mods |= Qt::ShiftModifier;
    if (chord.ctrl)
        mods |= Qt::ControlModifier;
    if (chord.alt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

Pixels backend::LoadPixels(const char* picture)
{
    return ToPixels(LoadPicture(picture));
}

int backend::DesignFontTextHeight(const TFont& font)
{
    // Qt measures in the screen's logical pixels, which are the design's.
    return QFontMetrics(ToQFont(font, 1.0)).height();
}

std::int64_t backend::SystemClockMs()
{
    // Time since boot, suspended time included: after a suspend the text has
    // moved on by the time that passed. Like the monotonic clock, it ignores
    // changes of the wall clock.
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace tk
