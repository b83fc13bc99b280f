/*
 * Maps stored names and colour texts to what rows and badges draw: iconFor looks an icon name up
 * in a fixed table, and colorOf parses a hexadecimal colour text with an implied opaque alpha.
 */
#include "record_look.h"

#include <QHash>

namespace mirvo {

QString iconFor(const QString &name)
{
    // Built once on the first call; any name missing from the table, including one that differs
    // only in case, falls back to the default.
    static const QHash<QString, QString> kIcons = {
        {QStringLiteral("cart"), QStringLiteral("shopping_cart")},
        {QStringLiteral("coffee"), QStringLiteral("local_cafe")},
        {QStringLiteral("fuel"), QStringLiteral("local_gas_station")},
        {QStringLiteral("car"), QStringLiteral("directions_car")},
        {QStringLiteral("home"), QStringLiteral("home")},
        {QStringLiteral("bolt"), QStringLiteral("bolt")},
        {QStringLiteral("heart"), QStringLiteral("favorite_border")},
        {QStringLiteral("shirt"), QStringLiteral("checkroom")},
        {QStringLiteral("film"), QStringLiteral("movie")},
        {QStringLiteral("device"), QStringLiteral("devices")},
        {QStringLiteral("gift"), QStringLiteral("card_giftcard")},
        {QStringLiteral("plane"), QStringLiteral("flight")},
        {QStringLiteral("book"), QStringLiteral("menu_book")},
        {QStringLiteral("sparkle"), QStringLiteral("auto_awesome")},
        {QStringLiteral("play"), QStringLiteral("play_circle")},
        {QStringLiteral("cloud"), QStringLiteral("cloud")},
        {QStringLiteral("dumbbell"), QStringLiteral("fitness_center")},
        {QStringLiteral("wallet"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("undo"), QStringLiteral("undo")},
        {QStringLiteral("plus"), QStringLiteral("add_circle_outline")},
        {QStringLiteral("bank"), QStringLiteral("account_balance")},
        {QStringLiteral("cash"), QStringLiteral("payments")},
        {QStringLiteral("card"), QStringLiteral("credit_card")},
        {QStringLiteral("ewallet"), QStringLiteral("smartphone")},
    };
    return kIcons.value(name, QStringLiteral("label"));
}

QColor colorOf(const QString &text)
{
    QString digits = text;
    // Only the first '#' is removed, wherever it stands.
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    // Prefixing ff makes six digits opaque: "#336699" becomes ff336699, giving alpha 0xff, red
    // 0x33, green 0x66, blue 0x99. With eight digits the prefix lands above bit 31 and is ignored:
    // "#80336699" gives alpha 0x80.
    const quint64 value = (QStringLiteral("ff") + digits).toULongLong(&ok, 16);
    // Texts that are not hexadecimal never come from the palette or the server's default;
    // they get that default grey rather than an arbitrary colour.
    if (!ok)
        return QColor(0x6b, 0x72, 0x80);
    // Bits 24 to 31 are alpha, then red, green and blue in descending bytes.
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff), int((value >> 24) & 0xff));
}

} // namespace mirvo
