// The date texts the server sends: each of the client's date readers either refuses a text
// with DateTimeFormatError or reads the very day it names, all three alike.

#include "core/format.h"

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace {

using mirvo::fuzz::require;

// Whether the reader took the text; any failure but DateTimeFormatError escapes as a crash.
bool reads(const std::function<void()> &reader)
{
    try {
        reader();
        return true;
    } catch (const mirvo::DateTimeFormatError &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::string shown = text.toStdString();
    QDateTime start;
    QString shortText;
    QString fullText;
    const bool startRead = reads([&] { start = mirvo::dateOf(text); });
    const bool shortRead = reads([&] { shortText = mirvo::shortDate(text); });
    const bool fullRead = reads([&] { fullText = mirvo::fullDate(text); });
    require(startRead == shortRead && startRead == fullRead, "the date readers agree on a text", shown);
    if (!startRead)
        return 0;
    require(start.isValid() && mirvo::isoOf(start.date()) == text, "a date read names the day of its text", shown);
    require(start.time() < QTime(1, 0), "a day starts at midnight or the first moment after it", shown);
    require(!shortText.isEmpty() && !fullText.isEmpty(), "a date read is shown", shown);
    return 0;
}
