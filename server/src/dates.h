#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirvo::server {

// A calendar date of the proleptic Gregorian calendar.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;

    friend auto operator<=>(const Date &, const Date &) = default;
};

// Reads yyyy-MM-dd; none for any other shape or a day that does not exist (2026-02-30).
// Years a date may fall in. No real record lies outside them, and a date far in the past would
// have a subscription book centuries of charges in one request.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2100;

// A real calendar date yyyy-MM-dd from kFirstYear to kLastYear.
std::optional<Date> parseDate(std::string_view text);
std::string formatDate(const Date &date);

int daysInMonth(int year, int month);
std::int64_t daysFromCivil(const Date &date);
Date civilFromDays(std::int64_t days);
Date addDays(const Date &date, std::int64_t days);

// `months` after `anchor`, keeping the anchor's day and clamping it to the month's end:
// 31 January plus one month is the last day of February, plus two is 31 March.
Date addMonthsClamped(const Date &anchor, int months);

// Unix seconds as ISO-8601 UTC, e.g. 2026-03-05T09:07:00Z.
std::string isoInstant(std::int64_t unixSeconds);

// Halves away from zero.
std::int64_t divideRounded(std::int64_t numerator, std::int64_t denominator);

} // namespace mirvo::server
