#include "reports/DocxXml.h"

#include <cstdlib>
#include <sstream>

#include "text/Utf32Text.h"

namespace corvane::docx {

std::optional<int> IntAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long v = std::strtol(a.value(), &end, 10);
    if (end == a.value() || v < -10000000 || v > 10000000) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

void ReadParagraphFormat(const pugi::xml_node& pPr, DocxParagraphFormat& f) {
    if (const pugi::xml_node style = pPr.child("w:pStyle")) {
        f.styleId = style.attribute("w:val").value();
    }
    if (const pugi::xml_node s = pPr.child("w:spacing")) {
        if (auto v = IntAttribute(s, "w:line")) {
            f.line = v;
            f.lineRule = s.attribute("w:lineRule") ? s.attribute("w:lineRule").value() : "auto";
        }
        if (auto v = IntAttribute(s, "w:before")) {
            f.spaceBefore = v;
        }
        if (auto v = IntAttribute(s, "w:after")) {
            f.spaceAfter = v;
        }
    }
    if (const pugi::xml_node ind = pPr.child("w:ind")) {
        auto either = [&](const char* a, const char* b) {
            auto v = IntAttribute(ind, a);
            return v ? v : IntAttribute(ind, b);
        };
        if (auto v = either("w:left", "w:start")) {
            f.indentLeft = v;
        }
        if (auto v = either("w:right", "w:end")) {
            f.indentRight = v;
        }
        if (auto v = IntAttribute(ind, "w:firstLine")) {
            f.firstLine = v;
        }
        if (auto v = IntAttribute(ind, "w:hanging")) {
            f.firstLine = -*v;
        }
        if (auto v = IntAttribute(ind, "w:firstLineChars")) {
            f.firstLineChars = v;
        }
    }
}

std::optional<int> ReadRunSize(const pugi::xml_node& rPr) {
    return IntAttribute(rPr.child("w:sz"), "w:val");
}

std::string NodeXml(const pugi::xml_node& node) {
    std::ostringstream os;
    node.print(os, "", pugi::format_raw | pugi::format_no_declaration);
    return os.str();
}

void AppendEscaped(std::string& out, std::u32string_view text) {
    for (char32_t c : text) {
        switch (c) {
            case U'&':
                out += "&amp;";
                break;
            case U'<':
                out += "&lt;";
                break;
            case U'>':
                out += "&gt;";
                break;
            case U'"':
                out += "&quot;";
                break;
            default: {
                const bool allowed = c == U'\t' || c == U'\n' || c == U'\r' ||
                                     (c >= 0x20 && c < 0xD800) || (c > 0xDFFF && c < 0xFFFE) ||
                                     (c >= 0x10000 && c <= 0x10FFFF);
                const char32_t one[1] = {allowed ? c : char32_t{0xFFFD}};
                out += U32ToUtf8(std::u32string_view(one, 1));
            }
        }
    }
}

void AppendEscaped(std::string& out, std::string_view utf8) {
    AppendEscaped(out, Utf8ToU32(utf8));
}

}  // namespace corvane::docx
