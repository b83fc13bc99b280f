/*
 * Builds the settings list and rebuilds it from scratch whenever the session, the server address
 * or the update query signals a change. Those signals pass through scheduleRebuild, which merges
 * them into one queued rebuild. rebuild clears the layout, reads the current user and update
 * result, adds each section in a fixed order, and then restores tab order and focus. Row clicks
 * call the router, a SettingsFlows callback, the session controller or the update query. The label
 * pointers for e-mail, two-factor status, version and server point into the latest build, and each
 * clear resets them to null.
 */
#include "settings_screen.h"

#include "auth/auth_controller.h"
#include "core/server_url.h"
#include "kit/divider.h"
#include "kit/icon_badge.h"
#include "kit/muted_label.h"
#include "look/colors.h"
#include "look/theme.h"
#include "platform/router.h"
#include "settings_row.h"
#include "ui/elements/sheets.h"
#include "ui/route_names.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// The list column never grows wider than this, however wide the window is.
constexpr int kListWidth = 720;
constexpr int kCheckIconSize = 18;

// Only a web address is opened: the release file comes from the server, and any other kind of
// address (a local file, an application's own scheme) would run something other than a browser.
std::optional<QUrl> downloadAddress(const LatestRelease &release)
{
    const QUrl url(release.downloadUrl(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    return url;
}

// Returns the same label, so a new label can be coloured and used in one expression, as addHeader
// does.
QLabel *colored(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

SettingsScreen::SettingsScreen(AuthController &auth, ServerUrl &serverUrl, Query<std::optional<UpdateInfo>> &update,
                               Router &router, VersionInfo version, SettingsFlows flows, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_serverUrl(serverUrl)
    , m_update(update)
    , m_router(router)
    , m_versionInfo(std::move(version))
    , m_flows(std::move(flows))
    , m_list(new QVBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QLabel(tr("Ρυθμίσεις"));
    title->setFont(Theme::font(TextStyle::titleLarge));
    title->setContentsMargins(16, 12, 16, 8);
    layout->addWidget(title);

    auto *column = new QWidget;
    column->setMaximumWidth(kListWidth);
    column->setLayout(m_list);
    m_list->setContentsMargins(0, 0, 0, 16);
    m_list->setSpacing(0);
    auto *content = new QWidget;
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(column);
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);

    connect(&m_auth, &AuthController::stateChanged, this, &SettingsScreen::scheduleRebuild);
    connect(&m_serverUrl, &ServerUrl::changed, this, &SettingsScreen::scheduleRebuild);
    // All three sources go through scheduleRebuild, so changes that arrive together in one
    // event-loop turn cause a single rebuild.
    m_updateWatch = QueryWatch(m_update, this, [this] { scheduleRebuild(); });
    // The first build runs directly, because there is no row yet that could be handling a click.
    rebuild();
}

void SettingsScreen::scheduleRebuild()
{
    // Later, from the event loop: a change often comes from a row's own press (the update
    // check runs again), and that row must not be deleted while it is handling its click.
    if (m_rebuildPending)
        return;
    // The flag is set before queueing and cleared at the start of rebuild, so a change that
    // arrives during a rebuild queues the next one.
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, &SettingsScreen::rebuild, Qt::QueuedConnection);
}

QList<SettingsRow *> SettingsScreen::rows() const
{
    QList<SettingsRow *> rows;
    for (int i = 0; i < m_list->count(); ++i) {
        // Spacings and the stretch have no widget; headers, dividers, the user card and the
        // version block are not SettingsRows. qobject_cast skips all of them.
        if (auto *entry = qobject_cast<SettingsRow *>(m_list->itemAt(i)->widget()))
            rows.append(entry);
    }
    return rows;
}

SettingsRow *SettingsScreen::row(const QString &title) const
{
    for (SettingsRow *entry : rows()) {
        // The first exact match wins; titles are compared as built, after translation.
        if (entry->title() == title)
            return entry;
    }
    return nullptr;
}

void SettingsScreen::clearList()
{
    // takeAt(0) returns null once the layout is empty, which ends the loop. For spacer items
    // widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These labels were deleted with the list; resetting them makes the accessors return null
    // instead of freed pointers until the new build sets them.
    m_email = m_mfaStatus = m_version = m_server = nullptr;
}

void SettingsScreen::rebuild()
{
    m_rebuildPending = false;
    // A rebuild keeps the keyboard on the row it was on, when that row is still there.
    const auto *focused = qobject_cast<const SettingsRow *>(focusWidget());
    // focusWidget can name a row that does not hold focus at the moment, for example in an
    // inactive window; only a row that really has focus is restored.
    const QString focusedTitle = focused && focused->hasFocus() ? focused->title() : QString();
    clearList();

    const std::optional<User> &user = m_auth.state().user;
    // With no user, two-factor counts as off, so the rows for enabling it are shown.
    const bool mfaEnabled = user && user->mfaEnabled;
    addUserCard(user);
    addDivider();
    addHeader(tr("Δεδομένα"));
    SettingsRow *categories = addRow(QStringLiteral("category"), tr("Κατηγορίες & προϋπολογισμοί"),
                                     [this] { m_router.go(routes::kCategories); });
    categories->setTrailingIcon(QStringLiteral("chevron_right"));
    addFlowRow(QStringLiteral("download"), tr("Εξαγωγή δεδομένων (JSON)"), m_flows.exportData)
        ->setSubtitle(tr("Όλα σου τα δεδομένα, αποκρυπτογραφημένα"));
    addDivider();
    addHeader(tr("Ασφάλεια"));
    addSecurityRows(mfaEnabled);
    addDivider();
    addSignOutRows(mfaEnabled);
    addDivider();
    addVersionRow();
    addUpdateRow();
    m_list->addStretch(1);
    // Tab and the arrow keys go down the list in its order, whatever was there before.
    const QList<SettingsRow *> built = rows();
    // This chains neighbours: for rows A, B, C it calls setTabOrder(A, B) and then setTabOrder(B,
    // C), with the new row widgets.
    for (qsizetype i = 1; i < built.size(); ++i)
        setTabOrder(built[i - 1], built[i]);

    // The match is by title. If the focused row is gone, for example the enable row after
    // two-factor is turned on, focus is not restored.
    if (SettingsRow *again = focusedTitle.isEmpty() ? nullptr : row(focusedTitle))
        again->setFocus(Qt::OtherFocusReason);
}

void SettingsScreen::addUserCard(const std::optional<User> &user)
{
    auto *card = new QWidget;
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(new IconBadge(QStringLiteral("person"), Theme::scheme().primary()), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // With no user, a dash takes the place of the address.
    m_email = new QLabel(user ? user->email : QStringLiteral("—"));
    m_email->setFont(Theme::font(TextStyle::titleMedium));
    m_email->setTextFormat(Qt::PlainText);
    m_email->setWordWrap(true);
    const bool mfaEnabled = user && user->mfaEnabled;
    m_mfaStatus
        = new QLabel(mfaEnabled ? tr("Επαλήθευση δύο βημάτων: ενεργή") : tr("Επαλήθευση δύο βημάτων: ανενεργή"));
    m_mfaStatus->setFont(Theme::font(TextStyle::bodyMedium));
    m_mfaStatus->setWordWrap(true);
    colored(m_mfaStatus, mfaEnabled ? QColor::fromRgba(colors::kIncomeGreen) : Theme::scheme().error());
    texts->addWidget(m_email);
    texts->addWidget(m_mfaStatus);
    layout->addLayout(texts, 1);
    m_list->addWidget(card);
}

void SettingsScreen::addHeader(const QString &title)
{
    auto *header = colored(new QLabel(title), Theme::scheme().primary());
    header->setFont(Theme::font(TextStyle::labelLarge));
    header->setContentsMargins(16, 16, 16, 4);
    m_list->addWidget(header);
}

void SettingsScreen::addDivider()
{
    m_list->addSpacing(4);
    m_list->addWidget(new Divider);
    m_list->addSpacing(4);
}

SettingsRow *SettingsScreen::addRow(const QString &iconName, const QString &title, std::function<void()> press)
{
    auto *entry = new SettingsRow(iconName, title);
    connect(entry, &SettingsRow::clicked, this, std::move(press));
    m_list->addWidget(entry);
    return entry;
}

SettingsRow *SettingsScreen::addFlowRow(const QString &iconName, const QString &title,
                                        const std::function<void(QWidget *)> &flow)
{
    return addRow(iconName, title, [this, flow] {
        if (flow)
            flow(this);
    });
}

SettingsRow *SettingsScreen::addFlowRow(const QString &iconName, const QString &title,
                                        const std::function<void(QWidget *, bool)> &flow, bool mfaEnabled)
{
    return addRow(iconName, title, [this, flow, mfaEnabled] {
        if (flow)
            flow(this, mfaEnabled);
    });
}

void SettingsScreen::addSecurityRows(bool mfaEnabled)
{
    // Two-factor on shows the rows that manage it; off shows only the enable row, in the primary
    // tone.
    if (mfaEnabled) {
        addFlowRow(QStringLiteral("key"), tr("Νέοι κωδικοί ανάκτησης"), m_flows.regenerateRecoveryCodes);
        addFlowRow(QStringLiteral("shield"), tr("Απενεργοποίηση 2FA"), m_flows.disableMfa);
    } else {
        SettingsRow *enable = addFlowRow(QStringLiteral("shield"), tr("Ενεργοποίηση 2FA"), m_flows.startMfaSetup);
        enable->setSubtitle(QStringLiteral("Google Authenticator, Aegis, 1Password…"));
        enable->setTone(SettingsRow::Tone::primary);
    }
    addFlowRow(QStringLiteral("password"), tr("Αλλαγή κωδικού"), m_flows.changePassword, mfaEnabled);
    addFlowRow(QStringLiteral("mail"), tr("Αλλαγή email"), m_flows.changeEmail, mfaEnabled);
    addFlowRow(QStringLiteral("devices"), tr("Συνδεδεμένες συσκευές"), m_flows.showSessions);
    addFlowRow(QStringLiteral("history"), tr("Ιστορικό ασφαλείας"), m_flows.showAudit);
}

void SettingsScreen::addSignOutRows(bool mfaEnabled)
{
    // The session controller ends the local session even when the server is out of reach, and
    // the redirect then shows the sign-in page: nothing here can fail.
    addRow(QStringLiteral("logout"), tr("Αποσύνδεση"), [this] { m_auth.logout(); });
    addRow(QStringLiteral("logout"), tr("Αποσύνδεση από όλες τις συσκευές"), [this] {
        signOutEverywhere();
    })->setTone(SettingsRow::Tone::warning);
    addFlowRow(QStringLiteral("delete"), tr("Διαγραφή λογαριασμού"), m_flows.deleteAccount, mfaEnabled)
        ->setTone(SettingsRow::Tone::danger);
}

QCoro::Task<> SettingsScreen::signOutEverywhere()
{
    // The confirmation may still be open when the screen is destroyed; self is checked after the
    // await, before m_auth is reached through this.
    QPointer<SettingsScreen> self = this;
    // Named before it is awaited: GCC 12 mishandles temporaries in a co_await expression.
    auto asking
        = confirm(this, tr("Αποσύνδεση παντού;"), tr("Όλες οι συσκευές θα χρειαστούν νέα σύνδεση."), tr("Αποσύνδεση"));
    const bool confirmed = co_await asking;
    if (self && confirmed)
        co_await m_auth.logoutAll();
}

void SettingsScreen::addVersionRow()
{
    auto *versionRow = new QWidget;
    auto *layout = new QVBoxLayout(versionRow);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(2);
    m_version = new QLabel(QStringLiteral("MIRVO ") + m_versionInfo.version + QStringLiteral(" (")
                           + m_versionInfo.buildNumber + QStringLiteral(")"));
    m_version->setFont(Theme::font(TextStyle::bodySmall));
    // Plain text, so the server address is shown literally even if it contains characters that
    // look like markup.
    m_server = mutedLabel(m_serverUrl.value(), TextStyle::bodySmall);
    m_server->setTextFormat(Qt::PlainText);
    m_server->setWordWrap(true);
    layout->addWidget(m_version);
    layout->addWidget(m_server);
    m_list->addWidget(versionRow);
}

void SettingsScreen::addUpdateRow()
{
    const std::optional<UpdateInfo> *result = m_update.data();
    // A null result means no data has arrived yet, and an empty optional means no newer release;
    // both show the one check row.
    if (!result || !*result) {
        // Pressing the row calls invalidate. The watch then triggers a rebuild, which shows the
        // checking text while the query loads or fetches again.
        const bool checking = m_update.status() == QueryStatus::Loading || m_update.isFetching();
        SettingsRow *upToDate = addRow(QStringLiteral("check_circle"),
                                       checking ? tr("Έλεγχος για ενημερώσεις…") : tr("Έχεις την τελευταία έκδοση"),
                                       [this] { m_update.invalidate(); });
        upToDate->setIconSize(kCheckIconSize);
        upToDate->setDense(true);
        return;
    }
    const LatestRelease &release = (*result)->latest;
    const std::optional<QUrl> address = downloadAddress(release);
    // The address is captured by value. When downloadAddress refused it, pressing the row does
    // nothing.
    SettingsRow *newer = addRow(QStringLiteral("system_update"), tr("Νέα έκδοση ") + release.version, [address] {
        if (address)
            QDesktopServices::openUrl(*address);
    });
    newer->setTone(SettingsRow::Tone::primary);
    newer->setSubtitle(release.notes);
    newer->setDense(true);
    // Without an address for this system there is nothing to download.
    if (address)
        newer->setTrailingIcon(QStringLiteral("download"));
}

} // namespace mirvo
