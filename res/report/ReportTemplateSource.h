#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Builds the report template CorvaneReport.docx from its readable sources in
// res/report/template: body.txt (the paragraphs), section.xml (the page) and
// package/ (the other parts of the package, as they go into it).
namespace corvane::reporttemplate {

bool BuildReportTemplate(const std::filesystem::path& sourceDir, std::vector<std::uint8_t>& out,
                         std::string* error);

}  // namespace corvane::reporttemplate
