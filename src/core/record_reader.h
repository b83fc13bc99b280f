#pragma once

// The one way the client reads what the server sends: users, tokens, error envelopes, the
// release file and every record. A record it cannot read fails with MalformedRecord, an
// instant that does not parse with DateTimeFormatError (core/format.h).

#include "core/format.h"
#include "core/json_value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

namespace mirvo {

// An answer that cannot be read: a required text missing or of another type, a nested
// value that is not an object or a list of objects, a value we do not know.
// Not retryable: asking again returns the same answer.
class MalformedRecord : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Integer of any JSON value: integers unchanged, reals rounded half away from zero,
// decimal-integer texts parsed, everything else (null and absent included) 0. Values
// beyond qint64 saturate.
qint64 readInt(JsonValue value);
// The same, with any fraction dropped toward zero.
qint64 readTruncatedInt(JsonValue value);
// Optional text of any JSON value: none for null (and absent), otherwise its text form.
std::optional<QString> readStr(JsonValue value);

// Reads the fields of one JSON object by the rules they share, naming it in failures.
class RecordReader {
public:
    // Throws MalformedRecord when the value is not an object.
    RecordReader(JsonValue json, const char *name);

    // The member, or null when absent.
    JsonValue operator[](const char *key) const { return m_json[key]; }

    qint64 integer(const char *key) const { return readInt((*this)[key]); }
    std::optional<qint64> optionalInteger(const char *key) const;
    std::optional<QString> optionalText(const char *key) const { return readStr((*this)[key]); }
    // The text form of any value, or the fallback when it is null or absent.
    QString textFormOr(const char *key, const QString &fallback) const;
    QString requiredText(const char *key) const;
    // A text, or the fallback when null or absent; another type is malformed.
    QString textOr(const char *key, const char *fallback) const;
    // True only for the JSON literal true.
    bool strictFlag(const char *key) const;
    // True when the member holds anything but null.
    bool presenceFlag(const char *key) const { return !(*this)[key].isNull(); }
    // A required ISO-8601 date-time, in local time.
    QDateTime requiredInstant(const char *key) const;
    // A required list of texts (each element in its text form).
    QStringList textList(const char *key) const;

    template<typename Model>
    Model nested(const char *key) const
    {
        const JsonValue value = (*this)[key];
        if (!value.isObject())
            fail(key, "must be an object");
        return Model::fromJson(value);
    }

    template<typename Model>
    QList<Model> list(const char *key) const;

    [[noreturn]] void fail(const char *key, const char *problem) const;

private:
    JsonValue m_json;
    const char *m_name;
};

[[noreturn]] void throwMalformed(const std::string &what);

// A JSON list of records, read in the server's order; one unreadable element fails it all.
template<typename Model>
QList<Model> modelsFromJson(JsonValue list)
{
    if (!list.isList())
        throwMalformed("expected a list of records");
    QList<Model> models;
    models.reserve(static_cast<qsizetype>(list.size()));
    list.forEachElement([&models](JsonValue element) { models.append(Model::fromJson(element)); });
    return models;
}

template<typename Model>
QList<Model> RecordReader::list(const char *key) const
{
    const JsonValue value = (*this)[key];
    if (!value.isList())
        fail(key, "must be a list");
    return modelsFromJson<Model>(value);
}

}
