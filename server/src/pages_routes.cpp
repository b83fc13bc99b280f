// The two small web pages that e-mail links open: confirmation and password reset.
#include "audit.h"
#include "crypto.h"
#include "database.h"
#include "failures.h"
#include "mail_links.h"
#include "router.h"
#include "sessions.h"
#include "users.h"

#include "http_server.h"

namespace mirvo::server {

namespace {

// Replaces the five characters that carry meaning in HTML text and in quoted attribute values, one
// character at a time. Every other byte, including each byte of a multi-byte UTF-8 character, is
// copied unchanged, so `A<b` becomes `A&lt;b`.
std::string escapeHtml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Wraps `content` in a complete document. The title is escaped, but `content` goes in exactly as
// given, so callers pass markup they built themselves, with any request text already escaped.
void writePage(Call &call, int status, const std::string &title, const std::string &content)
{
    call.response.status = status;
    // The page carries a token in its address and form: keep it out of frames, referrers and caches.
    call.response.set_header(
        "Content-Security-Policy",
        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    call.response.set_header("Referrer-Policy", "no-referrer");
    call.response.set_header("X-Frame-Options", "DENY");
    call.response.set_content("<!doctype html><html lang=\"el\"><head><meta charset=\"utf-8\">"
                              "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                              "<title>Mirvo · "
                                  + escapeHtml(title)
                                  + "</title><style>body{font-family:sans-serif;max-width:28rem;margin:3rem auto;"
                                    "padding:0 1rem;color:#1b1c1b}input,button{display:block;width:100%;"
                                    "box-sizing:border-box;margin:.5rem 0;padding:.6rem;font-size:1rem}"
                                    "button{background:#0f7b5f;color:#fff;border:0;border-radius:.4rem}"
                                    ".error{color:#b3261e}</style></head><body><h1>"
                                  + escapeHtml(title) + "</h1>" + content + "</body></html>",
                              "text/html; charset=utf-8");
}

// Applies a redeemed verify link: stores the password hash that came with the link, if there is
// one, then sets the verification instant and records the event.
void confirmRegistration(Call &call, const RedeemedLink &link)
{
    // The password is the one chosen with this link: whoever registered the address before its
    // owner cannot keep a password of their own.
    if (link.passwordHash)
        call.db.run("UPDATE users SET password_hash = ? WHERE id = ?", *link.passwordHash, link.userId);
    // COALESCE keeps the first verification instant when the address was already verified, so a
    // later link does not move it.
    call.db.run("UPDATE users SET email_verified_at = COALESCE(email_verified_at, ?) WHERE id = ?", call.now,
                link.userId);
    cancelPendingLinks(call, link.userId);
    recordEvent(call.db, link.userId, "email.verified", call.ip, call.now);
}

// Returns false and changes nothing when another user already holds the new address or the user
// row is gone; verifyPage answers false with 409. The old address is read before the update so
// that it can be passed to sendEmailChangedNotice.
bool changeEmail(Call &call, const RedeemedLink &link)
{
    // The new address is checked when the link is redeemed, so an address taken after the link was
    // sent is still refused.
    if (findUserByEmail(call.db, *link.newEmail))
        return false;
    const auto user = findUser(call.db, link.userId);
    if (!user)
        return false;
    call.db.run("UPDATE users SET email = ?, email_verified_at = ? WHERE id = ?", *link.newEmail, call.now,
                link.userId);
    cancelPendingLinks(call, link.userId);
    recordEvent(call.db, link.userId, "email.changed", call.ip, call.now);
    sendEmailChangedNotice(call, user->email, *link.newEmail);
    return true;
}

// One address serves two link kinds: the token is tried first as a verify link, then as an
// email-change link. A missing `token` parameter becomes the empty string and falls through both
// tries to the 400 page.
void verifyPage(Call &call)
{
    const std::string token = call.query("token").value_or("");
    const std::string title = "Επιβεβαίωση email";
    if (auto link = redeemLink(call, LinkPurpose::Verify, token)) {
        confirmRegistration(call, *link);
        writePage(call, 200, title, "<p>Το email σου επιβεβαιώθηκε. Μπορείς να συνδεθείς στο Mirvo.</p>");
        return;
    }
    if (auto link = redeemLink(call, LinkPurpose::EmailChange, token)) {
        if (!changeEmail(call, *link)) {
            writePage(call, 409, title, "<p class=\"error\">Αυτό το email χρησιμοποιείται ήδη.</p>");
            return;
        }
        writePage(call, 200, title, "<p>Το νέο email του λογαριασμού σου επιβεβαιώθηκε.</p>");
        return;
    }
    writePage(call, 400, title, "<p class=\"error\">Ο σύνδεσμος δεν ισχύει ή έχει λήξει.</p>");
}

// Returns only the form markup. The token is escaped because it comes from the query string and
// goes into an attribute value. The error paragraph appears only when `error` is non-empty, and
// the minlength attributes only guide the browser; resetSubmit checks the length again.
std::string resetForm(const std::string &token, const std::string &error)
{
    return (error.empty() ? std::string() : "<p class=\"error\">" + escapeHtml(error) + "</p>")
        + "<form method=\"post\" action=\"/reset\"><input type=\"hidden\" name=\"token\" value=\"" + escapeHtml(token)
        + "\"><label>Νέος κωδικός (τουλάχιστον 12 χαρακτήρες)<input type=\"password\" name=\"password\" "
          "autocomplete=\"new-password\" required minlength=\"12\"></label>"
          "<label>Ξανά ο νέος κωδικός<input type=\"password\" name=\"confirm\" autocomplete=\"new-password\" "
          "required minlength=\"12\"></label><button type=\"submit\">Αλλαγή κωδικού</button></form>";
}

const std::string kResetTitle = "Νέος κωδικός";
const std::string kLinkInvalid
    = "<p class=\"error\">Ο σύνδεσμος δεν ισχύει ή έχει λήξει. Ζήτησε νέο από την εφαρμογή.</p>";

// Uses linkIsValid rather than redeemLink, so on this route the link is redeemed only by
// resetSubmit.
void resetPage(Call &call)
{
    const std::string token = call.query("token").value_or("");
    if (!linkIsValid(call, LinkPurpose::Reset, token)) {
        writePage(call, 400, kResetTitle, kLinkInvalid);
        return;
    }
    writePage(call, 200, kResetTitle, resetForm(token, {}));
}

// Runs its steps in this order: token, length, confirmation, hashing without the lock, then
// redemption and the writes. Each failure before redemption shows the form again with the same
// token, so the user can retry.
void resetSubmit(Call &call)
{
    const std::string token = call.request.get_param_value("token");
    const std::string password = call.request.get_param_value("password");
    const std::string confirmation = call.request.get_param_value("confirm");
    if (!linkIsValid(call, LinkPurpose::Reset, token)) {
        writePage(call, 400, kResetTitle, kLinkInvalid);
        return;
    }
    // Length is counted in UTF-8 characters, not bytes, so 12 Greek letters pass even though they
    // take 24 bytes. Passwords over 256 characters get the same message.
    if (utf8Length(password) < kMinPasswordChars || utf8Length(password) > 256) {
        writePage(call, 400, kResetTitle, resetForm(token, "Ο κωδικός θέλει τουλάχιστον 12 χαρακτήρες."));
        return;
    }
    if (!constantTimeEqual(password, confirmation)) {
        writePage(call, 400, kResetTitle, resetForm(token, "Οι δύο κωδικοί δεν ταιριάζουν."));
        return;
    }
    const PasswordCost cost = call.services.options.passwordCost;
    // outsideLock releases the database lock while the hash is computed and takes it back before
    // returning. Anything read before this line may therefore have changed.
    const std::string hash = call.outsideLock([&] { return hashPassword(password, cost); });
    // The link may have been used or cancelled while the password was being hashed.
    const auto link = redeemLink(call, LinkPurpose::Reset, token);
    if (!link) {
        writePage(call, 400, kResetTitle, kLinkInvalid);
        return;
    }
    // Opening the link proves the address as well.
    call.db.run("UPDATE users SET password_hash = ?, email_verified_at = COALESCE(email_verified_at, ?) WHERE id = ?",
                hash, call.now, link->userId);
    // Sessions of the user whose password was just replaced are revoked at the same instant as the
    // update.
    revokeSessions(call.db, link->userId, call.now);
    cancelPendingLinks(call, link->userId);
    // The owner proved the mailbox: failures counted against the address no longer hold them up.
    if (const auto user = findUser(call.db, link->userId))
        clearFailuresStartingWith(call.db, signInKeyPrefix(user->email));
    recordEvent(call.db, link->userId, "password.changed", call.ip, call.now);
    writePage(call, 200, kResetTitle, "<p>Ο κωδικός άλλαξε. Συνδέσου στο Mirvo με τον νέο κωδικό.</p>");
}

} // namespace

// GET and POST /reset share the "reset" bucket, so viewing the form and submitting it count
// against one limit per client address; /verify has its own bucket.
void registerPageRoutes(Router &router)
{
    router.page(Method::Get, "/verify", verifyPage, "verify");
    router.page(Method::Get, "/reset", resetPage, "reset");
    router.page(Method::Post, "/reset", resetSubmit, "reset");
}

} // namespace mirvo::server
