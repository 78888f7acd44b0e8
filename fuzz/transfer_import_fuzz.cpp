// Feeds arbitrary bytes to the transferred-data import: it must never crash,
// read out of bounds or allocate what the input cannot hold, every value it
// keeps must lie within the instrument's limits, and a project it imported
// must come back unchanged through the instrument's own layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "transfer/InstrumentImage.h"
#include "transfer/TransferImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::Project project;
    const auto status = corvane::ImportTransferData({data, size}, project);
    if (project.ZoneCount() > corvane::kTransferLimit) {
        std::abort();
    }
    for (const corvane::ZoneRecord& z : project.zones) {
        for (const corvane::PointRecord& p : z.points) {
            if (p.potential < -1999 || p.potential > 1999 || p.x < 0 || p.y < 0 ||
                p.x > corvane::kTransferLimit * z.spacingX ||
                p.y > corvane::kTransferLimit * z.spacingY) {
                std::abort();
            }
        }
    }
    if (status == corvane::ImportStatus::Ok) {
        corvane::InstrumentImage image;
        corvane::Project again;
        if (!corvane::InstrumentImage::FromProject(project, image) ||
            corvane::ImportTransferData(image.FileBytes(), again) != corvane::ImportStatus::Ok ||
            again.ZoneCount() != project.ZoneCount()) {
            std::abort();
        }
        for (int k = 0; k < project.ZoneCount(); ++k) {
            const auto& a = project.zones[static_cast<std::size_t>(k)];
            const auto& b = again.zones[static_cast<std::size_t>(k)];
            if (a.points != b.points || !(a.zoneName == b.zoneName) || a.testType != b.testType ||
                a.spacingX != b.spacingX || a.spacingY != b.spacingY ||
                a.temperature != b.temperature) {
                std::abort();
            }
        }
    }
    return 0;
}
