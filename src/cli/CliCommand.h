#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvane::cli {

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitBadInput = 2;

// A subcommand: its arguments (without the program and subcommand names),
// standard output and standard error; returns the exit status.
using CommandFn = int (*)(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);

struct Command {
    std::string name;
    std::string synopsis;  // shown in the usage text
    CommandFn run;
};

// Every subcommand file registers itself with one static CommandRegistration,
// so adding a subcommand means adding a file:
//   static const CommandRegistration kInfo{"info", "info FILE.xsy [--json]", RunInfo};
struct CommandRegistration {
    CommandRegistration(std::string name, std::string synopsis, CommandFn run);
};

// The registered subcommands, sorted by name.
std::vector<Command> Commands();

}  // namespace corvane::cli
