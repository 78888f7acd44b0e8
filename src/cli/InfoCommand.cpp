#include <cstdio>
#include <ostream>

#include "CliCommand.h"
#include "CliSupport.h"
#include "assessment/ResultPanelTexts.h"
#include "document/ProjectFile.h"
#include "platform/JsonWriter.h"

namespace corvane::cli {
namespace {

constexpr char kUsage[] = "usage: corvane-cli info FILE.xsy [--json] [--points]\n";

std::string DateText(const MemberInfo& m) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", m.testYear, m.testMonth, m.testDay);
    return buf;
}

std::string TestTypeName(const ZoneRecord& z) {
    return z.IsPotentialTest() ? "电位测试" : "梯度测试";
}

void WriteJson(const Project& p, bool withPoints, std::ostream& out) {
    JsonWriter j;
    j.BeginObject();
    j.Key("memberName").String(p.header.member.memberName.Utf8());
    j.Key("memberDesc").String(p.header.member.memberDesc.Utf8());
    j.Key("testDate").String(DateText(p.header.member));
    j.Key("zoneCount").Int(p.ZoneCount());
    j.Key("zones").BeginArray();
    for (int i = 0; i < p.ZoneCount(); ++i) {
        const ZoneRecord& z = p.zones[static_cast<std::size_t>(i)];
        j.BeginObject();
        j.Key("index").Int(i);
        j.Key("zoneName").String(z.zoneName.Utf8());
        j.Key("zoneDesc").String(z.zoneDesc.Utf8());
        j.Key("testType").Int(z.testType);
        j.Key("ticked").Bool(z.ticked != 0);
        j.Key("pointCount").Int(z.PointCount());
        j.Key("spacingX").Int(z.spacingX);
        j.Key("spacingY").Int(z.spacingY);
        j.Key("temperature").Int(z.temperature);
        j.Key("rangeHigh").Int(z.rangeHigh);
        j.Key("rangeLow").Int(z.rangeLow);
        j.Key("max").Int(z.stats.maxPotential);
        j.Key("min").Int(z.stats.minPotential);
        j.Key("mean").Int(z.stats.meanPotential);
        j.Key("classCounts").BeginArray();
        for (int c : ResultClassCounts(z)) {
            j.Int(c);
        }
        j.EndArray();
        if (withPoints) {
            j.Key("points").BeginArray();
            for (const PointRecord& pt : z.points) {
                j.BeginArray().Int(pt.x).Int(pt.y).Int(pt.potential).EndArray();
            }
            j.EndArray();
        }
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    out << j.Text() << "\n";
}

void WriteText(const Project& p, const std::string& path, bool withPoints, std::ostream& out) {
    const MemberInfo& m = p.header.member;
    out << "Project:     " << path << "\n"
        << "Member:      " << m.memberName.Utf8() << "\n"
        << "Description: " << m.memberDesc.Utf8() << "\n"
        << "Test date:   " << DateText(m) << "\n"
        << "Zones:       " << p.ZoneCount() << " (" << p.tickedZoneCount << " ticked)\n";
    for (int i = 0; i < p.ZoneCount(); ++i) {
        const ZoneRecord& z = p.zones[static_cast<std::size_t>(i)];
        const ResultPanelTexts t = MakeResultPanelTexts(z, p.header);
        out << "\nZone " << i + 1 << ": " << z.zoneName.Utf8();
        if (!z.zoneDesc.Empty()) {
            out << " (" << z.zoneDesc.Utf8() << ")";
        }
        out << (z.ticked ? "  [ticked]" : "") << "\n"
            << "  " << TestTypeName(z) << ", " << z.PointCount() << " points, spacing "
            << z.spacingX << " x " << z.spacingY << " cm, " << z.temperature << " °C, range "
            << z.rangeLow << ".." << z.rangeHigh << " mV\n";
        if (z.points.empty()) {
            continue;
        }
        out << "  N=" << t.pointTotal << "  mean " << t.mean << "  range " << t.range << "\n";
        for (const ResultRow& row : t.rows) {
            out << "    " << row.level << "\t" << row.count << "\t" << row.ratio << "\t"
                << row.probability << "\n";
        }
        if (withPoints) {
            for (const PointRecord& pt : z.points) {
                out << "    (" << pt.x << ", " << pt.y << ") " << pt.potential << " mV\n";
            }
        }
    }
}

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path;
    bool json = false;
    bool points = false;
    for (const std::string& a : args) {
        if (a == "--json") {
            json = true;
        } else if (a == "--points") {
            points = true;
        } else if (!a.empty() && a[0] == '-') {
            err << "corvane-cli info: unknown option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (path.empty()) {
            path = a;
        } else {
            err << "corvane-cli info: more than one file given\n" << kUsage;
            return kExitUsage;
        }
    }
    if (path.empty()) {
        err << kUsage;
        return kExitUsage;
    }

    Project project;
    if (!LoadForCommand(path, project, err, "corvane-cli info: ")) {
        return kExitBadInput;
    }
    if (json) {
        WriteJson(project, points, out);
    } else {
        WriteText(project, path, points, out);
    }
    return kExitOk;
}

const CommandRegistration kInfoCommand{"info", "info FILE.xsy [--json] [--points]", RunInfo};

}  // namespace
}  // namespace corvane::cli
