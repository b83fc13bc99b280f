#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace mirvo {

using Json = nlohmann::ordered_json;

// A read-only view of one JSON value, wherever it lives: in a tree the client built (Json) or in
// a document decoded from the server's bytes (JsonDocument), so that one reader serves both. A
// month of transactions is read straight from its document, without a tree in between.
// A view never owns: the tree or the document must outlive it. An absent member is null.
class JsonValue {
public:
    enum class Kind { null, flag, integer, unsignedInteger, real, text, list, object };

    JsonValue() noexcept = default;
    // Implicit: every reader takes a tree as readily as a document.
    JsonValue(const Json &tree) noexcept;
    // A value inside a decoded document (named, so that a tree never converts into one).
    static JsonValue ofElement(const simdjson::dom::element &element) noexcept;

    Kind kind() const;
    bool isNull() const { return kind() == Kind::null; }
    bool isText() const { return kind() == Kind::text; }
    bool isNumber() const;
    bool isList() const { return kind() == Kind::list; }
    bool isObject() const { return kind() == Kind::object; }

    // The member of an object, or null when absent (or when this is no object). A later
    // duplicate key wins, as in every JSON parser the client has used.
    JsonValue operator[](std::string_view key) const;

    // Each accessor below asks for its own kind; on another kind the result is undefined.
    std::string_view text() const;
    bool flag() const;
    qint64 integer() const;
    quint64 unsignedInteger() const;
    double real() const;
    // The elements of a list, in order.
    void forEachElement(const std::function<void(JsonValue)> &visit) const;
    std::size_t size() const;

    // The same value as a tree: for its text form, or to keep it beyond its document.
    Json toJson() const;

private:
    simdjson::dom::element element() const;

    const Json *m_tree = nullptr;
    bool m_inDocument = false;
    // A simdjson::dom::element (a document pointer and a position), held by value without
    // making every includer parse simdjson's header.
    alignas(8) std::byte m_element[16] = {};
};

}
