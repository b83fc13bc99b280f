/*
 * Turns security data into the strings shown on screen. Event codes become Greek labels through a
 * static table; instants become local timestamps; device names become an icon name. Sessions and
 * audit entries become title and subtitle lines joined by a middle-dot separator. Apart from the
 * machine's time zone and the translations loaded, the results depend only on the arguments.
 */
#include "security_texts.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace mirvo {

namespace {

const QString kSeparator = QStringLiteral(" · ");

// Free functions have no QObject::tr, so this local tr translates in the fixed context "mirvo".
QString tr(const char *text)
{
    return QCoreApplication::translate("mirvo", text);
}

const QHash<QString, QString> &eventLabels()
{
    // The table is built on the first call and kept for the life of the process. Its labels are
    // translated at that moment, so a translator installed later does not change them.
    static const QHash<QString, QString> labels{
        {QStringLiteral("login"), tr("Σύνδεση")},
        {QStringLiteral("login.failed"), tr("Αποτυχημένη σύνδεση")},
        {QStringLiteral("login.locked"), tr("Κλείδωμα λογαριασμού")},
        {QStringLiteral("login.mfa_pending"), tr("Σύνδεση: αναμονή 2FA")},
        {QStringLiteral("login.unverified"), tr("Σύνδεση χωρίς επιβεβαίωση email")},
        {QStringLiteral("logout"), tr("Αποσύνδεση")},
        {QStringLiteral("logout.all"), tr("Αποσύνδεση παντού")},
        {QStringLiteral("register"), tr("Εγγραφή")},
        {QStringLiteral("email.verified"), tr("Επιβεβαίωση email")},
        {QStringLiteral("password.changed"), tr("Αλλαγή κωδικού")},
        {QStringLiteral("password.reset_requested"), tr("Αίτημα επαναφοράς κωδικού")},
        {QStringLiteral("mfa.enabled"), tr("Ενεργοποίηση 2FA")},
        {QStringLiteral("mfa.disabled"), tr("Απενεργοποίηση 2FA")},
        {QStringLiteral("mfa.failed"), tr("Λάθος κωδικός 2FA")},
        {QStringLiteral("mfa.recovery_code_used"), tr("Χρήση κωδικού ανάκτησης")},
        {QStringLiteral("mfa.recovery_codes_regenerated"), tr("Νέοι κωδικοί ανάκτησης")},
        {QStringLiteral("session.revoked"), tr("Αποσύνδεση συσκευής")},
        {QStringLiteral("session.reuse_detected"), tr("⚠ Ύποπτη επαναχρησιμοποίηση token")},
        {QStringLiteral("email.change_requested"), tr("Αίτημα αλλαγής email")},
        {QStringLiteral("email.changed"), tr("Αλλαγή email")},
        {QStringLiteral("data.exported"), tr("Εξαγωγή δεδομένων")},
        {QStringLiteral("reauth.failed"), tr("Λάθος κωδικός σε ευαίσθητη ενέργεια")},
        {QStringLiteral("reauth.mfa_failed"), tr("Λάθος 2FA σε ευαίσθητη ενέργεια")},
    };
    return labels;
}

} // namespace

QString eventLabel(const QString &code)
{
    // value(code, code) falls back to the code itself: a code with no entry, such as
    // "mfa.something", is shown as "mfa.something".
    return eventLabels().value(code, code);
}

QString localStamp(const QDateTime &instant)
{
    // The instant is converted to this machine's time zone before formatting, so the stamp follows
    // the local clock rather than the zone the instant arrived in.
    return instant.toLocalTime().toString(QStringLiteral("d/M/yyyy HH:mm"));
}

QString deviceIconName(const std::optional<QString> &deviceName)
{
    // This client names itself "Windows PC", "Linux PC" or "macOS PC" when it signs in.
    static const QStringList desktopWords{QStringLiteral("Windows"), QStringLiteral("Linux"), QStringLiteral("macOS")};
    // A missing name short-circuits to the phone icon. The match is a case-sensitive substring
    // test, so "Linux PC" counts as a desktop while "linux box" does not.
    const bool desktop = deviceName && std::any_of(desktopWords.begin(), desktopWords.end(), [&](const QString &word) {
                             return deviceName->contains(word, Qt::CaseSensitive);
                         });
    return desktop ? QStringLiteral("computer") : QStringLiteral("smartphone");
}

QString sessionTitle(const SessionInfo &session)
{
    // value_or applies only when the name is absent. An empty name stays empty and is not replaced
    // by "Συσκευή".
    const QString name = session.deviceName.value_or(tr("Συσκευή"));
    return session.current ? name + tr(" (αυτή)") : name;
}

QString sessionSubtitle(const SessionInfo &session)
{
    // An absent address becomes an empty string, so the separator still appears, at the start of
    // the line.
    return session.ip.value_or(QString()) + kSeparator + localStamp(session.lastSeenAt);
}

QString auditSubtitle(const AuditEntry &entry)
{
    // Same parts as the session subtitle in the opposite order, so here an absent address leaves
    // the separator at the end.
    return localStamp(entry.createdAt) + kSeparator + entry.ip.value_or(QString());
}

} // namespace mirvo
