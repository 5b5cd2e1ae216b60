// mktypelib's compiler: a small subset of IDL in, a type library image out (the layout the
// platform's type library reader documents). Plain C++: it runs at build time, on the host.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mktypelib {

struct Diagnostic {
    int line = 0;
    std::string message;
};

struct CompileResult {
    std::vector<uint8_t> image;       // empty when there is an error
    std::optional<Diagnostic> error;  // the first error; compilation stops there
};

// Compiles IDL source text (UTF-8). The subset: comments, import and importlib lines, cpp_quote;
// interfaces with uuid, object, dual, oleautomation and a few more attributes, an optional base
// and optional methods; one library block with uuid, version, helpstring, helpcontext, helpfile
// and lcid; coclasses inside it with uuid and their interfaces ([default], [source]).
CompileResult compile(std::string_view source);

// "file:line: error: message", as compilers print them.
std::string formatDiagnostic(const std::string& file, const Diagnostic& diagnostic);

}  // namespace mktypelib
