#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The paragraph formatting that decides how much room a paragraph takes,
// as a style or a paragraph sets it (unset fields come from below).
// Lengths in twips, sizes in half points.
struct DocxParagraphFormat {
    std::string styleId;
    std::optional<int> line;  // with lineRule: exact / atLeast twips, or auto 240ths
    std::optional<std::string> lineRule;
    std::optional<int> spaceBefore;
    std::optional<int> spaceAfter;
    std::optional<int> indentLeft;
    std::optional<int> indentRight;
    std::optional<int> firstLine;       // negative for a hanging indent
    std::optional<int> firstLineChars;  // hundredths of a character
    std::optional<int> sizeHalfPoints;  // font size of the runs (styles only)

    // Every field set in `over` replaces this one's.
    void Merge(const DocxParagraphFormat& over);
};

// A paragraph's formatting with everything resolved.
struct DocxParagraphMetrics {
    int lineTwips = 0;  // height of one line
    int sizeHalfPoints = 21;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int indentLeft = 0;
    int indentRight = 0;
    int firstLine = 0;
};

// The page of the document's one section.
struct DocxPageSetup {
    int width = 11906;
    int height = 16838;
    int top = 1440;
    int bottom = 1440;
    int left = 1800;
    int right = 1800;
    int firstPageNumber = 1;

    int TextWidth() const { return width - left - right; }
    int TextHeight() const { return height - top - bottom; }
};

// The document defaults and paragraph styles of a package's styles part.
class DocxStyles {
public:
    // An empty or missing part leaves Word's built-in defaults.
    bool Parse(std::string_view xml, std::string* error = nullptr);

    // The metrics of a paragraph with this direct formatting.
    DocxParagraphMetrics Resolve(const DocxParagraphFormat& direct) const;

private:
    struct Style {
        std::string basedOn;
        DocxParagraphFormat format;
    };
    DocxParagraphFormat Chain(const std::string& id, int depth) const;

    DocxParagraphFormat defaults_;
    std::string defaultStyle_;
    std::map<std::string, Style> styles_;
};

}  // namespace corvane
