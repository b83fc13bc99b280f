/*
 * Shows a titled screen with a centred notice that it is not ready, and an optional back button
 * before the title.
 */
#include "placeholder_screen.h"

#include "kit/icon_button.h"
#include "look/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

PlaceholderScreen::PlaceholderScreen(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_titleBar(new QHBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    m_title->setFont(Theme::font(TextStyle::titleLarge));
    m_titleBar->addWidget(m_title, 1);
    layout->addLayout(m_titleBar);
    // Stretches of 1 above and 2 below place the note a third of the way down the spare height.
    layout->addStretch(1);

    auto *note = new QLabel(tr("Η οθόνη ετοιμάζεται."), this);
    note->setAlignment(Qt::AlignCenter);
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note);
    layout->addStretch(2);
}

QString PlaceholderScreen::title() const
{
    return m_title->text();
}

void PlaceholderScreen::setBackAction(std::function<void()> back)
{
    auto *button = new IconButton(QStringLiteral("arrow_back"), tr("Πίσω"), this);
    connect(button, &IconButton::clicked, this, std::move(back));
    // Inserted at index 0, before the title; each call adds another button.
    m_titleBar->insertWidget(0, button);
}

} // namespace mirvo
