#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "document/Project.h"

namespace corvane {

// Largest zone count and largest grid index the import accepts.
inline constexpr int kTransferLimit = 1008;
inline constexpr std::size_t kTransferHeaderSize = 16;
inline constexpr std::size_t kTransferEntrySize = 16;
inline constexpr std::size_t kTransferPointSize = 6;
// Values are limited to this magnitude in mV.
inline constexpr int kTransferValueLimit = 1999;

enum class ImportStatus {
    Ok,            // the file's zones replaced the project's
    Empty,         // the instrument holds no zone: the project is left empty, no message
    OpenFailed,    // no file: the project is untouched (kOpenTempFileFailedText)
    ReceiveError,  // bad or short data (kReceiveErrorText); zones read before the fault stay
};

// The message the user sees for a status, or nullptr for none.
const char* ImportStatusText(ImportStatus status);

// Replaces the project's zones with those of a transferred-data image and
// resets its header. Every zone that has points gets its statistics; the
// current zone becomes 0 (-1 without zones) and the tick count is recounted.
ImportStatus ImportTransferData(std::span<const std::uint8_t> bytes, Project& project);

// Reads the file and imports it; `error` receives the system's reason when the
// file cannot be read (the project is then untouched).
ImportStatus ImportTransferFile(const std::filesystem::path& path, Project& project,
                                std::string* error = nullptr);

// The zone-number character of one entry byte: 0-9 and A-Z for 0..35, '0'
// for anything else.
char ZoneNumberChar(std::uint8_t value);

// The value of a point record's sign-and-magnitude field, limited to
// +-1999 and negated for a gradient-test zone.
std::int32_t TransferValue(std::uint16_t raw, std::int32_t testType);

}  // namespace corvane
