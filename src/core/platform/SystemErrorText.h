#pragma once

#include <string>

// System error reasons in the user's language. The program's messages are
// Chinese; a reason appended to one ("文件打开失败!" and why) should be too.
namespace corvane {

// The Chinese text of a common error number (missing file, no permission, disk
// full, ...); the system's own text for the rest.
std::string SystemErrorText(int err);

// `message` with the system's text of every common error number in it replaced
// by its Chinese text, for reasons that arrive as the system's text.
std::string LocalizeSystemErrors(std::string message);

}  // namespace corvane
