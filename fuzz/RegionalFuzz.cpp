// Numbers and dates turned into text and back under several users' regional settings. Input: a first
// byte choosing the settings, then a number mask, a line break, and a text to read as a number and as a
// date; the last eight bytes also give a value of any bit pattern. Besides refusing bad text only with
// the program's conversion error, a number read must be the nearest double (checked against the C
// library's reader), what is shown must read back as the value within the rounding the mask asks for,
// and a date shown must read back as the same day.

#include "fuzz/FuzzCheck.h"
#include "platform/sys/Regional.h"

#include <QLocale>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

namespace {

// Shops' desktops: the two the program is tested under, and separators of other shapes (a blank, a
// narrow no-break space, an apostrophe, a point for thousands).
const std::array<const char*, 7> kLocales = {"en_US", "pt_BR", "de_DE", "fr_FR", "de_CH", "sv_SE", "C"};

template <class Action>
auto OnlyConvertErrors(const QString& what, Action action) -> std::optional<decltype(action())> {
    try {
        return action();
    } catch (const EConvertError&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        FuzzFailure(__FILE__, __LINE__, "an error other than EConvertError",
                    what + u' ' + QString::fromUtf8(e.what()));
    } catch (...) {
        FuzzFailure(__FILE__, __LINE__, "something other than an exception thrown", what);
    }
}

// The text read by the C library (in its "C" locale) after the user's decimal separator became a point.
double ReadByCLibrary(const QString& text) {
    QString t = text.trimmed();
    const QString& separator = FormatSettings().DecimalSeparator;
    const qsizetype at = t.indexOf(separator);
    if (at >= 0)
        t.replace(at, separator.size(), QStringLiteral("."));
    const QByteArray ascii = t.toLatin1();
    return std::strtod(ascii.constData(), nullptr);
}

void CheckNumberText(const QString& text) {
    const std::optional<double> value = OnlyConvertErrors(Visible(text), [&] { return StrToFloat(text); });
    if (!value)
        return;
    FUZZ_CHECK(std::isfinite(*value), Visible(text));
    const double expected = ReadByCLibrary(text);
    FUZZ_CHECK(*value == expected || (std::isnan(expected) && std::isnan(*value)),
               Visible(text) +
                   QStringLiteral(" read as %1, not %2").arg(*value, 0, 'g', 17).arg(expected, 0, 'g', 17));
    // FloatToStr keeps 15 significant digits.
    const QString shown = FloatToStr(*value);
    const double back = StrToFloat(shown);
    FUZZ_CHECK(std::fabs(back - *value) <= std::fabs(*value) * 1e-14,
               Visible(text) + QStringLiteral(" shown as ") + Visible(shown));
}

void CheckMask(const QString& mask, double value) {
    const std::optional<QString> shown =
        OnlyConvertErrors(Visible(mask), [&] { return FormatFloat(mask, value); });
    if (!shown)
        return;
    // Digits, separators and the mask's own text; nothing grows without bound.
    FUZZ_CHECK(shown->size() <= 3 * mask.size() + 700, Visible(mask) + u' ' + QString::number(shown->size()));
}

// The masks the program shows amounts with, and their plain relatives, must give text that reads back as
// the value rounded to the mask's decimals.
void CheckAmount(double value, int decimals, bool grouping) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return;
    QString mask = grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        mask += u'.' + QString(decimals, u'0');
    const QString shown = FormatFloat(mask, value);
    const TFormatSettings& s = FormatSettings();
    QString digits = shown;
    if (grouping)
        digits.remove(s.ThousandSeparator);
    const double back = StrToFloat(digits);
    const double step = std::pow(10.0, -decimals);
    FUZZ_CHECK(std::fabs(back - value) <= step / 2 + std::fabs(value) * 1e-15,
               QStringLiteral("%1 with %2 -> %3").arg(value, 0, 'g', 17).arg(mask, shown));
    // Exactly as many decimals as the mask has zeros after its point.
    const qsizetype point = shown.lastIndexOf(s.DecimalSeparator);
    FUZZ_CHECK(decimals == 0 ? point < 0 : shown.size() - point - s.DecimalSeparator.size() == decimals,
               QStringLiteral("%1 with %2 -> %3").arg(value, 0, 'g', 17).arg(mask, shown));
    // What "%10.2f" gives is the same digits without grouping.
    if (!grouping)
        FUZZ_CHECK(FormatFixed(value, decimals, 0) == shown,
                   QStringLiteral("%1: %2 against %3")
                       .arg(value, 0, 'g', 17)
                       .arg(FormatFixed(value, decimals, 0), shown));

    // Credit and debit with their sign as the word "(...)" and zero as a dash: never a minus sign.
    const QString signedShown = FormatFloat(QStringLiteral("#,##0.00;(#,##0.00);-"), value);
    FUZZ_CHECK(!signedShown.contains(u'-') || signedShown == u"-", signedShown);
    const QString plain = FormatFloat(QStringLiteral("#,##0.00"), value);
    const bool roundsToZero = StrToFloat(QString(plain).remove(s.ThousandSeparator)) == 0;
    if (roundsToZero)
        FUZZ_CHECK(signedShown == u"-", signedShown);
    else if (value < 0)
        FUZZ_CHECK(signedShown == u'(' + plain.mid(1) + u')', signedShown + QStringLiteral(" / ") + plain);
    else
        FUZZ_CHECK(signedShown == plain, signedShown + QStringLiteral(" / ") + plain);
}

void CheckDateText(const QString& text) {
    const std::optional<TDateTime> date = OnlyConvertErrors(Visible(text), [&] { return StrToDate(text); });
    if (!date)
        return;
    FUZZ_CHECK(QDateFromDateTime(*date).isValid() && *date == DateOf(*date), Visible(text));
    const QString shown = DateToStr(*date);
    FUZZ_CHECK(StrToDate(shown) == *date, Visible(text) + QStringLiteral(" shown as ") + Visible(shown));
}

void CheckDay(int year, int month, int day) {
    const TDateTime date = EncodeDate(year, month, day);
    const QString shown = DateToStr(date);
    const std::optional<TDateTime> back = OnlyConvertErrors(shown, [&] { return StrToDate(shown); });
    FUZZ_CHECK(back && *back == date,
               QStringLiteral("%1-%2-%3 shown as %4").arg(year).arg(month).arg(day).arg(shown));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C"); // the reference reader uses the point
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const ScopedFormatSettings settings(QLocale(QString::fromLatin1(kLocales[data[0] % kLocales.size()])));
    const QString rest =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype lineBreak = rest.indexOf(u'\n');
    const QString mask = lineBreak < 0 ? rest : rest.left(lineBreak);
    const QString text = lineBreak < 0 ? QString() : rest.mid(lineBreak + 1);

    CheckNumberText(text);
    CheckDateText(text);

    double raw = 0;
    if (size >= 1 + sizeof raw)
        std::memcpy(&raw, data + size - sizeof raw, sizeof raw);
    const std::optional<double> typed = OnlyConvertErrors(Visible(text), [&] { return StrToFloat(text); });
    for (const double value : {raw, typed.value_or(0.0)}) {
        CheckMask(mask, value);
        CheckAmount(value, data[size - 1] % 10, data[0] & 0x80);
    }

    // A day of years 1 to 9999 drawn from the bytes.
    std::uint32_t seed = 0;
    for (std::size_t i = 0; i < size; ++i)
        seed = seed * 31 + data[i];
    const int year = 1 + static_cast<int>(seed % 9999);
    const int month = 1 + static_cast<int>((seed / 9999) % 12);
    const int day = 1 + static_cast<int>((seed / 119988) % QDate(year, month, 1).daysInMonth());
    CheckDay(year, month, day);
    return 0;
}
