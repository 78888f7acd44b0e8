#include "reports/ReportSettingsFile.h"

#include <array>
#include <chrono>
#include <cstring>

#include "text/FixedText.h"

namespace corvane {
namespace {

constexpr char kBaseName[] = "QMT1_0ReportSet";
constexpr char kMarker[] = "RIVUDURAD_QMT10_REPORT";
using TextField = FixedText<kReportSettingsTextSize>;
constexpr std::size_t kMarkerSize = SettingsSlotFile::kMarkerSize;
constexpr std::size_t kTextCount = 12;
constexpr std::size_t kDatesOffset = kMarkerSize + kTextCount * kReportSettingsTextSize;
constexpr std::size_t kContentSize = kReportSettingsFileSize - kMarkerSize;
static_assert(kDatesOffset + 24 == kReportSettingsFileSize);

// The text members in file order.
template <typename Settings>
auto TextsInFileOrder(Settings& s) {
    return std::array{&s.reportNumber,     &s.projectName,       &s.projectAddress,
                      &s.structure,        &s.instrument,        &s.participants,
                      &s.testContent,      &s.commissioningUnit, &s.testingUnit,
                      &s.constructionUnit, &s.supervisionUnit,   &s.designUnit};
}

ReportDate LimitDate(ReportDate d) {
    if (d.year < 1971 || d.year > 2037) {
        d.year = 1971;
    }
    if (d.month < 1 || d.month > 12) {
        d.month = 1;
    }
    if (d.day < 1 || d.day > 31) {
        d.day = 1;
    }
    return d;
}

// A day past the month's end runs on into the next month, as the C
// library's calendar arithmetic does (the 30th of February is the 2nd of March).
ReportDate CalendarDate(ReportDate d) {
    using namespace std::chrono;
    const sys_days first = year{d.year} / month{static_cast<unsigned>(d.month)} / day{1};
    const year_month_day real{first + days{d.day - 1}};
    return {static_cast<int>(real.year()), static_cast<int>(static_cast<unsigned>(real.month())),
            static_cast<int>(static_cast<unsigned>(real.day()))};
}

void AppendInt(std::vector<std::uint8_t>& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
}

std::int32_t IntAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(bytes[offset + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

// The file's content after the marker field, as the slots hold it.
std::vector<std::uint8_t> Content(const ReportSettings& settings) {
    const std::vector<std::uint8_t> file = EncodeReportSettings(settings);
    return {file.begin() + static_cast<std::ptrdiff_t>(kMarkerSize), file.end()};
}

// Decodes slot content (the file after its marker field).
SettingsSlotFile::ReadStatus DecodeIfFound(SettingsSlotFile::ReadStatus status,
                                           const std::vector<std::uint8_t>& content,
                                           ReportSettings& settings) {
    if (status == SettingsSlotFile::ReadStatus::Found) {
        std::vector<std::uint8_t> file(kMarkerSize, 0);
        file.insert(file.end(), content.begin(), content.end());
        DecodeReportSettings(file, settings);
    }
    return status;
}

}  // namespace

SettingsSlotFile ReportSettingsSlots(const std::string& directory) {
    return SettingsSlotFile(directory, kBaseName, kMarker);
}

std::vector<std::uint8_t> EncodeReportSettings(const ReportSettings& settings) {
    std::vector<std::uint8_t> out(kMarkerSize, 0);
    std::memcpy(out.data(), kMarker, sizeof kMarker - 1);
    out.reserve(kReportSettingsFileSize);
    for (const std::string* text : TextsInFileOrder(settings)) {
        TextField field;
        field.SetUtf8(*text);
        out.insert(out.end(), field.bytes.begin(), field.bytes.end());
    }
    for (const ReportDate& date : {settings.startDate, settings.testDate}) {
        const ReportDate d = LimitDate(date);
        AppendInt(out, d.year);
        AppendInt(out, d.month);
        AppendInt(out, d.day);
    }
    return out;
}

void DecodeReportSettings(std::span<const std::uint8_t> bytes, ReportSettings& settings) {
    std::size_t offset = kMarkerSize;
    for (std::string* text : TextsInFileOrder(settings)) {
        if (offset + kReportSettingsTextSize > bytes.size()) {
            break;
        }
        TextField field;
        std::memcpy(field.bytes.data(), bytes.data() + offset, kReportSettingsTextSize);
        *text = field.Utf8();
        offset += kReportSettingsTextSize;
    }
    std::size_t dateOffset = kDatesOffset;
    for (ReportDate* date : {&settings.startDate, &settings.testDate}) {
        if (dateOffset + 12 > bytes.size()) {
            break;
        }
        const ReportDate stored{IntAt(bytes, dateOffset), IntAt(bytes, dateOffset + 4),
                                IntAt(bytes, dateOffset + 8)};
        *date = CalendarDate(LimitDate(stored));
        dateOffset += 12;
    }
}

std::string LoadReportSettings(const std::string& directory, ReportSettings& settings) {
    std::vector<std::uint8_t> content;
    switch (DecodeIfFound(ReportSettingsSlots(directory).Read(kContentSize, content), content,
                          settings)) {
        case SettingsSlotFile::ReadStatus::Found:
            return {};
        case SettingsSlotFile::ReadStatus::Missing:
            return SaveReportSettings(directory, settings) ? std::string()
                                                           : kWriteSettingsFailedText;
        case SettingsSlotFile::ReadStatus::NoMarker:
            break;
    }
    return kReadSettingsFailedText;
}

SettingsSlotFile::ReadStatus ReadReportSettingsFile(const std::string& path,
                                                    ReportSettings& settings) {
    std::vector<std::uint8_t> content;
    return DecodeIfFound(ReportSettingsSlots(std::string()).ReadFile(path, kContentSize, content),
                         content, settings);
}

bool SaveReportSettings(const std::string& directory, const ReportSettings& settings,
                        std::string* error) {
    return ReportSettingsSlots(directory).Write(Content(settings), error);
}

}  // namespace corvane
