// A strict JSON validator for tests that check what a dump or a tool writes.
#pragma once
#include <string>
#include <cctype>
#include <string_view>

namespace inkw_test {

// Empty when `text` is one valid JSON value (RFC 8259, UTF-8); else where and why it is not.
std::string jsonProblem(std::string_view text);

}  // namespace inkw_test
