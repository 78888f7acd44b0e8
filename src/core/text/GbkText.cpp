#include "text/GbkText.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace corvane {
namespace {

// One conversion descriptor per call keeps this thread-safe without locks;
// the texts converted here are short fields.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~IconvHandle() { iconv_close(cd_); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts `in`; on a byte sequence the target cannot take or the source
    // does not form, appends `replacement`, skips `skip(in)` bytes and goes on.
    template <typename Skip>
    std::string Convert(std::string_view in, std::string_view replacement, Skip skip) {
        std::string out;
        out.reserve(in.size() * 2 + 4);
        char buffer[256];
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL (a sequence cut at the end of the input).
            out.append(replacement);
            std::size_t n = skip(std::string_view(src, srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t Utf8SequenceLength(std::string_view s) {
    auto lead = static_cast<unsigned char>(s[0]);
    std::size_t n = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
    } else if (lead >= 0xE0) {
        n = 3;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        n = 2;
    } else {
        return 1;
    }
    // Skip the continuation bytes that are really there, so that a broken
    // sequence costs one replacement and the next character survives.
    std::size_t i = 1;
    while (i < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
        ++i;
    }
    return i;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    IconvHandle h("UTF-8", "GBK");
    return h.Convert(gbk, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; });
}

std::string Utf8ToGbk(std::string_view utf8) {
    IconvHandle h("GBK", "UTF-8");
    return h.Convert(utf8, "?", Utf8SequenceLength);
}

std::string_view CutGbk(std::string_view gbk, std::size_t maxBytes) {
    if (gbk.size() <= maxBytes) {
        return gbk;
    }
    // Walk from the start: only there is it known which byte leads a pair.
    std::size_t i = 0;
    while (i < maxBytes) {
        auto b = static_cast<unsigned char>(gbk[i]);
        std::size_t len = (b >= 0x81 && b <= 0xFE) ? 2 : 1;
        if (i + len > maxBytes) {
            break;
        }
        i += len;
    }
    return gbk.substr(0, i);
}

std::string Utf8ToGbkCut(std::string_view utf8, std::size_t maxBytes) {
    return std::string(CutGbk(Utf8ToGbk(utf8), maxBytes));
}

}  // namespace corvane
