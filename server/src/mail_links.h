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
};
std::optional<RedeemedLink> redeemLink(Call &call, LinkPurpose purpose, const std::string &token);
// Like redeemLink, without using the link up.
bool linkIsValid(Call &call, LinkPurpose purpose, const std::string &token);

// Each writes one e-mail with a single-use link into the outbox.
void sendVerificationMail(Call &call, std::int64_t userId, const std::string &email);
void sendResetMail(Call &call, std::int64_t userId, const std::string &email);
void sendEmailChangeMail(Call &call, std::int64_t userId, const std::string &newEmail);

} // namespace mirvo::server
