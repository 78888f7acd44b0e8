// Feeds arbitrary bytes to the project-file reader, then writes what it read
// and reads that back: the reader must never crash, read out of bounds or
// allocate what the input cannot hold, and a loaded project must survive its
// own writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::Project project;
    const auto status = corvane::LoadProject({data, size}, project);
    if (status == corvane::LoadStatus::Ok) {
        const auto image = corvane::StoreProject(project);
        corvane::Project again;
        if (corvane::LoadProject(image, again) != corvane::LoadStatus::Ok ||
            corvane::StoreProject(again) != image) {
            std::abort();
        }
    }
    return 0;
}
