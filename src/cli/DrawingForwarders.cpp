// corvane-cli's render and print: they hand over to corvane-cli-drawing,
// which holds the painting code (see drawing/DrawingCommands.h). The drawing
// program replaces this process, so its output and exit status are the
// command's own.
#include "CliCommand.h"
#include "HandOver.h"
#include "drawing/DrawingCommands.h"

namespace corvane::cli {
namespace {

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return HandOver(kDrawingProgram, CORVANE_CLI_DRAWING_RELATIVE_DIR, "render", args, out, err);
}

int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return HandOver(kDrawingProgram, CORVANE_CLI_DRAWING_RELATIVE_DIR, "print", args, out, err);
}

const CommandRegistration kRenderCommand{"render", kRenderSynopsis, RunRender};
const CommandRegistration kPrintCommand{"print", kPrintSynopsis, RunPrint};

}  // namespace
}  // namespace corvane::cli
