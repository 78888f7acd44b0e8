#include "CliSupport.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "document/ProjectFile.h"
#include "platform/FileUtil.h"
#include "transfer/TransferImport.h"

namespace corvane::cli {

NumberText ParseWholeNumber(std::string_view text, long long min, long long max, long long& value) {
    const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digitsFrom) {
        return NumberText::NotANumber;
    }
    for (std::size_t i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return NumberText::NotANumber;
        }
    }
    const std::string s(text);
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE || v < min || v > max) {
        return NumberText::OutOfRange;
    }
    value = v;
    return NumberText::Ok;
}

bool IsWholeNumber(std::string_view text) {
    long long ignored = 0;
    return ParseWholeNumber(text, 0, 0, ignored) != NumberText::NotANumber;
}

NumberText ParseDecimal(std::string_view text, double min, double max, double& value) {
    // strtod also takes blanks, "inf", "nan" and hexadecimal; a level is none
    // of these.
    for (char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!allowed) {
            return NumberText::NotANumber;
        }
    }
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size()) {
        return NumberText::NotANumber;
    }
    if (errno == ERANGE || !std::isfinite(v) || v < min || v > max) {
        return NumberText::OutOfRange;
    }
    value = v;
    return NumberText::Ok;
}

bool ParseIntOption(const IntOption& option, std::string_view text, int& value, std::ostream& err,
                    std::string_view prefix) {
    long long v = 0;
    if (ParseWholeNumber(text, option.min, option.max, v) != NumberText::Ok) {
        err << prefix << option.name << " needs a whole number in " << option.min << ".."
            << option.max << ", not '" << text << "'\n";
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool ParseZoneOption(std::string_view text, std::string& zone, std::ostream& err,
                     std::string_view prefix) {
    if (!IsWholeNumber(text)) {
        err << prefix << "--zone needs a whole number, not '" << text << "'\n";
        return false;
    }
    zone = text;
    return true;
}

int ZoneForCommand(const Project& project, const std::string& zone, std::ostream& err,
                   std::string_view prefix) {
    long long number = 0;
    if (ParseWholeNumber(zone, 1, project.ZoneCount(), number) != NumberText::Ok) {
        err << prefix << "no zone " << zone << ": the project has " << project.ZoneCount()
            << (project.ZoneCount() == 1 ? " zone" : " zones") << "\n";
        return -1;
    }
    return static_cast<int>(number - 1);
}

std::string OpenErrorLine(const std::string& path, const std::string& reason) {
    if (reason == kNotRegularFileText) {
        return std::string(kNotRegularFileText) + ": " + path;
    }
    return "cannot open " + path + ": " + reason;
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
            err << prefix << path << ": " << kReadErrorText << "\n";
            return false;
        case LoadStatus::OpenFailed:
            err << prefix << OpenErrorLine(path, reason) << "\n";
            return false;
    }
    return false;
}

bool ImportForCommand(const std::string& path, Project& project, std::ostream& err,
                      const std::string& prefix) {
    std::string reason;
    const ImportStatus status = ImportTransferFile(path, project, &reason);
    if (status == ImportStatus::OpenFailed) {
        err << prefix << OpenErrorLine(path, reason) << "\n";
        return false;
    }
    if (const char* text = ImportStatusText(status)) {
        err << prefix << path << ": " << text << "\n";
        return false;
    }
    return true;
}

bool SaveForCommand(const std::string& path, const Project& project, std::ostream& err,
                    const std::string& prefix) {
    const SaveResult saved = SaveProjectFile(path, project);
    if (!saved.ok) {
        err << prefix << "cannot write " << path << ": " << saved.error << "\n";
    }
    return saved.ok;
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
