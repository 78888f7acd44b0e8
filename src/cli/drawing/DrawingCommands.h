#pragma once

// The subcommands that draw (charts, printed pages) need Qt's painting
// machinery, which costs a process about 11 MiB before it does anything.
// They live in a program of their own, corvane-cli-drawing, which corvane-cli
// runs in its own place when one of them is asked for; every other
// subcommand starts without Qt.
namespace corvane::cli {

inline constexpr char kDrawingProgram[] = "corvane-cli-drawing";

inline constexpr char kRenderSynopsis[] =
    "render PROJECT.xsy --zone N --item 0..5 [--ratio R] [--scheme S] [--method idw|kriging] "
    "[--size WxH] [--chart-only] -o OUT.png|OUT.bmp\n"
    "       corvane-cli render PROJECT.xsy --zone N --item frequency [--size WxH] "
    "-o OUT.png|OUT.svg";
inline constexpr char kPrintSynopsis[] =
    "print PROJECT.xsy -o OUT.pdf [--settings FILE] [--today YYYY-MM-DD]";

}  // namespace corvane::cli
