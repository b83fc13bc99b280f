/*
 * Lays out the empty state as a centred column between two stretches, so the group sits in the
 * middle of whatever height it gets. An action widget, when given, goes into the layout and so
 * becomes this widget's child.
 */
#include "empty_state.h"

#include "kit/icon_label.h"
#include "kit/muted_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

EmptyState::EmptyState(const QString &iconName, const QString &title, const QString &message, QWidget *action,
                       QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_message(mutedLabel(message, TextStyle::bodyMedium))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(new IconLabel(iconName, 56, ColorRole::outline), 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    m_title->setFont(Theme::font(TextStyle::titleMedium));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    // A null action adds nothing, not even the spacing above it.
    if (action) {
        layout->addSpacing(8);
        layout->addWidget(action, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

// Both accessors read the labels back, so they return the texts as they were passed in.
QString EmptyState::title() const
{
    return m_title->text();
}
QString EmptyState::message() const
{
    return m_message->text();
}

} // namespace mirvo
