/*
 * Tests the locale-dependent conversions under en_US and pt_BR: fixed and mask-driven number
 * formatting, general float formatting, reading floats and dates back, and writing dates and
 * times. ScopedFormatSettings puts a locale's settings in force for its own scope, and the
 * previous settings return when it ends, as the first test checks. underBothLocales runs each
 * table once per locale. Most tables give the en_US text and build the pt_BR text by turning the
 * decimal point into a comma; the others carry both texts in a TwoLocales. Failed conversions are
 * checked as EConvertError and its message.
 */
#include "platform/sys/Regional.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The two locales differ in decimal and thousands separators, in the order of the short date, and
// in 12-hour versus 24-hour time. A conversion that reads the wrong settings therefore fails under
// one of them.
const QLocale kEnUs(QLocale::English, QLocale::UnitedStates);
const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

// Each case gives the text under en_US and under pt_BR.
struct TwoLocales {
    QString enUs;
    QString ptBr;
};

// Runs every case under en_US first and then under pt_BR. The flag passed to `check` tells it
// which text to expect. The settings object lives for one locale's inner loop only.
template <class Case, class Check> void underBothLocales(const Case& cases, Check check) {
    for (const auto& [locale, name] : {std::pair{kEnUs, "en_US"}, std::pair{kPtBr, "pt_BR"}}) {
        const ScopedFormatSettings settings(locale);
        SCOPED_TRACE(name);
        for (const auto& c : cases)
            check(c, locale == kEnUs);
    }
}

// Leaving the inner scope gives back pt_BR's comma, and leaving the outer one gives back the
// system locale's decimal point.
TEST(Regional, SettingsFollowTheLocale) {
    {
        const ScopedFormatSettings settings(kPtBr);
        EXPECT_EQ(FormatSettings().DecimalSeparator, ",");
        EXPECT_EQ(FormatSettings().ThousandSeparator, ".");
        EXPECT_EQ(FormatSettings().ShortDateFormat, "dd/MM/yyyy");
        EXPECT_EQ(FormatSettings().LongTimeFormat, "HH:mm:ss");
        {
            const ScopedFormatSettings inner(kEnUs);
            EXPECT_EQ(FormatSettings().ShortDateFormat, "M/d/yyyy");
            EXPECT_EQ(FormatSettings().LongTimeFormat, "h:mm:ss AP");
        }
        EXPECT_EQ(FormatSettings().DecimalSeparator, ",");
    }
    EXPECT_EQ(FormatSettings().DecimalSeparator, QLocale::system().decimalPoint());
}

// The cases expect the exact binary value to be rounded. The double nearest 2.675 is 2.67499…, so
// it gives 2.67, and 1.005 gives 1.00 the same way. Width pads with blanks on the left and never
// truncates. A value that rounds to zero loses its sign. Digits past the 18th significant one are
// written as zeros: 0.1 is 0.1000000000000000055511…, which rounds to 0.100000000000000006 and is
// then padded to 20 decimals.
TEST(Regional, FormatFixedRoundsTheDecimalExpansionHalfAwayFromZero) {
    const struct {
        double value;
        int decimals, width;
        QString enUs;
    } cases[] = {
        {0.125, 2, 10, "      0.13"},
        {-0.125, 2, 10, "     -0.13"},
        {2.675, 2, 10, "      2.67"}, // the nearest double lies just below 2.675
        {1.005, 2, 10, "      1.00"},
        {1234567.891, 2, 10, "1234567.89"},
        {12345678.5, 1, 10, "12345678.5"},
        {12345678.5, 2, 10, "12345678.50"}, // longer than the width: not cut
        {2.5, 0, 10, "         3"},
        {-2.5, 0, 0, "-3"},
        {0.5, 0, 0, "1"},
        {0.49999999999999994, 0, 0, "0"},
        {9.995, 2, 0, "9.99"},
        {9.9951, 2, 0, "10.00"},
        {999.9999, 3, 0, "1000.000"},
        {0, 2, 4, "0.00"},
        {-0.001, 2, 0, "0.00"}, // rounds to zero: no sign
        {0.0049, 2, 0, "0.00"},
        {0.005, 2, 0, "0.01"},
        {1e-300, 2, 0, "0.00"},
        {1e20, 2, 0, "100000000000000000000.00"},
        {123456789012345678.0, 0, 0, "123456789012345680"}, // 18 significant digits, then zeros
        {0.1, 20, 0, "0.10000000000000000600"},             // 0.1000000000000000055511... to 18 digits
    };
    // No expected text holds a thousands separator, so changing the point to a comma is the whole
    // pt_BR difference.
    underBothLocales(cases, [](const auto& c, bool enUs) {
        QString expected = c.enUs;
        if (!enUs)
            expected.replace(u'.', u',');
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.width), expected) << c.value;
    });
}

TEST(Regional, FormatFixedWrittenTextReadsBackRounded) {
    // The round trip the settlement uses to round amounts to two decimals.
    const struct {
        double value, rounded;
    } cases[] = {{0.125, 0.13}, {-0.125, -0.13}, {2.675, 2.67}, {1.005, 1.0}, {1234567.891, 1234567.89}};
    // StrToFloat reads FormatFixed's text with the same locale's separator, so the round trip
    // holds under both locales, and the result must equal the double written as a literal.
    underBothLocales(cases, [](const auto& c, bool) {
        EXPECT_EQ(StrToFloat(FormatFixed(c.value, 2, 10)), c.rounded) << c.value;
    });
}

// QApplication sets the C library's locale from the environment; the conversions must not follow it.
TEST(Regional, ConversionsIgnoreTheCLibraryLocale) {
    // The string is copied because the pointer setlocale returns can be overwritten by the next
    // call; it is used to put the C locale back at the end.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Under pt_BR.UTF-8, the C library's decimal point is a comma. The results below must still
    // use en_US's point.
    if (std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") == nullptr)
        GTEST_SKIP() << "pt_BR.UTF-8 is not installed";
    const ScopedFormatSettings settings(kEnUs);
    EXPECT_EQ(FormatFixed(1234.5, 2, 0), "1234.50");
    EXPECT_EQ(FloatToStr(0.25), "0.25");
    EXPECT_EQ(StrToFloat("0.25"), 0.25);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// The cases expect the following: "0" forces a digit and "#" shows one only if needed; a ","
// anywhere turns on grouping in threes with the locale's separator; the first "." marks the
// decimals; quoted text and other characters are copied as they stand. For "00-00" and 123456, the
// two extra digits go in front of the first placeholder, giving 1234-56. Sections are read as
// positive;negative;zero. An empty section falls back to the first one, which adds a minus sign,
// and a value that rounds to zero takes the zero section.
TEST(Regional, FormatFloatMasks) {
    const struct {
        QString mask;
        double value;
        TwoLocales text;
    } cases[] = {
        {"#,##0.00", 1000.5, {"1,000.50", "1.000,50"}},
        {"#,##0.00", -1234.567, {"-1,234.57", "-1.234,57"}},
        {"#,##0.00", 0, {"0.00", "0,00"}},
        {"#,##0.00", 0.125, {"0.13", "0,13"}},
        {"#,##0.00", 999.999, {"1,000.00", "1.000,00"}},
        {"#,##0.00", 1234567890.1, {"1,234,567,890.10", "1.234.567.890,10"}},
        {"#,##0.00", 100, {"100.00", "100,00"}},
        {"0.00", 1234.5, {"1234.50", "1234,50"}},
        {"0.00", -0.004, {"0.00", "0,00"}},
        {"#,##0", 1234567.5, {"1,234,568", "1.234.568"}},
        {"#,##0", -999.4, {"-999", "-999"}},
        {"0", 2.5, {"3", "3"}},
        {"0", -0.4, {"0", "0"}},
        {"0.0#", 1.5, {"1.5", "1,5"}},
        {"0.0#", 1.257, {"1.26", "1,26"}},
        // Literal characters and quoted text, in front, behind and between the digits.
        {"R$ #,##0.00", 1234.5, {"R$ 1,234.50", "R$ 1.234,50"}},
        {"R$ #,##0.00", -1234.5, {"-R$ 1,234.50", "-R$ 1.234,50"}},
        {"R$ #,##0.00", 0, {"R$ 0.00", "R$ 0,00"}},
        {"#,##0.00 \"R$\"", 7, {"7.00 R$", "7,00 R$"}},
        {"'Total: '0.00", 2, {"Total: 2.00", "Total: 2,00"}},
        {"'#,0.;'0", 5, {"#,0.;5", "#,0.;5"}}, // special characters inside quotes are text
        {"0.00%", 12.5, {"12.50%", "12,50%"}},
        {"00-00", 1234, {"12-34", "12-34"}},
        {"00-00", 123456, {"1234-56", "1234-56"}}, // extra digits go where the first placeholder stands
        {"00-00", 5, {"00-05", "00-05"}},
        // Placeholders: the leftmost "0" before the point and the rightmost after it bound what is shown.
        {"#.##", 0.5, {".5", ",5"}},
        {"#.##", 0, {"", ""}},
        {"#0#.#0#", 3.1, {"03.10", "03,10"}},
        {".00", 12.346, {"12.35", "12,35"}},
        {"0.#", 2.04, {"2", "2"}},
        {"000,000", 5, {"000,005", "000.005"}},
        {"0,000", 1234567, {"1,234,567", "1.234.567"}}, // where the "," stands does not matter
        {"0.0.0", 1.25, {"1.25", "1,25"}},              // only the first point counts
        // Sections: positive;negative;zero.
        {"#,##0.00;(#,##0.00)", -1234.5, {"(1,234.50)", "(1.234,50)"}},
        {"#,##0.00;(#,##0.00)", 1234.5, {"1,234.50", "1.234,50"}},
        {"#,##0.00;(#,##0.00);Zero", 0, {"Zero", "Zero"}},
        {"#,##0.00;(#,##0.00);Zero", -0.001, {"Zero", "Zero"}}, // rounds to zero
        {"#,##0.00;;Zero", -2, {"-2.00", "-2,00"}},             // an empty section takes the first
        {"#,##0.00;;Zero", 0, {"Zero", "Zero"}},
        {"0.00;-0.00 'D'", -3, {"-3.00 D", "-3,00 D"}}, // a minus sign only where the section has one
        {"0.00;(0.00)", -0.004, {"0.00", "0,00"}},
        {"0;0;", 0, {"0", "0"}},
        // An empty mask, or an empty first section, is the general format.
        {"", 1234.5, {"1234.5", "1234,5"}},
        {"", -0.25, {"-0.25", "-0,25"}},
        {";(0.00)", -2, {"(2.00)", "(2,00)"}},
        {";(0.00)", 1.5, {"1.5", "1,5"}},
        {";;'nada'", 0, {"nada", "nada"}},
        // Very large and very small magnitudes.
        {"#,##0.00", 1e15, {"1,000,000,000,000,000.00", "1.000.000.000.000.000,00"}},
        {"0.00", 1e-20, {"0.00", "0,00"}},
    };
    // Picks the expected text for the locale in force.
    underBothLocales(cases, [](const auto& c, bool enUs) {
        EXPECT_EQ(FormatFloat(c.mask, c.value), enUs ? c.text.enUs : c.text.ptBr)
            << c.mask.toStdString() << " " << c.value;
    });
}

TEST(Regional, FormatFloatRefusesMasksItCannotRead) {
    // The masks are refused for an unclosed double or single quote, for four sections, and for an
    // exponent ("E+" or "e-"). Each error message must contain the mask.
    for (const QString mask : {"#,##0.00 \"R$", "'Total: 0.00", "0;0;0;0", "0.00E+00", "#.##e-0", "0;'a;b"}) {
        SCOPED_TRACE(mask.toStdString());
        try {
            FormatFloat(mask, 1.0);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_NE(QString::fromUtf8(error.what()).indexOf(mask), -1) << "the message names the mask";
        }
    }
    // An "E" without a sign after it is text, as any other letter.
    EXPECT_EQ(FormatFloat("0 E", 3), "3 E");
}

TEST(Regional, FloatToStrUsesUpTo15SignificantDigits) {
    const struct {
        double value;
        QString enUs;
    } cases[] = {
        {12345, "12345"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {0, "0"},
        {100, "100"},
        {1234.5678, "1234.5678"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {-2.5e20, "-2.5E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {std::nan(""), "NAN"},
    };
    // Only the decimal point differs between the locales, since this format uses no thousands
    // separator.
    underBothLocales(cases, [](const auto& c, bool enUs) {
        QString expected = c.enUs;
        if (!enUs)
            expected.replace(u'.', u',');
        EXPECT_EQ(FloatToStr(c.value), expected) << c.value;
    });
}

// The cases expect surrounding blanks, a sign, a separator at either end of the number, and an
// exponent with "E" or "e" to be accepted.
TEST(Regional, StrToFloatReadsTheLocalesDecimalSeparator) {
    const struct {
        TwoLocales text;
        double value;
    } cases[] = {
        {{"12.5", "12,5"}, 12.5}, {{"  -12.5  ", "  -12,5  "}, -12.5},
        {{"+3", "+3"}, 3},        {{".5", ",5"}, 0.5},
        {{"5.", "5,"}, 5},        {{"1.5E3", "1,5E3"}, 1500},
        {{"2e-2", "2e-2"}, 0.02}, {{"1E+2", "1E+2"}, 100},
        {{"0012", "0012"}, 12},   {{"1234567.89", "1234567,89"}, 1234567.89},
    };
    underBothLocales(cases, [](const auto& c, bool enUs) {
        const QString& text = enUs ? c.text.enUs : c.text.ptBr;
        EXPECT_EQ(StrToFloat(text), c.value) << text.toStdString();
    });
}

// In each pair the separators are swapped, so "12,5" under en_US and "12.5" under pt_BR use the
// other locale's decimal separator. Grouped digits, "inf", hexadecimal and the out-of-range 1e999
// are refused as well, each with the same message form.
TEST(Regional, StrToFloatRefusesOtherText) {
    const TwoLocales cases[] = {
        {"", ""},           {"   ", "   "},     {"abc", "abc"},   {"12,5", "12.5"},
        {"1,000", "1.000"}, {"1.2.3", "1,2,3"}, {"1e", "1e"},     {"e5", "e5"},
        {".", ","},         {"- 1", "- 1"},     {"1 2", "1 2"},   {"1e999", "1e999"},
        {"12a", "12a"},     {"--1", "--1"},     {"0x10", "0x10"}, {"inf", "inf"},
    };
    underBothLocales(cases, [](const TwoLocales& c, bool enUs) {
        const QString& text = enUs ? c.enUs : c.ptBr;
        SCOPED_TRACE(text.toStdString());
        try {
            StrToFloat(text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), "'" + text + "' is not a valid floating point value");
        }
    });
}

// The time of day is added as a fraction of a day: 13:05:09 is 47109 seconds, or 47109/86400 of a
// day. Value 0 is 30 December 1899 at midnight. The last check reads the written date back and
// compares it with DateOf, which drops the time.
TEST(Regional, DatesAndTimesFollowTheShortDateAndLongTimeFormats) {
    const struct {
        TDateTime value;
        TwoLocales date, time;
    } cases[] = {
        {EncodeDate(2024, 3, 7) + (13 * 3600 + 5 * 60 + 9) / 86400.0,
         {"3/7/2024", "07/03/2024"},
         {"1:05:09 PM", "13:05:09"}},
        {EncodeDate(2019, 12, 25) + (9 * 3600) / 86400.0,
         {"12/25/2019", "25/12/2019"},
         {"9:00:00 AM", "09:00:00"}},
        {EncodeDate(2001, 1, 1), {"1/1/2001", "01/01/2001"}, {"12:00:00 AM", "00:00:00"}},
        {0, {"12/30/1899", "30/12/1899"}, {"12:00:00 AM", "00:00:00"}},
    };
    underBothLocales(cases, [](const auto& c, bool enUs) {
        EXPECT_EQ(DateToStr(c.value), enUs ? c.date.enUs : c.date.ptBr);
        EXPECT_EQ(TimeToStr(c.value), enUs ? c.time.enUs : c.time.ptBr);
        EXPECT_EQ(StrToDate(DateToStr(c.value)), DateOf(c.value));
    });
}

// The day and month are taken in the locale's short-date order; leading zeros are optional and
// blanks around the text are ignored.
TEST(Regional, StrToDateReadsTheShortDateOrder) {
    const struct {
        TwoLocales text;
        TDateTime value;
    } cases[] = {
        {{"3/7/2024", "7/3/2024"}, EncodeDate(2024, 3, 7)},
        {{"03/07/2024", "07/03/2024"}, EncodeDate(2024, 3, 7)},
        {{" 2/29/2024 ", " 29/02/2024 "}, EncodeDate(2024, 2, 29)},
        {{"1/2/05", "2/1/05"}, EncodeDate(2005, 1, 2)}, // two-digit year: the century nearest today
    };
    underBothLocales(cases, [](const auto& c, bool enUs) {
        const QString& text = enUs ? c.text.enUs : c.text.ptBr;
        EXPECT_EQ(StrToDate(text), c.value) << text.toStdString();
    });

    // Each text is refused: 30 February, month 13, a missing year, a fourth part, "-" as the
    // separator, a letter, and a zero month or day. The message names the text.
    const TwoLocales invalid[] = {
        {"", ""},
        {"abc", "abc"},
        {"2/30/2024", "30/02/2024"},
        {"13/1/2024", "1/13/2024"},
        {"1/2", "2/1"},
        {"1/2/2024/5", "2/1/2024/5"},
        {"1-2-2024", "2-1-2024"},
        {"1/a/2024", "a/1/2024"},
        {"0/1/2024", "1/0/2024"},
    };
    underBothLocales(invalid, [](const TwoLocales& c, bool enUs) {
        const QString& text = enUs ? c.enUs : c.ptBr;
        SCOPED_TRACE(text.toStdString());
        try {
            StrToDate(text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), "'" + text + "' is not a valid date");
        }
    });
}

// The C locale's short format writes "7 Mar 2024". StrToDate must read the month name back and
// refuse one it does not know.
TEST(Regional, ShortDateWithMonthNamesReadsBack) {
    // The C locale, in force when no LANG is set, writes the month as a name.
    const ScopedFormatSettings settings(QLocale::c());
    const TDateTime date = EncodeDate(2024, 3, 7);
    EXPECT_EQ(DateToStr(date), "7 Mar 2024");
    EXPECT_EQ(StrToDate(DateToStr(date)), date);
    EXPECT_THROW(StrToDate("7 Foo 2024"), EConvertError);
}

// pt_BR groups thousands with ".", and IntToStr must not. The lowest 64-bit value is written as
// -9223372036854775807LL - 1 because 9223372036854775808 does not fit a long long literal.
TEST(Regional, IntToStrHasNoSeparators) {
    const ScopedFormatSettings settings(kPtBr);
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(1234567), "1234567");
    EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), "-9223372036854775808");
}

} // namespace
