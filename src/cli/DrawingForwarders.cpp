// corvane-cli's render and print: they hand over to corvane-cli-drawing,
// which holds the painting code (see drawing/DrawingCommands.h). The drawing
// program replaces this process, so its output and exit status are the
// command's own.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "CliCommand.h"
#include "drawing/DrawingCommands.h"

namespace corvane::cli {
namespace {

// Beside this program in the build tree; in the installed tree, in the
// program folder the build recorded relative to the binaries.
std::filesystem::path FindDrawingProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    const std::filesystem::path dir = self.parent_path();
    for (const std::filesystem::path& candidate :
         {dir / kDrawingProgram, dir / CORVANE_CLI_DRAWING_RELATIVE_DIR / kDrawingProgram}) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

int HandOver(const char* name, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
    const std::filesystem::path program = FindDrawingProgram();
    if (program.empty()) {
        err << "corvane-cli " << name << ": cannot find " << kDrawingProgram
            << " beside this program; the drawing commands are not installed\n";
        return kExitBadInput;
    }
    std::vector<std::string> words{program.string(), name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    out.flush();
    err.flush();
    ::execv(program.c_str(), argv.data());
    err << "corvane-cli " << name << ": cannot run " << program.string() << ": "
        << std::strerror(errno) << "\n";
    return kExitBadInput;
}

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return HandOver("render", args, out, err);
}

int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return HandOver("print", args, out, err);
}

const CommandRegistration kRenderCommand{"render", kRenderSynopsis, RunRender};
const CommandRegistration kPrintCommand{"print", kPrintSynopsis, RunPrint};

}  // namespace
}  // namespace corvane::cli
