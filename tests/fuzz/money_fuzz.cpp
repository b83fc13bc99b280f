// The amount texts: whatever the user types, parseCents answers without fault, and every
// amount the client shows reads back as the cents it came from.

#include "core/format.h"

#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using mirvo::fuzz::require;

std::string describe(qint64 cents, const QString &text)
{
    return std::to_string(cents) + " shown as \"" + text.toStdString() + "\"";
}

void requireReadsBack(qint64 cents, const QString &text)
{
    const std::optional<qint64> read = mirvo::parseCents(text);
    require(read == cents, "parseCents reads a shown amount back", describe(cents, text));
}

void checkShownAmounts(qint64 cents)
{
    requireReadsBack(cents, mirvo::money(cents));
    requireReadsBack(cents, mirvo::money(cents, {.withSign = true}));
    requireReadsBack(cents, mirvo::centsToInput(cents));
    // A whole amount ("1.235 €") is left out: with "." as its only separator it reads as a decimal
    // point, by design, and the cents it rounded away are gone anyway.
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    checkShownAmounts(input.ConsumeIntegral<qint64>());
    const std::string typed = input.ConsumeRemainingBytesAsString();
    const std::optional<qint64> cents
        = mirvo::parseCents(QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())));
    if (cents)
        checkShownAmounts(*cents);
    return 0;
}
