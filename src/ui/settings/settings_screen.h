#pragma once

#include "core/updates.h"
#include "platform/query.h"
#include "settings_flows.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace mirvo {

class AuthController;
class Router;
class ServerUrl;
class SettingsRow;
struct User;

// The program's version as the platform gives it; a piece not known is empty.
struct VersionInfo {
    QString version;
    QString buildNumber;
};

// Everything about the signed-in user's account in one list: who is signed in and whether
// two-factor is on, the data (categories, export), the security flows, signing out here or
// everywhere, deleting the account, and the version, server and update check. It keeps no
// state: the list is rebuilt whenever the session, the server address or the update check
// changes, and each row starts a flow or calls the session controller.
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    SettingsScreen(AuthController &auth, ServerUrl &serverUrl, Query<std::optional<UpdateInfo>> &update, Router &router,
                   VersionInfo version, SettingsFlows flows, QWidget *parent = nullptr);

    // The pressable rows, in their order.
    QList<SettingsRow *> rows() const;
    // The row with this title, or null.
    SettingsRow *row(const QString &title) const;
    QLabel *emailLabel() const { return m_email; }
    QLabel *mfaStatusLabel() const { return m_mfaStatus; }
    QLabel *versionLabel() const { return m_version; }
    QLabel *serverLabel() const { return m_server; }

private:
    void scheduleRebuild();
    void rebuild();
    void clearList();
    void addUserCard(const std::optional<User> &user);
    void addHeader(const QString &title);
    void addDivider();
    SettingsRow *addRow(const QString &iconName, const QString &title, std::function<void()> press);
    // A row that starts a flow given only the screen; does nothing while the flow is not there.
    SettingsRow *addFlowRow(const QString &iconName, const QString &title, const std::function<void(QWidget *)> &flow);
    SettingsRow *addFlowRow(const QString &iconName, const QString &title,
                            const std::function<void(QWidget *, bool)> &flow, bool mfaEnabled);
    void addSecurityRows(bool mfaEnabled);
    void addSignOutRows(bool mfaEnabled);
    void addVersionRow();
    void addUpdateRow();
    QCoro::Task<> signOutEverywhere();

    AuthController &m_auth;
    ServerUrl &m_serverUrl;
    Query<std::optional<UpdateInfo>> &m_update;
    Router &m_router;
    VersionInfo m_versionInfo;
    SettingsFlows m_flows;
    QVBoxLayout *m_list;
    QLabel *m_email = nullptr;
    QLabel *m_mfaStatus = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_server = nullptr;
    QueryWatch m_updateWatch;
    bool m_rebuildPending = false;
};

} // namespace mirvo
