/*
 * Turns a WOFF 1.0 file into its sfnt font. It reads the header and table directory, then inflates
 * each compressed table or copies each stored one. It then writes a new sfnt header, a directory
 * with recomputed offsets, and the tables padded to 4 bytes. Any failed structural check returns
 * an empty array. Checksums come unchanged from the WOFF directory.
 */
#include "woff.h"

#include <QtEndian>

#include <vector>

namespace mirvo {

namespace {

constexpr quint32 kWoffSignature = 0x774F4646; // "wOFF"
constexpr int kWoffHeaderSize = 44;
constexpr int kWoffEntrySize = 20;
constexpr int kSfntHeaderSize = 12;
constexpr int kSfntRecordSize = 16;

// The read is not bounds-checked; callers check the size first.
quint32 read32(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint32>(data.constData() + offset);
}
quint16 read16(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint16>(data.constData() + offset);
}
void append32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}
void append16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

// One table as carried into the sfnt: its tag, the checksum stored in its WOFF entry, and its
// uncompressed bytes.
struct Table {
    quint32 tag;
    quint32 checksum;
    QByteArray data;
};

} // namespace

QByteArray sfntFromWoff(const QByteArray &woff)
{
    if (woff.size() < kWoffHeaderSize || read32(woff, 0) != kWoffSignature)
        return {};
    const quint32 flavor = read32(woff, 4);
    const quint16 tableCount = read16(woff, 12);
    // The directory needs 44 + 20·n bytes: 10 tables need 244.
    if (tableCount == 0 || woff.size() < kWoffHeaderSize + qsizetype(tableCount) * kWoffEntrySize)
        return {};

    std::vector<Table> tables;
    tables.reserve(tableCount);
    for (int i = 0; i < tableCount; ++i) {
        const qsizetype entry = kWoffHeaderSize + qsizetype(i) * kWoffEntrySize;
        const quint32 offset = read32(woff, entry + 4);
        const quint32 compressedLength = read32(woff, entry + 8);
        const quint32 length = read32(woff, entry + 12);
        // A stored table has equal lengths; a compressed one must be shorter than its inflated
        // size.
        if (qsizetype(offset) + qsizetype(compressedLength) > woff.size() || compressedLength > length)
            return {};
        QByteArray data = woff.mid(offset, compressedLength);
        if (compressedLength < length) {
            // A zlib stream; qUncompress wants the inflated size in front, big-endian.
            QByteArray prefixed;
            append32(prefixed, length);
            data = qUncompress(prefixed + data);
            if (data.size() != qsizetype(length))
                return {};
        }
        // Within an entry, the tag sits at offset 0 and the original checksum at 16.
        tables.push_back({read32(woff, entry), read32(woff, entry + 16), data});
    }

    // The sfnt header's binary-search hints: the largest power of two not above the count.
    quint16 entrySelector = 0;
    // For 10 tables: 2≤10, 4≤10 and 8≤10 raise the selector to 3, and 16 stops it. searchRange is
    // then 8·16 = 128, and the range shift is 160 − 128 = 32.
    while ((2u << entrySelector) <= tableCount)
        ++entrySelector;
    const quint16 searchRange = quint16((1u << entrySelector) * kSfntRecordSize);

    QByteArray sfnt;
    append32(sfnt, flavor);
    append16(sfnt, tableCount);
    append16(sfnt, searchRange);
    append16(sfnt, entrySelector);
    append16(sfnt, quint16(tableCount * kSfntRecordSize - searchRange));
    // WOFF keeps its directory sorted by tag, as the sfnt directory must be.
    quint32 offset = kSfntHeaderSize + tableCount * kSfntRecordSize;
    for (const Table &table : tables) {
        append32(sfnt, table.tag);
        append32(sfnt, table.checksum);
        append32(sfnt, offset);
        append32(sfnt, quint32(table.data.size()));
        // Each table starts on a 4-byte boundary; a 13-byte table moves the offset by 16.
        offset += (quint32(table.data.size()) + 3u) & ~3u;
    }
    for (const Table &table : tables) {
        sfnt.append(table.data);
        // Zero padding matches the offsets above: 13 bytes get 3 zero bytes, and 16 bytes get
        // none.
        sfnt.append(QByteArray((4 - table.data.size() % 4) % 4, '\0'));
    }
    return sfnt;
}

} // namespace mirvo
