#include "document/ZoneEditing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

int FindPointAt(const ZoneRecord& zone, int x, int y) {
    auto it = std::find_if(zone.points.begin(), zone.points.end(),
                           [&](const PointRecord& p) { return p.x == x && p.y == y; });
    return it == zone.points.end() ? -1 : static_cast<int>(it - zone.points.begin());
}

int OverwritePointsAt(ZoneRecord& zone, int x, int y, int potential) {
    int found = 0;
    for (PointRecord& p : zone.points) {
        if (p.x == x && p.y == y) {
            p.potential = potential;
            ++found;
        }
    }
    return found;
}

void AppendPoint(ZoneRecord& zone, const PointRecord& point) {
    zone.points.push_back(point);
}

bool CanEditOrDeletePoint(const ZoneRecord& zone) {
    return zone.PointCount() > 1 && zone.currentPoint >= 0 && zone.currentPoint < zone.PointCount();
}

bool SetCurrentPointPotential(ZoneRecord& zone, int potential) {
    if (!CanEditOrDeletePoint(zone)) {
        return false;
    }
    zone.points[static_cast<std::size_t>(zone.currentPoint)].potential = potential;
    return true;
}

bool DeleteCurrentPoint(ZoneRecord& zone) {
    if (!CanEditOrDeletePoint(zone)) {
        return false;
    }
    zone.points.erase(zone.points.begin() + zone.currentPoint);
    zone.currentPoint = -1;
    return true;
}

namespace {

// A position times a factor, truncated toward zero. A position from a crafted
// file times a large factor leaves the range a stored position can hold; it
// stays at the end of that range instead of wrapping.
std::int32_t ScalePosition(std::int32_t position, float factor) {
    const double scaled = std::trunc(static_cast<double>(static_cast<float>(position) * factor));
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(scaled, kLow, kHigh));
}

}  // namespace

void RescalePositions(ZoneRecord& zone, int newSpacingX, int newSpacingY) {
    if ((newSpacingX <= 0 && newSpacingY <= 0) || zone.points.empty() || zone.spacingX <= 0 ||
        zone.spacingY <= 0) {
        return;
    }
    // The factors are single precision on purpose: positions are whole cm and
    // the truncation below is what the stored projects were made with.
    const float fx = newSpacingX > 0 ? static_cast<float>(newSpacingX) / zone.spacingX : 1.0f;
    const float fy = newSpacingY > 0 ? static_cast<float>(newSpacingY) / zone.spacingY : 1.0f;
    for (PointRecord& p : zone.points) {
        p.x = ScalePosition(p.x, fx);
        p.y = ScalePosition(p.y, fy);
    }
}

ZoneParameters ZoneParametersOf(const ZoneRecord& zone) {
    ZoneParameters v;
    v.zoneName = zone.zoneName.Utf8();
    v.zoneDesc = zone.zoneDesc.Utf8();
    v.testType = zone.IsPotentialTest() ? kPotentialTest : kGradientTest;
    v.spacingX = zone.spacingX;
    v.spacingY = zone.spacingY;
    v.temperature = zone.temperature;
    return v;
}

void SetDefaultColourRange(ZoneRecord& zone, int testType) {
    if (testType == kPotentialTest) {
        zone.rangeHigh = -50;
        zone.rangeLow = -400;
    } else {
        zone.rangeHigh = 250;
        zone.rangeLow = 50;
    }
}

bool ApplyZoneParameters(ZoneRecord& zone, const ZoneParameters& values, bool fromTestTypeBox) {
    FixedText<32> name;
    name.SetUtf8(values.zoneName);
    FixedText<32> desc;
    desc.SetUtf8(values.zoneDesc);
    const int oldType = zone.IsPotentialTest() ? kPotentialTest : kGradientTest;
    const int newType = values.testType == kPotentialTest ? kPotentialTest : kGradientTest;
    if (name.Gbk() == zone.zoneName.Gbk() && desc.Gbk() == zone.zoneDesc.Gbk() &&
        values.spacingX == zone.spacingX && values.spacingY == zone.spacingY &&
        values.temperature == zone.temperature && newType == oldType) {
        return false;
    }
    // Unchanged names keep their field bytes, also those after the terminator.
    if (name.Gbk() != zone.zoneName.Gbk()) {
        zone.zoneName = name;
    }
    if (desc.Gbk() != zone.zoneDesc.Gbk()) {
        zone.zoneDesc = desc;
    }
    if (values.spacingX != zone.spacingX) {
        RescalePositions(zone, values.spacingX, 0);
    }
    if (values.spacingY != zone.spacingY) {
        RescalePositions(zone, 0, values.spacingY);
    }
    if (newType != oldType) {
        SetDefaultColourRange(zone, newType);
    }
    zone.spacingX = values.spacingX;
    zone.spacingY = values.spacingY;
    zone.temperature = values.temperature;
    zone.testType = newType;
    if (fromTestTypeBox) {
        zone.segments.clear();
    }
    return true;
}

TestDate ClampTestDate(const MemberInfo& member) {
    TestDate d{member.testYear, member.testMonth, member.testDay};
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

bool SetMemberText(FixedText<32>& field, const std::string& utf8) {
    FixedText<32> next;
    next.SetUtf8(utf8);
    if (next.Gbk() == field.Gbk()) {
        return false;
    }
    field = next;
    return true;
}

}  // namespace corvane
