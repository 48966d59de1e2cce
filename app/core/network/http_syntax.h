#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <string_view>

// The character rules of HTTP/1.1 header lines, shared by what is written and what is read.
namespace HttpSyntax {

// A method or a header name: visible characters, none of the separators.
inline bool isToken(QByteArrayView text)
{
    static constexpr std::string_view separators = "\"(),/:;<=>?@[\\]{}";
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c > 0x20 && c < 0x7f && separators.find(c) == std::string_view::npos;
    });
}

// A header value: no control character but the tab, so no line end can slip into it.
inline bool isFieldText(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '\t' || (byte >= 0x20 && byte != 0x7f);
    });
}

} // namespace HttpSyntax
