#include "reports/ExcelReportFile.h"

#include <unistd.h>

#include <chrono>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileUtil.h"
#include "reports/ExcelReportScript.h"
#include "reports/XlsxWorkbookSession.h"

namespace corvane {
namespace {

// A file of our own in the temporary directory, removed with this.
class ScratchFile {
public:
    ScratchFile() {
        std::string pattern = TempDirectory() + "corvane-xlsx-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~ScratchFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

ReportOutcome WriteExcelReport(const std::filesystem::path& output, const Project& project,
                               const ReportDate& today, ProgressSink* progress) {
    // libxlsxwriter writes to a path of its own choosing; the finished file
    // then goes to its place the way every file of the program does.
    const ScratchFile scratch;
    if (scratch.Path().empty()) {
        return ReportOutcome::Failure("cannot create a file in " + TempDirectory());
    }
    std::string error;
    {
        using namespace std::chrono;
        const sys_days day = year{today.year} / month{static_cast<unsigned>(today.month)} /
                             static_cast<unsigned>(today.day);
        XlsxWorkbookSession book(scratch.Path(),
                                 duration_cast<seconds>(day.time_since_epoch()).count());
        if (!RunExcelReport(book, project, progress)) {
            return {ReportOutcome::Status::Cancelled, {}};
        }
        if (!book.Close(&error)) {
            return ReportOutcome::Failure(error);
        }
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(scratch.Path(), bytes, &error)) {
        return ReportOutcome::Failure(error);
    }
    AtomicFile file(output);
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        return ReportOutcome::Failure(file.Error());
    }
    return {};
}

}  // namespace corvane
