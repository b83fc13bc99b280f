#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mirvo::server::http {
struct Request;
struct Response;
} // namespace mirvo::server::http

namespace mirvo::server {

using Json = nlohmann::ordered_json;

// A refusal that reaches the client as {"error": {"code", "message", "details"?}}.
// `message` is Greek and meant for the user; it never carries a secret.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, std::string message, Json details = nullptr);

    int status() const { return m_status; }
    const std::string &code() const { return m_code; }
    const std::string &message() const { return m_message; }
    const Json &details() const { return m_details; }

private:
    int m_status;
    std::string m_code;
    std::string m_message;
    Json m_details;
};

// 400 "VALIDATION" naming the field at fault.
ApiError validationError(std::string_view field, std::string message = {});
ApiError notFound();
// 429 "RATE_LIMITED".
ApiError rateLimited();

void writeData(http::Response &response, const Json &data, int status = 200);
void writeError(http::Response &response, const ApiError &error);

// The request body as a JSON object; an empty body counts as {}.
Json parseBody(const http::Request &request);

size_t utf8Length(std::string_view text);
std::string trimmed(std::string_view text);
// The text as valid UTF-8 of at most `maxBytes`: each invalid byte becomes U+FFFD and the cut
// never falls inside a character. For texts from outside that are stored and shown later.
std::string validUtf8(std::string_view text, size_t maxBytes);

// Field readers: each refuses a wrong type or an absent required field with "VALIDATION".
std::string requiredText(const Json &body, std::string_view field, size_t maxChars);
std::optional<std::string> optionalText(const Json &body, std::string_view field, size_t maxChars);
std::int64_t requiredInteger(const Json &body, std::string_view field);
bool requiredBool(const Json &body, std::string_view field);
bool has(const Json &body, std::string_view field);

// null for none, else the text.
Json orNull(const std::optional<std::string> &value);

} // namespace mirvo::server
