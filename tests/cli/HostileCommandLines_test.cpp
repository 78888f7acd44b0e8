// corvane-cli against command lines a careless or hostile user may give:
// numbers with trailing garbage or out of range, inputs that are not regular
// files, and a file-size limit while saving.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempDir.h"
#include "platform/FileUtil.h"

namespace corvane {
namespace {

using testing::CliRun;
using testing::RunCli;

const std::string kExamples = CORVANE_EXAMPLES_DIR;
const std::string kDeck = kExamples + "/bridge-deck.xsy";  // 5 zones

TEST(HostileCommandLines, NumbersAreWholeAndWithinTheirOptionsRanges) {
    testing::TempDir dir;
    const std::string out = " -o " + dir.File("out");
    const std::string grid = "grid " + kDeck + " --item 4" + out + " --zone ";
    const std::string transfer = "transfer --simulate " + kDeck + out;
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        // --zone: any whole number outside 1..zones is the same error.
        {grid + "5abc", 1, "--zone needs a whole number, not '5abc'"},
        {grid + "' 2'", 1, "--zone needs a whole number, not ' 2'"},
        {grid + "0", 2, "no zone 0: the project has 5 zones"},
        {grid + "-1", 2, "no zone -1: the project has 5 zones"},
        {grid + "6", 2, "no zone 6: the project has 5 zones"},
        {grid + "99999999999999999999", 2, "no zone 99999999999999999999: the project has 5"},
        {grid + "1 --item 4x", 1, "--item needs a whole number in 4..5, not '4x'"},
        {grid + "1 --item 3", 1, "--item needs a whole number in 4..5, not '3'"},
        {grid + "1 --scale 0", 1, "--scale needs a whole number in 1..100, not '0'"},
        {grid + "1 --scale 101", 1, "--scale needs a whole number in 1..100, not '101'"},
        {grid + "1 --scale -3", 1, "--scale needs a whole number in 1..100, not '-3'"},
        {"contour " + kDeck + " --zone 1 --scale 2.5" + out, 1, "--scale needs a whole number"},
        {"contour " + kDeck + " --zone 1 --levels -300,1x" + out, 1, "--levels needs numbers"},
        {"contour " + kDeck + " --zone 1 --levels inf" + out, 1, "--levels needs numbers"},
        {"contour " + kDeck + " --zone 1 --levels 0x10" + out, 1, "--levels needs numbers"},
        {"contour " + kDeck + " --zone 1 --levels 1e10" + out, 1, "--levels needs numbers"},
        {transfer + " --timeout 5abc", 1, "--timeout needs a whole number in 1..86400, not '5abc'"},
        {transfer + " --timeout 0", 1, "--timeout needs a whole number in 1..86400, not '0'"},
        {transfer + " --timeout -5", 1, "--timeout needs a whole number in 1..86400, not '-5'"},
        {transfer + " --timeout 9223372037", 1, "--timeout needs a whole number in 1..86400"},
        {transfer + " --timeout 99999999999999999999", 1, "--timeout needs a whole number"},
        {"transfer --serial 0" + out, 1, "--serial needs a whole number in 1..10, not '0'"},
        {"transfer --serial 11" + out, 1, "--serial needs a whole number in 1..10, not '11'"},
        // The longest time-out is taken as it is.
        {transfer + " --timeout 86400", 0, ""},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli(c.args, "TMPDIR=" + dir.Path().string() + " ");
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        if (c.status == 1) {
            EXPECT_NE(r.err.find("usage: corvane-cli"), std::string::npos) << c.args;
        }
        if (c.status != 0) {
            EXPECT_FALSE(std::filesystem::exists(dir.File("out"))) << c.args;
        }
        std::filesystem::remove(dir.File("out"));
    }
}

TEST(HostileCommandLines, APipeADirectoryOrADeviceAsInputEndsAtOnce) {
    // An ordinary open of a pipe that nobody writes to waits for ever.
    testing::TempDir dir;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string out = " -o " + dir.File("out");
    for (const std::string& input : {pipe, dir.Path().string(), std::string("/dev/zero")}) {
        const std::string commands[] = {
            "info " + input,
            "grid " + input + " --zone 1 --item 4" + out,
            "contour " + input + " --zone 1" + out,
            "import " + input + out,
            "transfer --simulate " + input + out,
            "simulate-instrument " + input + " --serial",
            "print " + input + out,
        };
        for (const std::string& command : commands) {
            const CliRun r = RunCli(command);
            EXPECT_EQ(r.status, 2) << command;
            EXPECT_NE(r.err.find(std::string(kNotRegularFileText) + ": " + input),
                      std::string::npos)
                << command << "\n"
                << r.err;
        }
    }
    // An output that is not a regular file is neither waited for nor replaced.
    const CliRun r = RunCli("import " + kExamples + "/small-beam.tem -o " + pipe);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write " + pipe + ": " + kNotRegularFileText), std::string::npos)
        << r.err;
    const CliRun keep =
        RunCli("transfer --simulate " + kExamples + "/small-beam.xsy" + out + " --keep " + pipe);
    EXPECT_EQ(keep.status, 2);
    EXPECT_NE(keep.err.find(pipe + ": "), std::string::npos) << keep.err;
    const CliRun settings = RunCli("print " + kDeck + out + " --settings " + pipe);
    EXPECT_EQ(settings.status, 2);
    EXPECT_NE(settings.err.find("not a print settings file: " + pipe), std::string::npos)
        << settings.err;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
}

TEST(HostileCommandLines, AFileSizeLimitIsAWriteErrorThatKeepsTheOldProject) {
    testing::TempDir dir;
    const std::string target = dir.File("deck.xsy");
    std::filesystem::copy_file(kExamples + "/small-beam.xsy", target);
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(target, before));
    // The bridge deck's project takes about 370 kB; the limit allows 8 kB
    // (or 16, in 1024-byte blocks).
    const CliRun r =
        RunCli("import " + kExamples + "/bridge-deck.tem -o " + target, "ulimit -f 16; ");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err,
              "corvane-cli import: cannot write " + target + ": " + std::strerror(EFBIG) + "\n");
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(target, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace corvane
