/*
 * Paints each Segment as part of one shared outlined pill and groups the segments into an
 * exclusive row. SegmentedButton owns a QButtonGroup whose ids equal the segments' positions in
 * the layout, so index, id and order are the same number. After each addition, updatePositions
 * tells every segment whether it is first, last, only or middle, which decides its rounded ends
 * and its right inset. A segment becoming checked is reported as currentChanged.
 */
#include "segmented_button.h"

#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"
#include "painted_button.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {
constexpr int kHeight = 40;
constexpr int kIconSize = 18;

QPainterPath segmentPath(const QRectF &box, double radius, bool roundLeft, bool roundRight)
{
    QPainterPath path;
    // The path starts as a fully rounded rect. For each side that must stay square, a plain
    // half-width rect is added over that half. Winding fill plus simplified() merge the shapes
    // into one outline, so the stroke drawn from it has no inner seam.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(box, radius, radius);
    if (!roundLeft)
        path.addRect(box.left(), box.top(), box.width() / 2, box.height());
    if (!roundRight)
        path.addRect(box.center().x(), box.top(), box.width() / 2, box.height());
    return path.simplified();
}
} // namespace

Segment::Segment(const QString &text, const QString &iconName, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
{
    setUpPaintedButton(*this, {.text = text, .checkable = true, .textStyle = TextStyle::labelLarge});
    // Expanding horizontally lets the row's equal stretch decide segment widths.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Segment::setPosition(Position position)
{
    m_position = position;
    update();
}

QSize Segment::sizeHint() const
{
    // The width is the text, an 18-unit icon, an 8-unit gap and 12 units of padding on each side.
    // For example, 60-unit text gives 110.
    return {fontMetrics().horizontalAdvance(text()) + kIconSize + 8 + 24, kHeight};
}

QSize Segment::minimumSizeHint() const
{
    // The layout may squeeze a segment down to 48 units; paintEvent then elides the text.
    return {48, kHeight};
}

void Segment::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    const bool selected = isChecked();
    const bool enabled = isEnabled();
    QColor content = selected ? s.onSecondaryContainer() : s.onSurface();
    // When disabled, onSurface at 38 % replaces both the selected and the unselected content
    // colour.
    if (!enabled)
        content = withAlpha(s.onSurface(), 0.38);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the outer ends are rounded; neighbours share one border line.
    const QRectF box = QRectF(rect()).adjusted(
        0.5, 0.5, m_position == Position::last || m_position == Position::only ? -0.5 : 0, -0.5);
    // The box above is inset half a unit so the 1-unit pen lands on pixel centres. A radius of
    // half the height makes the rounded ends semicircles.
    const double radius = box.height() / 2;
    const bool roundLeft = m_position == Position::first || m_position == Position::only;
    const bool roundRight = m_position == Position::last || m_position == Position::only;
    const QPainterPath path = segmentPath(box, radius, roundLeft, roundRight);

    // The layers are drawn in order: selected fill, then state layer, then outline. Hover and
    // press therefore tint the selected colour too, and never cover the border.
    painter.setPen(Qt::NoPen);
    if (selected) {
        painter.setBrush(enabled ? s.secondaryContainer() : withAlpha(s.onSurface(), 0.12));
        painter.drawPath(path);
    }
    if (enabled) {
        // Focus is not passed to the state layer; keyboard focus shows only as the ring drawn at
        // the end.
        painter.setBrush(paint::stateLayer(content, underMouse(), isDown()));
        painter.drawPath(path);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(enabled ? s.outline() : withAlpha(s.onSurface(), 0.12), 1));
    painter.drawPath(path);

    // A selected segment swaps its icon for the check, so even a segment without an icon gains an
    // icon slot while selected.
    const QString leading = selected ? QStringLiteral("check") : m_iconName;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int leadingWidth = leading.isEmpty() ? 0 : kIconSize + 8;
    // Text is elided only when text plus icon exceed the width minus 24 of padding. For example,
    // width 100 with an icon leaves 76 - 26 = 50 units for the text.
    const int available = width() - 24;
    const QString shown = textWidth + leadingWidth <= available
        ? text()
        : fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, available - leadingWidth));
    const int contentWidth = fontMetrics().horizontalAdvance(shown) + leadingWidth;
    // The icon and text are centred together as one group.
    double x = (width() - contentWidth) / 2.0;
    if (!leading.isEmpty()) {
        icons::paint(painter, QRectF(x, (height() - kIconSize) / 2.0, kIconSize, kIconSize), leading, content);
        x += leadingWidth;
    }
    painter.setPen(content);
    // The text rect runs from x to the right edge and is left-aligned, so the group keeps the
    // centring computed above.
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, box, radius);
}

SegmentedButton::SegmentedButton(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_group(new QButtonGroup(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group->setExclusive(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // idToggled also fires for the segment losing its check, so only the segment gaining the check
    // is reported.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit currentChanged(id);
    });
}

int SegmentedButton::addSegment(const QString &text, const QString &iconName)
{
    auto *segment = new Segment(text, iconName, this);
    // The index is read before adding, so ids run 0, 1, 2 in the order added. segment(i) and
    // updatePositions rely on this order.
    const int index = count();
    m_group->addButton(segment, index);
    // Stretch 1 for every segment makes them share the row's width equally.
    m_layout->addWidget(segment, 1);
    // Checking the first segment emits currentChanged(0) through the group, during addSegment
    // itself.
    if (index == 0)
        segment->setChecked(true);
    updatePositions();
    return index;
}

int SegmentedButton::currentIndex() const
{
    // Returns -1 while no segment is checked, which happens only before the first addSegment.
    return m_group->checkedId();
}

void SegmentedButton::setCurrentIndex(int index)
{
    // An unknown index is ignored, because the group returns null for it.
    if (Segment *target = segment(index))
        target->setChecked(true);
}

Segment *SegmentedButton::segment(int index) const
{
    // Only addSegment adds buttons to m_group, and it adds Segments only.
    return static_cast<Segment *>(m_group->button(index));
}

int SegmentedButton::count() const
{
    return int(m_group->buttons().size());
}

void SegmentedButton::updatePositions()
{
    // Every segment is updated on each addition, because adding a third segment turns the second
    // from last into middle. A single segment is only.
    const int last = count() - 1;
    for (int i = 0; i <= last; ++i) {
        Segment::Position position = Segment::Position::middle;
        if (last == 0)
            position = Segment::Position::only;
        else if (i == 0)
            position = Segment::Position::first;
        else if (i == last)
            position = Segment::Position::last;
        segment(i)->setPosition(position);
    }
}

} // namespace mirvo
