/*
 * JsonValue has two backings: a pointer to a tree (m_tree) or a copy of a simdjson element
 * (m_element, marked by m_inDocument). Each accessor tests m_tree first and otherwise reads the
 * element. A default view has neither, so kind() reports it as null. kindOf maps both sources onto
 * one Kind. treeOf rebuilds an owned tree from an element for toJson, keeping member order.
 */
#include "json_value.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace mirvo {

namespace {

using Element = simdjson::dom::element;

// The element is kept as raw bytes and copied back with memcpy, which is valid only for a
// trivially copyable type.
static_assert(std::is_trivially_copyable_v<Element>);

JsonValue::Kind kindOf(const Json &tree)
{
    using Type = Json::value_t;
    switch (tree.type()) {
    case Type::boolean:
        return JsonValue::Kind::flag;
    case Type::number_integer:
        return JsonValue::Kind::integer;
    case Type::number_unsigned:
        return JsonValue::Kind::unsignedInteger;
    case Type::number_float:
        return JsonValue::Kind::real;
    case Type::string:
        return JsonValue::Kind::text;
    case Type::array:
        return JsonValue::Kind::list;
    case Type::object:
        return JsonValue::Kind::object;
    // nlohmann's discarded and binary types read as null, along with null itself.
    default:
        return JsonValue::Kind::null;
    }
}

JsonValue::Kind kindOf(const Element &element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::BOOL:
        return JsonValue::Kind::flag;
    case Type::INT64:
        return JsonValue::Kind::integer;
    case Type::UINT64:
        return JsonValue::Kind::unsignedInteger;
    case Type::DOUBLE:
        return JsonValue::Kind::real;
    case Type::STRING:
        return JsonValue::Kind::text;
    case Type::ARRAY:
        return JsonValue::Kind::list;
    case Type::OBJECT:
        return JsonValue::Kind::object;
    case Type::NULL_VALUE:
        break;
    }
    return JsonValue::Kind::null;
}

// A recursive copy of an element into an owned tree, so the value can outlive its document.
Json treeOf(const Element &element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY: {
        Json list = Json::array();
        auto &elements = list.get_ref<Json::array_t &>();
        const simdjson::dom::array array = element.get_array().value_unsafe();
        elements.reserve(array.size());
        for (const Element item : array)
            elements.push_back(treeOf(item));
        return list;
    }
    case Type::OBJECT: {
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        // Named first: the loop would otherwise walk a temporary that is already gone.
        const simdjson::dom::object fields = element.get_object().value_unsafe();
        members.reserve(fields.size());
        for (const simdjson::dom::key_value_pair field : fields) {
            // Compared in place, without a key string for every look-up; a later duplicate wins.
            const auto same = std::find_if(members.begin(), members.end(),
                                           [&field](const auto &member) { return member.first == field.key; });
            // A repeated key keeps the position of its first appearance but takes the last value:
            // {"a":1,"b":2,"a":3} gives {"a":3,"b":2}.
            if (same == members.end())
                members.emplace_back(std::string(field.key), treeOf(field.value));
            else
                same->second = treeOf(field.value);
        }
        return object;
    }
    // An integer that fits int64 arrives as INT64; only values above 2^63-1 that fit uint64 arrive
    // as UINT64.
    case Type::INT64:
        return element.get_int64().value_unsafe();
    case Type::UINT64:
        return element.get_uint64().value_unsafe();
    case Type::DOUBLE:
        return element.get_double().value_unsafe();
    case Type::STRING:
        return std::string(element.get_string().value_unsafe());
    case Type::BOOL:
        return element.get_bool().value_unsafe();
    case Type::NULL_VALUE:
        break;
    }
    return nullptr;
}

} // namespace

JsonValue::JsonValue(const Json &tree) noexcept
    : m_tree(&tree)
{
}

// The view holds the element's bytes, a document pointer and a position, so it lasts only as long
// as the document's storage does. m_tree stays null, which sends every accessor to the element.
JsonValue JsonValue::ofElement(const Element &element) noexcept
{
    JsonValue value;
    // Ties the 16-byte buffer in the header to the element's actual size and alignment.
    static_assert(sizeof(Element) <= sizeof(value.m_element) && alignof(Element) <= 8,
                  "a document's element no longer fits in its place");
    value.m_inDocument = true;
    std::memcpy(value.m_element, &element, sizeof(Element));
    return value;
}

// Rebuilds a usable element from the stored bytes on each call rather than keeping one.
Element JsonValue::element() const
{
    Element element;
    std::memcpy(&element, m_element, sizeof(Element));
    return element;
}

JsonValue::Kind JsonValue::kind() const
{
    if (m_tree)
        return kindOf(*m_tree);
    return m_inDocument ? kindOf(element()) : Kind::null;
}

bool JsonValue::isNumber() const
{
    const Kind found = kind();
    return found == Kind::integer || found == Kind::unsignedInteger || found == Kind::real;
}

JsonValue JsonValue::operator[](std::string_view key) const
{
    // A non-object, including an absent member, yields null rather than throwing, so a chain like
    // v["a"]["b"] gives null at its first missing step.
    if (kind() != Kind::object)
        return {};
    if (m_tree) {
        const auto found = m_tree->find(key);
        return found == m_tree->end() ? JsonValue() : JsonValue(*found);
    }
    // Every member is looked at: the last one of a repeated key is the one that counts. The
    // lengths are compared first, so most members cost one comparison.
    JsonValue found;
    const simdjson::dom::object members = element().get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair member : members) {
        // For {"id":1,"id":2} found is set twice, and the view of 2 is returned.
        if (member.key.size() == key.size() && member.key == key)
            found = ofElement(member.value);
    }
    return found;
}

// On a tree, get_ref throws for another kind. On an element, value_unsafe does not check, so
// callers test kind() first.
std::string_view JsonValue::text() const
{
    if (m_tree)
        return m_tree->get_ref<const std::string &>();
    return element().get_string().value_unsafe();
}

bool JsonValue::flag() const
{
    return m_tree ? m_tree->get<bool>() : element().get_bool().value_unsafe();
}

// readIntRounded in the record reader calls this only after kind() has reported Kind::integer.
qint64 JsonValue::integer() const
{
    return m_tree ? m_tree->get<qint64>() : element().get_int64().value_unsafe();
}

quint64 JsonValue::unsignedInteger() const
{
    return m_tree ? m_tree->get<quint64>() : element().get_uint64().value_unsafe();
}

double JsonValue::real() const
{
    return m_tree ? m_tree->get<double>() : element().get_double().value_unsafe();
}

// Each visited view borrows from the same tree or document as this one, so it must not outlive it
// either.
void JsonValue::forEachElement(const std::function<void(JsonValue)> &visit) const
{
    if (m_tree) {
        for (const Json &item : *m_tree)
            visit(JsonValue(item));
        return;
    }
    const simdjson::dom::array items = element().get_array().value_unsafe();
    for (const Element item : items)
        visit(ofElement(item));
}

// On a tree, this counts any kind: an object's members, 1 for a scalar, 0 for null. On an element,
// it reads an array's length, so callers pass lists.
std::size_t JsonValue::size() const
{
    if (m_tree)
        return m_tree->size();
    return element().get_array().value_unsafe().size();
}

// A tree view returns a copy of the whole subtree, a document view rebuilds one with treeOf, and
// the default view gives a null tree.
Json JsonValue::toJson() const
{
    if (m_tree)
        return *m_tree;
    return m_inDocument ? treeOf(element()) : Json();
}

}
