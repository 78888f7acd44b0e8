#pragma once

#include <iosfwd>
#include <new>
#include <optional>
#include <ostream>
#include <string>

#include "contour/MatrixException.h"
#include "contour/NumericException.h"
#include "contour/SizeLimitException.h"
#include "document/Project.h"
#include "platform/Progress.h"

namespace corvane::cli {

// Parses a whole decimal number in -1000000..1000000 (nothing else on the line).
bool ParseInt(const std::string& s, int& out);

// Loads a project for a subcommand; on failure prints one line on `err`,
// starting with `prefix` ("corvane-cli grid: ", or empty), and returns false:
// the read-error text for a damaged file, "not a project file: PATH" for a
// wrong magic or version, "cannot open PATH: reason" for an unreadable one.
bool LoadForCommand(const std::string& path, Project& project, std::ostream& err,
                    const std::string& prefix);

// Gridding progress as a percentage on one line of `err`, rewritten in
// place; only when standard error is a terminal.
class TerminalProgress : public ProgressSink {
public:
    explicit TerminalProgress(std::ostream& err);
    ~TerminalProgress() override;
    void SetProgress(int percent) override;
    bool IsCancelled() const override { return false; }
    // Null when standard error is not a terminal.
    ProgressSink* Sink() { return tty_ ? this : nullptr; }

private:
    std::ostream& err_;
    bool tty_;
    bool shown_ = false;
};

// Runs a raster computation of a chart, with the terminal's progress, and
// turns its failures into one line on `err`: a chart or Kriging system
// beyond the size limits, Kriging that does not solve, memory that runs
// out, or no raster at all.
template <typename Compute>
auto GridForCommand(Compute compute, std::ostream& err, const std::string& prefix, int zoneNumber)
    -> decltype(compute(static_cast<ProgressSink*>(nullptr))) {
    try {
        TerminalProgress progress(err);
        auto grid = compute(progress.Sink());
        if (!grid) {
            err << prefix << "the raster could not be computed (out of memory?)\n";
        }
        return grid;
    } catch (const SizeLimitException& e) {
        err << prefix << "zone " << zoneNumber << ": " << e.what() << "\n";
    } catch (const NumericException& e) {
        err << prefix << "Kriging failed: " << e.what() << "\n";
    } catch (const MatrixException& e) {
        err << prefix << "Kriging failed: " << e.Message() << "\n";
    } catch (const std::bad_alloc&) {
        // The Kriging system grows with the square of the point count.
        err << prefix << "not enough memory for zone " << zoneNumber << "\n";
    }
    return std::nullopt;
}

}  // namespace corvane::cli
