#pragma once

namespace corvane {

// The maker's name as the program shows it: the status bar, the about box and
// the default header and footer of the printed record sheet.
inline constexpr char kMakerName[] = "Corvane 开发组";

}  // namespace corvane
