/*
 * Keeps navigation destinations as checkable NavigationItems in one exclusive QButtonGroup, with
 * each item's index as its id. Subclasses decide only where each new item goes and in which
 * layout. The rail stacks items under an optional heading and switches them between icon-only and
 * inline; the bar spreads stacked items across its width. The group's clicks become
 * destinationActivated, and a destination turning checked becomes currentChanged.
 */
#include "navigation.h"

#include "look/theme.h"
#include "navigation_item.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QPainter>

namespace mirvo {

NavigationDestinations::NavigationDestinations(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    // idClicked fires on every click, including one on the destination already checked; that is
    // how picking it again still gets reported.
    connect(m_group, &QButtonGroup::idClicked, this, &NavigationDestinations::destinationActivated);
    // A switch toggles two buttons, and only the newly checked one is passed on. It fires for
    // setCurrentIndex as well as for clicks.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit currentChanged(id);
    });
}

int NavigationDestinations::addDestination(const QString &iconName, const QString &label)
{
    auto *destination = new NavigationItem(iconName, label, this);
    // The index is the count before adding, so ids run 0, 1, 2 in order of addition and double as
    // indexes.
    const int index = count();
    m_group->addButton(destination, index);
    placeItem(destination);
    // Checking the first destination emits currentChanged(0) through idToggled.
    if (index == 0)
        destination->setChecked(true);
    return index;
}

int NavigationDestinations::currentIndex() const
{
    // Before any destination is added nothing is checked, and this returns -1.
    return m_group->checkedId();
}

void NavigationDestinations::setCurrentIndex(int index)
{
    // An index with no button gives nullptr and is ignored.
    if (NavigationItem *target = item(index))
        target->setChecked(true);
}

NavigationItem *NavigationDestinations::item(int index) const
{
    // The cast holds because addDestination adds only NavigationItems to the group.
    return static_cast<NavigationItem *>(m_group->button(index));
}

int NavigationDestinations::count() const
{
    return int(m_group->buttons().size());
}

NavigationRail::NavigationRail(QWidget *parent)
    : NavigationDestinations(parent)
    , m_heading(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(4);
    m_heading->setFont(Theme::font(TextStyle::titleMedium));
    m_heading->setForegroundRole(QPalette::PlaceholderText);
    m_heading->setContentsMargins(16, 0, 0, 12);
    m_heading->hide();
    layout->addWidget(m_heading);
    m_items = new QVBoxLayout;
    m_items->setSpacing(4);
    layout->addLayout(m_items);
    layout->addStretch();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void NavigationRail::setExtended(bool extended)
{
    m_extended = extended;
    // Existing items switch layout here; items added later take the current mode in placeItem.
    for (int i = 0; i < count(); ++i)
        item(i)->setItemLayout(extended ? NavigationItem::Layout::inline_ : NavigationItem::Layout::iconOnly);
    // The heading shows only while extended and only when it has text.
    m_heading->setVisible(extended && !m_heading->text().isEmpty());
    // Extended pills keep a margin from the rail's edges.
    const int side = extended ? 12 : 0;
    layout()->setContentsMargins(side, 20, side, 20);
    setFixedWidth(extended ? metrics::kExtendedRailWidth : metrics::kCompactRailWidth);
    updateGeometry();
}

void NavigationRail::setHeading(const QString &heading)
{
    m_heading->setText(heading);
    m_heading->setVisible(m_extended && !heading.isEmpty());
}

QSize NavigationRail::sizeHint() const
{
    // The width follows the mode, and the height is whatever the layout asks for.
    return {m_extended ? metrics::kExtendedRailWidth : metrics::kCompactRailWidth, QWidget::sizeHint().height()};
}

void NavigationRail::placeItem(NavigationItem *item)
{
    item->setItemLayout(m_extended ? NavigationItem::Layout::inline_ : NavigationItem::Layout::iconOnly);
    m_items->addWidget(item);
}

void NavigationRail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::scheme().surface());
}

NavigationBar::NavigationBar(QWidget *parent)
    : NavigationDestinations(parent)
    , m_items(new QHBoxLayout(this))
{
    m_items->setContentsMargins(0, 8, 0, 8);
    m_items->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize NavigationBar::sizeHint() const
{
    return {360, metrics::kNavigationBarHeight};
}

void NavigationBar::placeItem(NavigationItem *item)
{
    item->setItemLayout(NavigationItem::Layout::stacked);
    // A stretch of 1 for every item gives each destination an equal share of the width.
    m_items->addWidget(item, 1);
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::scheme().surfaceContainer());
}

} // namespace mirvo
