#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirvo::server {

struct Call;

enum class LinkPurpose { Verify, Reset, EmailChange };

// The user a still valid, unused link stands for; the link is used up by this call.
struct RedeemedLink {
    std::int64_t userId = 0;
    std::optional<std::string> newEmail;
    std::optional<std::string> passwordHash; // the password chosen with a registration
};
std::optional<RedeemedLink> redeemLink(Call &call, LinkPurpose purpose, const std::string &token);
// Like redeemLink, without using the link up.
bool linkIsValid(Call &call, LinkPurpose purpose, const std::string &token);

// Ends every link of the user that is still pending: a changed credential leaves none behind.
void cancelPendingLinks(Call &call, std::int64_t userId);

// Each writes one e-mail with a single-use link into the outbox. A confirmation link may carry the
// password chosen with the registration that asked for it.
void sendVerificationMail(Call &call, std::int64_t userId, const std::string &email,
                          const std::optional<std::string> &passwordHash = std::nullopt);
void sendResetMail(Call &call, std::int64_t userId, const std::string &email);
void sendEmailChangeMail(Call &call, std::int64_t userId, const std::string &newEmail);
// Tells a confirmed address that somebody tried to register it again.
void sendAlreadyRegisteredMail(Call &call, const std::string &email);
// Tells the old address that the account now answers to another one.
void sendEmailChangedNotice(Call &call, const std::string &oldEmail, const std::string &newEmail);

} // namespace mirvo::server
