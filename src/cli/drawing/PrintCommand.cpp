// corvane-cli print: the test record sheet of a project's ticked zones as an
// A4 PDF, the pages the desktop program prints.
#include <QDate>
#include <QString>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <regex>

#include "CliCommand.h"
#include "CliSupport.h"
#include "drawing/DrawingCommands.h"
#include "drawing/OffscreenGui.h"
#include "platform/FileUtil.h"
#include "render/PrintedSheet.h"
#include "reports/PageLayout.h"
#include "reports/PrintSettings.h"

namespace corvane::cli {
namespace {

constexpr char kUsage[] =
    "usage: corvane-cli print PROJECT.xsy -o OUT.pdf [--settings FILE] [--today YYYY-MM-DD]\n"
    "       (without --settings, the print settings the desktop program keeps, else the "
    "defaults)\n";

bool ParseDate(const std::string& text, PrintDate& date) {
    if (!std::regex_match(text, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) {
        return false;
    }
    const QDate d = QDate::fromString(QString::fromStdString(text), Qt::ISODate);
    if (!d.isValid()) {
        return false;
    }
    date = {d.year(), d.month(), d.day()};
    return true;
}

int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const OffscreenGui gui;
    std::string path, output, settingsPath;
    const QDate now = QDate::currentDate();
    PrintDate today{now.year(), now.month(), now.day()};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "-o" && hasValue) {
            output = args[++i];
        } else if (a == "--settings" && hasValue) {
            settingsPath = args[++i];
        } else if (a == "--today" && hasValue) {
            if (!ParseDate(args[++i], today)) {
                err << "corvane-cli print: --today needs a date YYYY-MM-DD\n" << kUsage;
                return kExitUsage;
            }
        } else if (!a.empty() && a[0] == '-') {
            err << "corvane-cli print: unknown or incomplete option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (path.empty()) {
            path = a;
        } else {
            err << "corvane-cli print: more than one project given\n" << kUsage;
            return kExitUsage;
        }
    }
    if (path.empty() || output.empty()) {
        err << kUsage;
        return kExitUsage;
    }

    PrintSettings settings;
    if (!settingsPath.empty()) {
        switch (ReadPrintSettingsFile(settingsPath, settings)) {
            case SettingsSlotFile::ReadStatus::Found:
                break;
            case SettingsSlotFile::ReadStatus::Missing:
                err << "corvane-cli print: cannot open " << settingsPath << ": "
                    << std::strerror(ENOENT) << "\n";
                return kExitBadInput;
            case SettingsSlotFile::ReadStatus::NoMarker:
                err << "corvane-cli print: not a print settings file: " << settingsPath << "\n";
                return kExitBadInput;
        }
    } else {
        ReadPrintSettings(TempDirectory(), settings);
    }
    Project project;
    if (!LoadForCommand(path, project, err, "corvane-cli print: ")) {
        return kExitBadInput;
    }
    if (project.zones.empty()) {
        err << "corvane-cli print: the project has no zones, there is nothing to print\n";
        return kExitBadInput;
    }
    if (project.CountTickedZones() == 0) {
        err << "corvane-cli print: no zone is ticked; the sheet lists none\n";
    }

    QString error;
    switch (
        render::WriteSheetPdf(QString::fromStdString(output), project, settings, today, &error)) {
        case render::SheetPdfResult::Written:
            break;
        case render::SheetPdfResult::NoZones:
        case render::SheetPdfResult::Cancelled:
        case render::SheetPdfResult::Failed:
            err << "corvane-cli print: cannot write " << output << ": " << error.toStdString()
                << "\n";
            return kExitBadInput;
    }
    out << "printed " << LayoutPages(project, settings, today, 0, nullptr) << " pages to " << output
        << "\n";
    return kExitOk;
}

const CommandRegistration kPrintCommand{"print", kPrintSynopsis, RunPrint};

}  // namespace
}  // namespace corvane::cli
