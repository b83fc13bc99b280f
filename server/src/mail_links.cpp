#include "mail_links.h"

#include "crypto.h"
#include "database.h"
#include "outbox.h"
#include "router.h"

namespace mirvo::server {

namespace {

constexpr std::int64_t kVerifySeconds = 24 * 3600;
constexpr std::int64_t kResetSeconds = 3600;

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

std::string issueLink(Call &call, std::int64_t userId, LinkPurpose purpose, const std::optional<std::string> &newEmail,
                      std::int64_t lifetime)
{
    const std::string token = randomToken();
    call.db.run("INSERT INTO email_tokens(token_hash, user_id, purpose, new_email, expires_at) VALUES(?, ?, ?, ?, ?)",
                tokenHash(token), userId, purposeName(purpose), newEmail, call.now + lifetime);
    return token;
}

std::optional<RedeemedLink> findLink(Call &call, LinkPurpose purpose, const std::string &token)
{
    auto row = call.db.query("SELECT user_id, new_email FROM email_tokens WHERE token_hash = ? AND purpose = ? "
                             "AND used_at IS NULL AND expires_at > ?",
                             tokenHash(token), purposeName(purpose), call.now);
    if (!row.step())
        return std::nullopt;
    return RedeemedLink{row.integer(0), row.optText(1)};
}

} // namespace

bool linkIsValid(Call &call, LinkPurpose purpose, const std::string &token)
{
    return findLink(call, purpose, token).has_value();
}

std::optional<RedeemedLink> redeemLink(Call &call, LinkPurpose purpose, const std::string &token)
{
    auto link = findLink(call, purpose, token);
    if (link)
        call.db.run("UPDATE email_tokens SET used_at = ? WHERE token_hash = ?", call.now, tokenHash(token));
    return link;
}

void sendVerificationMail(Call &call, std::int64_t userId, const std::string &email)
{
    const std::string token = issueLink(call, userId, LinkPurpose::Verify, std::nullopt, kVerifySeconds);
    call.services.outbox.send(email, "Mirvo: επιβεβαίωση email",
                              "Γεια σου,\r\n\r\nΆνοιξε τον σύνδεσμο για να επιβεβαιώσεις το email σου "
                              "(ισχύει 24 ώρες, μία φορά):\r\n"
                                  + call.services.publicUrl + "/verify?token=" + token + "\r\n");
}

void sendResetMail(Call &call, std::int64_t userId, const std::string &email)
{
    const std::string token = issueLink(call, userId, LinkPurpose::Reset, std::nullopt, kResetSeconds);
    call.services.outbox.send(email, "Mirvo: επαναφορά κωδικού",
                              "Γεια σου,\r\n\r\nΆνοιξε τον σύνδεσμο για να ορίσεις νέο κωδικό "
                              "(ισχύει 1 ώρα, μία φορά):\r\n"
                                  + call.services.publicUrl + "/reset?token=" + token
                                  + "\r\n\r\nΑν δεν το ζήτησες εσύ, αγνόησε αυτό το μήνυμα.\r\n");
}

void sendEmailChangeMail(Call &call, std::int64_t userId, const std::string &newEmail)
{
    const std::string token = issueLink(call, userId, LinkPurpose::EmailChange, newEmail, kVerifySeconds);
    call.services.outbox.send(newEmail, "Mirvo: επιβεβαίωση νέου email",
                              "Γεια σου,\r\n\r\nΆνοιξε τον σύνδεσμο για να γίνει αυτό το email του λογαριασμού σου "
                              "(ισχύει 24 ώρες, μία φορά):\r\n"
                                  + call.services.publicUrl + "/verify?token=" + token + "\r\n");
}

} // namespace mirvo::server
