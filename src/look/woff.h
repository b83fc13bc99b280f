#pragma once

#include <QByteArray>

namespace mirvo {

// The plain TrueType/OpenType font inside a WOFF 1.0 file: the tables inflated and laid out
// again behind an sfnt header. Qt loads WOFF only where FreeType does the loading (Linux); the
// converted font loads on every platform. Empty for data that is not a well-formed WOFF file.
QByteArray sfntFromWoff(const QByteArray &woff);

} // namespace mirvo
