#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "text/GbkText.h"

namespace corvane {

// A fixed-size text field as the files hold it: N bytes of NUL-terminated
// GBK text. The bytes are kept as read, also those after the terminator, so a
// field written back is the field that was read. At most N - 1 bytes are
// text; the last byte always ends it.
template <std::size_t N>
struct FixedText {
    static_assert(N >= 2);
    std::array<char, N> bytes{};

    // The GBK text: up to the first NUL, never past byte N - 2.
    std::string_view Gbk() const {
        const char* end = std::find(bytes.data(), bytes.data() + N - 1, '\0');
        return {bytes.data(), static_cast<std::size_t>(end - bytes.data())};
    }
    std::string Utf8() const { return GbkToUtf8(Gbk()); }
    bool Empty() const { return bytes[0] == '\0'; }

    // Stores GBK text cut to N - 1 bytes on a character boundary; the rest of
    // the field is cleared.
    void SetGbk(std::string_view gbk) {
        std::string_view cut = CutGbk(gbk, N - 1);
        bytes.fill('\0');
        std::memcpy(bytes.data(), cut.data(), cut.size());
    }
    void SetUtf8(std::string_view utf8) { SetGbk(Utf8ToGbk(utf8)); }

    friend bool operator==(const FixedText&, const FixedText&) = default;
};

}  // namespace corvane
