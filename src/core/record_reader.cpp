#include "record_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace mirvo {
namespace {

const Json &absent()
{
    static const Json kNull;
    return kNull;
}

QString textOf(const Json &text)
{
    const auto &utf8 = text.get_ref<const std::string &>();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Saturates rather than overflows: 2^63 is exact as a double, its neighbours are not.
qint64 saturated(double whole)
{
    constexpr double kTwoTo63 = 9223372036854775808.0;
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
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return 0;
    }
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

template<typename Round>
qint64 readIntRounded(const Json &value, Round round)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<qint64>();
    case Json::value_t::number_unsigned: {
        // Only values beyond qint64 are stored unsigned; they saturate.
        const auto unsignedValue = value.get<std::uint64_t>();
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
        return unsignedValue > kMax ? std::numeric_limits<qint64>::max() : static_cast<qint64>(unsignedValue);
    }
    case Json::value_t::number_float:
        return saturated(round(value.get<double>()));
    case Json::value_t::string:
        return decimalIntegerOr0(value.get_ref<const std::string &>());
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

qint64 readInt(const Json &value)
{
    return readIntRounded(value, [](double real) { return std::round(real); });
}

qint64 readTruncatedInt(const Json &value)
{
    return readIntRounded(value, [](double real) { return std::trunc(real); });
}

std::optional<QString> readStr(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return textOf(value);
    return QString::fromStdString(value.dump());
}

RecordReader::RecordReader(const Json &json, const char *name)
    : m_json(json)
    , m_name(name)
{
    if (!json.is_object())
        throwMalformed(std::string(m_name) + " is not an object");
}

const Json &RecordReader::operator[](const char *key) const
{
    const auto found = m_json.find(key);
    return found == m_json.end() ? absent() : *found;
}

std::optional<qint64> RecordReader::optionalInteger(const char *key) const
{
    const Json &value = (*this)[key];
    return value.is_null() ? std::nullopt : std::optional(readInt(value));
}

QString RecordReader::textFormOr(const char *key, const QString &fallback) const
{
    return optionalText(key).value_or(fallback);
}

QString RecordReader::requiredText(const char *key) const
{
    const Json &value = (*this)[key];
    if (!value.is_string())
        fail(key, "must be a text");
    return textOf(value);
}

QString RecordReader::textOr(const char *key, const char *fallback) const
{
    const Json &value = (*this)[key];
    if (value.is_null())
        return QString::fromUtf8(fallback);
    if (!value.is_string())
        fail(key, "must be a text when present");
    return textOf(value);
}

bool RecordReader::strictFlag(const char *key) const
{
    const Json &value = (*this)[key];
    return value.is_boolean() && value.get<bool>();
}

QDateTime RecordReader::requiredInstant(const char *key) const
{
    const QDateTime instant = QDateTime::fromString(requiredText(key), Qt::ISODateWithMs);
    if (!instant.isValid())
        throw DateTimeFormatError(std::string(m_name) + "." + key + " is not an ISO-8601 date-time");
    return instant.toLocalTime();
}

QStringList RecordReader::textList(const char *key) const
{
    const Json &value = (*this)[key];
    if (!value.is_array())
        fail(key, "must be a list");
    QStringList texts;
    for (const Json &element : value)
        texts.append(readStr(element).value_or(QString()));
    return texts;
}

void RecordReader::fail(const char *key, const char *problem) const
{
    throwMalformed(std::string(m_name) + "." + key + " " + problem);
}

}
