#pragma once

#include <string>
#include <string_view>

// Code-point strings for editing text by character position (the report's
// document model moves and inserts by characters, not by bytes).
namespace corvane {

// UTF-8 to code points; an invalid byte becomes U+FFFD and decoding goes on.
std::u32string Utf8ToU32(std::string_view utf8);

// Code points to UTF-8; a value that is no Unicode scalar becomes U+FFFD.
std::string U32ToUtf8(std::u32string_view text);

}  // namespace corvane
