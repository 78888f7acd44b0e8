#pragma once

#include <string>

#include "document/Project.h"
#include "document/ProjectHeader.h"
#include "document/ZoneRecord.h"

// Hand edits of a project: points of a zone, the zone's parameters and the
// member information. The desktop document runs these and then refreshes
// its views; they never talk to the user.
namespace corvane {

// Index of the first point of the zone at (x, y), or -1.
int FindPointAt(const ZoneRecord& zone, int x, int y);

// Gives every point of the zone at (x, y) the potential; returns how many
// points changed their value or were at that place (0: none there).
int OverwritePointsAt(ZoneRecord& zone, int x, int y, int potential);

// Appends a point at the end of the zone's points.
void AppendPoint(ZoneRecord& zone, const PointRecord& point);

// Edit and delete act on the zone's selected point and need more than one
// point in the zone, so that a zone never loses its last point.
bool CanEditOrDeletePoint(const ZoneRecord& zone);
// Replaces only the potential of the selected point.
bool SetCurrentPointPotential(ZoneRecord& zone, int potential);
// Removes the selected point, keeps the order of the rest, clears the selection.
bool DeleteCurrentPoint(ZoneRecord& zone);

// Scales the points' positions to new spacings: x *= newX / old spacingX
// (a factor of 1 for a new spacing <= 0), truncated toward zero, the same
// for y. Does nothing when both new spacings are <= 0, the zone has no points
// or an old spacing is <= 0. The stored spacings are left to the caller.
void RescalePositions(ZoneRecord& zone, int newSpacingX, int newSpacingY);

// The values of the zone-parameters panel (texts in UTF-8).
struct ZoneParameters {
    std::string zoneName;
    std::string zoneDesc;
    int testType = kPotentialTest;
    int spacingX = 20;
    int spacingY = 20;
    int temperature = 20;
};

// Accepted ranges of the panel's numbers.
inline constexpr int kSpacingXMin = 1;
inline constexpr int kSpacingYMin = 0;
inline constexpr int kSpacingMax = 1000;
inline constexpr int kTemperatureMin = 0;
inline constexpr int kTemperatureMax = 100;

ZoneParameters ZoneParametersOf(const ZoneRecord& zone);

// Applies the panel's values to the zone: names (cut to their fields),
// positions rescaled to changed spacings, the colour range of a changed test
// type, and the segment bounds dropped when the test-type box triggered the
// apply. Returns false (zone untouched) when nothing differs.
bool ApplyZoneParameters(ZoneRecord& zone, const ZoneParameters& values, bool fromTestTypeBox);

// The colour range a zone of the test type starts with.
void SetDefaultColourRange(ZoneRecord& zone, int testType);

// A test date as the date picker can show it: a year outside 1971..2037
// becomes 1971, a month outside 1..12 or a day outside 1..31 becomes 1.
struct TestDate {
    int year;
    int month;
    int day;
    friend bool operator==(const TestDate&, const TestDate&) = default;
};
TestDate ClampTestDate(const MemberInfo& member);

// Stores UTF-8 text in a member field cut to 31 bytes on a character
// boundary; returns whether the stored bytes changed.
bool SetMemberText(FixedText<32>& field, const std::string& utf8);

}  // namespace corvane
