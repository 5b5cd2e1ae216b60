// The library of the extract_icons program: two exports the linker numbers 1 and 2 (on this
// platform, extract_icons_lib.def numbers them).
#ifdef _WIN32
#define EXPORTED __declspec(dllexport)
#else
#define EXPORTED __attribute__((visibility("default")))
#endif
extern "C" EXPORTED int Alpha() { return 1; }
extern "C" EXPORTED int Beta() { return 2; }
