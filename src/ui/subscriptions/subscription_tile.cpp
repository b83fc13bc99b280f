/*
 * Draws one subscription as a focusable card and turns clicks and keys into the activated signal.
 * The constructor builds the badge, title, subtitle and amount column once. applyColors sets the
 * badge and subtitle colours from the subscription's urgency and runs again on each palette
 * change. The focus handlers repaint so that paintEvent can add or drop the ring, and
 * focusNeighbour moves focus among sibling tiles.
 */
#include "subscription_tile.h"

#include "core/format.h"
#include "kit/icon_badge.h"
#include "look/theme.h"
#include "subscription_groups.h"
#include "ui/elements/money_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kFocusRingWidth = 2;
}

SubscriptionTile::SubscriptionTile(const Subscription &subscription, const QString &subtitle, QWidget *parent)
    : Card(parent)
    , m_subscription(subscription)
    , m_badge(new IconBadge(QStringLiteral("autorenew"), QColor()))
    , m_subtitle(new QLabel(subtitle))
{
    // StrongFocus lets both Tab and a click give the tile focus, which keyPressEvent needs in
    // order to see Enter, Space and the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(subscription.name);
    setAccessibleDescription(subtitle);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *title = new QLabel(subscription.name);
    QFont titleFont = Theme::font(TextStyle::bodyLarge);
    // Strike-through follows the active flag alone, not whether a cancellation date is set.
    titleFont.setStrikeOut(!subscription.active);
    title->setFont(titleFont);
    title->setWordWrap(true);
    text->addWidget(title);
    m_subtitle->setFont(Theme::font(TextStyle::bodySmall));
    m_subtitle->setWordWrap(true);
    text->addWidget(m_subtitle);
    row->addLayout(text, 1);

    auto *amounts = new QVBoxLayout;
    amounts->setSpacing(2);
    amounts->addStretch();
    QFont amountFont = Theme::font(TextStyle::titleSmall);
    amountFont.setBold(true);
    auto *amount = new MoneyText(subscription.amountCents, TextStyle::titleSmall);
    amount->setFont(amountFont);
    amounts->addWidget(amount, 0, Qt::AlignRight);
    // The per-month label exists only when the interval is not one month. Otherwise m_monthly
    // stays null, which is what showsMonthly reports.
    if (subscription.intervalMonths != 1) {
        m_monthly = new QLabel(money(subscription.monthlyCents) + QStringLiteral("/μ"));
        m_monthly->setFont(Theme::font(TextStyle::labelMedium));
        amounts->addWidget(m_monthly, 0, Qt::AlignRight);
    }
    amounts->addStretch();
    row->addLayout(amounts);

    applyColors();
}

QString SubscriptionTile::subtitle() const
{
    return m_subtitle->text();
}

bool SubscriptionTile::showsMonthly() const
{
    return m_monthly != nullptr;
}

void SubscriptionTile::applyColors()
{
    const std::optional<QColor> accent = accentOf(urgencyOf(m_subscription));
    // With no urgency accent, the badge falls back to the scheme's primary colour and the subtitle
    // to onSurfaceVariant.
    m_badge->setIcon(QStringLiteral("autorenew"), accent.value_or(Theme::scheme().primary()));
    QPalette palette = m_subtitle->palette();
    palette.setColor(QPalette::WindowText, accent.value_or(Theme::scheme().onSurfaceVariant()));
    m_subtitle->setPalette(palette);
}

void SubscriptionTile::paintEvent(QPaintEvent *event)
{
    // The card paints first so that the ring lies on top of it; without focus nothing is added.
    Card::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::scheme().primary(), kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the whole stroke inside the widget: with a width of 2,
    // the rectangle shrinks by 1 on each side.
    const qreal inset = kFocusRingWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), metrics::kCardRadius,
                            metrics::kCardRadius);
}

void SubscriptionTile::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit activated(m_subscription);
        return;
    case Qt::Key_Up:
        focusNeighbour(-1);
        return;
    case Qt::Key_Down:
        focusNeighbour(1);
        return;
    default:
        Card::keyPressEvent(event);
    }
}

void SubscriptionTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release inside the tile opens it, so pressing and then dragging off the
    // tile cancels. Card still receives the event either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated(m_subscription);
    Card::mouseReleaseEvent(event);
}

void SubscriptionTile::changeEvent(QEvent *event)
{
    // Urgency colours come from the theme, so they are computed again on a palette change.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    Card::changeEvent(event);
}

void SubscriptionTile::focusInEvent(QFocusEvent *event)
{
    update();
    Card::focusInEvent(event);
}

void SubscriptionTile::focusOutEvent(QFocusEvent *event)
{
    update();
    Card::focusOutEvent(event);
}

void SubscriptionTile::focusNeighbour(int step)
{
    const QList<SubscriptionTile *> tiles
        = parentWidget()->findChildren<SubscriptionTile *>(QString(), Qt::FindDirectChildrenOnly);
    // Pressing Up on the first tile or Down on the last gives an index outside the list, and focus
    // stays where it is.
    const qsizetype next = tiles.indexOf(this) + step;
    if (next >= 0 && next < tiles.size())
        tiles.at(next)->setFocus(Qt::TabFocusReason);
}

} // namespace mirvo
