#include "core/database/journal/sha256.h"

// The direct SHA-256 functions of libcrypto (the same SHA instructions as the EVP interface).
// OpenSSL 3.0's EVP_DigestInit_ex2 allocates, then clears and frees, a context for every digest:
// a replay of millions of short texts paid more for that than for the hashing.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <cstring>

namespace {

// Each byte's two hexadecimal digits.
constexpr std::array<char, 512> hexPairs = [] {
    constexpr char digits[] = "0123456789abcdef";
    std::array<char, 512> pairs{};
    for (size_t byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = digits[byte >> 4];
        pairs[2 * byte + 1] = digits[byte & 15];
    }
    return pairs;
}();

Sha256::HexDigest hexOf(const unsigned char (&digest)[SHA256_DIGEST_LENGTH])
{
    Sha256::HexDigest text;
    for (size_t i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
        std::memcpy(text.data() + 2 * i, hexPairs.data() + 2 * digest[i], 2);
    }
    return text;
}

} // namespace

std::string Sha256::hex(std::initializer_list<std::string_view> pieces)
{
    const HexDigest digest = hexDigest(pieces);
    return std::string(digest.data(), digest.size());
}

Sha256::HexDigest Sha256::hexDigest(std::initializer_list<std::string_view> pieces)
{
    SHA256_CTX context;
    SHA256_Init(&context);
    for (const std::string_view piece : pieces) {
        SHA256_Update(&context, piece.data(), piece.size());
    }
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_Final(digest, &context);
    return hexOf(digest);
}
