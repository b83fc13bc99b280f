/*
 * Issues and redeems the single-use links that e-mails carry, and writes those e-mails into the
 * outbox. Each link is a random token, and only its hash is stored in email_tokens with the user,
 * purpose, expiry and an optional new e-mail or password hash; the raw token appears only in the
 * mail. Redeeming looks a row up by hash, purpose, unused state and expiry, then stamps used_at.
 * Stamping used_at is also how cancelled and displaced links end. Each send function first issues
 * a link, then builds the mail from it and call.services.publicUrl.
 */
#include "mail_links.h"

#include "crypto.h"
#include "database.h"
#include "outbox.h"
#include "router.h"

namespace mirvo::server {

namespace {

// Verification and e-mail change links last 24 hours and reset links one hour; the mail texts
// state the same spans.
constexpr std::int64_t kVerifySeconds = 24 * 3600;
constexpr std::int64_t kResetSeconds = 3600;
// No real user waits on more links than this at once; older ones end when a newer one is sent.
constexpr int kMaxPendingLinks = 5;

// These strings are what the purpose column holds and what findLink matches on, so a token issued
// for one purpose never redeems for another.
const char *purposeName(LinkPurpose purpose)
{
    switch (purpose) {
    case LinkPurpose::Verify:
        return "verify";
    case LinkPurpose::Reset:
        return "reset";
    case LinkPurpose::EmailChange:
        return "email_change";
    }
    return "";
}

struct LinkRequest {
    LinkPurpose purpose;
    std::int64_t lifetime;
    std::optional<std::string> newEmail;
    std::optional<std::string> passwordHash;
};

std::string issueLink(Call &call, std::int64_t userId, const LinkRequest &request)
{
    // Before the insert, every pending link of the user, of any purpose, beyond the
    // kMaxPendingLinks - 1 that expire latest is marked used. OFFSET 4 with LIMIT -1 skips those
    // four and takes the rest. With five pending, the one expiring soonest ends and the new row
    // makes five again.
    call.db.run("UPDATE email_tokens SET used_at = ?1 WHERE user_id = ?2 AND used_at IS NULL AND token_hash IN "
                "(SELECT token_hash FROM email_tokens WHERE user_id = ?2 AND used_at IS NULL "
                "ORDER BY expires_at DESC LIMIT -1 OFFSET ?3)",
                call.now, userId, kMaxPendingLinks - 1);
    const std::string token = randomToken();
    // expires_at is an absolute time, now plus the lifetime, which findLink compares against the
    // now of a later call.
    call.db.run("INSERT INTO email_tokens(token_hash, user_id, purpose, new_email, password_hash, expires_at) "
                "VALUES(?, ?, ?, ?, ?, ?)",
                tokenHash(token), userId, purposeName(request.purpose), request.newEmail, request.passwordHash,
                call.now + request.lifetime);
    return token;
}

std::optional<RedeemedLink> findLink(Call &call, LinkPurpose purpose, const std::string &token)
{
    // A row counts only while it is unused and its expires_at is strictly after now, so a link is
    // dead from the second it expires.
    auto row = call.db.query("SELECT user_id, new_email, password_hash FROM email_tokens WHERE token_hash = ? "
                             "AND purpose = ? AND used_at IS NULL AND expires_at > ?",
                             tokenHash(token), purposeName(purpose), call.now);
    if (!row.step())
        return std::nullopt;
    return RedeemedLink{row.integer(0), row.optText(1), row.optText(2)};
}

} // namespace

bool linkIsValid(Call &call, LinkPurpose purpose, const std::string &token)
{
    return findLink(call, purpose, token).has_value();
}

std::optional<RedeemedLink> redeemLink(Call &call, LinkPurpose purpose, const std::string &token)
{
    auto link = findLink(call, purpose, token);
    // The link is looked up first and stamped used only when found, so an unknown or spent token
    // changes nothing.
    if (link)
        call.db.run("UPDATE email_tokens SET used_at = ? WHERE token_hash = ?", call.now, tokenHash(token));
    return link;
}

void cancelPendingLinks(Call &call, std::int64_t userId)
{
    call.db.run("UPDATE email_tokens SET used_at = ? WHERE user_id = ? AND used_at IS NULL", call.now, userId);
}

void sendVerificationMail(Call &call, std::int64_t userId, const std::string &email,
                          const std::optional<std::string> &passwordHash)
{
    // Verification and e-mail change mails both point at /verify; the stored purpose tells the two
    // apart.
    const std::string token
        = issueLink(call, userId, {LinkPurpose::Verify, kVerifySeconds, std::nullopt, passwordHash});
    call.services.outbox.send(email, "Mirvo: επιβεβαίωση email",
                              "Γεια σου,\r\n\r\nΆνοιξε τον σύνδεσμο για να επιβεβαιώσεις το email σου "
                              "(ισχύει 24 ώρες, μία φορά):\r\n"
                                  + call.services.publicUrl + "/verify?token=" + token + "\r\n");
}

void sendResetMail(Call &call, std::int64_t userId, const std::string &email)
{
    const std::string token = issueLink(call, userId, {LinkPurpose::Reset, kResetSeconds, std::nullopt, std::nullopt});
    call.services.outbox.send(email, "Mirvo: επαναφορά κωδικού",
                              "Γεια σου,\r\n\r\nΆνοιξε τον σύνδεσμο για να ορίσεις νέο κωδικό "
                              "(ισχύει 1 ώρα, μία φορά):\r\n"
                                  + call.services.publicUrl + "/reset?token=" + token
                                  + "\r\n\r\nΑν δεν το ζήτησες εσύ, αγνόησε αυτό το μήνυμα.\r\n");
}

void sendEmailChangeMail(Call &call, std::int64_t userId, const std::string &newEmail)
{
    const std::string token
        = issueLink(call, userId, {LinkPurpose::EmailChange, kVerifySeconds, newEmail, std::nullopt});
    call.services.outbox.send(newEmail, "Mirvo: επιβεβαίωση νέου email",
                              "Γεια σου,\r\n\r\nΆνοιξε τον σύνδεσμο για να γίνει αυτό το email του λογαριασμού σου "
                              "(ισχύει 24 ώρες, μία φορά):\r\n"
                                  + call.services.publicUrl + "/verify?token=" + token + "\r\n");
}

void sendAlreadyRegisteredMail(Call &call, const std::string &email)
{
    call.services.outbox.send(email, "Mirvo: ο λογαριασμός υπάρχει ήδη",
                              "Γεια σου,\r\n\r\nΚάποιος ζήτησε εγγραφή με αυτό το email, που έχει ήδη "
                              "λογαριασμό στο Mirvo. Αν ξέχασες τον κωδικό σου, ζήτησε επαναφορά από την "
                              "εφαρμογή.\r\n\r\nΑν δεν το ζήτησες εσύ, αγνόησε αυτό το μήνυμα.\r\n");
}

void sendEmailChangedNotice(Call &call, const std::string &oldEmail, const std::string &newEmail)
{
    call.services.outbox.send(oldEmail, "Mirvo: το email του λογαριασμού άλλαξε",
                              "Γεια σου,\r\n\r\nΤο email του λογαριασμού σου στο Mirvo άλλαξε σε " + newEmail
                                  + ".\r\n\r\nΑν δεν το έκανες εσύ, επικοινώνησε αμέσως με τον διαχειριστή "
                                    "του server.\r\n");
}

} // namespace mirvo::server
