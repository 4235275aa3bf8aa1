#include "platform/sys/Regional.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::optional<TFormatSettings>& currentSettings() {
    static std::optional<TFormatSettings> settings;
    return settings;
}

// Rewrites the letter runs of a Qt date/time format ("yy", "AP", "t") through replace(letter, length);
// quoted literal text is copied unchanged.
template <class Replace> QString rewriteFormat(const QString& format, Replace replace) {
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            out += format.mid(i, end - i);
            i = end;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < format.size() && format.at(j) == c)
                ++j;
            replace(out, c, j - i);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Qt's short formats often carry a two-digit year; the platform's dates read with four.
QString withFullYear(const QString& format) {
    return rewriteFormat(format, [](QString& out, QChar c, qsizetype n) {
        out += c == u'y' ? QStringLiteral("yyyy") : QString(n, c);
    });
}

// The platform's long time format names no time zone.
QString withoutTimeZone(const QString& format) {
    return rewriteFormat(format,
                         [](QString& out, QChar c, qsizetype n) {
                             if (c == u't') {
                                 while (out.endsWith(u' '))
                                     out.chop(1);
                             } else {
                                 out += QString(n, c);
                             }
                         })
        .trimmed();
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The first `count` significant decimal digits of a non-negative finite value, correctly rounded:
// value ~= d.ddd... x 10^exponent. to_chars does not depend on the C library's locale.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

SignificantDigits significantDigits(double magnitude, int count) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, count - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    SignificantDigits out;
    for (char c : text.substr(0, e))
        if (c != '.')
            out.digits += c;
    std::string_view exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    exponent.remove_prefix(1); // to_chars always writes the exponent's sign
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.exponent);
    if (negative)
        out.exponent = -out.exponent;
    return out;
}

// A value written with a fixed number of decimals, before separators and sign are added.
struct FixedDigits {
    bool negative = false;
    std::string integral; // at least one digit, no leading zeros
    std::string fraction; // exactly `decimals` digits
};

void incrementDecimal(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

FixedDigits fixedDigits(double value, int decimals) {
    if (decimals < 0)
        throw std::invalid_argument("negative number of decimals");
    constexpr int kSignificant = 18;
    const SignificantDigits sig = significantDigits(std::fabs(value), kSignificant);

    // Digits whose place value is 10^-decimals or more; those beyond the 18th count as zeros.
    const long keep = static_cast<long>(sig.exponent) + decimals + 1;
    std::string scaled; // the value times 10^decimals, as a whole number
    bool roundUp = false;
    if (keep > 0) {
        scaled = sig.digits.substr(0, static_cast<std::size_t>(std::min<long>(keep, kSignificant)));
        if (keep > kSignificant)
            scaled.append(static_cast<std::size_t>(keep - kSignificant), '0');
        else if (keep < kSignificant)
            roundUp = sig.digits[static_cast<std::size_t>(keep)] >= '5';
    } else if (keep == 0) {
        roundUp = sig.digits.front() >= '5';
    }
    if (scaled.empty())
        scaled.push_back('0'); // not `= "0"`: GCC 12 at -O3 reports a false overlap (-Wrestrict) there
    if (roundUp)
        incrementDecimal(scaled);

    const auto fractionLength = static_cast<std::size_t>(decimals);
    if (scaled.size() < fractionLength + 1)
        scaled.insert(0, fractionLength + 1 - scaled.size(), '0');
    FixedDigits out;
    out.fraction = scaled.substr(scaled.size() - fractionLength);
    out.integral = scaled.substr(0, scaled.size() - fractionLength);
    const std::size_t firstNonZero = out.integral.find_first_not_of('0');
    out.integral.erase(0, std::min(firstNonZero, out.integral.size() - 1));
    // A value that rounds to zero shows no minus sign.
    out.negative = std::signbit(value) && scaled.find_first_not_of('0') != std::string::npos;
    return out;
}

QString nonFiniteText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// One section of a FormatFloat mask, read once: the placeholders, the decimal point and the literal text
// in their order, and what they ask of the digits.
struct MaskSection {
    enum class Kind { Integer, Fraction, Point, Text };
    struct Token {
        Kind kind;
        QString text; // Text only
    };
    std::vector<Token> tokens;
    bool empty = true;     // nothing at all between its semicolons
    bool grouping = false; // a "," anywhere
    int integerPlaces = 0; // placeholders before the decimal point
    int minInteger = 0;    // digits always shown before the point: from the leftmost "0" there
    int decimals = 0;      // placeholders after the point: the value is rounded to these
    int minDecimals = 0;   // digits always shown after the point: up to the rightmost "0" there
};

EConvertError invalidMask(const QString& mask, const char* why) {
    return EConvertError(
        QStringLiteral("'%1' is not a valid number format: %2").arg(mask, QLatin1String(why)));
}

MaskSection readSection(const QString& mask, QStringView text) {
    MaskSection section;
    section.empty = text.isEmpty();
    bool afterPoint = false;
    int firstZero = -1; // among the integer placeholders
    const auto addText = [&](QStringView literal) {
        if (!section.tokens.empty() && section.tokens.back().kind == MaskSection::Kind::Text)
            section.tokens.back().text += literal;
        else
            section.tokens.push_back({MaskSection::Kind::Text, literal.toString()});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++section.decimals;
                if (c == u'0')
                    section.minDecimals = section.decimals;
                section.tokens.push_back({MaskSection::Kind::Fraction, {}});
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = section.integerPlaces;
                ++section.integerPlaces;
                section.tokens.push_back({MaskSection::Kind::Integer, {}});
            }
        } else if (c == u'.') {
            // Only the first point places the decimal separator; any further one is ignored.
            if (!afterPoint)
                section.tokens.push_back({MaskSection::Kind::Point, {}});
            afterPoint = true;
        } else if (c == u',') {
            section.grouping = true;
        } else if (c == u'\'' || c == u'"') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0)
                throw invalidMask(mask, "a quoted text is not closed");
            addText(text.mid(i + 1, close - i - 1));
            i = close;
        } else if ((c == u'E' || c == u'e') && i + 1 < text.size() &&
                   (text.at(i + 1) == u'+' || text.at(i + 1) == u'-')) {
            throw invalidMask(mask, "exponent forms are not supported");
        } else {
            addText(QStringView(&c, 1));
        }
    }
    if (firstZero >= 0)
        section.minInteger = section.integerPlaces - firstZero;
    return section;
}

// Up to three sections: positive;negative;zero. A ";" inside quotes is text.
std::vector<MaskSection> readMask(const QString& mask) {
    std::vector<MaskSection> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= mask.size(); ++i) {
        if (i < mask.size() && (mask.at(i) == u'\'' || mask.at(i) == u'"')) {
            const qsizetype close = mask.indexOf(mask.at(i), i + 1);
            if (close < 0)
                throw invalidMask(mask, "a quoted text is not closed");
            i = close;
        } else if (i == mask.size() || mask.at(i) == u';') {
            if (sections.size() == 3)
                throw invalidMask(mask, "more than three sections");
            sections.push_back(readSection(mask, QStringView(mask).mid(start, i - start)));
            start = i + 1;
        }
    }
    return sections;
}

bool isZero(const FixedDigits& d) {
    return d.integral.find_first_not_of('0') == std::string::npos &&
           d.fraction.find_first_not_of('0') == std::string::npos;
}

// The magnitude of `value` laid out on one section's placeholders and literal text.
QString applySection(const MaskSection& section, const FixedDigits& digits, const TFormatSettings& s) {
    std::string integral = digits.integral == "0" ? std::string() : digits.integral;
    if (integral.size() < static_cast<std::size_t>(section.minInteger))
        integral.insert(0, static_cast<std::size_t>(section.minInteger) - integral.size(), '0');
    std::string fraction = digits.fraction;
    while (fraction.size() > static_cast<std::size_t>(section.minDecimals) && fraction.back() == '0')
        fraction.pop_back();

    QString out;
    const int n = static_cast<int>(integral.size());
    // The integer digit `place` places left of the point (0 is the units), with its thousands separator.
    const auto putDigit = [&](int place) {
        out += QChar::fromLatin1(integral[static_cast<std::size_t>(n - 1 - place)]);
        if (section.grouping && place > 0 && place % 3 == 0)
            out += s.ThousandSeparator;
    };
    // Digits beyond the placeholders go where the first one stands; without any, just before the point.
    const auto putDigitsFrom = [&](int place) {
        for (int p = n - 1; p >= place; --p)
            putDigit(p);
    };
    int integerSeen = 0;
    std::size_t fractionSeen = 0;
    for (const MaskSection::Token& token : section.tokens) {
        switch (token.kind) {
        case MaskSection::Kind::Integer: {
            const int place = section.integerPlaces - 1 - integerSeen++;
            if (integerSeen == 1)
                putDigitsFrom(place);
            else if (place < n)
                putDigit(place);
            break;
        }
        case MaskSection::Kind::Point:
            if (section.integerPlaces == 0)
                putDigitsFrom(0);
            if (!fraction.empty())
                out += s.DecimalSeparator;
            break;
        case MaskSection::Kind::Fraction:
            if (fractionSeen < fraction.size())
                out += QChar::fromLatin1(fraction[fractionSeen]);
            ++fractionSeen;
            break;
        case MaskSection::Kind::Text:
            out += token.text;
            break;
        }
    }
    return out;
}

} // namespace

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale) {
    TFormatSettings s;
    s.DecimalSeparator = locale.decimalPoint();
    s.ThousandSeparator = locale.groupSeparator();
    s.ShortDateFormat = withFullYear(locale.dateFormat(QLocale::ShortFormat));
    s.LongTimeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    s.Locale = locale;
    return s;
}

const TFormatSettings& FormatSettings() {
    std::optional<TFormatSettings>& settings = currentSettings();
    if (!settings)
        settings = TFormatSettings::FromLocale(QLocale::system());
    return *settings;
}

void SetFormatSettingsForTesting(const QLocale& locale) {
    currentSettings() = TFormatSettings::FromLocale(locale);
}

ScopedFormatSettings::ScopedFormatSettings(const QLocale& locale)
    : previous_(currentSettings()) {
    SetFormatSettingsForTesting(locale);
}

ScopedFormatSettings::~ScopedFormatSettings() {
    currentSettings() = std::move(previous_);
}

QString FloatToStr(double value) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return QStringLiteral("0");
    constexpr int kPrecision = 15;
    SignificantDigits sig = significantDigits(std::fabs(value), kPrecision);
    sig.digits.erase(sig.digits.find_last_not_of('0') + 1);
    const QString digits = QString::fromLatin1(sig.digits);
    const QString& separator = FormatSettings().DecimalSeparator;

    QString text = value < 0 ? QStringLiteral("-") : QString();
    const int pointAfter = sig.exponent + 1; // digits before the decimal point
    if (pointAfter > kPrecision || pointAfter < -3) {
        text += digits.front();
        if (digits.size() > 1)
            text += separator + digits.mid(1);
        text += u'E' + QString::number(sig.exponent);
    } else if (pointAfter <= 0) {
        text += u'0' + separator + QString(-pointAfter, u'0') + digits;
    } else if (pointAfter >= digits.size()) {
        text += digits + QString(pointAfter - digits.size(), u'0');
    } else {
        text += digits.left(pointAfter) + separator + digits.mid(pointAfter);
    }
    return text;
}

double StrToFloat(const QString& text) {
    const auto invalid = [&] {
        return EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    };
    const QString t = text.trimmed();
    const QString& separator = FormatSettings().DecimalSeparator;
    const qsizetype n = t.size();
    qsizetype i = 0;
    std::string ascii;

    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-')) {
        if (t.at(i) == u'-')
            ascii += '-';
        ++i;
    }
    ascii += '0'; // so that ",5" reads as 0.5
    int mantissaDigits = 0;
    const auto takeDigits = [&](int& count) {
        for (; i < n && isAsciiDigit(t.at(i)); ++i, ++count)
            ascii += static_cast<char>(t.at(i).unicode());
    };
    takeDigits(mantissaDigits);
    if (!separator.isEmpty() && QStringView(t).mid(i).startsWith(separator)) {
        i += separator.size();
        ascii += '.';
        takeDigits(mantissaDigits);
    }
    if (mantissaDigits == 0)
        throw invalid();
    if (i < n && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ++i;
        ascii += 'e';
        if (i < n && (t.at(i) == u'+' || t.at(i) == u'-')) {
            if (t.at(i) == u'-')
                ascii += '-';
            ++i;
        }
        int exponentDigits = 0;
        takeDigits(exponentDigits);
        if (exponentDigits == 0)
            throw invalid();
    }
    if (i != n)
        throw invalid();

    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw invalid();
    return value;
}

QString FormatFloat(const QString& mask, double value) {
    const std::vector<MaskSection> sections = readMask(mask);
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const bool negative = std::signbit(value) && value != 0;
    // A negative value takes the second section when there is one, and then shows no minus sign of its own.
    std::size_t chosen = negative && sections.size() > 1 && !sections[1].empty ? 1 : 0;
    if (sections[chosen].empty) // only the first section can be: the general format
        return value == 0 && sections.size() > 2 && !sections[2].empty
                   ? applySection(sections[2], fixedDigits(0, sections[2].decimals), FormatSettings())
                   : FloatToStr(value);
    FixedDigits digits = fixedDigits(value, sections[chosen].decimals);
    // What rounds to zero shows the zero section, else the first one, and never a minus sign.
    const bool zero = isZero(digits);
    if (zero && chosen != 0) {
        chosen = 0;
        digits = fixedDigits(0, sections[0].decimals);
    }
    if (zero && sections.size() > 2 && !sections[2].empty) {
        chosen = 2;
        digits = fixedDigits(0, sections[2].decimals);
    }
    QString text = applySection(sections[chosen], digits, FormatSettings());
    if (negative && !zero && chosen == 0)
        text.prepend(u'-');
    return text;
}

QString FormatFixed(double value, int decimals, int width) {
    QString text;
    if (!std::isfinite(value)) {
        text = nonFiniteText(value);
    } else {
        const FixedDigits d = fixedDigits(value, decimals);
        text = d.negative ? QStringLiteral("-") : QString();
        text += QString::fromLatin1(d.integral);
        if (decimals > 0)
            text += FormatSettings().DecimalSeparator + QString::fromLatin1(d.fraction);
    }
    return text.rightJustified(width, u' ');
}

QString DateToStr(TDateTime value) {
    const TFormatSettings& s = FormatSettings();
    return s.Locale.toString(QDateFromDateTime(value), s.ShortDateFormat);
}

QString TimeToStr(TDateTime value) {
    const TFormatSettings& s = FormatSettings();
    return s.Locale.toString(QTimeFromDateTime(value), s.LongTimeFormat);
}

TDateTime StrToDate(const QString& text) {
    const auto invalid = [&] { return EConvertError(QStringLiteral("'%1' is not a valid date").arg(text)); };
    const TFormatSettings& s = FormatSettings();
    const QString t = text.trimmed();

    // The order of day, month and year and the separator between them, as the short format has them.
    QString order;
    QChar separator;
    bool monthNames = false;
    rewriteFormat(s.ShortDateFormat, [&](QString&, QChar c, qsizetype n) {
        if ((c == u'd' || c == u'M' || c == u'y') && !order.contains(c))
            order += c;
        monthNames = monthNames || (c == u'M' && n >= 3) || (c == u'd' && n >= 3);
    });
    for (const QChar c : s.ShortDateFormat) {
        if (!c.isLetterOrNumber() && c != u' ' && c != u'\'') {
            separator = c;
            break;
        }
    }

    if (monthNames || order.size() != 3 || separator.isNull()) {
        const QDate date = s.Locale.toDate(t, s.ShortDateFormat);
        if (!date.isValid())
            throw invalid();
        return DateTimeFromQDate(date);
    }

    const QStringList parts = t.split(separator);
    if (parts.size() != 3)
        throw invalid();
    int day = 0, month = 0, year = 0;
    bool twoDigitYear = false;
    for (qsizetype k = 0; k < 3; ++k) {
        const QString& part = parts.at(k);
        if (part.isEmpty() || part.size() > 4 || !std::all_of(part.begin(), part.end(), isAsciiDigit))
            throw invalid();
        const int number = part.toInt();
        const QChar field = order.at(k);
        if (field == u'd')
            day = number;
        else if (field == u'M')
            month = number;
        else {
            year = number;
            twoDigitYear = part.size() <= 2;
        }
    }
    if (twoDigitYear) {
        // A two-digit year lies within 50 years of the current one.
        const int current = QDate::currentDate().year();
        year += current - current % 100;
        if (year > current + 49)
            year -= 100;
        else if (year < current - 50)
            year += 100;
    }
    if (!QDate::isValid(year, month, day))
        throw invalid();
    return EncodeDate(year, month, day);
}

QString IntToStr(qint64 value) {
    return QString::number(value);
}
