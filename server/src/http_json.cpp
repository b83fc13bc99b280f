#include "http_json.h"

#include <httplib.h>

namespace mirvo::server {

ApiError::ApiError(int status, std::string code, std::string message, Json details)
    : std::runtime_error(code)
    , m_status(status)
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details))
{
}

ApiError validationError(std::string_view field, std::string message)
{
    if (message.empty())
        message = "Μη έγκυρη τιμή στο πεδίο «" + std::string(field) + "».";
    return ApiError(400, "VALIDATION", std::move(message), Json{{"field", field}});
}

ApiError notFound()
{
    return ApiError(404, "NOT_FOUND", "Δεν βρέθηκε.");
}

void writeData(httplib::Response &response, const Json &data, int status)
{
    response.status = status;
    response.set_content(Json{{"data", data}}.dump(), "application/json; charset=utf-8");
}

void writeError(httplib::Response &response, const ApiError &error)
{
    Json body{{"code", error.code()}, {"message", error.message()}};
    if (!error.details().is_null())
        body["details"] = error.details();
    response.status = error.status();
    response.set_content(Json{{"error", body}}.dump(), "application/json; charset=utf-8");
}

Json parseBody(const httplib::Request &request)
{
    if (request.body.empty())
        return Json::object();
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw validationError("body", "Το σώμα του αιτήματος δεν είναι έγκυρο JSON αντικείμενο.");
    return body;
}

size_t utf8Length(std::string_view text)
{
    size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

std::string trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool has(const Json &body, std::string_view field)
{
    const auto it = body.find(field);
    return it != body.end() && !it->is_null();
}

std::optional<std::string> optionalText(const Json &body, std::string_view field, size_t maxChars)
{
    const auto it = body.find(field);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw validationError(field);
    std::string value = it->get<std::string>();
    if (utf8Length(value) > maxChars)
        throw validationError(field, "Το πεδίο «" + std::string(field) + "» είναι πολύ μεγάλο.");
    return value;
}

std::string requiredText(const Json &body, std::string_view field, size_t maxChars)
{
    auto value = optionalText(body, field, maxChars);
    if (!value)
        throw validationError(field, "Λείπει το πεδίο «" + std::string(field) + "».");
    return *value;
}

std::int64_t requiredInteger(const Json &body, std::string_view field)
{
    const auto it = body.find(field);
    if (it == body.end() || it->is_null())
        throw validationError(field, "Λείπει το πεδίο «" + std::string(field) + "».");
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(it->get<std::uint64_t>());
    throw validationError(field, "Το πεδίο «" + std::string(field) + "» θέλει ακέραιο αριθμό.");
}

bool requiredBool(const Json &body, std::string_view field)
{
    const auto it = body.find(field);
    if (it == body.end() || !it->is_boolean())
        throw validationError(field);
    return it->get<bool>();
}

Json orNull(const std::optional<std::string> &value)
{
    return value ? Json(*value) : Json();
}

} // namespace mirvo::server
