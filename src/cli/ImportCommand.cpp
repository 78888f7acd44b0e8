#include <ostream>

#include "CliCommand.h"
#include "document/ProjectFile.h"
#include "transfer/TransferImport.h"

namespace corvane::cli {
namespace {

constexpr char kUsage[] = "usage: corvane-cli import FILE.tem -o OUT.xsy\n";

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string input;
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << "corvane-cli import: unknown option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (input.empty()) {
            input = a;
        } else {
            err << "corvane-cli import: more than one file given\n" << kUsage;
            return kExitUsage;
        }
    }
    if (input.empty() || output.empty()) {
        err << kUsage;
        return kExitUsage;
    }

    Project project;
    std::string reason;
    const ImportStatus status = ImportTransferFile(input, project, &reason);
    if (const char* text = ImportStatusText(status)) {
        err << text;
        if (status == ImportStatus::OpenFailed) {
            err << " (" << input << ": " << reason << ")";
        }
        err << "\n";
        return kExitBadInput;
    }
    const SaveResult saved = SaveProjectFile(output, project);
    if (!saved.ok) {
        err << "cannot write " << output << ": " << saved.error << "\n";
        return kExitBadInput;
    }
    out << "imported " << project.ZoneCount() << " zones into " << output << "\n";
    return kExitOk;
}

const CommandRegistration kImportCommand{"import", "import FILE.tem -o OUT.xsy", RunImport};

}  // namespace
}  // namespace corvane::cli
