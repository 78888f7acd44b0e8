#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "platform/FileUtil.h"

namespace corvane::cli {
namespace {

std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

void PrintUsage(std::ostream& os) {
    os << "usage: corvane-cli <command> [arguments]\n";
    for (const Command& c : Commands()) {
        os << "       corvane-cli " << c.synopsis << "\n";
    }
}

}  // namespace

CommandRegistration::CommandRegistration(std::string name, std::string synopsis, CommandFn run) {
    Registry().push_back({std::move(name), std::move(synopsis), run});
}

std::vector<Command> Commands() {
    std::vector<Command> v = Registry();
    std::sort(v.begin(), v.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return v;
}

}  // namespace corvane::cli

int main(int argc, char** argv) {
    using namespace corvane::cli;
    corvane::IgnoreFileSizeSignal();
    if (argc < 2) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        PrintUsage(std::cout);
        return kExitOk;
    }
    for (const Command& c : Commands()) {
        if (c.name == name) {
            return c.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
        }
    }
    std::cerr << "corvane-cli: unknown command '" << name << "'\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}
