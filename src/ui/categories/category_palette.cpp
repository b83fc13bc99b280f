/*
 * Holds the two fixed palettes the category form offers. Each is built once on its first call as a
 * function-local static and returned by reference. Each entry pairs the value stored on the
 * category with a translated name for screen readers.
 */
#include "category_palette.h"

#include <QObject>

namespace mirvo {

const QList<PaletteChoice> &categoryIcons()
{
    // Built on the first call only; later calls return the same list, so references to it stay
    // valid for the rest of the program. The tr calls run at that first call, so the names use
    // whatever translator is installed then.
    static const QList<PaletteChoice> icons = {
        {QStringLiteral("tag"), QObject::tr("Ετικέτα")},      {QStringLiteral("cart"), QObject::tr("Καλάθι")},
        {QStringLiteral("coffee"), QObject::tr("Καφές")},     {QStringLiteral("fuel"), QObject::tr("Καύσιμα")},
        {QStringLiteral("car"), QObject::tr("Αυτοκίνητο")},   {QStringLiteral("home"), QObject::tr("Σπίτι")},
        {QStringLiteral("bolt"), QObject::tr("Ρεύμα")},       {QStringLiteral("heart"), QObject::tr("Καρδιά")},
        {QStringLiteral("shirt"), QObject::tr("Ρούχα")},      {QStringLiteral("film"), QObject::tr("Ταινίες")},
        {QStringLiteral("device"), QObject::tr("Συσκευές")},  {QStringLiteral("gift"), QObject::tr("Δώρο")},
        {QStringLiteral("plane"), QObject::tr("Ταξίδια")},    {QStringLiteral("book"), QObject::tr("Βιβλία")},
        {QStringLiteral("sparkle"), QObject::tr("Λάμψη")},    {QStringLiteral("play"), QObject::tr("Αναπαραγωγή")},
        {QStringLiteral("cloud"), QObject::tr("Σύννεφο")},    {QStringLiteral("dumbbell"), QObject::tr("Γυμναστική")},
        {QStringLiteral("wallet"), QObject::tr("Πορτοφόλι")}, {QStringLiteral("undo"), QObject::tr("Επιστροφή")},
        {QStringLiteral("plus"), QObject::tr("Συν")},
    };
    return icons;
}

const QList<PaletteChoice> &categoryColors()
{
    // The first entry is the colour a new category starts with in CategoryForm. PalettePicker
    // compares the values as exact strings, so a stored colour written in capitals would select no
    // chip.
    static const QList<PaletteChoice> colors = {
        {QStringLiteral("#2f855a"), QObject::tr("Σκούρο πράσινο")},
        {QStringLiteral("#c05621"), QObject::tr("Κεραμιδί")},
        {QStringLiteral("#2b6cb0"), QObject::tr("Σκούρο μπλε")},
        {QStringLiteral("#4a5568"), QObject::tr("Ανθρακί")},
        {QStringLiteral("#805ad5"), QObject::tr("Μωβ")},
        {QStringLiteral("#d69e2e"), QObject::tr("Ώχρα")},
        {QStringLiteral("#e53e3e"), QObject::tr("Κόκκινο")},
        {QStringLiteral("#b83280"), QObject::tr("Βυσσινί")},
        {QStringLiteral("#dd6b20"), QObject::tr("Πορτοκαλί")},
        {QStringLiteral("#3182ce"), QObject::tr("Μπλε")},
        {QStringLiteral("#d53f8c"), QObject::tr("Φούξια")},
        {QStringLiteral("#319795"), QObject::tr("Πετρόλ")},
        {QStringLiteral("#6b46c1"), QObject::tr("Σκούρο μωβ")},
        {QStringLiteral("#ed64a6"), QObject::tr("Ροζ")},
        {QStringLiteral("#4299e1"), QObject::tr("Γαλάζιο")},
        {QStringLiteral("#38a169"), QObject::tr("Πράσινο")},
        {QStringLiteral("#718096"), QObject::tr("Γκρι")},
    };
    return colors;
}

} // namespace mirvo
