#include "json_document.h"

#include <simdjson.h>

#include <variant>

namespace mirvo {

struct JsonDocument::Content {
    std::variant<Json, simdjson::dom::document> value;
};

JsonDocument::JsonDocument()
    : JsonDocument(Json())
{
}

JsonDocument::JsonDocument(Json tree)
    : m_content(std::make_unique<Content>(Content{std::move(tree)}))
{
}

JsonDocument::JsonDocument(JsonDocument &&) noexcept = default;
JsonDocument &JsonDocument::operator=(JsonDocument &&) noexcept = default;
JsonDocument::~JsonDocument() = default;

std::optional<JsonDocument> JsonDocument::parse(QByteArrayView text)
{
    // One parser per thread, reused: its working buffers grow to the largest answer once. The
    // padded copy of the text is made anew: a reused one measured slower.
    thread_local simdjson::dom::parser parser;
    const simdjson::padded_string padded(text.data(), static_cast<size_t>(text.size()));
    JsonDocument document;
    auto &decoded = document.m_content->value.emplace<simdjson::dom::document>();
    if (parser.parse_into_document(decoded, padded.data(), padded.size(), false).error() == simdjson::SUCCESS)
        return document;
    // A few texts that are JSON fall outside the fast parser (integers beyond 64 bits); the
    // general parser takes those and refuses what is no JSON at all.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return JsonDocument(std::move(parsed));
}

JsonValue JsonDocument::root() const
{
    if (const auto *tree = std::get_if<Json>(&m_content->value))
        return JsonValue(*tree);
    return JsonValue::ofElement(std::get<simdjson::dom::document>(m_content->value).root());
}

} // namespace mirvo
