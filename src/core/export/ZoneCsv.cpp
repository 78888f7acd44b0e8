#include "export/ZoneCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "assessment/PointJudgement.h"
#include "document/ZoneEditing.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtil.h"

namespace corvane {

const char kZoneCsvHeader[] = "测区,测点序号,X(cm),Y(cm),测值(mV),判定,锈蚀概率";

namespace {

constexpr int kMaxPointsPerZone = 20000;

// A field quoted when it holds a separator, a quote or a line end.
std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) {
        return s;
    }
    std::string q = "\"";
    for (char c : s) {
        q += c;
        if (c == '"') {
            q += '"';
        }
    }
    return q + "\"";
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits one line at the separator, honouring double quotes.
std::vector<std::string> SplitFields(std::string_view line, char separator) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& f : fields) {
        f = std::string(Trim(f));
    }
    return fields;
}

char SeparatorOf(std::string_view line) {
    for (char c : {',', ';', '\t'}) {
        if (line.find(c) != std::string_view::npos) {
            return c;
        }
    }
    return ',';
}

// A number rounded to a whole value within 32 bits; false for anything else.
bool WholeValue(const std::string& field, int& out) {
    double v = 0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, v);
    if (field.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) {
        return false;
    }
    const double r = std::round(v);
    if (r < -2147483648.0 || r > 2147483647.0) {
        return false;
    }
    out = static_cast<int>(r);
    return true;
}

bool AnyNumber(const std::vector<std::string>& fields) {
    int v = 0;
    return std::any_of(fields.begin(), fields.end(),
                       [&](const std::string& f) { return WholeValue(f, v); });
}

}  // namespace

std::string ZonePointsCsv(const Project& project) {
    std::string out = "\xEF\xBB\xBF";
    out += kZoneCsvHeader;
    out += "\r\n";
    for (int z = 0; z < project.ZoneCount(); ++z) {
        const ZoneRecord& zone = project.zones[static_cast<std::size_t>(z)];
        if (!zone.ticked) {
            continue;
        }
        const CorrosionCriteria& criteria = CriteriaOf(project.header, zone.testType);
        for (int i = 0; i < zone.PointCount(); ++i) {
            const PointRecord& p = zone.points[static_cast<std::size_t>(i)];
            const int band =
                FindBand(criteria, JudgedValue(project.header, zone.testType, p.potential));
            out += std::to_string(z + 1) + ',' + std::to_string(i + 1) + ',' + std::to_string(p.x) +
                   ',' + std::to_string(p.y) + ',' + std::to_string(p.potential) + ',' +
                   CsvField(JudgementText(project.header, zone.testType, p.potential)) + ',' +
                   ProbabilityText(criteria, band) + "\r\n";
        }
    }
    return out;
}

CsvImport ReadZoneCsv(std::string_view text) {
    CsvImport result;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    bool exported = false;
    bool first = true;
    int lineNumber = 0;
    auto zoneFor = [&](const std::string& key) -> CsvZone& {
        for (CsvZone& z : result.zones) {
            if (z.key == key) {
                return z;
            }
        }
        result.zones.push_back({key, {}});
        return result.zones.back();
    };
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> fields = SplitFields(line, SeparatorOf(line));
        if (first) {
            first = false;
            if (line == kZoneCsvHeader) {
                exported = true;
                continue;
            }
            if (!AnyNumber(fields)) {
                continue;  // a header row of its own
            }
        }
        const std::size_t needed = exported ? 5 : 3;
        if (fields.size() < needed) {
            result.errors.push_back(
                {lineNumber, "第" + std::to_string(lineNumber) + "行：应有" +
                                 std::to_string(needed) + "列（" +
                                 (exported ? "测区、测点序号、X、Y、测值" : "X、Y、测值") +
                                 "），只有" + std::to_string(fields.size()) + "列"});
            continue;
        }
        const std::size_t base = exported ? 2 : 0;
        PointRecord p;
        const char* names[] = {"X", "Y", "测值"};
        int* targets[] = {&p.x, &p.y, &p.potential};
        bool ok = true;
        for (std::size_t k = 0; k < 3 && ok; ++k) {
            if (!WholeValue(fields[base + k], *targets[k])) {
                result.errors.push_back({lineNumber, "第" + std::to_string(lineNumber) + "行：" +
                                                         names[k] + "不是数值：\"" +
                                                         fields[base + k] + "\""});
                ok = false;
            }
        }
        if (!ok) {
            continue;
        }
        CsvZone& zone = zoneFor(exported ? fields[0] : std::string());
        if (static_cast<int>(zone.points.size()) >= kMaxPointsPerZone) {
            result.errors.push_back({lineNumber, "第" + std::to_string(lineNumber) +
                                                     "行：一个测区最多" +
                                                     std::to_string(kMaxPointsPerZone) + "个测点"});
            continue;
        }
        zone.points.push_back(p);
    }
    if (result.zones.empty() && result.errors.empty()) {
        result.errors.push_back({0, "文件中没有测点数据"});
    }
    return result;
}

int DetectSpacing(std::vector<int> positions) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    long long g = 0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        g = std::gcd(g, static_cast<long long>(positions[i]) - positions[i - 1]);
    }
    if (g <= 0) {
        return 20;
    }
    return static_cast<int>(std::min<long long>(g, kSpacingMax));
}

ZoneRecord MakeImportedZone(const CsvZone& source, const std::string& name, int testType) {
    ZoneRecord zone;
    zone.testType = testType == kPotentialTest ? kPotentialTest : kGradientTest;
    SetDefaultColourRange(zone, zone.testType);
    zone.zoneName.SetUtf8(name);
    zone.points = source.points;
    std::vector<int> xs, ys;
    for (const PointRecord& p : zone.points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    zone.spacingX = DetectSpacing(xs);
    zone.spacingY = DetectSpacing(ys);
    return zone;
}

std::vector<ZoneRecord> ImportedZones(const CsvImport& csv, const std::string& name, int testType) {
    std::vector<ZoneRecord> zones;
    for (const CsvZone& z : csv.zones) {
        std::string zoneName = name;
        if (csv.zones.size() > 1) {
            zoneName = name.empty() ? z.key : name + "-" + z.key;
        }
        zones.push_back(MakeImportedZone(z, zoneName, testType));
    }
    return zones;
}

bool ReadZoneCsvFile(const std::string& path, CsvImport& csv, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, &error)) {
        return false;
    }
    csv = ReadZoneCsv(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

bool WriteZoneCsvFile(const std::string& path, const Project& project, std::string& error) {
    const std::string text = ZonePointsCsv(project);
    AtomicFile file(path);
    if (!file.Write(text.data(), text.size()) || !file.Commit()) {
        error = file.Error();
        return false;
    }
    return true;
}

}  // namespace corvane
