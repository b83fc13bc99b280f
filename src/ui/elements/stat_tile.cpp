/*
 * Builds a key-figure card once, then lets its value, value colour and sub-line change; the value
 * text and colour pass through to the FittedText, which does the shrinking.
 */
#include "stat_tile.h"

#include "kit/elided_label.h"
#include "kit/fitted_text.h"
#include "kit/icon_label.h"
#include "kit/muted_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mirvo {

StatTile::StatTile(const QString &label, const QString &value, const QString &iconName, QWidget *parent)
    : Card(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new IconLabel(iconName, 16, ColorRole::onSurfaceVariant));
    auto *labelText = new ElidedLabel(label);
    labelText->setFont(Theme::font(TextStyle::labelLarge));
    // The placeholder-text role gives the label a muted colour that follows the palette.
    labelText->setForegroundRole(QPalette::PlaceholderText);
    top->addWidget(labelText, 1);
    layout->addLayout(top);
    QFont valueFont = Theme::font(TextStyle::headlineSmall);
    valueFont.setWeight(QFont::Bold);
    // Bold headline type is the largest size the value is drawn at; it shrinks from there to fit.
    m_value = new FittedText(valueFont);
    m_value->setText(value);
    layout->addWidget(m_value);
    m_subLine = mutedLabel(QString(), TextStyle::bodySmall);
    m_subLine->hide();
    layout->addWidget(m_subLine);
}

void StatTile::setValue(const QString &value)
{
    m_value->setText(value);
}
QString StatTile::value() const
{
    return m_value->text();
}
void StatTile::setValueColor(std::optional<QColor> color)
{
    m_value->setColor(color);
}

std::optional<QColor> StatTile::valueColor() const
{
    return m_value->color();
}

void StatTile::setSubLine(const QString &subLine)
{
    m_subLine->setText(subLine);
    // An empty sub-line hides the label, so it takes no room.
    m_subLine->setVisible(!subLine.isEmpty());
}

} // namespace mirvo
