#pragma once

#include "platform/theme.h"
#include "platform/widgets/card.h"
#include "platform/widgets/text_field.h"

#include <QCoroTask>
#include <QLabel>
#include <QVariant>

#include <exception>
#include <functional>
#include <optional>

namespace mirvo {

class Button;
class FittedText;

// An amount of euro cents as the interface writes it ("1.234,56 €", "+12,00 €" with the sign
// flag), with digits of equal width so that amounts line up in columns. Without a colour it
// takes the text colour of its place.
class MoneyText : public QLabel {
    Q_OBJECT

public:
    explicit MoneyText(qint64 cents, TextStyle style = TextStyle::bodyMedium, bool withSign = false,
                       std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);

    qint64 cents() const { return m_cents; }
    void setCents(qint64 cents);
    void setColor(std::optional<QColor> color);

private:
    qint64 m_cents;
    bool m_withSign;
};

// One key figure on a card: a small muted icon and the label on the first line (cut with an
// ellipsis), the value in large bold type, shrunk to fit the card's width rather than
// wrapped, and an optional muted sub-line.
class StatTile : public Card {
    Q_OBJECT

public:
    StatTile(const QString &label, const QString &value, const QString &iconName, QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setValueColor(std::optional<QColor> color);
    void setSubLine(const QString &subLine);
    QString value() const;

private:
    FittedText *m_value;
    QLabel *m_subLine;
};

// A centred column for a screen or list with nothing to show: a large icon in the outline
// colour, the title, a muted message and, when given, an action button under them.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const QString &iconName, const QString &title, const QString &message, QWidget *action = nullptr,
               QWidget *parent = nullptr);

    QString title() const;
    QString message() const;
};

// The error state of a screen whose data did not load: the server's message when the failure
// is an ApiException, a generic one otherwise, and "Δοκίμασε ξανά" to run the retry.
class ErrorRetry : public EmptyState {
    Q_OBJECT

public:
    ErrorRetry(std::exception_ptr error, std::function<void()> retry, QWidget *parent = nullptr);

    Button *retryButton() const { return m_retry; }

private:
    Button *m_retry;
};

// A money amount: the label, a fixed "€ " prefix, large type, and an input filter that keeps
// only digits, "." and "," of whatever the user types or pastes (a pre-filled text is kept as
// it is, so a negative amount can still be shown and refused). Checked when the form is
// sent: validate() shows and returns the message, or clears it.
class AmountField : public TextField {
    Q_OBJECT

public:
    explicit AmountField(const QString &label, bool autofocus = false, QWidget *parent = nullptr);

    // The message for a text, or an empty text when it holds a valid amount.
    static QString errorFor(const QString &text);
    bool validate();
    // The amount typed, when there is one.
    std::optional<qint64> cents() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void filterEdit();

    bool m_autofocus;
};

// A read-only field holding a calendar date ("yyyy-MM-dd", empty for none), shown as a full
// Greek date or "—". A press opens the date picker (from 2000 to 2100) at the field's date or
// today; picking sets the date, dismissing changes nothing. When clearable and holding a
// date, a cross at the end clears it; otherwise a calendar icon sits there.
class DateField : public TextField {
    Q_OBJECT

public:
    DateField(const QString &label, const QString &dateText, bool clearable, QWidget *parent = nullptr);

    QString dateText() const { return m_date; }
    void setDateText(const QString &dateText);
    // The picker, as a press on the field opens it.
    void openPicker();

signals:
    // Only on the user's change; an empty text when cleared.
    void dateChanged(const QString &dateText);

private:
    void refresh();
    void change(const QString &dateText);

    QString m_date;
    bool m_clearable;
};

// A heading above a group of a screen: medium-large bold, 20 units of space above, 8 below.
class SectionTitle : public QLabel {
    Q_OBJECT

public:
    explicit SectionTitle(const QString &title, QWidget *parent = nullptr);
};

// Opens content as a form: a dialog in windows at least 700 units wide, a bottom sheet in
// narrower ones. Completes with the value the form closed with (closeFormSheet), or none when
// the user dismissed it.
QCoro::Task<std::optional<QVariant>> showFormSheet(QWidget *context, const QString &title, QWidget *content);
// Closes the form sheet that holds content, answering value.
void closeFormSheet(QWidget *content, const QVariant &value = true);

// A yes-or-no question; true only when the user presses the confirming button.
QCoro::Task<bool> confirm(QWidget *context, const QString &title, const QString &message, const QString &confirmLabel,
                          bool destructive = false);

// The transient notices at the bottom of the window: errors on the error colour with the
// server's message (or a generic one), information in the default colours.
void showError(QWidget *context, std::exception_ptr error);
void showError(QWidget *context, const std::exception &error);
void showInfo(QWidget *context, const QString &text);

// The message for the user of any failure: an ApiException's own, otherwise fallback.
QString messageOf(std::exception_ptr error, const QString &fallback);

// The icon (a name for icons::paint and icons::icon) of a category's icon name or an account
// kind's wire name; "label" (a tag) for every other name.
QString iconFor(const QString &name);

// The colour of a stored colour text: "#rrggbb" opaque, "#aarrggbb" with its alpha.
QColor colorOf(const QString &text);

} // namespace mirvo
