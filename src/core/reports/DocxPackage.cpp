#include "reports/DocxPackage.h"

#include <zip.h>

#include <memory>

#include "platform/FileUtil.h"

namespace corvane {
namespace {

// Parts of our documents are far below this; a larger one is a damaged or
// hostile archive, not a template.
constexpr zip_uint64_t kMaxPartSize = 64u << 20;

// 1980-01-01 00:00, the earliest time an entry can hold.
constexpr zip_uint16_t kFixedDosTime = 0;
constexpr zip_uint16_t kFixedDosDate = (1 << 5) | 1;

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

bool Fail(std::string* error, const std::string& what) {
    if (error) {
        *error = what;
    }
    return false;
}

std::string ErrorText(zip_error_t* e) {
    std::string s = zip_error_strerror(e);
    zip_error_fini(e);
    return s;
}

}  // namespace

bool DocxPackage::Read(std::span<const std::uint8_t> zipBytes, std::string* error) {
    parts.clear();
    zip_error_t ze;
    zip_error_init(&ze);
    Source source(zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &ze));
    if (!source) {
        return Fail(error, ErrorText(&ze));
    }
    Archive archive(zip_open_from_source(source.get(), ZIP_RDONLY, &ze));
    if (!archive) {
        return Fail(error, "not a zip archive: " + ErrorText(&ze));
    }
    source.release();  // the archive owns it now
    zip_error_fini(&ze);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), index, 0, &st) != 0 || !st.name) {
            return Fail(error, "damaged zip entry");
        }
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') {
            continue;
        }
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartSize) {
            return Fail(error, "part too large: " + name);
        }
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), index, 0));
        if (!file) {
            return Fail(error, "cannot read part " + name + ": " + zip_strerror(archive.get()));
        }
        std::vector<std::uint8_t> data(static_cast<std::size_t>(st.size));
        zip_uint64_t got = 0;
        while (got < st.size) {
            const zip_int64_t n = zip_fread(file.get(), data.data() + got, st.size - got);
            if (n <= 0) {
                return Fail(error, "cannot read part " + name);
            }
            got += static_cast<zip_uint64_t>(n);
        }
        parts.push_back({std::move(name), std::move(data)});
    }
    return true;
}

bool DocxPackage::ReadFile(const std::filesystem::path& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(path, bytes, &reason)) {
        return Fail(error, path.string() + ": " + reason);
    }
    if (!Read(bytes, &reason)) {
        return Fail(error, path.string() + ": " + reason);
    }
    return true;
}

const DocxPackage::Part* DocxPackage::Find(std::string_view name) const {
    for (const Part& p : parts) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

void DocxPackage::Set(std::string_view name, std::vector<std::uint8_t> data) {
    for (Part& p : parts) {
        if (p.name == name) {
            p.data = std::move(data);
            return;
        }
    }
    parts.push_back({std::string(name), std::move(data)});
}

bool DocxPackage::Write(std::vector<std::uint8_t>& out, Compression compression,
                        std::string* error) const {
    zip_error_t ze;
    zip_error_init(&ze);
    Source buffer(zip_source_buffer_create(nullptr, 0, 0, &ze));
    if (!buffer) {
        return Fail(error, ErrorText(&ze));
    }
    // The buffer must outlive the archive so that the bytes can be read back.
    zip_source_keep(buffer.get());
    Archive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &ze));
    if (!archive) {
        zip_source_free(buffer.get());
        return Fail(error, ErrorText(&ze));
    }
    zip_error_fini(&ze);
    const zip_int32_t method = compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    for (const Part& p : parts) {
        zip_source_t* data = zip_source_buffer(archive.get(), p.data.data(), p.data.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive.get(), p.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data) {
                zip_source_free(data);
            }
            return Fail(error, "cannot add " + p.name + ": " + zip_strerror(archive.get()));
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive.get(), i, method, 0) != 0 ||
            zip_file_set_dostime(archive.get(), i, kFixedDosTime, kFixedDosDate, 0) != 0) {
            return Fail(error, "cannot add " + p.name + ": " + zip_strerror(archive.get()));
        }
    }
    if (zip_close(archive.get()) != 0) {
        return Fail(error, std::string("cannot write the archive: ") + zip_strerror(archive.get()));
    }
    archive.release();  // zip_close freed it

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer.get(), &st) != 0 || zip_source_open(buffer.get()) != 0) {
        return Fail(error, "cannot read the archive back");
    }
    out.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t n = zip_source_read(buffer.get(), out.data(), st.size);
    zip_source_close(buffer.get());
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        return Fail(error, "cannot read the archive back");
    }
    return true;
}

}  // namespace corvane
