#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/SettingsSlotFile.h"
#include "reports/ReportSettings.h"

// The report settings file "QMT1_0ReportSet<slot>.ini" (2454 raw bytes): the
// marker field, the twelve texts as 200-byte GBK fields, then the start date
// and the test date as three little-endian 32-bit integers each.
namespace corvane {

inline constexpr std::size_t kReportSettingsFileSize = 2454;
inline constexpr std::size_t kReportSettingsTextSize = 200;

// The slots in `directory` (which ends in a separator).
SettingsSlotFile ReportSettingsSlots(const std::string& directory);

// The whole file. Years outside 1971..2037, months outside 1..12 and days
// outside 1..31 are written as 1971, 1 and 1.
std::vector<std::uint8_t> EncodeReportSettings(const ReportSettings& settings);

// Reads a whole file (its marker is not looked at) into `settings`. A field
// the bytes do not hold completely keeps its value; dates are limited as the
// writer limits them and then made a real calendar date (a day past the
// month's end runs on into the next month).
void DecodeReportSettings(std::span<const std::uint8_t> bytes, ReportSettings& settings);

// The settings dialog's reading at start-up: the first slot with the marker
// is read; when a slot is missing before any match, `settings` (the defaults)
// is written to slot 0. Returns the message to show, if any:
// kReadSettingsFailedText when every slot is foreign, kWriteSettingsFailedText
// when the defaults could not be written.
std::string LoadReportSettings(const std::string& directory, ReportSettings& settings);

// One named file (the command line's --settings); `settings` is left alone
// unless it is Found.
SettingsSlotFile::ReadStatus ReadReportSettingsFile(const std::string& path,
                                                    ReportSettings& settings);

// Writes slot 0; false (the caller shows kWriteSettingsFailedText) on failure.
bool SaveReportSettings(const std::string& directory, const ReportSettings& settings,
                        std::string* error = nullptr);

}  // namespace corvane
