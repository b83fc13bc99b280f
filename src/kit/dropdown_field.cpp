/*
 * Turns the text field into a drop-down. Activation opens a fresh QMenu of the items under the
 * field, and a pick sets the current index and emits activatedIndex. The selection is held as an
 * index into m_items. setItems and setCurrentValue reselect by value, and paintEvent draws the
 * chosen item's icon in the text margin that setCurrentIndex reserves.
 */
#include "dropdown_field.h"

#include "icon_button.h"
#include "look/icons.h"
#include "look/theme.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace mirvo {

namespace {
constexpr int kItemIconSize = 18;

// Rendered at the device pixel ratio so menu icons stay sharp: 18 logical units become a 36×36
// pixmap at ratio 2.
QIcon coloredIcon(const QString &name, const QColor &color, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(kItemIconSize, kItemIconSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    icons::paint(painter, QRectF(0, 0, kItemIconSize, kItemIconSize), name, color);
    return QIcon(pixmap);
}
} // namespace

DropdownField::DropdownField(const QString &label, QWidget *parent)
    : TextField(label, parent)
{
    setActivatable(true);
    IconButton *arrow = addTrailingButton(QStringLiteral("arrow_drop_down"), tr("Εμφάνιση επιλογών"));
    // Only a sign: a press on it is a press on the field.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &TextField::activated, this, &DropdownField::openList);
}

void DropdownField::setItems(const QList<Item> &items)
{
    // The value is read before the list is replaced: it stays selected if the new list still holds
    // it, and the selection becomes -1 if not.
    const QVariant held = currentValue();
    m_items = items;
    setCurrentValue(held);
}

void DropdownField::setCurrentIndex(int index)
{
    // Any index outside the list, negative or too large, becomes -1, which empties the text and
    // drops the icon margin.
    m_current = index >= 0 && index < m_items.size() ? index : -1;
    const bool hasIcon = m_current >= 0 && !m_items[m_current].iconName.isEmpty();
    // Room for the chosen item's icon in front of its text.
    lineEdit()->setTextMargins(hasIcon ? kItemIconSize + 8 : 0, 0, 0, 0);
    setText(m_current >= 0 ? m_items[m_current].text : QString());
    update();
}

void DropdownField::setCurrentValue(const QVariant &value)
{
    int found = -1;
    // The first item with an equal value wins when values repeat; an invalid QVariant never
    // matches, so it clears the selection.
    for (int i = 0; i < m_items.size() && found < 0; ++i) {
        if (value.isValid() && m_items[i].value == value)
            found = i;
    }
    setCurrentIndex(found);
}

QVariant DropdownField::currentValue() const
{
    return m_current >= 0 ? m_items[m_current].value : QVariant();
}

void DropdownField::openList()
{
    if (m_items.isEmpty())
        return;
    // A new menu for each opening, deleted when it closes, and at least as wide as the field.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(width());
    const ColorScheme &s = Theme::scheme();
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items[i];
        // A menu takes "&" for a shortcut's mark; names such as "Σπίτι & ενοίκιο" keep theirs.
        QAction *action = menu->addAction(QString(item.text).replace(u'&', QStringLiteral("&&")));
        if (!item.iconName.isEmpty()) {
            const QColor color = item.iconColor.isValid() ? item.iconColor : s.onSurfaceVariant();
            action->setIcon(coloredIcon(item.iconName, color, devicePixelRatioF()));
        }
        action->setCheckable(true);
        // Only the current item is checked, which marks it in the list.
        action->setChecked(i == m_current);
        connect(action, &QAction::triggered, this, [this, i] {
            setCurrentIndex(i);
            emit activatedIndex(i);
        });
    }
    if (m_current >= 0)
        menu->setActiveAction(menu->actions().at(m_current));
    // Opens at the field's bottom-left corner, in global coordinates.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void DropdownField::paintEvent(QPaintEvent *event)
{
    // The base field is painted first and the icon goes on top of it.
    TextField::paintEvent(event);
    if (m_current < 0 || m_items[m_current].iconName.isEmpty())
        return;
    const Item &item = m_items[m_current];
    QPainter painter(this);
    const QRect edit = lineEdit()->geometry();
    // The icon sits 2 units into the line edit's 26-unit left margin (18 plus 8), leaving a 6-unit
    // gap before the text, and is nudged 1 unit below centre.
    const QRectF iconRect(edit.left() + 2, edit.center().y() - kItemIconSize / 2.0 + 1, kItemIconSize, kItemIconSize);
    icons::paint(painter, iconRect, item.iconName,
                 item.iconColor.isValid() ? item.iconColor : Theme::scheme().onSurfaceVariant());
}

} // namespace mirvo
