#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reports/ReportSettings.h"

// The report settings file "QMT1_0ReportSet<slot>.ini" (2454 raw bytes): the
// marker field, the twelve texts as 200-byte GBK fields, then the start date
// and the test date as three little-endian 32-bit integers each.
namespace corvane {

inline constexpr char kReportSettingsBaseName[] = "QMT1_0ReportSet";
inline constexpr char kReportSettingsMarker[] = "RIVUDURAD_QMT10_REPORT";
inline constexpr std::size_t kReportSettingsFileSize = 2454;
inline constexpr std::size_t kReportSettingsTextSize = 200;

inline constexpr char kReadSettingsFailedText[] = "读设置文件失败！";
inline constexpr char kWriteSettingsFailedText[] = "写设置文件失败！";

// The file image. Dates outside 1971..2037, months outside 1..12 and days
// outside 1..31 are written as 1971, 1 and 1.
std::vector<std::uint8_t> EncodeReportSettings(const ReportSettings& settings);

// Whether a file image begins with the report settings marker.
bool IsReportSettingsFile(std::span<const std::uint8_t> bytes);

// Reads a file image whose marker matched into `settings`. A field that the
// image does not hold completely keeps its value; dates are limited as the
// writer limits them and then made a real calendar date (a day past the
// month's end runs on into the next month).
void DecodeReportSettings(std::span<const std::uint8_t> bytes, ReportSettings& settings);

// The settings dialog's reading at start-up, from the slots in `dir`: a
// matching slot is read; when a slot is missing before any match, `settings`
// (the defaults) is written to slot 0. Returns the message to show, if any:
// kReadSettingsFailedText when all slots are foreign, kWriteSettingsFailedText
// when the defaults could not be written.
std::string LoadReportSettings(const std::string& dir, ReportSettings& settings);

// Writes slot 0; false (the caller shows kWriteSettingsFailedText) on failure.
bool SaveReportSettings(const std::string& dir, const ReportSettings& settings,
                        std::string* error = nullptr);

}  // namespace corvane
