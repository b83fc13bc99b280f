#pragma once

#include "look/theme.h"

#include <QLabel>

#include <optional>

namespace mirvo {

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

} // namespace mirvo
