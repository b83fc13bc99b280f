/*
 * Builds the security scenes: the device sessions sheet, loaded and failing, the audit history,
 * the account-deletion flow and a saved-export message. Each opens over an empty window of a fixed
 * height. The lists come from Query objects whose fetch returns canned items or throws, paired
 * with InstantClock. The sessions and deletion sheets also use the shared records container's
 * repo. Every sheet opens from a zero-timeout timer, so it appears only after main has sized and
 * shown the window.
 */
#include "gallery.h"
#include "records_fixture.h"

#include "app/container.h"
#include "ui/elements/messages.h"
#include "ui/security/audit_sheet.h"
#include "ui/security/sessions_sheet.h"
#include "ui/settings/account_deletion.h"
#include "ui/settings/data_export.h"

#include <QTimer>
#include <QWidget>

namespace mirvo::gallery {
namespace {

// main uses this as the picture's height whatever the widget would ask for.
constexpr int kWindowHeight = 800;

// Retries of a failed list come at once, so the error picture needs no waiting.
class InstantClock final : public Clock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    // Returns without waiting, so any delay a query sleeps through ends at once.
    QCoro::Task<> sleep(std::chrono::milliseconds) override { co_return; }
};

InstantClock &instantClock()
{
    static InstantClock clock;
    return clock;
}

// Built from fixed values so pictures repeat exactly between runs. Arguments are day, month, hour
// and minute, which is not QDate's order.
QDateTime at(int day, int month, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// One current session (last field true), one with an IPv6 address and one with neither address nor
// device name, so the sheet shows each case.
QList<SessionInfo> devices()
{
    return {
        {QStringLiteral("s1"), at(15, 12, 12, 58), QStringLiteral("94.66.12.201"), QStringLiteral("Linux PC"), true},
        {QStringLiteral("s2"), at(14, 12, 21, 4), QStringLiteral("94.66.12.201"), QStringLiteral("Windows PC"), false},
        {QStringLiteral("s3"), at(9, 12, 8, 15), QStringLiteral("2a02:587:3c1a:9e00:4d2f:11aa:5b0c:7e31"),
         QStringLiteral("Samsung Galaxy S23 της Μαρίας"), false},
        {QStringLiteral("s4"), at(2, 11, 17, 40), std::nullopt, std::nullopt, false},
    };
}

// Newest first. One entry has no address and one pair comes from a second address.
QList<AuditEntry> history()
{
    const QString home = QStringLiteral("94.66.12.201");
    return {
        {QStringLiteral("data.exported"), at(15, 12, 12, 58), home},
        {QStringLiteral("session.revoked"), at(15, 12, 12, 55), home},
        {QStringLiteral("login"), at(14, 12, 21, 4), home},
        {QStringLiteral("reauth.mfa_failed"), at(12, 12, 9, 30), home},
        {QStringLiteral("session.reuse_detected"), at(11, 12, 3, 12), QStringLiteral("185.220.101.4")},
        {QStringLiteral("login.failed"), at(11, 12, 3, 11), QStringLiteral("185.220.101.4")},
        {QStringLiteral("mfa.recovery_codes_regenerated"), at(3, 12, 19, 0), home},
        {QStringLiteral("mfa.enabled"), at(3, 12, 18, 57), home},
        {QStringLiteral("password.changed"), at(1, 12, 10, 2), std::nullopt},
        {QStringLiteral("passkey.added"), at(28, 11, 16, 45), home},
        {QStringLiteral("email.verified"), at(27, 11, 8, 1), home},
        {QStringLiteral("register"), at(27, 11, 7, 59), home},
    };
}

// A list that answers at once with the items given; it lives as long as the gallery.
template<typename T>
Query<QList<T>> *answering(QList<T> items)
{
    // The items are captured by value, so every fetch yields the same list. The query is parented
    // to qApp and never deleted here.
    return new Query<QList<T>>(
        instantClock(), [items]() -> QCoro::Task<QList<T>> { co_return items; }, qApp);
}

Query<QList<SessionInfo>> &deviceList()
{
    // Built once and reused for all six renders of each scene that uses it.
    static Query<QList<SessionInfo>> *query = answering(devices());
    return *query;
}

Query<QList<AuditEntry>> &historyList()
{
    static Query<QList<AuditEntry>> *query = answering(history());
    return *query;
}

Query<QList<SessionInfo>> &failingSessions()
{
    static auto *query = new Query<QList<SessionInfo>>(
        instantClock(),
        []() -> QCoro::Task<QList<SessionInfo>> {
            // Every fetch throws, so the sheet can only reach its error state with this message.
            // The co_return only makes the lambda a coroutine.
            throw ApiException(QStringLiteral("NETWORK"), QStringLiteral("Δεν υπάρχει σύνδεση με τον διακομιστή."));
            co_return {};
        },
        qApp);
    return *query;
}

// An empty window of the application's size with something opened over it once shown.
QWidget *windowWith(std::function<void(QWidget *)> open)
{
    auto *window = new QWidget;
    // Paints the palette background so the picture behind the sheet is not left transparent.
    window->setAutoFillBackground(true);
    // Opening waits for the event loop, which runs after render has resized and shown the window,
    // so the sheet sizes itself to the window.
    QTimer::singleShot(0, window, [window, open = std::move(open)] { open(window); });
    return window;
}

} // namespace

std::vector<Scene> securityScenes()
{
    return {
        {QStringLiteral("security-sessions"),
         [] {
             return windowWith(
                 [](QWidget *window) { showSessionsSheet(window, deviceList(), recordsContainer().repo()); });
         },
         kWindowHeight},
        {QStringLiteral("security-sessions-error"),
         [] {
             return windowWith(
                 [](QWidget *window) { showSessionsSheet(window, failingSessions(), recordsContainer().repo()); });
         },
         kWindowHeight},
        {QStringLiteral("security-audit"),
         [] { return windowWith([](QWidget *window) { showAuditSheet(window, historyList()); }); }, kWindowHeight},
        {QStringLiteral("security-delete-account"),
         [] {
             return windowWith([](QWidget *window) {
                 Container &c = recordsContainer();
                 showAccountDeletion(window, c.repo(), c.auth(), true);
             });
         },
         kWindowHeight},
        {QStringLiteral("security-export-saved"),
         [] {
             return windowWith([](QWidget *window) {
                 // A fixed home directory and time make the saved path the same on every machine
                 // and run.
                 const EnvironmentLookup home = [](const char *) { return QStringLiteral("/home/maria"); };
                 showInfo(window, savedMessage(exportPath(hostSystem(), home, at(15, 12, 13, 0))));
             });
         },
         kWindowHeight},
    };
}

} // namespace mirvo::gallery
