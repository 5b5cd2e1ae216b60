// A program with main(argc, argv) that the process tests start: it writes its arguments and its
// raw command line to KERNEL_CHILD_OUT as length-prefixed fields.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* out = std::getenv("KERNEL_CHILD_OUT");
    if (!out) return 2;
    FILE* f = std::fopen(out, "wb");
    if (!f) return 3;
    auto field = [f](const char* s) { std::fprintf(f, "%zu:%s", std::strlen(s), s); };
    field(GetCommandLineA());
    for (int i = 0; i < argc; ++i) field(argv[i]);
    std::fclose(f);
    return argc;
}
