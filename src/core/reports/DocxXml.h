#pragma once

// pugixml helpers shared by the .docx reader and writer. Only .cpp files
// include this: pugixml is private to corvane_core.

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "reports/DocxStyles.h"

namespace corvane::docx {

std::optional<int> IntAttribute(const pugi::xml_node& node, const char* name);

// The fields of a <w:pPr> (or a style's pPr and rPr) that layout needs.
void ReadParagraphFormat(const pugi::xml_node& pPr, DocxParagraphFormat& format);
std::optional<int> ReadRunSize(const pugi::xml_node& rPr);

// A node and its subtree as XML without indentation or declaration.
std::string NodeXml(const pugi::xml_node& node);

// Appends text escaped for XML character data. Characters XML cannot carry
// (control characters other than tab, line feed and carriage return) become
// U+FFFD, so that no text can make the document unreadable.
void AppendEscaped(std::string& out, std::u32string_view text);
void AppendEscaped(std::string& out, std::string_view utf8);

}  // namespace corvane::docx
