// The calendar of the platform: day numbers counted from 30 December 1899, as the suite stores them, the
// dates they stand for and the part of a day a time of day is.

#include "platform/sys/DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarTest, DayNumbersOfKnownDates) {
    struct Case {
        int year, month, day;
        std::int32_t dayNumber;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},    {1900, 1, 1, 2},         {1900, 3, 1, 61},
        {1970, 1, 1, 25569},   {2000, 2, 29, 36585}, {2024, 2, 29, 45351},    {1899, 12, 29, -1},
        {1600, 3, 1, -109511}, {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        EXPECT_EQ(DayNumberOf(c.year, c.month, c.day), c.dayNumber);
        const CivilDate back = CivilDateOf(c.dayNumber);
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, c.day);
    }
}

// The same scale as Qt's calendar, for every date the suite can hold.
TEST(CalendarTest, AgreesWithQtsCalendarBothWays) {
    for (std::int32_t n = DayNumberOf(1, 1, 1); n <= DayNumberOf(9999, 12, 31); n += 7) {
        const QDate qt = QDate::fromJulianDay(n + kDateTimeEpochJulianDay);
        const CivilDate date = CivilDateOf(n);
        ASSERT_EQ(QDate(date.year, date.month, date.day), qt) << n;
        ASSERT_EQ(DayNumberOf(qt.year(), qt.month(), qt.day()), n) << qt.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(EncodeDate(qt.year(), qt.month(), qt.day()), DateTimeFromQDate(qt));
    }
}

// A server may hold a day 0 or a day past the month's end; they count on like the calendar does.
TEST(CalendarTest, DaysOutOfTheMonthCountOn) {
    EXPECT_EQ(DayNumberOf(2020, 5, 0), DayNumberOf(2020, 4, 30));
    EXPECT_EQ(DayNumberOf(2021, 2, 30), DayNumberOf(2021, 3, 2));
    EXPECT_EQ(DayNumberOf(2024, 2, 30), DayNumberOf(2024, 3, 1));
}

TEST(CalendarTest, TimesOfDayArePartsOfADay) {
    EXPECT_DOUBLE_EQ(DayFraction(0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(DayFraction(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(DayFraction(6, 0, 0), 0.25);
    EXPECT_DOUBLE_EQ(DayFraction(23, 59, 59, 0.5), (86400.0 - 0.5) / 86400.0);
    EXPECT_DOUBLE_EQ(DayFraction(0, 1, 30), 90.0 / 86400.0);
}

} // namespace
