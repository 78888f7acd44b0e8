#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace corvane {

class ByteSink;

// Text written straight into a fixed buffer that goes to a ByteSink whenever
// it fills, so that a large file never exists whole in memory. Numbers come
// out as the C library's printf writes them in the "C" locale.
class BufferedTextWriter {
public:
    explicit BufferedTextWriter(ByteSink& sink);

    void Text(std::string_view text);
    void Char(char c);
    // printf "%.<precision>f".
    void Fixed(double value, int precision);
    // printf "%.<precision>g".
    void General(double value, int precision);
    // printf "%.6f" of the float's value, without going through the general
    // formatter for the ordinary magnitudes of a raster.
    void Fixed6(float value);

    // Passes on what is buffered; false once the sink has failed.
    bool Flush();

private:
    // Makes room for `size` more bytes, at most the buffer's size.
    char* Reserve(std::size_t size);

    ByteSink& sink_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

}  // namespace corvane
