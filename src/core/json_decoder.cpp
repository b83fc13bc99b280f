#include "json_decoder.h"

#include <simdjson.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace mirvo {

namespace {

using Json = nlohmann::ordered_json;

Json valueOf(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY: {
        Json list = Json::array();
        auto &elements = list.get_ref<Json::array_t &>();
        const simdjson::dom::array array = element.get_array().value_unsafe();
        elements.reserve(array.size());
        for (const simdjson::dom::element item : array)
            elements.push_back(valueOf(item));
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
            if (same == members.end())
                members.emplace_back(std::string(field.key), valueOf(field.value));
            else
                same->second = valueOf(field.value);
        }
        return object;
    }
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

std::optional<nlohmann::ordered_json> decodeJson(QByteArrayView text)
{
    // One parser per thread, reused: its buffers grow to the largest answer once. (Its own reused
    // copy of the text measured slower than a padded copy made here.)
    thread_local simdjson::dom::parser parser;
    const simdjson::padded_string padded(text.data(), static_cast<size_t>(text.size()));
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) == simdjson::SUCCESS)
        return valueOf(root);
    // A few texts that are JSON fall outside the fast parser (integers beyond 64 bits); the
    // general parser takes those and refuses what is no JSON at all.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

} // namespace mirvo
