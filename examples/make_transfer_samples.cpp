// Writes what the instrument would send for each sample project: the
// transferred-data file (.tem) that `corvane-cli import` and the transfer
// import read. The instrument numbers its zones with four base-36 digits, so
// a zone "A1区" comes back as "00A1".
//   corvane-make-transfer-samples [DIR]
#include <filesystem>
#include <fstream>
#include <iostream>

#include "SampleProjects.h"
#include "transfer/InstrumentImage.h"

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : CORVANE_EXAMPLES_DIR;
    int status = 0;
    for (const auto& sample : corvane::samples::MakeSampleProjects()) {
        corvane::InstrumentImage image;
        std::string why;
        if (!corvane::InstrumentImage::FromProject(sample.project, image, &why)) {
            std::cerr << "corvane-make-transfer-samples: " << sample.fileName << ": " << why
                      << "\n";
            status = 1;
            continue;
        }
        const std::vector<std::uint8_t> bytes = image.FileBytes();
        const auto path = dir / std::filesystem::path(sample.fileName).replace_extension(".tem");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "corvane-make-transfer-samples: cannot write " << path.string() << "\n";
            status = 1;
        } else {
            std::cout << path.string() << "\n";
        }
    }
    return status;
}
