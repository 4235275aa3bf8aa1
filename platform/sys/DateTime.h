#pragma once
// Calendar values as the suite's platform counts them: a TDateTime is a number of days since
// 30 December 1899, the fraction being the time of day. A null date reads as 0.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>

using TDateTime = double;

// Day number (days since 30 December 1899) of a date of the proleptic Gregorian calendar. A month or day
// out of its range counts on from the year or month (day 0 is the last day of the month before), as a
// server may hold such dates.
constexpr std::int32_t DayNumberOf(int year, int month, int day) {
    // Days since 1 March of year 0, in eras of 400 years, then moved to the platform's epoch.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 693899;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// The calendar date of a day number; the inverse of DayNumberOf.
constexpr CivilDate CivilDateOf(std::int32_t dayNumber) {
    const std::int32_t z = dayNumber + 693899;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int month = shiftedMonth + (shiftedMonth < 10 ? 3 : -9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

// The part of a day that a time of day is; `fraction` is the part of a second.
constexpr double DayFraction(int hour, int minute, int second, double fraction = 0) {
    return (hour * 3600.0 + minute * 60.0 + second + fraction) / 86400.0;
}

// Day number of 30 December 1899 on Qt's Julian day scale.
inline constexpr qint64 kDateTimeEpochJulianDay = 2415019;

inline TDateTime EncodeDate(int year, int month, int day) {
    return static_cast<double>(DayNumberOf(year, month, day));
}

inline TDateTime DateTimeFromQDate(const QDate& d) {
    return d.isValid() ? static_cast<double>(d.toJulianDay() - kDateTimeEpochJulianDay) : 0.0;
}

// The date part of a TDateTime (the fraction, whatever the sign, is the time of day).
inline qint64 DayNumber(TDateTime dt) {
    return static_cast<qint64>(dt < 0 ? -static_cast<qint64>(-dt) : static_cast<qint64>(dt));
}

inline QDate QDateFromDateTime(TDateTime dt) {
    return QDate::fromJulianDay(DayNumber(dt) + kDateTimeEpochJulianDay);
}

inline QTime QTimeFromDateTime(TDateTime dt) {
    double frac = dt - static_cast<double>(DayNumber(dt));
    if (frac < 0)
        frac = -frac;
    const int ms = static_cast<int>(frac * 86400000.0 + 0.5);
    return QTime::fromMSecsSinceStartOfDay(ms >= 86400000 ? 86399999 : ms);
}

inline TDateTime DateTimeFromQDateTime(const QDateTime& dt) {
    if (!dt.isValid())
        return 0.0;
    const double day = DateTimeFromQDate(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return day >= 0 ? day + frac : day - frac;
}

inline QDateTime QDateTimeFromDateTime(TDateTime dt) {
    return QDateTime(QDateFromDateTime(dt), QTimeFromDateTime(dt));
}

// Today, without a time of day.
inline TDateTime Date() {
    return DateTimeFromQDate(QDate::currentDate());
}
inline TDateTime Now() {
    return DateTimeFromQDateTime(QDateTime::currentDateTime());
}
// The calendar date alone.
inline TDateTime DateOf(TDateTime dt) {
    return static_cast<double>(DayNumber(dt));
}
