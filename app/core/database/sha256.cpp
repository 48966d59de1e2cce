/*
 * Hashes a list of text pieces with OpenSSL as if they were one text and gives the result in
 * lowercase hexadecimal. The string form wraps the fixed-size form, which does the work. The
 * digest method is shared by the whole process, while each thread keeps its own context and reuses
 * it from call to call.
 */
#include "core/database/sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// Fetched once: the implicit fetch of each one-shot call costs as much as hashing a short text.
const EVP_MD *sha256Method()
{
    static EVP_MD *method = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return method;
}

EVP_MD_CTX *threadContext()
{
    thread_local std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    return context.get();
}

} // namespace

std::string Sha256::hex(std::initializer_list<std::string_view> pieces)
{
    const HexDigest digest = hexDigest(pieces);
    return std::string(digest.data(), digest.size());
}

Sha256::HexDigest Sha256::hexDigest(std::initializer_list<std::string_view> pieces)
{
    EVP_MD_CTX *context = threadContext();
    const EVP_MD *method = sha256Method();
    // Starting a digest resets the context, so nothing of the thread's previous text remains. A
    // failed allocation or fetch ends here too.
    if (!context || !method || EVP_DigestInit_ex2(context, method, nullptr) != 1) {
        throw std::runtime_error("SHA-256 unavailable");
    }
    // Piece boundaries leave no trace: {"ab", "c"} and {"abc"} hash alike.
    for (const std::string_view piece : pieces) {
        EVP_DigestUpdate(context, piece.data(), piece.size());
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context, digest, &size) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    static constexpr char digits[] = "0123456789abcdef";
    HexDigest text{};
    for (unsigned int i = 0; i < size && 2 * i + 1 < text.size(); ++i) {
        // High half first: byte 175 gives 175 >> 4 = 10 and 175 & 15 = 15, hence "af".
        text[2 * i] = digits[digest[i] >> 4];
        text[2 * i + 1] = digits[digest[i] & 15];
    }
    return text;
}
