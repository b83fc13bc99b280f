/*
 * Lays out one session as an icon, a title and a muted subtitle, all derived from the SessionInfo
 * through the security text helpers. Rows for other sessions also get an icon button and their own
 * FormAction. The button starts a revoke of the session id captured at construction, and the
 * action disables the button while that request runs. The row keeps only the id and the texts, not
 * the SessionInfo.
 */
#include "session_row.h"

#include "data/repo.h"
#include "kit/icon_button.h"
#include "kit/icon_label.h"
#include "kit/muted_label.h"
#include "security_texts.h"
#include "ui/elements/form_action.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

SessionRow::SessionRow(const SessionInfo &session, Repo &repo, QWidget *parent)
    : QWidget(parent)
    , m_sessionId(session.id)
    , m_iconName(deviceIconName(session.deviceName))
    , m_repo(repo)
    , m_title(new QLabel(sessionTitle(session)))
    , m_subtitle(mutedLabel(sessionSubtitle(session), TextStyle::bodyMedium))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(16);
    row->addWidget(new IconLabel(m_iconName, 24, ColorRole::onSurfaceVariant), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setFont(Theme::font(TextStyle::bodyLarge));
    // Plain text, so device names and addresses from the server are shown literally and never read
    // as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // For the current session the constructor returns before the button and action exist, so
    // m_revoke and m_action stay null for that row.
    if (session.current)
        return;
    m_revoke = new IconButton(QStringLiteral("logout"), tr("Αποσύνδεση συσκευής"));
    // Every row's button has the same tooltip; a screen reader also hears which device it ends.
    m_revoke->setAccessibleName(tr("Αποσύνδεση συσκευής: %1").arg(m_title->text()));
    m_action = new FormAction(this);
    m_action->disableWhileBusy(m_revoke);
    connect(m_revoke, &IconButton::clicked, this, &SessionRow::revoke);
    row->addWidget(m_revoke, 0, Qt::AlignVCenter);
}

QString SessionRow::title() const
{
    return m_title->text();
}

QString SessionRow::subtitle() const
{
    return m_subtitle->text();
}

// Only reachable from the button's click, and the button exists only when m_action was created, so
// m_action is never null here.
void SessionRow::revoke()
{
    // The list is fetched again on success and this row goes with the revoked session.
    m_action->run([this, id = m_sessionId] { return m_repo.revokeSession(id); });
}

} // namespace mirvo
