// corvane-cli report: the Word report and the Excel sheet of a project's
// ticked zones, as the desktop writes them, with the report settings from a
// settings file. The Word report carries each zone's frequency plot, which
// takes the painting library: corvane-cli hands a report with --word over to
// corvane-cli-drawing, which is built with this file and
// CORVANE_CLI_PICTURES.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <string>

#include "CliCommand.h"
#include "CliSupport.h"
#include "HandOver.h"
#include "drawing/DrawingCommands.h"
#include "reports/ExcelReportFile.h"
#include "reports/ExcelReportScript.h"
#include "reports/ReportSettingsFile.h"
#include "reports/WordReportFile.h"
#include "text/GbkText.h"
#ifdef CORVANE_CLI_PICTURES
#include "drawing/OffscreenGui.h"
#include "render/FrequencyPlotPainter.h"
#endif

namespace corvane::cli {
namespace {

constexpr char kUsage[] =
    "usage: corvane-cli report PROJECT.xsy [--word OUT.docx] [--excel OUT.xlsx] "
    "[--settings FILE] [--today YYYY-MM-DD]\n"
    "       (FILE is a report settings file as the desktop writes it; without it the "
    "defaults are used)\n";
constexpr char kPrefix[] = "corvane-cli report: ";

bool ParseDate(const std::string& s, ReportDate& date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) {
        return false;
    }
    using namespace std::chrono;
    if (!year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}
             .ok()) {
        return false;
    }
    date = {y, m, d};
    return true;
}

ReportDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The settings dialog takes no longer texts, and the report's pages are laid
// out for them.
std::string TooLong(const ReportSettings& s) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"报告编号", &s.reportNumber},    {"工程名称", &s.projectName},
        {"工程地址", &s.projectAddress},  {"工程结构", &s.structure},
        {"检测仪器", &s.instrument},      {"参检人员", &s.participants},
        {"检测内容", &s.testContent},     {"委托单位", &s.commissioningUnit},
        {"检测单位", &s.testingUnit},     {"施工单位", &s.constructionUnit},
        {"监理单位", &s.supervisionUnit}, {"设计单位", &s.designUnit}};
    for (const auto& [name, text] : texts) {
        const std::size_t limit = text == &s.reportNumber ? ReportSettings::kReportNumberMaxBytes
                                                          : ReportSettings::kTextMaxBytes;
        if (Utf8ToGbk(*text).size() > limit) {
            return std::string(name) + " is longer than " + std::to_string(limit) + " bytes";
        }
    }
    return {};
}

bool LoadSettings(const std::string& path, ReportSettings& settings, std::ostream& err) {
    switch (ReadReportSettingsFile(path, settings)) {
        case SettingsSlotFile::ReadStatus::Found:
            break;
        case SettingsSlotFile::ReadStatus::Missing:
            err << kPrefix << "cannot open " << path << "\n";
            return false;
        case SettingsSlotFile::ReadStatus::NoMarker:
            err << kPrefix << "not a report settings file: " << path << "\n";
            return false;
    }
    if (const std::string why = TooLong(settings); !why.empty()) {
        err << kPrefix << path << ": " << why << "\n";
        return false;
    }
    return true;
}

bool Report(const char* what, const std::string& output, const ReportOutcome& outcome,
            const char* failedText, std::ostream& out, std::ostream& err) {
    if (outcome.status != ReportOutcome::Status::Written) {
        err << kPrefix << failedText << " " << output << ": " << outcome.error << "\n";
        return false;
    }
    out << "wrote the " << what << " " << output << "\n";
    return true;
}

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path, word, excel, settingsFile;
    ReportDate today = Today();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--word" && hasValue) {
            word = args[++i];
        } else if (a == "--excel" && hasValue) {
            excel = args[++i];
        } else if (a == "--settings" && hasValue) {
            settingsFile = args[++i];
        } else if (a == "--today" && hasValue) {
            if (!ParseDate(args[++i], today)) {
                err << kPrefix << "--today needs a date YYYY-MM-DD, not '" << args[i] << "'\n"
                    << kUsage;
                return kExitUsage;
            }
        } else if (!a.empty() && a[0] == '-') {
            err << kPrefix << "unknown or incomplete option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (path.empty()) {
            path = a;
        } else {
            err << kPrefix << "more than one project given\n" << kUsage;
            return kExitUsage;
        }
    }
    if (path.empty() || (word.empty() && excel.empty())) {
        err << kUsage;
        return kExitUsage;
    }
#if !defined(CORVANE_CLI_PICTURES) && defined(CORVANE_CLI_DRAWING_RELATIVE_DIR)
    if (!word.empty()) {
        return HandOver(kDrawingProgram, CORVANE_CLI_DRAWING_RELATIVE_DIR, "report", args, out,
                        err);
    }
#endif

    ReportSettings settings;
    if (!settingsFile.empty() && !LoadSettings(settingsFile, settings, err)) {
        return kExitBadInput;
    }
    Project project;
    if (!LoadForCommand(path, project, err, kPrefix)) {
        return kExitBadInput;
    }
    if (!HasTickedZone(project)) {
        err << kPrefix << kNoZoneSelectedText << " (no zone of " << path << " is ticked)\n";
        return kExitBadInput;
    }

    bool ok = true;
    if (!word.empty()) {
        std::string reason;
        const std::filesystem::path templatePath = FindReportTemplate(&reason);
#ifdef CORVANE_CLI_PICTURES
        OffscreenGui gui;
        const ZonePictureFn pictures = render::FrequencyReportPictures();
#else
        const ZonePictureFn pictures;
#endif
        const ReportOutcome outcome =
            templatePath.empty()
                ? ReportOutcome::Failure(reason)
                : WriteWordReport(templatePath, word, project, settings, today, nullptr, pictures);
        ok &= Report("Word report", word, outcome, kCreateWordFailedText, out, err);
    }
    if (!excel.empty()) {
        ok &= Report("Excel sheet", excel, WriteExcelReport(excel, project, today),
                     kCreateExcelFailedText, out, err);
    }
    return ok ? kExitOk : kExitBadInput;
}

const CommandRegistration kReportCommand{
    "report",
    "report PROJECT.xsy [--word OUT.docx] [--excel OUT.xlsx] [--settings FILE] "
    "[--today YYYY-MM-DD]",
    RunReport};

}  // namespace
}  // namespace corvane::cli
