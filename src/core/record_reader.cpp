/*
 * Reads the fields of a server record from a JsonValue under fixed leniency rules. Integers are
 * taken from any JSON kind, saturating, with 0 for unreadable input. Texts are either required or
 * defaulted, and flags count only when they are a JSON true. Structural problems throw
 * MalformedRecord naming the record and key: the name "account" with the key "iban" gives
 * "account.iban must be a text". An unparsable date-time throws DateTimeFormatError instead.
 */
#include "record_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace mirvo {
namespace {

// The value must be text; its UTF-8 bytes are copied into a QString.
QString textOf(JsonValue text)
{
    const std::string_view utf8 = text.text();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Saturates rather than overflows: 2^63 is exact as a double, its neighbours are not.
qint64 saturated(double whole)
{
    // 9.3e18 gives INT64_MAX. -2^63 is exact and converts to INT64_MIN, so only values below it
    // clamp.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // NaN fails every comparison below and would reach the cast, so it is checked first.
    if (std::isnan(whole))
        return 0;
    if (whole >= kTwoTo63)
        return std::numeric_limits<qint64>::max();
    if (whole < -kTwoTo63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

// Optional sign and decimal digits only; 0 for anything else, including overflow.
qint64 decimalIntegerOr0(std::string_view text)
{
    // from_chars accepts "-" but not "+", so a leading "+" is dropped here; "+-5" would then parse
    // as -5 and is therefore refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return 0;
    }
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Partial or failed parses give 0: "12abc", "" and "99999999999999999999" all do.
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

template<typename Round>
qint64 readIntRounded(JsonValue value, Round round)
{
    switch (value.kind()) {
    case JsonValue::Kind::integer:
        return value.integer();
    case JsonValue::Kind::unsignedInteger: {
        // Values beyond qint64 saturate.
        const quint64 unsignedValue = value.unsignedInteger();
        constexpr auto kMax = static_cast<quint64>(std::numeric_limits<qint64>::max());
        return unsignedValue > kMax ? std::numeric_limits<qint64>::max() : static_cast<qint64>(unsignedValue);
    }
    case JsonValue::Kind::real:
        // round is std::round for readInt and std::trunc for readTruncatedInt: 2.5 gives 3 or 2,
        // and -2.5 gives -3 or -2.
        return saturated(round(value.real()));
    case JsonValue::Kind::text:
        // Text is read strictly as an integer: "12.5" gives 0, not 12.
        return decimalIntegerOr0(value.text());
    default:
        // The text form of null, a flag, an object or a list is never a decimal integer.
        return 0;
    }
}

}

void throwMalformed(const std::string &what)
{
    throw MalformedRecord(what);
}

qint64 readInt(JsonValue value)
{
    return readIntRounded(value, [](double real) { return std::round(real); });
}

qint64 readTruncatedInt(JsonValue value)
{
    return readIntRounded(value, [](double real) { return std::trunc(real); });
}

std::optional<QString> readStr(JsonValue value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.isText())
        return textOf(value);
    // A number, flag, list or object comes back as its JSON text: 12 gives "12", and true gives
    // "true".
    return QString::fromStdString(value.toJson().dump());
}

RecordReader::RecordReader(JsonValue json, const char *name)
    : m_json(json)
    , m_name(name)
{
    if (!json.isObject())
        throwMalformed(std::string(m_name) + " is not an object");
}

std::optional<qint64> RecordReader::optionalInteger(const char *key) const
{
    const JsonValue value = (*this)[key];
    // Absent and null both give none; any other kind goes through readInt, so "x" gives 0 rather
    // than none.
    return value.isNull() ? std::nullopt : std::optional(readInt(value));
}

QString RecordReader::textFormOr(const char *key, const QString &fallback) const
{
    return optionalText(key).value_or(fallback);
}

QString RecordReader::requiredText(const char *key) const
{
    const JsonValue value = (*this)[key];
    if (!value.isText())
        fail(key, "must be a text");
    return textOf(value);
}

QString RecordReader::textOr(const char *key, const char *fallback) const
{
    const JsonValue value = (*this)[key];
    // A present value that is not text fails instead of being converted.
    if (value.isNull())
        return QString::fromUtf8(fallback);
    if (!value.isText())
        fail(key, "must be a text when present");
    return textOf(value);
}

bool RecordReader::strictFlag(const char *key) const
{
    const JsonValue value = (*this)[key];
    // Only a JSON true counts; "true", 1 and an absent member all read as false.
    return value.kind() == JsonValue::Kind::flag && value.flag();
}

QDateTime RecordReader::requiredInstant(const char *key) const
{
    // A missing or non-text value is a MalformedRecord. A text that is no ISO date-time is a
    // DateTimeFormatError, which a cached query retries.
    const QDateTime instant = QDateTime::fromString(requiredText(key), Qt::ISODateWithMs);
    if (!instant.isValid())
        throw DateTimeFormatError(std::string(m_name) + "." + key + " is not an ISO-8601 date-time");
    return instant.toLocalTime();
}

QStringList RecordReader::textList(const char *key) const
{
    const JsonValue value = (*this)[key];
    if (!value.isList())
        fail(key, "must be a list");
    QStringList texts;
    // Null elements become empty strings and other non-text elements their JSON text, so the list
    // keeps one entry per element.
    value.forEachElement([&texts](JsonValue element) { texts.append(readStr(element).value_or(QString())); });
    return texts;
}

void RecordReader::fail(const char *key, const char *problem) const
{
    // fail always throws, and the callers rely on this when they go on to read the value after
    // calling it.
    throwMalformed(std::string(m_name) + "." + key + " " + problem);
}

}
