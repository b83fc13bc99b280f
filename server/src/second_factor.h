#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirvo::server {

class Database;
struct Call;

enum class FactorOutcome { Totp, RecoveryCode, Invalid };

// Accepts a 6-digit code of the current 30-second step or one step either side, never a step
// at or before the last one accepted, so that a code cannot be used twice.
bool acceptTotp(Database &db, std::int64_t userId, const std::string &secret, const std::string &code,
                std::int64_t now);

// A code of the user's authenticator or one of their unused recovery codes (which is used up).
FactorOutcome checkSecondFactor(Database &db, std::int64_t userId, const std::string &code, std::int64_t now);

// Replaces the user's recovery codes with ten new ones and returns them; only hashes are kept.
std::vector<std::string> issueRecoveryCodes(Database &db, std::int64_t userId);

// The check of a sensitive action of the signed-in user: the password, and the second factor when
// it is on. Refusals: 401 "BAD_CREDENTIALS" ("reauth.failed"), 403 "MFA_INVALID" ("reauth.mfa_failed"),
// 429 "RATE_LIMITED" while the account's failures pause further tries.
void reauthenticate(Call &call, const std::string &password, const std::optional<std::string> &code,
                    bool requireSecondFactor = true);

} // namespace mirvo::server
