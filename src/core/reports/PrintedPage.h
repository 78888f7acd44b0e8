#pragma once

#include <string>
#include <variant>
#include <vector>

#include "contour/ColorRef.h"

namespace corvane {

// A printed page as drawing operations, in units of 0.5 mm from the top-left
// corner of the printable area, y growing downwards. The painter of the
// printed pages plays them on a printer, a PDF or the print-setup miniature;
// the layout is tested on them without any device.
namespace pageunits {
// The frame the sheet is laid out in: 17.5 mm, 12.5 mm, 185 mm, 284 mm.
inline constexpr int kLeft = 35;
inline constexpr int kTop = 25;
inline constexpr int kRight = 370;
inline constexpr int kBottom = 568;
// A4 portrait, the page the units are laid out for.
inline constexpr int kPageWidth = 420;
inline constexpr int kPageHeight = 594;
// The page is drawn in twips (1/1440 inch).
inline constexpr double kTwipsPerUnit = 1440.0 / 50.8;
// Font heights in units, and the width of every rule in twips.
inline constexpr int kTitleFontHeight = 11;
inline constexpr int kTextFontHeight = 8;
inline constexpr int kPenTwips = 15;
}  // namespace pageunits

struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PageRect&, const PageRect&) = default;
};

enum class PageFont { Title, Text };  // 黑体 11 units; 宋体 8 units
enum class PageAlign { Left, Centre, Right };
enum class PageVAlign { Top, Centre, Bottom };

// One line of text, aligned inside `box`. A text placed at a point is a box
// of no size at that point, left and top aligned. Text is never clipped.
struct PageText {
    PageRect box;
    PageAlign align = PageAlign::Left;
    PageVAlign valign = PageVAlign::Top;
    PageFont font = PageFont::Text;
    std::string text;  // UTF-8
    friend bool operator==(const PageText&, const PageText&) = default;
};

// A rule drawn with the black pen.
struct PageLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const PageLine&, const PageLine&) = default;
};

struct PageFill {
    PageRect box;
    COLORREF color = kWhite;
    friend bool operator==(const PageFill&, const PageFill&) = default;
};

using PageOp = std::variant<PageText, PageLine, PageFill>;

// The operations of one page, in drawing order.
struct PrintedPage {
    std::vector<PageOp> ops;
};

}  // namespace corvane
