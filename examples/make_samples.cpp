// Writes the sample projects into a folder (by default the examples folder
// of the source tree): corvane-make-samples [DIR]
#include <filesystem>
#include <iostream>

#include "SampleProjects.h"
#include "document/ProjectFile.h"

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : CORVANE_EXAMPLES_DIR;
    int status = 0;
    for (const auto& sample : corvane::samples::MakeSampleProjects()) {
        const auto path = dir / sample.fileName;
        const corvane::SaveResult r = corvane::SaveProjectFile(path, sample.project);
        if (!r.ok) {
            std::cerr << "corvane-make-samples: " << r.error << "\n";
            status = 1;
        } else {
            std::cout << path.string() << "\n";
        }
    }
    return status;
}
