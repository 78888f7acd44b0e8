#include "CliSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <ostream>

#include "document/ProjectFile.h"

namespace corvane::cli {

bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < -1000000 || v > 1000000) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool LoadForCommand(const std::string& path, Project& project, std::ostream& err,
                    const std::string& prefix) {
    std::string reason;
    switch (LoadProjectFile(path, project, &reason)) {
        case LoadStatus::Ok:
            return true;
        case LoadStatus::NotProjectFile:
            err << prefix << "not a project file: " << path << "\n";
            return false;
        case LoadStatus::ReadError:
            err << prefix << kReadErrorText << "\n";
            return false;
        case LoadStatus::OpenFailed:
            err << prefix << "cannot open " << path << ": " << reason << "\n";
            return false;
    }
    return false;
}

TerminalProgress::TerminalProgress(std::ostream& err)
    : err_(err), tty_(isatty(STDERR_FILENO) != 0) {}

TerminalProgress::~TerminalProgress() {
    if (shown_) {
        err_ << "\n";
    }
}

void TerminalProgress::SetProgress(int percent) {
    err_ << "\rgridding " << percent << "%" << std::flush;
    shown_ = true;
}

}  // namespace corvane::cli
