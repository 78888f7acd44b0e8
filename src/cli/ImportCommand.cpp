#include <ostream>

#include "CliCommand.h"
#include "CliSupport.h"
#include "document/ProjectFile.h"
#include "transfer/TransferImport.h"

namespace corvane::cli {
namespace {

constexpr char kUsage[] = "usage: corvane-cli import FILE.tem -o OUT.xsy\n";
constexpr char kPrefix[] = "corvane-cli import: ";

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string input;
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << kPrefix << "unknown option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (input.empty()) {
            input = a;
        } else {
            err << kPrefix << "more than one file given\n" << kUsage;
            return kExitUsage;
        }
    }
    if (input.empty() || output.empty()) {
        err << kUsage;
        return kExitUsage;
    }

    Project project;
    if (!ImportForCommand(input, project, err, kPrefix)) {
        return kExitBadInput;
    }
    if (!SaveForCommand(output, project, err, kPrefix)) {
        return kExitBadInput;
    }
    out << "imported " << project.ZoneCount() << " zones into " << output << "\n";
    return kExitOk;
}

const CommandRegistration kImportCommand{"import", "import FILE.tem -o OUT.xsy", RunImport};

}  // namespace
}  // namespace corvane::cli
