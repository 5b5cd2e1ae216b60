// mktypelib: compiles an IDL file into a type library image.
//   mktypelib -o OUTPUT.tlb INPUT.idl
// Errors go to standard error as "mktypelib: file:line: error: message"; nothing is written then.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <inkw/cli.h>

#include "idl.h"

namespace {

const char kUsage[] =
    "usage: mktypelib -o OUTPUT.tlb INPUT.idl\n"
    "\n"
    "Compiles the interfaces, coclasses and library block of an IDL file into a type library image,\n"
    "as the build does for a module's TYPELIB resource. Errors name the file and line; nothing is\n"
    "written when there is one.\n"
    "\n"
    "  -o, --output FILE   the type library to write\n"
    "\n"
    "Exit status: 0 on success, 1 when the file has an error or cannot be read or written, 2 on a\n"
    "usage error.\n";

using inkw::cli::Failure;

int compile(std::span<char* const> args) {
    inkw::cli::Arguments a = inkw::cli::parse(args, {{"output", inkw::cli::Takes::Value, 'o'}});
    a.atMostWords(1);
    const std::string input = a.word(0, "INPUT.idl");
    const std::string output = a.need("output");
    std::ifstream in(input, std::ios::binary);
    if (!in) throw Failure{input + ": error: cannot read the file: " + std::strerror(errno)};
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mktypelib::CompileResult result = mktypelib::compile(source);
    if (result.error) throw Failure{mktypelib::formatDiagnostic(input, *result.error)};
    // Written beside the target first, so a failed write never leaves half an image in its place.
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.image.data()),
                  static_cast<std::streamsize>(result.image.size()));
        if (!out) {
            int error = errno;
            std::remove(partial.c_str());
            throw Failure{output + ": error: cannot write the file: " + std::strerror(error)};
        }
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        int error = errno;
        std::remove(partial.c_str());
        throw Failure{output + ": error: cannot write the file: " + std::strerror(error)};
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return inkw::cli::run({"mktypelib", kUsage}, argc, argv, compile); }
