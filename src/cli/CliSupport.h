#pragma once

#include <iosfwd>
#include <string>

#include "document/Project.h"

namespace corvane::cli {

// Parses a whole decimal number in -1000000..1000000 (nothing else on the line).
bool ParseInt(const std::string& s, int& out);

// Loads a project for a subcommand; on failure prints one line on `err`,
// starting with `prefix` ("corvane-cli grid: ", or empty), and returns false:
// the read-error text for a damaged file, "not a project file: PATH" for a
// wrong magic or version, "cannot open PATH: reason" for an unreadable one.
bool LoadForCommand(const std::string& path, Project& project, std::ostream& err,
                    const std::string& prefix);

}  // namespace corvane::cli
