#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversion between the GBK bytes of the program's files and fields and the
// UTF-8 text used everywhere else. Convert only at that boundary.
namespace corvane {

// GBK bytes to UTF-8. A byte sequence that is not valid GBK becomes U+FFFD
// for its first byte; decoding goes on after it.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. A character GBK cannot hold becomes '?'; invalid UTF-8 bytes
// become '?' too.
std::string Utf8ToGbk(std::string_view utf8);

// The longest prefix of `gbk` of at most `maxBytes` bytes that ends on a
// character boundary: a two-byte character is kept whole or dropped whole.
std::string_view CutGbk(std::string_view gbk, std::size_t maxBytes);

// The GBK form of `utf8`, cut to at most `maxBytes` bytes on a character
// boundary.
std::string Utf8ToGbkCut(std::string_view utf8, std::size_t maxBytes);

}  // namespace corvane
