#pragma once

#include <string>
#include <vector>

#include "document/Project.h"

namespace corvane::samples {

struct SampleProject {
    std::string fileName;  // e.g. "bridge-deck.xsy"
    Project project;
};

// The sample projects shipped in examples/, built deterministically.
std::vector<SampleProject> MakeSampleProjects();

}  // namespace corvane::samples
