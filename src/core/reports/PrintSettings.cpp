#include "reports/PrintSettings.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/MakerName.h"
#include "text/FixedText.h"

namespace corvane {
namespace {

constexpr std::size_t kTextField = 200;
constexpr std::size_t kContentSize = 2 * kTextField + 6 * 4;
static_assert(SettingsSlotFile::kMarkerSize + kContentSize == kPrintSettingsFileSize);

void PutInt(std::vector<std::uint8_t>& out, int value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

int GetInt(const std::uint8_t* p) {
    return static_cast<int>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& utf8) {
    FixedText<kTextField> field;
    field.SetUtf8(utf8);
    out.insert(out.end(), field.bytes.begin(), field.bytes.end());
}

std::string GetText(const std::uint8_t* p) {
    FixedText<kTextField> field;
    std::memcpy(field.bytes.data(), p, kTextField);
    return field.Utf8();
}

int InRangeOr(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

void Decode(const std::vector<std::uint8_t>& content, PrintSettings& settings) {
    const PrintSettings defaults;
    const std::uint8_t* p = content.data();
    settings.headerText = GetText(p);
    settings.footerText = GetText(p + kTextField);
    p += 2 * kTextField;
    settings.startPage = InRangeOr(GetInt(p), PrintSettings::kMinStartPage,
                                   PrintSettings::kMaxStartPage, defaults.startPage);
    settings.pageNumberFormat = InRangeOr(GetInt(p + 4), 0, PrintSettings::kPageNumberFormats - 1,
                                          defaults.pageNumberFormat);
    settings.pageNumberPosition = InRangeOr(
        GetInt(p + 8), 0, PrintSettings::kPageNumberPositions - 1, defaults.pageNumberPosition);
    settings.printHeader = GetInt(p + 12) != 0;
    settings.printPageNumber = GetInt(p + 16) != 0;
    settings.printFooter = GetInt(p + 20) != 0;
}

SettingsSlotFile::ReadStatus DecodeIfFound(SettingsSlotFile::ReadStatus status,
                                           const std::vector<std::uint8_t>& content,
                                           PrintSettings& settings) {
    if (status == SettingsSlotFile::ReadStatus::Found) {
        Decode(content, settings);
    }
    return status;
}

}  // namespace

PrintSettings::PrintSettings() : headerText(kMakerName), footerText(kMakerName) {}

SettingsSlotFile PrintSettingsFile(const std::string& directory) {
    return SettingsSlotFile(directory, "QMT1_0PrintSet", "RIVUDURAD_QMT10_PRINT");
}

SettingsSlotFile::ReadStatus ReadPrintSettings(const std::string& directory,
                                               PrintSettings& settings) {
    std::vector<std::uint8_t> content;
    const auto status = PrintSettingsFile(directory).Read(kContentSize, content);
    return DecodeIfFound(status, content, settings);
}

SettingsSlotFile::ReadStatus ReadPrintSettingsFile(const std::string& path,
                                                   PrintSettings& settings) {
    std::vector<std::uint8_t> content;
    const auto status = PrintSettingsFile(std::string()).ReadFile(path, kContentSize, content);
    return DecodeIfFound(status, content, settings);
}

bool WritePrintSettings(const std::string& directory, const PrintSettings& settings,
                        std::string* error) {
    std::vector<std::uint8_t> content;
    content.reserve(kContentSize);
    PutText(content, settings.headerText);
    PutText(content, settings.footerText);
    for (int value :
         {settings.startPage, settings.pageNumberFormat, settings.pageNumberPosition,
          int(settings.printHeader), int(settings.printPageNumber), int(settings.printFooter)}) {
        PutInt(content, value);
    }
    return PrintSettingsFile(directory).Write(content, error);
}

std::string PageNumberText(const PrintSettings& settings, int page, int pageCount) {
    // In 64 bits: a start page read from elsewhere must not overflow.
    const long long n = static_cast<long long>(settings.startPage) + page - 1;
    const std::string number = std::to_string(n);
    switch (settings.pageNumberFormat) {
        case 0:
            return number;
        case 1:
            return "." + number + ".";
        case 3:
            return "第" + number + "页";
        case 4:
            return "共" +
                   std::to_string(static_cast<long long>(settings.startPage) + pageCount - 1) +
                   "页   第" + number + "页";
        default:
            return "--" + number + "--";
    }
}

}  // namespace corvane
