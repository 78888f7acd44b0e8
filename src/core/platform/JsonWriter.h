#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A small streaming JSON writer: the caller opens and closes objects and
// arrays; commas are placed here. Strings must be UTF-8.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Double(double value);  // non-finite values are written as null
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    const std::string& Text() const { return out_; }

    static std::string Escape(std::string_view s);

private:
    void BeforeValue();

    std::string out_;
    std::vector<bool> needComma_;
    bool afterKey_ = false;
};

}  // namespace corvane
