#pragma once

#include <string>

#include "platform/SettingsSlotFile.h"

namespace corvane {

// Header, footer and page number of the printed record sheet. The print-setup
// dialog and every print keep their own copy; the settings file in the
// temporary directory is the only link between them.
struct PrintSettings {
    static constexpr int kMaxTextChars = 40;  // what the dialog lets the user type
    static constexpr int kMinStartPage = 1;
    static constexpr int kMaxStartPage = 50;
    static constexpr int kPageNumberFormats = 5;  // "1", ".1.", "--1--", "第1页", "共1页   第1页"
    static constexpr int kPageNumberPositions = 6;  // top left, centre, right; bottom left, ...
    enum Position { kTopLeft, kTopCentre, kTopRight, kBottomLeft, kBottomCentre, kBottomRight };

    int startPage = 1;       // the number printed on the first page
    std::string headerText;  // UTF-8; the maker's name by default
    std::string footerText;  // UTF-8; the maker's name by default
    int pageNumberFormat = 2;
    int pageNumberPosition = kBottomCentre;
    bool printHeader = true;
    bool printPageNumber = true;
    bool printFooter = false;

    PrintSettings();
    bool PageNumberAtTop() const { return pageNumberPosition <= kTopRight; }

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

// The print settings file "QMT1_0PrintSet<n>.ini" in `directory` (which ends
// in a separator): 454 bytes, the marker, the two texts in 200-byte GBK
// fields, then start page, format, position and the three ticks as 32-bit
// little-endian integers.
SettingsSlotFile PrintSettingsFile(const std::string& directory);
inline constexpr std::size_t kPrintSettingsFileSize = 454;

// Reads the first marked slot into `settings`; on Missing or NoMarker the
// settings are left alone. Values a file holds outside their range (a start
// page of 0, format 9) come back as their defaults.
SettingsSlotFile::ReadStatus ReadPrintSettings(const std::string& directory,
                                               PrintSettings& settings);
// The same for one named file (the command line's --settings).
SettingsSlotFile::ReadStatus ReadPrintSettingsFile(const std::string& path,
                                                   PrintSettings& settings);
// Writes slot 0. The texts are cut on a character boundary to fit their
// fields. False with the reason in `error` when the file cannot be written.
bool WritePrintSettings(const std::string& directory, const PrintSettings& settings,
                        std::string* error = nullptr);

// The page number printed on page `page` (from 1) of a print of `pageCount`
// pages: startPage + page - 1 in the chosen format; the last format names the
// total (startPage + pageCount - 1) first.
std::string PageNumberText(const PrintSettings& settings, int page, int pageCount);

}  // namespace corvane
