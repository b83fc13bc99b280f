/*
 * Money input built on TextField: a euro prefix, large semibold type, a numeric input hint and a
 * filter on user edits. Parsing and the checks both go through parseCents.
 */
#include "amount_field.h"

#include "core/format.h"
#include "kit/initial_focus.h"
#include "look/theme.h"

#include <QLineEdit>

namespace mirvo {

AmountField::AmountField(const QString &label, bool autofocus, QWidget *parent)
    : TextField(label, parent)
{
    if (autofocus)
        focusWhenFirstShown(this);
    setPrefix(QStringLiteral("€ "));
    QFont large = Theme::font(TextStyle::titleLarge);
    large.setWeight(QFont::DemiBold);
    setInputFont(large);
    lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AmountField::filterEdit);
}

// Runs only on textEdited, so text set from code is not filtered. It keeps only digits, '.' and
// ','; the cursor moves back by the number of characters dropped before it. For example, "1a23"
// with the cursor at 3 becomes "123" with the cursor at 2.
void AmountField::filterEdit()
{
    QLineEdit *edit = lineEdit();
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    QString kept;
    int keptBeforeCursor = 0;
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            kept.append(c);
            if (i < cursor)
                ++keptBeforeCursor;
        }
    }
    // When nothing was dropped it returns at once, leaving the cursor and selection as the user
    // had them.
    if (kept == typed)
        return;
    edit->setText(kept);
    edit->setCursorPosition(keptBeforeCursor);
}

QString AmountField::errorFor(const QString &text)
{
    const std::optional<qint64> cents = parseCents(text);
    if (!cents)
        return tr("Βάλε ποσό");
    // Zero and negative amounts get their own message, apart from text that does not parse at all.
    if (*cents <= 0)
        return tr("Το ποσό πρέπει να είναι μεγαλύτερο από 0");
    return {};
}

bool AmountField::validate()
{
    const QString error = errorFor(text());
    setErrorText(error);
    return error.isEmpty();
}

std::optional<qint64> AmountField::cents() const
{
    return parseCents(text());
}

} // namespace mirvo
