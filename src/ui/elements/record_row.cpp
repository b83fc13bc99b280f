/*
 * Draws and drives a clickable record card: the constructor lays out the badge and texts,
 * setSubtitle and setTrailing fill the optional parts, and the event handlers turn mouse and key
 * input into activated() while repainting to keep the hover, press and focus visuals current.
 * m_pressed links the press and release handlers.
 */
#include "record_row.h"

#include "kit/muted_label.h"
#include "kit/paint_helpers.h"
#include "look/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace mirvo {

RecordRow::RecordRow(QWidget *badge, const QString &title, QWidget *parent)
    : Card(parent)
    , m_title(new QLabel(title))
    , m_subtitle(mutedLabel(QString(), TextStyle::bodyMedium))
    , m_row(new QHBoxLayout(this))
{
    // Strong focus lets both Tab and a click focus the row; hover tracking makes entering and
    // leaving repaint it.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(16);
    m_row->addWidget(badge, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setFont(Theme::font(TextStyle::bodyLarge));
    // Plain text keeps a title or subtitle from being read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_subtitle->hide();
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // The texts take all spare width, which keeps a trailing widget at the right end.
    m_row->addLayout(texts, 1);
    updateAccessibleName();
}

QString RecordRow::subtitle() const
{
    return m_subtitle->text();
}

void RecordRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    updateAccessibleName();
}

void RecordRow::setTrailing(QWidget *trailing)
{
    m_row->addWidget(trailing, 0, Qt::AlignVCenter);
}

void RecordRow::updateAccessibleName()
{
    const QString subtitle = m_subtitle->text();
    setAccessibleName(subtitle.isEmpty() ? m_title->text() : m_title->text() + QStringLiteral(", ") + subtitle);
}

void RecordRow::paintEvent(QPaintEvent *event)
{
    Card::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The state layer and the focus ring are inset by 2 on every side.
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QColor layer = paint::stateLayer(Theme::scheme().onSurface(), underMouse(), m_pressed);
    if (layer.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(layer);
        painter.drawRoundedRect(area, metrics::kCardRadius, metrics::kCardRadius);
    }
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, area, metrics::kCardRadius);
}

void RecordRow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit activated();
        return;
    case Qt::Key_Down:
        // Moves along the focus chain, which reaches the neighbouring row when rows are the next
        // focusable widgets.
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    default:
        Card::keyPressEvent(event);
    }
}

void RecordRow::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a press; other buttons go to the card.
    if (event->button() != Qt::LeftButton)
        return Card::mousePressEvent(event);
    m_pressed = true;
    update();
}

void RecordRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return Card::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    // Releasing outside the card ends the press without activating, so dragging off cancels a
    // click.
    if (rect().contains(event->position().toPoint()))
        emit activated();
}

void RecordRow::focusInEvent(QFocusEvent *event)
{
    Card::focusInEvent(event);
    // Repaints so the focus ring appears or disappears.
    update();
}

void RecordRow::focusOutEvent(QFocusEvent *event)
{
    Card::focusOutEvent(event);
    update();
}

} // namespace mirvo
