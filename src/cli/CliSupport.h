#pragma once

#include <iosfwd>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "contour/MatrixException.h"
#include "contour/NumericException.h"
#include "contour/SizeLimitException.h"
#include "document/Project.h"
#include "platform/Progress.h"

namespace corvane::cli {

// How a text reads as a whole decimal number: an optional '-' and digits,
// nothing before, between or after them.
enum class NumberText { Ok, NotANumber, OutOfRange };
NumberText ParseWholeNumber(std::string_view text, long long min, long long max, long long& value);
// Whether the text reads as a whole number, whatever its size.
bool IsWholeNumber(std::string_view text);
// A decimal number as strtod writes it (no hexadecimal, infinity or NaN, no
// blanks), within min..max.
NumberText ParseDecimal(std::string_view text, double min, double max, double& value);

// A numeric option and the range of its values, as its usage line states it.
struct IntOption {
    const char* name;  // "--scale"
    int min;
    int max;
};

// The display ratio of a chart: cells of 8 x R pixels. The chart's slider
// runs from 1 to 10; the command line also makes finer rasters, as far as
// the chart size limits allow.
inline constexpr IntOption kScaleOption{"--scale", 1, 100};

// The value of a numeric option. On failure prints
// "<prefix>OPTION needs a whole number in MIN..MAX, not 'TEXT'" and returns
// false (a usage error).
bool ParseIntOption(const IntOption& option, std::string_view text, int& value, std::ostream& err,
                    std::string_view prefix);

// --zone N. Any whole number is taken here; ZoneForCommand judges it against
// the project, so that every number outside 1..zones is the same error.
// Anything else prints "<prefix>--zone needs a whole number, not 'TEXT'" and
// returns false (a usage error).
bool ParseZoneOption(std::string_view text, std::string& zone, std::ostream& err,
                     std::string_view prefix);
// The index of the zone that `zone` names (counted from 1), or -1 after
// printing "<prefix>no zone N: the project has M zones" (bad input).
int ZoneForCommand(const Project& project, const std::string& zone, std::ostream& err,
                   std::string_view prefix);

// The line for an input file that cannot be read: "not a regular file: PATH"
// or "cannot open PATH: reason".
std::string OpenErrorLine(const std::string& path, const std::string& reason);

// Loads a project for a subcommand; on failure prints one line on `err`,
// starting with `prefix` ("corvane-cli grid: "), and returns false: the
// read-error text after the file's name for a damaged file, "not a project
// file: PATH" for a wrong magic or version, OpenErrorLine for an unreadable
// one.
bool LoadForCommand(const std::string& path, Project& project, std::ostream& err,
                    const std::string& prefix);

// Imports a transferred-data file for a subcommand; on failure prints one
// line ("<prefix>PATH: 接收数据错误...", or OpenErrorLine) and returns false.
bool ImportForCommand(const std::string& path, Project& project, std::ostream& err,
                      const std::string& prefix);

// Saves a project for a subcommand; on failure prints
// "<prefix>cannot write PATH: reason" and returns false.
bool SaveForCommand(const std::string& path, const Project& project, std::ostream& err,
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
