#pragma once

// What a shell command writes on its standard output (GDAL's and poppler's
// tools read back the files the program wrote).

#include <cstdio>
#include <string>

namespace corvane::testing {

inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
            out.append(buf, n);
        }
        ::pclose(pipe);
    }
    return out;
}

}  // namespace corvane::testing
