// Text decoding, colours, fonts and pictures for the Qt realisation.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "toolkit/JpegDecoder.h"
#include "toolkit/qt/Impl.h"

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
    // Metric-compatible families where they exist. For "MS Sans Serif", whose
    // 8-point text is 13 pixels high, the outline stand-in is DejaVu Sans
    // Condensed: the same height and the closest in width (plain DejaVu Sans
    // is a fifth wider). The forms scale by the text height and labels grow
    // where it still draws wider.
    static constexpr Mapping kMappings[] = {
        {"MS Sans Serif", "DejaVu Sans Condensed"}, {"Courier", "Liberation Mono"},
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

QImage LoadPicture(const char* name)
{
    if (name == nullptr || *name == '\0')
        return {};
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

QImage WithTransparency(const QImage& image, const std::function<bool(int x, int y)>& transparentAt)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (transparentAt(x, y))
                row[x] = qRgba(0, 0, 0, 0);
    }
    return out;
}

QPixmap GlyphPixmap(const QImage& image)
{
    if (image.isNull())
        return {};
    const QRgb key = image.pixel(0, image.height() - 1);
    return QPixmap::fromImage(WithTransparency(image, [&](int x, int y) { return image.pixel(x, y) == key; }));
}

}  // namespace tk
