#include <atomic>
#include <csignal>
#include <ostream>

#include "CliCommand.h"
#include "CliSupport.h"
#include "document/ProjectFile.h"
#include "transfer/InstrumentImage.h"
#include "transfer/SerialInstrumentSimulator.h"

namespace corvane::cli {
namespace {

constexpr char kUsage[] =
    "usage: corvane-cli simulate-instrument PROJECT.xsy --serial [--forever]\n";
constexpr char kPrefix[] = "corvane-cli simulate-instrument: ";

std::atomic<bool> gStop{false};

extern "C" void StopOnSignal(int) {
    gStop.store(true);
}

int RunSimulateInstrument(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err) {
    std::string path;
    bool serial = false;
    bool forever = false;
    for (const std::string& a : args) {
        if (a == "--serial") {
            serial = true;
        } else if (a == "--forever") {
            forever = true;
        } else if (!a.empty() && a[0] == '-') {
            err << kPrefix << "unknown option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (path.empty()) {
            path = a;
        } else {
            err << kUsage;
            return kExitUsage;
        }
    }
    // The serial line is the only way a separate program can reach the
    // simulated instrument; the USB one lives inside `transfer --simulate`.
    if (path.empty() || !serial) {
        err << kUsage;
        return kExitUsage;
    }
    Project project;
    std::string reason;
    if (!LoadForCommand(path, project, err, kPrefix)) {
        return kExitBadInput;
    }
    InstrumentImage image;
    if (!InstrumentImage::FromProject(project, image, &reason)) {
        err << kPrefix << "cannot simulate " << path << ": " << reason << "\n";
        return kExitBadInput;
    }
    const std::vector<std::uint8_t> frame = image.SerialFrame();
    if (frame.empty()) {
        err << kPrefix << "cannot simulate " << path
            << ": the project is too large for one serial frame\n";
        return kExitBadInput;
    }
    SerialInstrumentSimulator instrument(frame);
    if (!instrument.Open(&reason)) {
        err << kPrefix << "cannot open a pseudo-terminal: " << reason << "\n";
        return kExitBadInput;
    }
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    out << instrument.DevicePath() << std::endl;
    const int answered = instrument.Serve(forever, &gStop);
    err << "answered " << answered << " request(s), " << instrument.Acks() << " acknowledged\n";
    return answered > 0 ? kExitOk : kExitBadInput;
}

const CommandRegistration kSimulateInstrumentCommand{
    "simulate-instrument", "simulate-instrument PROJECT.xsy --serial [--forever]",
    RunSimulateInstrument};

}  // namespace
}  // namespace corvane::cli
