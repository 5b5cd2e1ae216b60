// mktypelib: compiles an IDL file into a type library image.
//   mktypelib -o OUTPUT.tlb INPUT.idl
// Errors go to standard error as "file:line: error: message"; nothing is written then.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "idl.h"

int main(int argc, char** argv) {
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (input.empty() && !arg.empty() && arg[0] != '-') {
            input = arg;
        } else {
            std::cerr << "usage: mktypelib -o OUTPUT.tlb INPUT.idl\n";
            return 2;
        }
    }
    if (input.empty() || output.empty()) {
        std::cerr << "usage: mktypelib -o OUTPUT.tlb INPUT.idl\n";
        return 2;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": error: cannot read the file\n";
        return 1;
    }
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mktypelib::CompileResult result = mktypelib::compile(source);
    if (result.error) {
        std::cerr << mktypelib::formatDiagnostic(input, *result.error) << "\n";
        return 1;
    }
    // Written beside the target first, so a failed write never leaves half an image in its place.
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.image.data()), static_cast<std::streamsize>(result.image.size()));
        if (!out) {
            std::cerr << output << ": error: cannot write the file\n";
            std::remove(partial.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": error: cannot write the file\n";
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
