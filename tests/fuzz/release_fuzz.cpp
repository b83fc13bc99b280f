// The update check's release file: any bytes the server publishes either read as a release
// or are no release at all, and a release that reads is written back and read to the same.

#include "core/json_document.h"
#include "core/updates.h"

#include "fuzz_check.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace {

using mirvo::Json;
using mirvo::LatestRelease;
using mirvo::fuzz::require;

Json written(const LatestRelease &release)
{
    return {{"version", release.version.toStdString()}, {"build", release.build},
            {"windows", release.windows.toStdString()}, {"linux", release.linuxUrl.toStdString()},
            {"macos", release.macosUrl.toStdString()},  {"notes", release.notes.toStdString()}};
}

auto fieldsOf(const LatestRelease &release)
{
    return std::tie(release.version, release.build, release.windows, release.linuxUrl, release.macosUrl, release.notes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<mirvo::JsonDocument> body
        = mirvo::JsonDocument::parse(QByteArrayView(data, static_cast<qsizetype>(size)));
    // The check reads only an object; anything else means that no update is offered.
    if (!body || !body->root().isObject())
        return 0;
    const LatestRelease release = LatestRelease::fromJson(body->root());
    const std::string text = written(release).dump();
    const std::optional<mirvo::JsonDocument> again
        = mirvo::JsonDocument::parse(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    require(again.has_value(), "a written release is JSON", text);
    const LatestRelease reread = LatestRelease::fromJson(again->root());
    require(fieldsOf(reread) == fieldsOf(release), "a release reads back the same", text);
    return 0;
}
