/*
 * Converts the platform's colour and cursor numbers and point sizes to Qt values, maps Windows
 * font names to installed families, and implements TFont, TPen and TBrush. TFont keeps in
 * explicit_ only the attributes set on it, plus an optional colour. It stores the name the form
 * gave as a property on its target widget and reads other values back from that widget's resolved
 * font and palette. Every setter of the three classes ends by calling the owner's changed
 * callback, which applies the new state.
 */
#include "platform/ui/Graphics.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <optional>

namespace {

// A colour whose top byte is all ones is a system colour, with its index in the low byte.
constexpr unsigned kSystemColorFlag = 0xFF000000u;

std::optional<QPalette::ColorRole> SystemColorRole(unsigned index) {
    switch (index) {
    case 5: // window
        return QPalette::Base;
    case 6: // window frame
        return QPalette::Shadow;
    case 8: // window text
        return QPalette::Text;
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15: // button face
        return QPalette::Button;
    case 16: // button shadow
        return QPalette::Dark;
    case 17: // grey text
        return QPalette::PlaceholderText;
    case 18:
        return QPalette::ButtonText;
    case 20: // button highlight
        return QPalette::Light;
    case 21:
        return QPalette::Shadow;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return std::nullopt;
    }
}

} // namespace

QColor ColorFromTColor(TColor color) {
    const auto bits = static_cast<unsigned>(color);
    // For example, clBtnFace carries index 15 and resolves to the application palette's Button
    // colour, so it follows the current style.
    if ((bits & kSystemColorFlag) == kSystemColorFlag) {
        const auto role = SystemColorRole(bits & 0xFFu);
        return role ? QGuiApplication::palette().color(*role) : QColor();
    }
    // clNone and clDefault have a top byte that is nonzero but not all ones, so the last test
    // already catches them and any other such value.
    if (color == clNone || color == clDefault || (bits & kSystemColorFlag) != 0)
        return {};
    // Red is the low byte: clRed (0x0000FF) gives QColor(255, 0, 0), and clBlue (0xFF0000) gives
    // QColor(0, 0, 255).
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

TColor TColorFromColor(const QColor& color) {
    // Alpha is dropped, and the result never carries the system flag.
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

Qt::CursorShape CursorShapeFromTCursor(TCursor cursor) {
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crNo:
        return Qt::ForbiddenCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// For example, 8 pt is 8 * 96 / 72 = 10.67, rounded to 11 pixels, while 9 pt gives exactly 12.
int FontPixelSize(int points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

void InstallFontSubstitutes() {
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    for (const char* family : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Verdana"})
        QFont::insertSubstitutions(QString::fromLatin1(family), sans);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QString InstalledFamily(const QString& family) {
    // Asked once per family and substitutes: the installed fonts do not change while the program runs.
    static QHash<QString, QString> known;
    const QStringList substitutes = QFont::substitutes(family);
    // The key includes the substitutes, so registering new ones for a family makes a fresh entry
    // rather than returning an old answer.
    const QString key = family + QLatin1Char('\n') + substitutes.join(QLatin1Char('\n'));
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const QStringList installed = QFontDatabase::families();
    // Matching ignores case. A substitute comes back in the installed spelling, while a family
    // that is itself installed is returned as given.
    const auto spelledAsInstalled = [&installed](const QString& name) -> std::optional<QString> {
        for (const QString& candidate : installed)
            if (candidate.compare(name, Qt::CaseInsensitive) == 0)
                return candidate;
        return std::nullopt;
    };
    QString drawn = family;
    if (!spelledAsInstalled(family)) {
        for (const QString& substitute : substitutes) {
            if (const auto spelled = spelledAsInstalled(substitute)) {
                drawn = *spelled;
                break;
            }
        }
    }
    known.insert(key, drawn);
    return drawn;
}

namespace {

// The family a form named for a widget's font, kept beside the font, which holds the family drawn.
constexpr char kNamedFamily[] = "valesFontName";

} // namespace

TFont::TFont(QWidget& target, std::function<void()> changed)
    : target_(target)
    , changed_(std::move(changed)) {}

QString TFont::GetName() const {
    // A control without a name of its own has its parent's, as it has its parent's font.
    for (const QWidget* widget = &target_; widget; widget = widget->parentWidget()) {
        if (const QVariant named = widget->property(kNamedFamily); named.isValid())
            return named.toString();
    }
    return target_.font().family();
}

void TFont::SetName(const QString& name) {
    // The family drawn is given to the font rather than the name: the font system then finds it at once,
    // and looks up the fonts to fall back on for missing characters once for the family, not once for
    // every Windows name standing in for it: each such look-up is a slow search of the installed fonts.
    explicit_.setFamily(InstalledFamily(name));
    // The form's own spelling is kept on the widget, so Name reads back Tahoma even when
    // Liberation Sans is drawn.
    target_.setProperty(kNamedFamily, name);
    changed_();
}

// Reads the resolved font, so an unset size comes from the parent. Pixels convert back at 72/96:
// 11 px gives 8.25, rounded to 8, so SetSize(8) reads back as 8.
int TFont::GetSize() const {
    const QFont f = target_.font();
    if (f.pixelSize() > 0)
        return static_cast<int>(std::lround(f.pixelSize() * 72.0 / 96.0));
    return f.pointSize();
}

void TFont::SetSize(int points) {
    explicit_.setPixelSize(FontPixelSize(points));
    changed_();
}

TFontStyles TFont::GetStyle() const {
    const QFont f = target_.font();
    TFontStyles style;
    if (f.bold())
        style << fsBold;
    if (f.italic())
        style << fsItalic;
    if (f.underline())
        style << fsUnderline;
    if (f.strikeOut())
        style << fsStrikeOut;
    return style;
}

// Every style is set explicitly, so an empty set turns all four off rather than inheriting them.
void TFont::SetStyle(const TFontStyles& style) {
    explicit_.setBold(style.Contains(fsBold));
    explicit_.setItalic(style.Contains(fsItalic));
    explicit_.setUnderline(style.Contains(fsUnderline));
    explicit_.setStrikeOut(style.Contains(fsStrikeOut));
    changed_();
}

// Without a set colour, this reports the widget's possibly inherited window-text colour as RGB,
// never as a system colour number.
TColor TFont::GetColor() const {
    if (color_)
        return *color_;
    return TColorFromColor(target_.palette().color(QPalette::WindowText));
}

void TFont::SetColor(const TColor& color) {
    color_ = color;
    changed_();
}

void TFont::Assign(const TFont& other) {
    // The other widget's resolved font is copied, so attributes it inherited become explicit here.
    // Name and colour are read through the getters, so inherited values are fixed too.
    explicit_ = other.target_.font();
    target_.setProperty(kNamedFamily, other.GetName());
    color_ = other.GetColor();
    changed_();
}

// A set colour that converts to an invalid QColor, such as clNone, is returned as such, and
// TForm::SetColor skips it.
std::optional<QColor> TFont::ExplicitColor() const {
    if (!color_)
        return std::nullopt;
    return ColorFromTColor(*color_);
}

void TPen::SetColor(const TColor& color) {
    color_ = color;
    changed_();
}

void TPen::SetWidth(const int& width) {
    width_ = width < 0 ? 0 : width;
    changed_();
}

void TPen::SetStyle(const TPenStyle& style) {
    style_ = style;
    changed_();
}

void TBrush::SetColor(const TColor& color) {
    color_ = color;
    changed_();
}

void TBrush::SetStyle(const TBrushStyle& style) {
    style_ = style;
    changed_();
}
