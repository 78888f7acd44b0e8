// corvane-cli export-csv and import-csv: the points of the ticked zones as a
// spreadsheet file, and a file of x, y, value rows as new zones of a project.
#include <ostream>
#include <string>

#include "CliCommand.h"
#include "CliSupport.h"
#include "export/ZoneCsv.h"

namespace corvane::cli {
namespace {

constexpr char kExportUsage[] = "usage: corvane-cli export-csv PROJECT.xsy -o OUT.csv\n";
constexpr char kImportUsage[] =
    "usage: corvane-cli import-csv PROJECT.xsy IN.csv -o OUT.xsy [--name NAME] "
    "[--type potential|gradient]\n";

int RunExportCsv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    std::string path, output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (!args[i].empty() && args[i][0] != '-' && path.empty()) {
            path = args[i];
        } else {
            err << "corvane-cli export-csv: unexpected argument '" << args[i] << "'\n"
                << kExportUsage;
            return kExitUsage;
        }
    }
    if (path.empty() || output.empty()) {
        err << kExportUsage;
        return kExitUsage;
    }
    Project project;
    if (!LoadForCommand(path, project, err, "corvane-cli export-csv: ")) {
        return kExitBadInput;
    }
    if (project.CountTickedZones() == 0) {
        err << "corvane-cli export-csv: no zone of " << path << " is ticked\n";
        return kExitBadInput;
    }
    std::string error;
    if (!WriteZoneCsvFile(output, project, error)) {
        err << "corvane-cli export-csv: cannot write " << output << ": " << error << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

int RunImportCsv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path, csvPath, output, name, type = "potential";
    bool nameGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "-o" && hasValue) {
            output = args[++i];
        } else if (a == "--name" && hasValue) {
            name = args[++i];
            nameGiven = true;
        } else if (a == "--type" && hasValue) {
            type = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << "corvane-cli import-csv: unknown or incomplete option '" << a << "'\n"
                << kImportUsage;
            return kExitUsage;
        } else if (path.empty()) {
            path = a;
        } else if (csvPath.empty()) {
            csvPath = a;
        } else {
            err << "corvane-cli import-csv: too many files given\n" << kImportUsage;
            return kExitUsage;
        }
    }
    if (path.empty() || csvPath.empty() || output.empty() ||
        (type != "potential" && type != "gradient")) {
        err << kImportUsage;
        return kExitUsage;
    }
    Project project;
    if (!LoadForCommand(path, project, err, "corvane-cli import-csv: ")) {
        return kExitBadInput;
    }
    CsvImport csv;
    std::string error;
    if (!ReadZoneCsvFile(csvPath, csv, error)) {
        err << "corvane-cli import-csv: " << OpenErrorLine(csvPath, error) << "\n";
        return kExitBadInput;
    }
    if (!csv.Ok()) {
        for (const CsvRowError& e : csv.errors) {
            err << "corvane-cli import-csv: " << csvPath << ": " << e.message << "\n";
        }
        return kExitBadInput;
    }
    if (!nameGiven && csv.zones.size() == 1) {
        name = "导入" + std::to_string(project.ZoneCount() + 1);
    }
    for (ZoneRecord& zone :
         ImportedZones(csv, name, type == "potential" ? kPotentialTest : kGradientTest)) {
        out << "zone " << project.ZoneCount() + 1 << ": " << zone.PointCount()
            << " points, spacing " << zone.spacingX << " x " << zone.spacingY << " cm\n";
        project.zones.push_back(std::move(zone));
    }
    return SaveForCommand(output, project, err, "corvane-cli import-csv: ") ? kExitOk
                                                                            : kExitBadInput;
}

const CommandRegistration kExportCsvCommand{"export-csv", "export-csv PROJECT.xsy -o OUT.csv",
                                            RunExportCsv};
const CommandRegistration kImportCsvCommand{
    "import-csv",
    "import-csv PROJECT.xsy IN.csv -o OUT.xsy [--name NAME] [--type potential|gradient]",
    RunImportCsv};

}  // namespace
}  // namespace corvane::cli
