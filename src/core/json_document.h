#pragma once

#include "core/json_value.h"

#include <QByteArrayView>

#include <memory>
#include <optional>

namespace mirvo {

// A JSON text decoded once and read in place through JsonValue: the form every answer of the
// server takes on arrival. A month of transactions is several hundred kilobytes and the list
// waits for it, so the records are read straight from here; a tree (Json) is built only for
// what the client keeps or writes. Moving a document keeps every view into it valid.
class JsonDocument {
public:
    // The null document.
    JsonDocument();
    // A document that is already a tree: a text answer, or a value a test made.
    explicit JsonDocument(Json tree);
    JsonDocument(JsonDocument &&) noexcept;
    JsonDocument &operator=(JsonDocument &&) noexcept;
    ~JsonDocument();

    // None when the text is not JSON. Reads as nlohmann's parser would, a later duplicate key
    // winning, integers beyond 64 bits included.
    static std::optional<JsonDocument> parse(QByteArrayView text);

    JsonValue root() const;

private:
    struct Content;
    std::unique_ptr<Content> m_content;
};

} // namespace mirvo
