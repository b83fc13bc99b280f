/*
 * Handles the JSON side of the HTTP layer. ApiError carries a status, a code, a user-facing
 * message and optional details. writeError wraps an ApiError as {"error": ...} and writeData wraps
 * results as {"data": ...}, and both serialize with invalid UTF-8 replaced. parseBody checks the
 * media type and returns the body as an object, and the field readers take values from it,
 * throwing validationError on bad input. validUtf8 cleans outside text by walking it one character
 * at a time with utf8CharLength.
 */
#include "http_json.h"

#include "http_server.h"

#include <cctype>

namespace mirvo::server {

// what() returns the code, not the message.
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
    // With no message given, a default one names the field.
    if (message.empty())
        message = "Μη έγκυρη τιμή στο πεδίο «" + std::string(field) + "».";
    return ApiError(400, "VALIDATION", std::move(message), Json{{"field", field}});
}

ApiError notFound()
{
    return ApiError(404, "NOT_FOUND", "Δεν βρέθηκε.");
}

ApiError rateLimited()
{
    return ApiError(429, "RATE_LIMITED", "Πολλές προσπάθειες. Δοκίμασε ξανά σε λίγο.");
}

namespace {

// Rows stored before texts were checked may hold invalid UTF-8: it is shown replaced, never refused.
std::string jsonText(const Json &json)
{
    // Compact output (indent -1), with non-ASCII kept as raw UTF-8 bytes rather than escaped.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The length of the well-formed UTF-8 character at the start of `text`, 0 when there is none.
size_t utf8CharLength(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The bounds check makes a sequence cut short at the end count as invalid instead of reading
    // past the text.
    const auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 would only start overlong forms, and 0x80 to 0xC1 fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // Overlong forms and UTF-16 surrogates are not characters.
        const bool overlong = lead == 0xE0 && byte(1) < 0xA0;
        const bool surrogate = lead == 0xED && byte(1) >= 0xA0;
        return overlong || surrogate ? 0 : 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // After 0xF0 a second byte below 0x90 is overlong, and after 0xF4 one at 0x90 or above is
        // past U+10FFFF.
        const bool overlong = lead == 0xF0 && byte(1) < 0x90;
        const bool beyondUnicode = lead == 0xF4 && byte(1) >= 0x90;
        return overlong || beyondUnicode ? 0 : 4;
    }
    return 0;
}

} // namespace

std::string validUtf8(std::string_view text, size_t maxBytes)
{
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    while (!text.empty()) {
        const size_t length = utf8CharLength(text);
        // An invalid byte is replaced by three bytes but only one byte is consumed, so the next
        // byte is examined again as a possible lead.
        const std::string_view piece = length ? text.substr(0, length) : kReplacement;
        // Stops at the first piece that does not fit. Example with maxBytes 4 and "aé€": a (1) and
        // é (2) give 3, then € (3) would make 6, so the result is "aé".
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
        text.remove_prefix(length ? length : 1);
    }
    return out;
}

void writeData(http::Response &response, const Json &data, int status)
{
    response.status = status;
    response.set_content(jsonText(Json{{"data", data}}), "application/json; charset=utf-8");
}

void writeError(http::Response &response, const ApiError &error)
{
    Json body{{"code", error.code()}, {"message", error.message()}};
    if (!error.details().is_null())
        body["details"] = error.details();
    response.status = error.status();
    response.set_content(jsonText(Json{{"error", body}}), "application/json; charset=utf-8");
}

namespace {

bool isJsonMediaType(std::string contentType)
{
    // Drops parameters and spaces and lowercases, e.g. "Application/JSON ; charset=utf-8" becomes
    // "application/json".
    contentType = trimmed(contentType.substr(0, contentType.find(';')));
    for (char &c : contentType)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return contentType == "application/json";
}

} // namespace

Json parseBody(const http::Request &request)
{
    if (request.body.empty())
        return Json::object();
    // A web page can send text/plain or a form to any address without asking first, never JSON:
    // refusing everything else keeps other sites from posting in a visitor's name.
    if (!isJsonMediaType(request.get_header_value("Content-Type")))
        throw ApiError(415, "UNSUPPORTED_MEDIA_TYPE", "Το σώμα του αιτήματος πρέπει να είναι JSON.");
    // Parsing with exceptions off yields a discarded value on bad JSON instead of throwing.
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw validationError("body", "Το σώμα του αιτήματος δεν είναι έγκυρο JSON αντικείμενο.");
    return body;
}

size_t utf8Length(std::string_view text)
{
    size_t count = 0;
    for (char c : text) {
        // Counts every byte that is not a continuation byte, which is the count of characters in
        // well-formed text; "é" is two bytes and counts 1.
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
    // An explicit null counts as absent.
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
    // The limit counts characters, not bytes.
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
    // Unsigned values above INT64_MAX, floats and every other type fall through to the error.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(it->get<std::uint64_t>());
    throw validationError(field, "Το πεδίο «" + std::string(field) + "» θέλει ακέραιο αριθμό.");
}

bool requiredBool(const Json &body, std::string_view field)
{
    const auto it = body.find(field);
    // Absent and non-boolean are refused alike, and there is no default.
    if (it == body.end() || !it->is_boolean())
        throw validationError(field);
    return it->get<bool>();
}

Json orNull(const std::optional<std::string> &value)
{
    return value ? Json(*value) : Json();
}

} // namespace mirvo::server
