/*
 * Answers Qt's translation lookups from two fixed tables. The context picks the table, QLineEdit
 * and QWidgetTextControl sharing one and QScrollBar having the other, and the source text is the
 * key. Disambiguation and plural count are ignored, so each source text has one translation.
 * Anything unknown yields an empty string, which Qt treats as not translated here, trying other
 * installed translators and otherwise showing the source text.
 */
#include "toolkit_texts.h"

#include <QHash>

namespace mirvo {

QString GreekToolkitTexts::translate(const char *context, const char *sourceText, const char *, int) const
{
    // The edit menus of QLineEdit and QWidgetTextControl share their words; the scroll bar's
    // menu has its own.
    static const QHash<QByteArray, QString> kEditMenu = {
        {"&Undo", QStringLiteral("&Αναίρεση")},
        {"&Redo", QStringLiteral("Ακύρωση α&ναίρεσης")},
        {"Cu&t", QStringLiteral("Απο&κοπή")},
        {"&Copy", QStringLiteral("Αντι&γραφή")},
        {"Copy &Link Location", QStringLiteral("Αντιγραφή &διεύθυνσης συνδέσμου")},
        {"&Paste", QStringLiteral("Επι&κόλληση")},
        {"Delete", QStringLiteral("Διαγραφή")},
        {"Select All", QStringLiteral("Επιλογή όλων")},
    };
    static const QHash<QByteArray, QString> kScrollBar = {
        {"Scroll here", QStringLiteral("Κύλιση εδώ")},
        {"Top", QStringLiteral("Αρχή")},
        {"Bottom", QStringLiteral("Τέλος")},
        {"Left edge", QStringLiteral("Αριστερό άκρο")},
        {"Right edge", QStringLiteral("Δεξί άκρο")},
        {"Page up", QStringLiteral("Σελίδα πάνω")},
        {"Page down", QStringLiteral("Σελίδα κάτω")},
        {"Page left", QStringLiteral("Σελίδα αριστερά")},
        {"Page right", QStringLiteral("Σελίδα δεξιά")},
        {"Scroll up", QStringLiteral("Κύλιση πάνω")},
        {"Scroll down", QStringLiteral("Κύλιση κάτω")},
        {"Scroll left", QStringLiteral("Κύλιση αριστερά")},
        {"Scroll right", QStringLiteral("Κύλιση δεξιά")},
    };
    // The context is compared as bytes against the three class names.
    const QByteArray scope(context);
    const QHash<QByteArray, QString> *table = nullptr;
    if (scope == "QLineEdit" || scope == "QWidgetTextControl")
        table = &kEditMenu;
    else if (scope == "QScrollBar")
        table = &kScrollBar;
    // value() returns an empty QString for a source text missing from the table.
    return table ? table->value(QByteArray(sourceText)) : QString();
}

} // namespace mirvo
