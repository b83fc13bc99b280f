/*
 * Calendar arithmetic on plain Date values: parsing and formatting yyyy-MM-dd, month lengths with
 * Gregorian leap years, and conversion between dates and a day count in which 1970-01-01 is day 0.
 * On top of that it adds days or clamped months, formats UTC instants from Unix seconds and
 * divides integers rounding half away from zero. Day arithmetic goes through daysFromCivil and
 * civilFromDays, so month and year boundaries need no special cases.
 */
#include "dates.h"

#include <cstdio>

namespace mirvo::server {

namespace {

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Reads exactly count decimal digits and does no bounds check; parseDate has already made sure the
// text is 10 characters long.
bool readDigits(std::string_view text, size_t from, size_t count, int &out)
{
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must lie in 1..12, since kDays is indexed by month - 1.
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

std::optional<Date> parseDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    Date date;
    if (!readDigits(text, 0, 4, date.year) || !readDigits(text, 5, 2, date.month) || !readDigits(text, 8, 2, date.day))
        return std::nullopt;
    // The month is checked before daysInMonth is called, so its table index stays in range.
    if (date.year < kFirstYear || date.year > kLastYear || date.month < 1 || date.month > 12 || date.day < 1
        || date.day > daysInMonth(date.year, date.month))
        return std::nullopt;
    return date;
}

std::string formatDate(const Date &date)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

// Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t daysFromCivil(const Date &date)
{
    const std::int64_t y = date.month <= 2 ? date.year - 1 : date.year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Trace for 1970-01-01: y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

Date civilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    Date date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

Date addDays(const Date &date, std::int64_t days)
{
    return civilFromDays(daysFromCivil(date) + days);
}

Date addMonthsClamped(const Date &anchor, int months)
{
    // Counting months from year 0 lets / and % carry the year: 2024-01-31 plus one gives index
    // 24289, that is 2024-02, with the day clamped to 29.
    const int index = anchor.year * 12 + (anchor.month - 1) + months;
    Date date;
    date.year = index / 12;
    date.month = index % 12 + 1;
    const int last = daysInMonth(date.year, date.month);
    date.day = anchor.day < last ? anchor.day : last;
    return date;
}

std::string isoInstant(std::int64_t unixSeconds)
{
    std::int64_t days = unixSeconds / 86400;
    std::int64_t rest = unixSeconds % 86400;
    // Division truncates toward zero, so negative seconds borrow a day: -1 becomes
    // 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const Date date = civilFromDays(days);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%sT%02d:%02d:%02dZ", formatDate(date).c_str(), static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return buffer;
}

std::int64_t divideRounded(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const std::int64_t twice = 2 * numerator;
    // Adds the denominator to twice the numerator before dividing by twice the denominator: 7/2
    // gives (14+2)/4 = 4, -7/2 gives -4, 5/3 gives (10+3)/6 = 2.
    return twice >= 0 ? (twice + denominator) / (2 * denominator) : -((-twice + denominator) / (2 * denominator));
}

} // namespace mirvo::server
