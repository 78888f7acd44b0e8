// The core library must build and be usable without Qt: no Qt header may be
// included anywhere under src/core.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

TEST(Layering, CoreIncludesNoQtHeader) {
    const std::filesystem::path core = std::filesystem::path(CORVANE_SOURCE_DIR) / "src" / "core";
    ASSERT_TRUE(std::filesystem::is_directory(core));
    const std::regex qtInclude(R"(^\s*#\s*include\s*[<"](Q[A-Za-z]|Qt[A-Za-z]*/))");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(core)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            EXPECT_FALSE(std::regex_search(line, qtInclude))
                << entry.path().string() << ":" << n << ": " << line;
        }
    }
    EXPECT_GT(files, 0);
}
