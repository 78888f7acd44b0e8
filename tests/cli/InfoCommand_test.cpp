// corvane-cli info, run as a user runs it: a separate process, its output and
// exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CliRunner.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"

namespace {

using corvane::testing::CliRun;
using corvane::testing::RunCli;

std::string Sample(const char* name) {
    return std::string(CORVANE_EXAMPLES_DIR) + "/" + name;
}

std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("corvane-cli-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path.string();
}

}  // namespace

TEST(CliInfo, JsonHasExactlyTheAgreedKeysAndTheProjectsValues) {
    const CliRun r = RunCli("info --json --points " + Sample("small-beam.xsy"));
    ASSERT_EQ(r.status, 0) << r.err;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
    const QJsonObject root = doc.object();
    EXPECT_EQ(root.keys(),
              (QStringList{"memberDesc", "memberName", "testDate", "zoneCount", "zones"}));

    corvane::Project p;
    ASSERT_EQ(corvane::LoadProjectFile(Sample("small-beam.xsy"), p), corvane::LoadStatus::Ok);
    EXPECT_EQ(root["memberName"].toString().toStdString(), p.header.member.memberName.Utf8());
    EXPECT_EQ(root["testDate"].toString(), "2026-10-21");
    EXPECT_EQ(root["zoneCount"].toInt(), p.ZoneCount());
    const QJsonArray zones = root["zones"].toArray();
    ASSERT_EQ(zones.size(), p.ZoneCount());
    for (int i = 0; i < p.ZoneCount(); ++i) {
        const QJsonObject z = zones[i].toObject();
        const corvane::ZoneRecord& src = p.zones[static_cast<std::size_t>(i)];
        EXPECT_EQ(z.keys(),
                  (QStringList{"classCounts", "index", "max", "mean", "min", "pointCount", "points",
                               "rangeHigh", "rangeLow", "spacingX", "spacingY", "temperature",
                               "testType", "ticked", "zoneDesc", "zoneName"}));
        EXPECT_EQ(z["index"].toInt(), i);
        EXPECT_EQ(z["zoneName"].toString().toStdString(), src.zoneName.Utf8());
        EXPECT_EQ(z["testType"].toInt(), src.testType);
        EXPECT_EQ(z["ticked"].toBool(), src.ticked != 0);
        EXPECT_EQ(z["mean"].toInt(), src.stats.meanPotential);
        const QJsonArray points = z["points"].toArray();
        ASSERT_EQ(points.size(), src.PointCount());
        const QJsonArray last = points.last().toArray();
        EXPECT_EQ(last[2].toInt(), src.points.back().potential);
        int classTotal = 0;
        for (const auto c : z["classCounts"].toArray())
            classTotal += c.toInt();
        EXPECT_EQ(classTotal, src.PointCount());
    }
    // Potential zone rows: >-200, -200..-350, <-350.
    const QJsonArray first = zones[0].toObject()["classCounts"].toArray();
    EXPECT_EQ(first[0].toInt(), p.zones[0].stats.classCount[2]);
    EXPECT_EQ(first[2].toInt(), p.zones[0].stats.classCount[0]);
    // Without --points there is no points key.
    const CliRun plain = RunCli("info --json " + Sample("small-beam.xsy"));
    EXPECT_EQ(plain.out.find("\"points\""), std::string::npos);
}

TEST(CliInfo, HumanReadableListsZonesAndStatistics) {
    const CliRun r = RunCli("info " + Sample("bridge-deck.xsy"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("滨江大桥"), std::string::npos);
    EXPECT_NE(r.out.find("Zone 5:"), std::string::npos);
    EXPECT_NE(r.out.find("小于-350"), std::string::npos);
    EXPECT_NE(r.out.find("梯度测试"), std::string::npos);
}

TEST(CliInfo, FilesThatDoNotLoadGiveOneLineAndStatus2) {
    std::vector<std::uint8_t> sample;
    ASSERT_TRUE(corvane::ReadWholeFile(Sample("small-beam.xsy"), sample));
    auto cut = sample;
    cut.resize(5000);
    auto wrongVersion = sample;
    wrongVersion[15] = 2;
    const std::string truncated = WriteTemp("cut.xsy", cut);
    const std::string other = WriteTemp("other.xsy", wrongVersion);

    const CliRun a = RunCli("info " + truncated);
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.err, "corvane-cli info: " + truncated + ": " + corvane::kReadErrorText + "\n");
    EXPECT_EQ(a.out, "");
    const CliRun b = RunCli("info --json " + other);
    EXPECT_EQ(b.status, 2);
    EXPECT_EQ(b.err, "corvane-cli info: not a project file: " + other + "\n");
    const CliRun c = RunCli("info /nonexistent/x.xsy");
    EXPECT_EQ(c.status, 2);
    EXPECT_NE(c.err.find("No such file"), std::string::npos);
    std::filesystem::remove(truncated);
    std::filesystem::remove(other);
}

TEST(CliInfo, BadArgumentsPrintUsageWithStatus1) {
    for (const char* args : {"info", "info --frobnicate x.xsy", "info a.xsy b.xsy", "", "nosuch"}) {
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("usage: corvane-cli"), std::string::npos) << args;
    }
}
