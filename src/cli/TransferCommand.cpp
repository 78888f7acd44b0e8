#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "CliCommand.h"
#include "CliSupport.h"
#include "StderrNotifier.h"
#include "document/ProjectFile.h"
#include "transfer/InstrumentImage.h"
#include "transfer/LibusbCh375Device.h"
#include "transfer/SerialTransfer.h"
#include "transfer/SimulatedCh375Device.h"
#include "transfer/TransferFile.h"
#include "transfer/TransferImport.h"
#include "transfer/UsbExchange.h"

namespace corvane::cli {
namespace {

constexpr char kSynopsis[] =
    "transfer (--usb | --serial DEVICE | --simulate PROJECT.xsy) -o OUT.xsy [--keep FILE.tem] "
    "[--timeout SECONDS]";
constexpr char kUsage[] =
    "usage: corvane-cli transfer (--usb | --serial DEVICE | --simulate PROJECT.xsy) -o OUT.xsy\n"
    "                            [--keep FILE.tem] [--timeout SECONDS]\n"
    "  DEVICE is a serial device path or a port number 1..10\n";

enum class Source { None, Usb, Serial, Simulate };

// Runs the USB exchange to its end, or breaks it off after `timeout`.
bool RunUsb(Ch375Device& device, Notifier& notifier, const std::string& file,
            std::chrono::seconds timeout, std::ostream& err) {
    UsbExchange exchange(device, notifier, file);
    if (!exchange.Start()) {
        return false;
    }
    if (!exchange.WaitForEnd(timeout)) {
        exchange.Cancel();
        err << "corvane-cli transfer: no answer within " << timeout.count() << " s, cancelled\n";
        return false;
    }
    return true;
}

int RunTransfer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Source source = Source::None;
    std::string sourceArg;
    std::string output;
    std::string keep;
    long timeout = 60;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        auto pick = [&](Source s) {
            if (source != Source::None) {
                return false;
            }
            source = s;
            return true;
        };
        if (a == "--usb") {
            if (!pick(Source::Usb)) {
                err << kUsage;
                return kExitUsage;
            }
        } else if ((a == "--serial" || a == "--simulate") && hasValue) {
            if (!pick(a == "--serial" ? Source::Serial : Source::Simulate)) {
                err << kUsage;
                return kExitUsage;
            }
            sourceArg = args[++i];
        } else if (a == "-o" && hasValue) {
            output = args[++i];
        } else if (a == "--keep" && hasValue) {
            keep = args[++i];
        } else if (a == "--timeout" && hasValue) {
            timeout = std::strtol(args[++i].c_str(), nullptr, 10);
            if (timeout <= 0) {
                err << "corvane-cli transfer: bad time-out\n" << kUsage;
                return kExitUsage;
            }
        } else {
            err << "corvane-cli transfer: unexpected argument '" << a << "'\n" << kUsage;
            return kExitUsage;
        }
    }
    if (source == Source::None || output.empty()) {
        err << kUsage;
        return kExitUsage;
    }

    StderrNotifier notifier(err);
    const std::string file = keep.empty() ? TransferFilePath() : keep;
    bool exchanged = false;
    switch (source) {
        case Source::Usb: {
            LibusbCh375Device device;
            exchanged = RunUsb(device, notifier, file, std::chrono::seconds(timeout), err);
            if (!device.LastError().empty()) {
                err << "libusb: " << device.LastError() << "\n";
            }
            break;
        }
        case Source::Simulate: {
            Project project;
            std::string reason;
            if (!LoadForCommand(sourceArg, project, err, "cannot load: ")) {
                return kExitBadInput;
            }
            InstrumentImage image;
            if (!InstrumentImage::FromProject(project, image, &reason)) {
                err << "cannot simulate " << sourceArg << ": " << reason << "\n";
                return kExitBadInput;
            }
            SimulatedCh375Device device(image);
            exchanged = RunUsb(device, notifier, file, std::chrono::seconds(timeout), err);
            break;
        }
        case Source::Serial: {
            SerialTransfer transfer(notifier, file);
            char* end = nullptr;
            const long port = std::strtol(sourceArg.c_str(), &end, 10);
            const bool isNumber = end && *end == '\0' && !sourceArg.empty();
            const TransferOutcome outcome =
                isNumber ? transfer.Run(static_cast<int>(port)) : transfer.Run(1, sourceArg);
            exchanged = outcome == TransferOutcome::Ok;
            break;
        }
        case Source::None:
            break;
    }
    if (!exchanged) {
        return kExitBadInput;
    }

    Project project;
    std::string reason;
    const ImportStatus status = ImportTransferFile(file, project, &reason);
    if (keep.empty()) {
        std::remove(file.c_str());
    }
    if (const char* text = ImportStatusText(status)) {
        err << text << "\n";
        return kExitBadInput;
    }
    const SaveResult saved = SaveProjectFile(output, project);
    if (!saved.ok) {
        err << "cannot write " << output << ": " << saved.error << "\n";
        return kExitBadInput;
    }
    out << "transferred " << project.ZoneCount() << " zones into " << output << "\n";
    return kExitOk;
}

const CommandRegistration kTransferCommand{"transfer", kSynopsis, RunTransfer};

}  // namespace
}  // namespace corvane::cli
