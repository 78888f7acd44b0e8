// Feeds arbitrary bytes to the report template's reader as a package, and the
// main part of our own template replaced by arbitrary bytes; a template that
// loads is filled by the report script and written back. Nothing may crash,
// and a written report must load as a package again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "reports/DocxDocument.h"
#include "reports/DocxWordSession.h"
#include "reports/WordReportScript.h"

namespace {

void FillAndWrite(const corvane::DocxPackage& package) {
    corvane::DocxDocument doc;
    if (!doc.Load(package)) {
        return;
    }
    corvane::Project project;
    corvane::ZoneRecord zone;
    zone.ticked = 1;
    zone.points = {{0, 0, -300}};
    project.zones.push_back(zone);
    corvane::DocxWordSession word(doc);
    corvane::RunWordReport(word, project, {}, {2026, 1, 1});
    std::vector<std::uint8_t> bytes;
    corvane::DocxPackage again;
    if (!doc.Save().Write(bytes, corvane::DocxPackage::Compression::Store) || !again.Read(bytes)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::DocxPackage package;
    if (package.Read({data, size})) {
        FillAndWrite(package);
    }
    corvane::DocxPackage own;
    own.Set("word/document.xml", std::vector<std::uint8_t>(data, data + size));
    FillAndWrite(own);
    return 0;
}
