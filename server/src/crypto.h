#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirvo::server {

// The argon2id cost; tests lower it so that a test run stays quick.
struct PasswordCost {
    unsigned long long opsLimit;
    size_t memLimit;
    static PasswordCost interactive();
    static PasswordCost minimal();
};

// Must run once before any other function here.
void initCrypto();

std::string hashPassword(std::string_view password, const PasswordCost &cost);
bool verifyPassword(const std::string &hash, std::string_view password);

// 256 random bits in URL-safe base64 without padding.
std::string randomToken();
// What is stored in place of a token or code: a hex BLAKE2b-256 digest.
std::string tokenHash(std::string_view token);
bool constantTimeEqual(std::string_view a, std::string_view b);

// A new TOTP secret (160 bits) in base32 without padding.
std::string newTotpSecret();
// The 6-digit code of the 30-second step `step` for a base32 secret; empty for a broken secret.
std::string totpCode(const std::string &base32Secret, std::int64_t step);

// A recovery code "xxxxx-xxxxx" of lowercase letters and digits without look-alikes.
std::string newRecoveryCode();
// Lowercase, without spaces and hyphens: the form in which recovery codes are hashed.
std::string normalizeRecoveryCode(std::string_view code);

} // namespace mirvo::server
