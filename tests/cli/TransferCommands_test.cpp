#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CliRunner.h"
#include "TempDir.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"
#include "transfer/InstrumentImage.h"
#include "transfer/SerialInstrumentSimulator.h"
#include "transfer/TransferFile.h"
#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

using testing::CliRun;

CliRun RunCli(const testing::TempDir&, const std::string& arguments) {
    return testing::RunCli(arguments);
}

Project SourceProject() {
    Project p;
    for (int k = 0; k < 3; ++k) {
        ZoneRecord z;
        z.zoneName.SetUtf8(k == 0 ? "0A1Z" : k == 1 ? "B200" : "C300");
        z.testType = k == 1 ? 1 : 0;
        z.spacingX = 10 + 5 * k;
        z.spacingY = 20;
        z.temperature = 15 + k;
        for (int i = 0; i < 12 * (2 - k); ++i) {
            z.points.push_back({(i % 4) * z.spacingX, (i / 4) * z.spacingY, -100 - 23 * i});
        }
        p.zones.push_back(std::move(z));
    }
    return p;
}

void ExpectSameZones(const Project& source, const std::string& path) {
    Project loaded;
    ASSERT_EQ(LoadProjectFile(path, loaded), LoadStatus::Ok) << path;
    ASSERT_EQ(loaded.ZoneCount(), source.ZoneCount());
    for (int k = 0; k < source.ZoneCount(); ++k) {
        const ZoneRecord& s = source.zones[static_cast<std::size_t>(k)];
        const ZoneRecord& l = loaded.zones[static_cast<std::size_t>(k)];
        EXPECT_EQ(l.zoneName.Utf8(), s.zoneName.Utf8());
        EXPECT_EQ(l.testType, s.testType);
        EXPECT_EQ(l.spacingX, s.spacingX);
        EXPECT_EQ(l.temperature, s.temperature);
        EXPECT_EQ(l.points, s.points);
    }
}

TEST(ImportCommand, ImportsAFileAndRefusesABrokenOne) {
    testing::TempDir dir;
    const Project source = SourceProject();
    InstrumentImage image;
    ASSERT_TRUE(InstrumentImage::FromProject(source, image));
    const std::vector<std::uint8_t> bytes = image.FileBytes();
    {
        std::ofstream(dir.File("good.tem"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir.File("short.tem"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), 40);
    }
    CliRun ok = RunCli(dir, "import " + dir.File("good.tem") + " -o " + dir.File("good.xsy"));
    EXPECT_EQ(ok.status, 0) << ok.err;
    ExpectSameZones(source, dir.File("good.xsy"));

    CliRun bad = RunCli(dir, "import " + dir.File("short.tem") + " -o " + dir.File("bad.xsy"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find(kReceiveErrorText), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.xsy")));

    CliRun missing = RunCli(dir, "import " + dir.File("none.tem") + " -o " + dir.File("m.xsy"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "corvane-cli import: cannot open " + dir.File("none.tem") +
                               ": No such file or directory\n");

    EXPECT_EQ(RunCli(dir, "import " + dir.File("good.tem")).status, 1);
}

TEST(TransferCommand, SimulatedUsbInstrumentToProject) {
    testing::TempDir dir;
    const Project source = SourceProject();
    ASSERT_TRUE(SaveProjectFile(dir.File("source.xsy"), source).ok);
    CliRun r = RunCli(dir, "transfer --simulate " + dir.File("source.xsy") + " -o " +
                               dir.File("out.xsy") + " --keep " + dir.File("kept.tem"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(kTransferDoneText), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.File("kept.tem")));
    ExpectSameZones(source, dir.File("out.xsy"));

    EXPECT_EQ(RunCli(dir, "transfer -o " + dir.File("x.xsy")).status, 1);
    EXPECT_EQ(RunCli(dir, "transfer --usb --serial /dev/null -o " + dir.File("x.xsy")).status, 1);
    CliRun noPort = RunCli(dir, "transfer --serial /nonexistent/tty -o " + dir.File("x.xsy"));
    EXPECT_EQ(noPort.status, 2);
    EXPECT_NE(noPort.err.find(kSerialConnectFailedText), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.xsy")));
}

TEST(TransferCommand, SerialTransferFromTheSimulatedInstrumentCommand) {
    testing::TempDir dir;
    const Project source = SourceProject();
    ASSERT_TRUE(SaveProjectFile(dir.File("source.xsy"), source).ok);
    const std::string simulate = "timeout 30 " + testing::kCli + " simulate-instrument " +
                                 dir.File("source.xsy") + " --serial";
    FILE* instrument = ::popen(simulate.c_str(), "r");
    ASSERT_NE(instrument, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, instrument), nullptr);
    std::string device(line);
    while (!device.empty() && (device.back() == '\n' || device.back() == '\r')) {
        device.pop_back();
    }
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    CliRun r = testing::RunCli("transfer --serial " + device + " -o " + dir.File("serial.xsy"),
                               "TMPDIR=" + dir.Path().string() + " ");
    const int simulatorStatus = ::pclose(instrument);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(WIFEXITED(simulatorStatus) && WEXITSTATUS(simulatorStatus) == 0);
    ExpectSameZones(source, dir.File("serial.xsy"));
}

TEST(TransferCommand, TheTransferredDataNeverStayUnlessKeptAndErrorsNameTheFile) {
    testing::TempDir dir;
    const std::string tmpdir = "TMPDIR=" + dir.Path().string() + " ";
    const std::string transferred = dir.File(kTransferFileName);
    const Project source = SourceProject();
    ASSERT_TRUE(SaveProjectFile(dir.File("source.xsy"), source).ok);

    // Imported: the data are in the project.
    CliRun done = testing::RunCli(
        "transfer --simulate " + dir.File("source.xsy") + " -o " + dir.File("a.xsy"), tmpdir);
    EXPECT_EQ(done.status, 0) << done.err;
    ExpectSameZones(source, dir.File("a.xsy"));
    EXPECT_FALSE(std::filesystem::exists(transferred));

    // Broken off: an instrument that stops after 20 bytes of its frame.
    InstrumentImage image;
    ASSERT_TRUE(InstrumentImage::FromProject(source, image));
    SerialInstrumentSimulator::Faults cut;
    cut.sendOnly = 20;
    SerialInstrumentSimulator instrument(image.SerialFrame(), cut);
    ASSERT_TRUE(instrument.Open());
    instrument.Start();
    CliRun broken = testing::RunCli(
        "transfer --serial " + instrument.DevicePath() + " -o " + dir.File("b.xsy"), tmpdir);
    instrument.Stop();
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find(kSerialTransferFailedText), std::string::npos) << broken.err;
    EXPECT_FALSE(std::filesystem::exists(transferred));
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.xsy")));

    // Where the data cannot go, the line says where and why.
    CliRun keepInFolder = testing::RunCli("transfer --simulate " + dir.File("source.xsy") + " -o " +
                                              dir.File("c.xsy") + " --keep " + dir.Path().string(),
                                          tmpdir);
    EXPECT_EQ(keepInFolder.status, 2);
    EXPECT_NE(keepInFolder.err.find(std::string(kTempFileInitFailedText) + " " +
                                    dir.Path().string() + ": " + std::strerror(EISDIR)),
              std::string::npos)
        << keepInFolder.err;
    CliRun noDevice = testing::RunCli("transfer --serial /nonexistent/tty -o " + dir.File("d.xsy"));
    EXPECT_NE(noDevice.err.find("/nonexistent/tty: No such file or directory"), std::string::npos)
        << noDevice.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);  // source.xsy and a.xsy
}

}  // namespace
}  // namespace corvane
