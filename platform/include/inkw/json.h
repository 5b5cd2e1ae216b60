// JSON text for dumps and tools: one escaper for every string and a small writer that places
// the commas. Whatever it is given, the result is valid JSON.
#pragma once
#pragma GCC visibility push(default)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inkw::json {

// `utf8` as a JSON string literal: quotes, backslashes and every control character escaped;
// bytes that are not UTF-8 become U+FFFD.
std::string quoted(std::string_view utf8);
// The same for CP932 text.
std::string quotedCp932(std::string_view cp932);

class Writer {
public:
    Writer& beginObject();
    Writer& endObject();
    Writer& beginArray();
    Writer& endArray();
    // The name of the next member of the open object.
    Writer& key(std::string_view name);
    Writer& string(std::string_view utf8);
    Writer& stringCp932(std::string_view cp932);
    Writer& number(int64_t value);
    Writer& boolean(bool value);
    Writer& null();
    // A value that is JSON already (written by another writer).
    Writer& raw(std::string_view json);

    const std::string& text() const { return out_; }

private:
    void beforeValue();

    std::string out_;
    std::vector<bool> empty_;  // per open object or array: nothing in it yet
    bool afterKey_ = false;
};

}  // namespace inkw::json
#pragma GCC visibility pop
