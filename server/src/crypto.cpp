/*
 * Wraps libsodium and liboath for the server's secrets: argon2id password hashes, random tokens
 * with a BLAKE2b digest to store in their place, TOTP secrets and codes, and recovery codes a
 * person can type. initCrypto must succeed before any other call, since both libraries need their
 * own initialisation. Raw secret bytes are wiped with sodium_memzero once they are encoded, and
 * the buffers liboath allocates are released here with std::free.
 */
#include "crypto.h"

#include <liboath/oath.h>
#include <sodium.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace mirvo::server {

PasswordCost PasswordCost::interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimal()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void initCrypto()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    if (oath_init() != OATH_OK)
        throw std::runtime_error("liboath could not be initialised");
}

std::string hashPassword(std::string_view password, const PasswordCost &cost)
{
    std::array<char, crypto_pwhash_STRBYTES> out{};
    // The output string holds the algorithm, the cost and a random salt, so verifyPassword needs
    // nothing but that string; any non-zero result is reported as running out of memory.
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), cost.opsLimit, cost.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return std::string(out.data());
}

bool verifyPassword(const std::string &hash, std::string_view password)
{
    // Reads the cost and salt from the stored string itself, so hashes made with interactive and
    // with minimal cost both verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string randomToken()
{
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::vector<char> out(sodium_base64_ENCODED_LEN(bytes.size(), variant));
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), variant);
    sodium_memzero(bytes.data(), bytes.size());
    return std::string(out.data());
}

std::string tokenHash(std::string_view token)
{
    std::array<unsigned char, 32> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char *>(token.data()),
                       token.size(), nullptr, 0);
    // The 32 digest bytes become 64 hex characters plus the terminating NUL.
    std::array<char, 65> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data());
}

bool constantTimeEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Unequal lengths return early, so only the content comparison runs in constant time; two
    // empty views are equal without their data being read.
    return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string newTotpSecret()
{
    std::array<char, 20> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    char *encoded = nullptr;
    size_t length = 0;
    if (oath_base32_encode(bytes.data(), bytes.size(), &encoded, &length) != OATH_OK)
        throw std::runtime_error("base32 encoding failed");
    std::string secret(encoded, length);
    std::free(encoded);
    sodium_memzero(bytes.data(), bytes.size());
    // Trims any '=' padding so that the secret is plain base32.
    while (!secret.empty() && secret.back() == '=')
        secret.pop_back();
    return secret;
}

std::string totpCode(const std::string &base32Secret, std::int64_t step)
{
    char *raw = nullptr;
    size_t rawLength = 0;
    if (oath_base32_decode(base32Secret.c_str(), base32Secret.size(), &raw, &rawLength) != OATH_OK)
        return {};
    std::array<char, 7> code{};
    // A start time of 0 with a 30-second period puts step * 30 inside exactly step `step`; code
    // has room for 6 digits and the NUL.
    const int rc = oath_totp_generate(raw, rawLength, static_cast<time_t>(step * 30), 30, 0, 6, code.data());
    sodium_memzero(raw, rawLength);
    std::free(raw);
    return rc == OATH_OK ? std::string(code.data()) : std::string();
}

std::string newRecoveryCode()
{
    // 31 symbols: the letters without i, l and o, and the digits 2 to 9; randombytes_uniform draws
    // each one without modulo bias.
    static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    constexpr std::uint32_t alphabetSize = sizeof(kAlphabet) - 1;
    std::string code;
    for (int i = 0; i < 10; ++i) {
        if (i == 5)
            code += '-';
        code += kAlphabet[randombytes_uniform(alphabetSize)];
    }
    return code;
}

std::string normalizeRecoveryCode(std::string_view code)
{
    std::string normalized;
    for (char c : code) {
        // Example: " ABCDE-fghjk " becomes "abcdefghjk", matching the form newRecoveryCode
        // produces once its hyphen is removed.
        if (c == '-' || std::isspace(static_cast<unsigned char>(c)))
            continue;
        normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return normalized;
}

} // namespace mirvo::server
