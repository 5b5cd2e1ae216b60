// The registry below a key as text, for comparing whole subtrees in tests: one line per key
// ("path") and per value ("path|name|type|data bytes"), in enumeration order.
#pragma once
#include <windows.h>

#include <string>

namespace inkw_test {

std::string dumpRegistry(HKEY root, const std::string& path);

// Runs a program of the build (next to the test program) with arguments; its exit code, or -1.
int runBuiltProgram(const std::string& name, const std::initializer_list<std::string>& args);
// The folder the test program and every built binary live in.
std::string builtBinaryDir();

}  // namespace inkw_test
