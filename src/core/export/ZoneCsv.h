#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/Project.h"

namespace corvane {

// The points of the project's ticked zones as CSV for spreadsheet programs:
// UTF-8 with a byte-order mark, CRLF line ends, a header row, then one row
// per point: zone number (from 1, the zone's place in the project), point
// index (from 1), x cm, y cm, value mV (as measured), the judgement text and
// the corrosion probability of the value's band on the criteria of the zone's
// test type (a potential judged on the copper/copper-sulphate scale of the
// project's electrode).
std::string ZonePointsCsv(const Project& project);

// The header row ZonePointsCsv writes (without the line end).
extern const char kZoneCsvHeader[];

// A row of a CSV to import that could not be read: its line number in the
// file (from 1) and why, in Chinese.
struct CsvRowError {
    int line = 0;
    std::string message;
};

// One zone read from a CSV: its key (the zone column of an exported file,
// empty for a plain x, y, value file) and its points in file order.
struct CsvZone {
    std::string key;
    std::vector<PointRecord> points;
};

// What a CSV holds. A file is either the export above (the header row
// recognised; its rows grouped by the zone column into zones in order of
// first appearance) or rows of x, y, value in cm and mV separated by commas,
// semicolons or tabs, with an optional header row of text. Numbers may carry
// decimals and are rounded to whole cm and mV. Blank lines are skipped.
struct CsvImport {
    std::vector<CsvZone> zones;
    std::vector<CsvRowError> errors;

    bool Ok() const { return errors.empty() && !zones.empty(); }
};

CsvImport ReadZoneCsv(std::string_view text);

// The raster spacing of positions along one axis: the greatest common
// divisor of the gaps between the distinct positions, 20 when there is no
// gap, at most 1000.
int DetectSpacing(std::vector<int> positions);

// A new zone of the test type holding the points, its spacings detected from
// their positions, its name cut to its field.
ZoneRecord MakeImportedZone(const CsvZone& source, const std::string& name, int testType);

// The zones of a read CSV, to be added to a project (whose criteria their
// statistics are then computed on). One zone is named
// `name`; several are named "name-KEY" from the file's zone column (only KEY
// when `name` is empty).
std::vector<ZoneRecord> ImportedZones(const CsvImport& csv, const std::string& name, int testType);

// Reads a CSV file; false (with the reason in `error`) when it cannot be read.
bool ReadZoneCsvFile(const std::string& path, CsvImport& csv, std::string& error);
// Writes ZonePointsCsv of the project atomically; false with the reason.
bool WriteZoneCsvFile(const std::string& path, const Project& project, std::string& error);

}  // namespace corvane
