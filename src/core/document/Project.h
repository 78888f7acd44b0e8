#pragma once

#include <vector>

#include "document/ProjectHeader.h"
#include "document/ZoneRecord.h"

namespace corvane {

// One open project: the member header and its zones, with the selection
// state the document and its views share. The desktop document owns one;
// the command line and the tests use it directly.
class Project {
public:
    ProjectHeader header;
    std::vector<ZoneRecord> zones;
    int tickedZoneCount = 0;
    int currentZone = -1;

    int ZoneCount() const { return static_cast<int>(zones.size()); }
    bool HasZone(int index) const { return index >= 0 && index < ZoneCount(); }

    // Index rule of the grid and statistics operations: a negative index
    // means the current zone; returns nullptr when that is not a zone.
    ZoneRecord* ResolveZone(int index);
    const ZoneRecord* ResolveZone(int index) const;

    // Drops every zone with all it owns.
    void FreeZones();

    // Back to a fresh project: default header, no zones, nothing selected.
    void Reset();

    // Copies `grid` (rows x cols cells) into the zone's first or second stored
    // raster; does nothing when the index resolves to no zone.
    void SetZoneGrid1(const ZoneGrid& grid, int rows, int cols, int zone) {
        SetZoneGrid(&ZoneRecord::grid1, grid, rows, cols, zone);
    }
    void SetZoneGrid2(const ZoneGrid& grid, int rows, int cols, int zone) {
        SetZoneGrid(&ZoneRecord::grid2, grid, rows, cols, zone);
    }
    // Copies the zone's stored raster into `dest` and returns its size;
    // returns false (and leaves everything alone) when there is no such zone.
    bool GetZoneGrid1(ZoneGrid& dest, int& rows, int& cols, int zone) const {
        return GetZoneGrid(&ZoneRecord::grid1, dest, rows, cols, zone);
    }
    bool GetZoneGrid2(ZoneGrid& dest, int& rows, int& cols, int zone) const {
        return GetZoneGrid(&ZoneRecord::grid2, dest, rows, cols, zone);
    }

    // Recounts the ticked zones into tickedZoneCount and returns it.
    int CountTickedZones();

private:
    void SetZoneGrid(ZoneGrid ZoneRecord::*which, const ZoneGrid& grid, int rows, int cols,
                     int zone);
    bool GetZoneGrid(ZoneGrid ZoneRecord::*which, ZoneGrid& dest, int& rows, int& cols,
                     int zone) const;
};

}  // namespace corvane
