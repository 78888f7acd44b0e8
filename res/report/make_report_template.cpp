// Writes the report template from its sources:
// corvane-make-report-template [OUT.docx]  (default res/report/CorvaneReport.docx)
#include <filesystem>
#include <iostream>

#include "ReportTemplateSource.h"
#include "platform/AtomicFile.h"

int main(int argc, char** argv) {
    const std::filesystem::path dir = CORVANE_REPORT_DIR;
    const std::filesystem::path out = argc > 1 ? argv[1] : dir / "CorvaneReport.docx";
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!corvane::reporttemplate::BuildReportTemplate(dir / "template", bytes, &error)) {
        std::cerr << "corvane-make-report-template: " << error << "\n";
        return 1;
    }
    corvane::AtomicFile file(out);
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        std::cerr << "corvane-make-report-template: " << file.Error() << "\n";
        return 1;
    }
    std::cout << out.string() << "\n";
    return 0;
}
