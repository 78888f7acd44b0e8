#pragma once

// Converts office files with LibreOffice as a user's office suite reads
// them. Each caller gives its own directory, which also holds a private
// LibreOffice profile, so that parallel runs never share one.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvane::testing {

// Converts `file` to `format` ("pdf", "fodt", "fods") into `dir`; returns the
// converted file's path, or an empty one when LibreOffice failed.
inline std::filesystem::path ConvertWithSoffice(const std::filesystem::path& file,
                                                const std::string& format,
                                                const std::filesystem::path& dir) {
    const std::string command =
        "timeout 300 soffice --headless --norestore "
        "-env:UserInstallation=file://" +
        (dir / "soffice-profile").string() + " --convert-to " + format + " --outdir '" +
        dir.string() + "' '" + file.string() + "' >'" + (dir / "soffice.log").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    std::filesystem::path out = dir / file.filename();
    out.replace_extension(format);
    return std::filesystem::exists(out) ? out : std::filesystem::path();
}

}  // namespace corvane::testing
