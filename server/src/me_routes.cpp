// The signed-in user's profile, password, e-mail, devices, history, export and deletion.
#include "audit.h"
#include "crypto.h"
#include "database.h"
#include "dates.h"
#include "export.h"
#include "mail_links.h"
#include "router.h"
#include "second_factor.h"
#include "sessions.h"
#include "users.h"

namespace mirvo::server {

namespace {

constexpr int kAuditLimit = 200;

Json me(Call &call)
{
    return userJson(call.db, call.userId, call.sessionId);
}

// Checks the current password, and the second-factor code when given, before anything changes,
// then stores the new hash; revokeSessions is passed the current session as the one to keep.
Json changePassword(Call &call)
{
    const Json &body = call.body();
    const std::string current = readPassword(body, "currentPassword");
    const std::string next = readNewPassword(body, "newPassword");
    reauthenticate(call, current, optionalText(body, "code", 50));
    const PasswordCost cost = call.services.options.passwordCost;
    // The costly hash of the new password is computed through call.outsideLock, after
    // reauthentication and before the single write.
    const std::string hash = call.outsideLock([&] { return hashPassword(next, cost); });
    call.db.run("UPDATE users SET password_hash = ? WHERE id = ?", hash, call.userId);
    // Whoever knew the old password is signed out everywhere but here, and no link sent before stays usable.
    revokeSessions(call.db, call.userId, call.now, call.sessionId);
    cancelPendingLinks(call, call.userId);
    recordEvent(call.db, call.userId, "password.changed", call.ip, call.now);
    return Json{{"message", "Ο κωδικός άλλαξε."}};
}

// The account's address is not changed here; only a link to the new address is sent, and the
// change happens when that link is redeemed. An address already used by any account is refused
// with 409 before any mail goes out.
Json changeEmail(Call &call)
{
    const Json &body = call.body();
    const std::string password = readPassword(body, "password");
    const std::string newEmail = readEmail(body, "newEmail");
    reauthenticate(call, password, optionalText(body, "code", 50));
    if (findUserByEmail(call.db, newEmail))
        throw ApiError(409, "EMAIL_TAKEN", "Αυτό το email χρησιμοποιείται ήδη.");
    sendEmailChangeMail(call, call.userId, newEmail);
    recordEvent(call.db, call.userId, "email.change_requested", call.ip, call.now);
    return Json{{"message", "Σου στείλαμε σύνδεσμο επιβεβαίωσης στο νέο email. Η αλλαγή γίνεται όταν τον ανοίξεις."}};
}

Json sessions(Call &call)
{
    return listSessions(call.db, call.userId, call.sessionId, call.now);
}

Json revoke(Call &call)
{
    // The session id comes from the route's capture, and a false result answers 404.
    if (!revokeSession(call.db, call.userId, call.pathId(), call.now))
        throw notFound();
    recordEvent(call.db, call.userId, "session.revoked", call.ip, call.now);
    return Json::object();
}

Json audit(Call &call)
{
    Json list = Json::array();
    // Returns at most the 200 newest events, newest first by id, with ip as null where none was
    // recorded.
    auto row = call.db.query("SELECT event, created_at, ip FROM audit WHERE user_id = ? ORDER BY id DESC LIMIT ?",
                             call.userId, kAuditLimit);
    while (row.step())
        list.push_back(
            Json{{"event", row.text(0)}, {"createdAt", isoInstant(row.integer(1))}, {"ip", orNull(row.optText(2))}});
    return list;
}

Json exportData(Call &call)
{
    // The export event is recorded before the export is built.
    recordEvent(call.db, call.userId, "data.exported", call.ip, call.now);
    return exportUser(call.db, call.userId, call.now, call.today);
}

Json deleteMe(Call &call)
{
    const Json &body = call.body();
    const std::string password = readPassword(body, "password");
    // The confirm word is checked before reauthentication, so a request without it is refused
    // without testing the password.
    if (optionalText(body, "confirm", 50).value_or("") != "ΔΙΑΓΡΑΦΗ")
        throw validationError("confirm", "Γράψε ΔΙΑΓΡΑΦΗ με κεφαλαία.");
    reauthenticate(call, password, optionalText(body, "code", 50));
    // Every row of the user goes with it through the cascading foreign keys.
    call.db.run("DELETE FROM users WHERE id = ?", call.userId);
    return Json::object();
}

} // namespace

void registerMeRoutes(Router &router)
{
    router.signedIn(Method::Get, "/api/v1/me", me);
    // The routes that need the password again carry the reauth tag.
    router.signedIn(Method::Delete, "/api/v1/me", deleteMe, "reauth");
    router.signedIn(Method::Post, "/api/v1/me/password", changePassword, "reauth");
    router.signedIn(Method::Post, "/api/v1/me/email", changeEmail, "reauth");
    router.signedIn(Method::Get, "/api/v1/me/sessions", sessions);
    // The capture group takes one path segment, which revoke reads back through call.pathId.
    router.signedIn(Method::Delete, R"(/api/v1/me/sessions/([^/]+))", revoke);
    router.signedIn(Method::Get, "/api/v1/me/audit", audit);
    router.signedIn(Method::Get, "/api/v1/me/export", exportData);
}

} // namespace mirvo::server
