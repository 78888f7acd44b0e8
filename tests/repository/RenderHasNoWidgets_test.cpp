// The painting library draws for the window, the command line and the
// printer alike, so it may use QtGui but never a widget or the print dialogs:
// no header of QtWidgets, QtPrintSupport or their relatives may be included
// under src/render.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#ifdef CORVANE_QT_INCLUDE_DIR
namespace {

// Every header name of the Qt modules that need a widget.
std::set<std::string> WidgetHeaders() {
    std::set<std::string> names;
    const std::filesystem::path root(CORVANE_QT_INCLUDE_DIR);
    for (const char* module : {"QtWidgets", "QtPrintSupport", "QtOpenGLWidgets", "QtSvgWidgets"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / module, ec)) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

}  // namespace
#endif

TEST(Layering, RenderIncludesNoWidgetHeader) {
#ifndef CORVANE_QT_INCLUDE_DIR
    GTEST_SKIP() << "built without the desktop program";
#else
    const std::set<std::string> widgetHeaders = WidgetHeaders();
    ASSERT_TRUE(widgetHeaders.count("QWidget")) << "Qt's widget headers not found under "
                                                << CORVANE_QT_INCLUDE_DIR;
    const std::filesystem::path render = std::filesystem::path(CORVANE_SOURCE_DIR) / "src" / "render";
    ASSERT_TRUE(std::filesystem::is_directory(render));
    const std::regex include(R"(^\s*#\s*include\s*[<"]((Qt[A-Za-z]+)/)?([A-Za-z_0-9.]+)[>"])");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(render)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) {
                continue;
            }
            const std::string module = m[2];
            const bool widgetModule = module == "QtWidgets" || module == "QtPrintSupport" ||
                                      module == "QtOpenGLWidgets" || module == "QtSvgWidgets";
            EXPECT_FALSE(widgetModule || widgetHeaders.count(m[3]))
                << entry.path().string() << ":" << n << ": " << line;
        }
    }
    EXPECT_GT(files, 0);
#endif
}
