/*
 * Checks the SHA-256 code against known digests, through both of its hexadecimal forms, and then
 * checks that input given in pieces hashes like the same bytes in one piece.
 */
#include "core/database/journal/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256Test, knownDigests)
{
    // The lengths matter: the 56-byte text fills one block but leaves no room for the padding byte
    // and the 8-byte length (56 + 1 + 8 = 65, over 64), so a second block is needed. The million
    // bytes run through many blocks.
    const std::pair<std::string, const char *> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto &[bytes, digest] : cases) {
        EXPECT_EQ(Sha256::hex({bytes}), digest) << bytes.size() << " bytes";
        const Sha256::HexDigest hex = Sha256::hexDigest({bytes});
        EXPECT_EQ(std::string(hex.data(), hex.size()), digest);
    }
}

// Pieces are hashed as if joined, wherever they are cut (inside a block or across blocks).
TEST(Sha256Test, piecesHashAsTheirJoin)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        bytes.push_back(char('a' + i % 26));
    }
    const std::string whole = Sha256::hex({bytes});
    const std::string_view view(bytes);
    for (size_t first = 0; first <= bytes.size(); first += 7) {
        for (size_t second = first; second <= bytes.size(); second += 31) {
            // The 300 bytes span four full blocks and 44 bytes more. The empty piece in the middle
            // must change nothing, and when first equals second the piece before it is empty too.
            EXPECT_EQ(Sha256::hex({view.substr(0, first), view.substr(first, second - first), "", view.substr(second)}), whole)
                << first << " " << second;
        }
    }
}

} // namespace
