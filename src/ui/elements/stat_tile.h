#pragma once

#include "kit/card.h"

#include <QColor>

#include <optional>

class QLabel;

namespace mirvo {

class FittedText;

// One key figure on a card: a small muted icon and the label on the first line (cut with an
// ellipsis), the value in large bold type, shrunk to fit the card's width rather than
// wrapped, and an optional muted sub-line.
class StatTile : public Card {
    Q_OBJECT

public:
    StatTile(const QString &label, const QString &value, const QString &iconName, QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setValueColor(std::optional<QColor> color);
    std::optional<QColor> valueColor() const;
    void setSubLine(const QString &subLine);
    QString value() const;

private:
    FittedText *m_value;
    QLabel *m_subLine;
};

} // namespace mirvo
