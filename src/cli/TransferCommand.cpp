#include <chrono>
#include <cstdio>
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
    "  DEVICE is a serial device path or a port number 1..10; SECONDS (1..86400, default 60)\n"
    "  bounds a USB transfer; --keep keeps the transferred data in FILE.tem\n";
constexpr char kPrefix[] = "corvane-cli transfer: ";
constexpr IntOption kTimeoutOption{"--timeout", 1, 86400};
constexpr IntOption kPortOption{"--serial", 1, 10};

enum class Source { None, Usb, Serial, Simulate };

// Runs the USB exchange to its end, or breaks it off after `timeout`. True
// when there is a file to import.
bool RunUsb(Ch375Device& device, Notifier& notifier, const std::string& file,
            std::chrono::seconds timeout, std::ostream& err) {
    UsbExchange exchange(device, notifier, file);
    if (!exchange.Start()) {
        return false;
    }
    if (!exchange.WaitForEnd(timeout)) {
        exchange.Cancel();
        err << kPrefix << "no answer within " << timeout.count() << " s, cancelled\n";
        return false;
    }
    return !exchange.FileFailed();
}

int RunTransfer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Source source = Source::None;
    std::string sourceArg;
    std::string output;
    std::string keep;
    int timeoutSeconds = 60;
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
            if (!ParseIntOption(kTimeoutOption, args[++i], timeoutSeconds, err, kPrefix)) {
                err << kUsage;
                return kExitUsage;
            }
        } else {
            err << kPrefix << "unexpected argument '" << a << "'\n" << kUsage;
            return kExitUsage;
        }
    }
    if (source == Source::None || output.empty()) {
        err << kUsage;
        return kExitUsage;
    }
    // A number names a port; anything else is the device's path.
    int port = 0;
    const bool serialByNumber = source == Source::Serial && IsWholeNumber(sourceArg);
    if (serialByNumber && !ParseIntOption(kPortOption, sourceArg, port, err, kPrefix)) {
        err << kUsage;
        return kExitUsage;
    }

    StderrNotifier notifier(err);
    const std::string file = keep.empty() ? TransferFilePath() : keep;
    const std::chrono::seconds timeout(timeoutSeconds);
    bool exchanged = false;
    switch (source) {
        case Source::Usb: {
            LibusbCh375Device device;
            exchanged = RunUsb(device, notifier, file, timeout, err);
            if (!device.LastError().empty()) {
                err << kPrefix << "libusb: " << device.LastError() << "\n";
            }
            break;
        }
        case Source::Simulate: {
            Project project;
            std::string reason;
            if (!LoadForCommand(sourceArg, project, err, kPrefix)) {
                return kExitBadInput;
            }
            InstrumentImage image;
            if (!InstrumentImage::FromProject(project, image, &reason)) {
                err << kPrefix << "cannot simulate " << sourceArg << ": " << reason << "\n";
                return kExitBadInput;
            }
            SimulatedCh375Device device(image);
            exchanged = RunUsb(device, notifier, file, timeout, err);
            break;
        }
        case Source::Serial: {
            SerialTransfer transfer(notifier, file);
            const TransferOutcome outcome =
                serialByNumber ? transfer.Run(port) : transfer.Run(1, sourceArg);
            exchanged = outcome == TransferOutcome::Ok;
            break;
        }
        case Source::None:
            break;
    }
    // A transfer that breaks off leaves nothing behind; the data of one that
    // ran are gone once they are in the project, unless they are to be kept.
    if (!exchanged) {
        return kExitBadInput;
    }
    Project project;
    const bool imported = ImportForCommand(file, project, err, kPrefix);
    if (keep.empty()) {
        std::remove(file.c_str());
    }
    if (!imported || !SaveForCommand(output, project, err, kPrefix)) {
        return kExitBadInput;
    }
    out << "transferred " << project.ZoneCount() << " zones into " << output << "\n";
    return kExitOk;
}

const CommandRegistration kTransferCommand{"transfer", kSynopsis, RunTransfer};

}  // namespace
}  // namespace corvane::cli
