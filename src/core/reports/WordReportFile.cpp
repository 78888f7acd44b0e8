#include "reports/WordReportFile.h"

#include <algorithm>
#include <system_error>

#include "platform/AtomicFile.h"
#include "reports/DocxDocument.h"
#include "reports/DocxWordSession.h"
#include "reports/WordReportScript.h"

namespace corvane {
namespace {

std::filesystem::path ExecutableDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::vector<std::filesystem::path> ReportTemplateCandidates() {
    std::vector<std::filesystem::path> v;
    const std::filesystem::path dir = ExecutableDirectory();
    if (!dir.empty()) {
        v.push_back(dir / kReportTemplateName);
        v.push_back((dir / ".." / "share" / "corvane" / kReportTemplateName).lexically_normal());
    }
    const std::filesystem::path installed =
        std::filesystem::path(CORVANE_INSTALL_DATADIR) / kReportTemplateName;
    if (std::find(v.begin(), v.end(), installed) == v.end()) {
        v.push_back(installed);
    }
    return v;
}

std::filesystem::path FindReportTemplate(std::string* error) {
    std::string looked;
    for (const std::filesystem::path& p : ReportTemplateCandidates()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) {
            return p;
        }
        looked += (looked.empty() ? "" : ", ") + p.string();
    }
    if (error) {
        *error = std::string("找不到报告模板") + kReportTemplateName + "（已查找：" + looked + "）";
    }
    return {};
}

ReportOutcome BuildWordReport(const std::filesystem::path& templatePath, const Project& project,
                              const ReportSettings& settings, const ReportDate& today,
                              ProgressSink* progress, DocxDocument& doc,
                              const ZonePictureFn& picture) {
    DocxPackage package;
    std::string error;
    if (!package.ReadFile(templatePath, &error) || !doc.Load(package, &error)) {
        return ReportOutcome::Failure("报告模板不可用：" + error);
    }
    DocxWordSession word(doc);
    if (!RunWordReport(word, project, settings, today, progress, picture)) {
        return {ReportOutcome::Status::Cancelled, {}};
    }
    return {};
}

ReportOutcome WriteWordReport(const std::filesystem::path& templatePath,
                              const std::filesystem::path& output, const Project& project,
                              const ReportSettings& settings, const ReportDate& today,
                              ProgressSink* progress, const ZonePictureFn& picture) {
    DocxDocument doc;
    const ReportOutcome built =
        BuildWordReport(templatePath, project, settings, today, progress, doc, picture);
    if (built.status != ReportOutcome::Status::Written) {
        return built;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!doc.Save().Write(bytes, DocxPackage::Compression::Deflate, &error)) {
        return ReportOutcome::Failure(error);
    }
    AtomicFile file(output);
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        return ReportOutcome::Failure(file.Error());
    }
    return {};
}

}  // namespace corvane
