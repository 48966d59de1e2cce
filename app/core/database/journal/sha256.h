#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4) of some bytes, as 64 lower-case hexadecimal digits. The pieces are hashed
// one after the other, as if joined.
class Sha256 {
public:
    using HexDigest = std::array<char, 64>;

    static std::string hex(std::initializer_list<std::string_view> pieces);
    // The same without making a string (long replays compare millions of digests).
    static HexDigest hexDigest(std::initializer_list<std::string_view> pieces);
};
