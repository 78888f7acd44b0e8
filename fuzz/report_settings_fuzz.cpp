// Feeds arbitrary bytes to the report settings reader: it must never read
// past the input, and once written by the writer (which stores what GBK
// cannot hold as '?') the settings must read back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "reports/ReportSettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::ReportSettings settings;
    corvane::DecodeReportSettings({data, size}, settings);
    const auto image = corvane::EncodeReportSettings(settings);
    corvane::ReportSettings again;
    corvane::DecodeReportSettings(image, again);
    if (corvane::EncodeReportSettings(again) != image) {
        std::abort();
    }
    return 0;
}
