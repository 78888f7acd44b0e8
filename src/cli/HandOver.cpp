#include "HandOver.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "CliCommand.h"

namespace corvane::cli {
namespace {

std::filesystem::path FindProgram(const char* program, const char* relativeDir) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    const std::filesystem::path dir = self.parent_path();
    for (const std::filesystem::path& candidate : {dir / program, dir / relativeDir / program}) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

}  // namespace

int HandOver(const char* program, const char* relativeDir, const char* name,
             const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::filesystem::path path = FindProgram(program, relativeDir);
    if (path.empty()) {
        err << "corvane-cli " << name << ": cannot find " << program
            << " beside this program; it is not installed\n";
        return kExitBadInput;
    }
    std::vector<std::string> words{path.string(), name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    out.flush();
    err.flush();
    ::execv(path.c_str(), argv.data());
    err << "corvane-cli " << name << ": cannot run " << path.string() << ": "
        << std::strerror(errno) << "\n";
    return kExitBadInput;
}

}  // namespace corvane::cli
