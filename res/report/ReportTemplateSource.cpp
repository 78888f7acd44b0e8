#include "ReportTemplateSource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/FileUtil.h"
#include "reports/DocxPackage.h"

namespace corvane::reporttemplate {
namespace {

constexpr char kDocumentStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>";
constexpr char kDocumentEnd[] = "</w:body></w:document>";

bool Fail(std::string* error, const std::string& what) {
    if (error) {
        *error = what;
    }
    return false;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// body.txt as document paragraphs.
bool BodyXml(const std::filesystem::path& file, const std::set<std::string>& styles,
             std::string& out, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        return Fail(error, "cannot read " + file.string());
    }
    std::string line;
    int number = 0;
    bool pageBreak = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line == "PAGE") {
            pageBreak = true;
            continue;
        }
        const std::size_t bar = line.find('|');
        const std::string style = line.substr(0, bar);
        if (bar == std::string::npos || !styles.count(style)) {
            return Fail(error, file.string() + ":" + std::to_string(number) +
                                   ": expected STYLE|TEXT with a style of styles.xml");
        }
        const std::string text = line.substr(bar + 1);
        out += "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/>";
        out += pageBreak ? "<w:pageBreakBefore/>" : "";
        out += "</w:pPr>";
        if (!text.empty()) {
            out += "<w:r><w:t xml:space=\"preserve\">" + Escape(text) + "</w:t></w:r>";
        }
        out += "</w:p>";
        pageBreak = false;
    }
    return true;
}

// An XML source without its comments and indentation, as it goes into the
// package; a source that is not well-formed stops the build.
bool CompactXml(const std::filesystem::path& file, std::string& out, bool declaration,
                std::string* error) {
    pugi::xml_document doc;
    const unsigned flags =
        pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result r = doc.load_file(file.c_str(), flags);
    if (!r) {
        return Fail(error, file.string() + ": " + r.description());
    }
    std::ostringstream os;
    unsigned format = pugi::format_raw;
    if (!declaration) {
        format |= pugi::format_no_declaration;
    }
    doc.save(os, "", format);
    out = os.str();
    return true;
}

std::set<std::string> ParagraphStyles(const std::string& stylesXml) {
    std::set<std::string> ids;
    pugi::xml_document doc;
    doc.load_string(stylesXml.c_str());
    for (const pugi::xml_node s : doc.child("w:styles").children("w:style")) {
        if (std::string_view(s.attribute("w:type").value()) == "paragraph") {
            ids.insert(s.attribute("w:styleId").value());
        }
    }
    return ids;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

bool BuildReportTemplate(const std::filesystem::path& sourceDir, std::vector<std::uint8_t>& out,
                         std::string* error) {
    const std::filesystem::path packageDir = sourceDir / "package";
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(packageDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) {
            names.push_back(it->path().lexically_relative(packageDir).generic_string());
        }
    }
    if (ec || names.empty()) {
        return Fail(error, "cannot list " + packageDir.string());
    }
    // The content types first, as Office writes them.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool ta = a == "[Content_Types].xml";
        const bool tb = b == "[Content_Types].xml";
        return ta != tb ? ta : a < b;
    });

    DocxPackage package;
    std::string stylesXml;
    for (const std::string& name : names) {
        std::string xml;
        if (!CompactXml(packageDir / name, xml, true, error)) {
            return false;
        }
        if (name == "word/styles.xml") {
            stylesXml = xml;
        }
        package.Set(name, Bytes(xml));
    }

    std::string document = kDocumentStart;
    std::string section;
    if (!BodyXml(sourceDir / "body.txt", ParagraphStyles(stylesXml), document, error) ||
        !CompactXml(sourceDir / "section.xml", section, false, error)) {
        return false;
    }
    document += section + kDocumentEnd;
    package.Set("word/document.xml", Bytes(document));
    return package.Write(out, DocxPackage::Compression::Store, error);
}

}  // namespace corvane::reporttemplate
