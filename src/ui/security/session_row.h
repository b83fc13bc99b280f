#pragma once

#include "data/models.h"

#include <QWidget>

class QLabel;

namespace mirvo {

class FormAction;
class IconButton;
class Repo;

// One signed-in device: a computer or phone icon, the device's name over its address and
// last activity, and for every session but this one a button that signs it out at once.
// A refused sign-out is shown in the server's words; the row stays.
class SessionRow : public QWidget {
    Q_OBJECT

public:
    SessionRow(const SessionInfo &session, Repo &repo, QWidget *parent = nullptr);

    QString iconName() const { return m_iconName; }
    QString title() const;
    QString subtitle() const;
    // Null for the current session.
    IconButton *revokeButton() const { return m_revoke; }

private:
    void revoke();

    QString m_sessionId;
    QString m_iconName;
    Repo &m_repo;
    QLabel *m_title;
    QLabel *m_subtitle;
    IconButton *m_revoke = nullptr;
    FormAction *m_action = nullptr;
};

} // namespace mirvo
