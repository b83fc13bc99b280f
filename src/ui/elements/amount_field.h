#pragma once

#include "kit/text_field.h"

#include <optional>

namespace mirvo {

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

private:
    void filterEdit();
};

} // namespace mirvo
