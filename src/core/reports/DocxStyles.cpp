#include "reports/DocxStyles.h"

#include <algorithm>

#include "reports/DocxXml.h"

namespace corvane {
namespace {

// A paragraph style may be based on another; a longer chain is a loop.
constexpr int kMaxStyleDepth = 16;

template <typename T>
void Take(std::optional<T>& to, const std::optional<T>& from) {
    if (from) {
        to = from;
    }
}

}  // namespace

void DocxParagraphFormat::Merge(const DocxParagraphFormat& over) {
    if (!over.styleId.empty()) {
        styleId = over.styleId;
    }
    if (over.line) {
        line = over.line;
        lineRule = over.lineRule;
    }
    Take(spaceBefore, over.spaceBefore);
    Take(spaceAfter, over.spaceAfter);
    Take(indentLeft, over.indentLeft);
    Take(indentRight, over.indentRight);
    if (over.firstLine || over.firstLineChars) {
        firstLine = over.firstLine;
        firstLineChars = over.firstLineChars;
    }
    Take(sizeHalfPoints, over.sizeHalfPoints);
}

bool DocxStyles::Parse(std::string_view xml, std::string* error) {
    defaults_ = {};
    defaultStyle_.clear();
    styles_.clear();
    if (xml.empty()) {
        return true;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        if (error) {
            *error = std::string("styles: ") + parsed.description();
        }
        return false;
    }
    const pugi::xml_node root = doc.child("w:styles");
    const pugi::xml_node defaults = root.child("w:docDefaults");
    docx::ReadParagraphFormat(defaults.child("w:pPrDefault").child("w:pPr"), defaults_);
    defaults_.sizeHalfPoints = docx::ReadRunSize(defaults.child("w:rPrDefault").child("w:rPr"));
    for (const pugi::xml_node s : root.children("w:style")) {
        if (std::string_view(s.attribute("w:type").value()) != "paragraph") {
            continue;
        }
        Style style;
        style.basedOn = s.child("w:basedOn").attribute("w:val").value();
        docx::ReadParagraphFormat(s.child("w:pPr"), style.format);
        style.format.styleId.clear();
        style.format.sizeHalfPoints = docx::ReadRunSize(s.child("w:rPr"));
        const std::string id = s.attribute("w:styleId").value();
        if (s.attribute("w:default").as_bool()) {
            defaultStyle_ = id;
        }
        styles_[id] = std::move(style);
    }
    return true;
}

DocxParagraphFormat DocxStyles::Chain(const std::string& id, int depth) const {
    const auto it = styles_.find(id);
    if (it == styles_.end() || depth > kMaxStyleDepth) {
        return defaults_;
    }
    DocxParagraphFormat f =
        it->second.basedOn.empty() ? defaults_ : Chain(it->second.basedOn, depth + 1);
    f.Merge(it->second.format);
    return f;
}

DocxParagraphMetrics DocxStyles::Resolve(const DocxParagraphFormat& direct) const {
    DocxParagraphFormat f = Chain(direct.styleId.empty() ? defaultStyle_ : direct.styleId, 0);
    f.Merge(direct);
    DocxParagraphMetrics m;
    // Word's own default size is 10 points.
    m.sizeHalfPoints = std::max(1, f.sizeHalfPoints.value_or(20));
    // CJK faces are about 1.3 em tall from ascent to descent.
    const int natural = m.sizeHalfPoints * 10 * 13 / 10;
    const int line = f.line.value_or(240);
    const std::string rule = f.lineRule.value_or("auto");
    if (rule == "exact") {
        m.lineTwips = std::max(1, std::abs(line));
    } else if (rule == "atLeast") {
        m.lineTwips = std::max(natural, line);
    } else {
        m.lineTwips = std::max(1, natural * line / 240);
    }
    m.spaceBefore = std::max(0, f.spaceBefore.value_or(0));
    m.spaceAfter = std::max(0, f.spaceAfter.value_or(0));
    m.indentLeft = f.indentLeft.value_or(0);
    m.indentRight = f.indentRight.value_or(0);
    m.firstLine = f.firstLineChars ? *f.firstLineChars * m.sizeHalfPoints * 10 / 100
                                   : f.firstLine.value_or(0);
    return m;
}

}  // namespace corvane
