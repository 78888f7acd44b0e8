#pragma once

// Runs corvane-cli as a user does: a separate process with a time limit,
// both output streams captured through files of the run's own temporary
// directory (so parallel tests never share them).

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace corvane::testing {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline const std::string kCli = std::string(CORVANE_BINARY_DIR) + "/src/cli/corvane-cli";

// `shell` goes before the program on the shell's command line: variables
// ("TMPDIR=/x ") or a command ("ulimit -f 16; ").
inline CliRun RunCli(const std::string& arguments, const std::string& shell = "") {
    const TempDir streams;
    const std::string out = streams.File("stdout.txt");
    const std::string err = streams.File("stderr.txt");
    const std::string command =
        shell + "timeout 60 " + kCli + " " + arguments + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    CliRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
}

}  // namespace corvane::testing
