#pragma once

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <optional>

namespace mirvo {

// Decodes a JSON text into the value every reader of the client takes (RecordReader and the
// models' fromJson), or none when the text is not JSON. The same value as nlohmann's own
// parser gives, a later duplicate key winning; only faster, as a month of transactions is
// several hundred kilobytes and the list waits for it.
std::optional<nlohmann::ordered_json> decodeJson(QByteArrayView text);

} // namespace mirvo
