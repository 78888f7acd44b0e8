#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvane::cli {

// Replaces this process by `program` (found beside this one in the build
// tree, or in `relativeDir` from the installed binaries) run with the
// subcommand `name` and its arguments, so that its output and exit status
// are the command's own. Returns only on failure, with a line on `err`.
int HandOver(const char* program, const char* relativeDir, const char* name,
             const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvane::cli
