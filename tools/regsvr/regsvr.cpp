// regsvr: registers or unregisters COM server libraries of the current machine by calling their
// DllRegisterServer or DllUnregisterServer.
//
//   regsvr [-u | --unregister | /u] LIBRARY...
//
// Exit code 0 when every library succeeded, 1 when one failed, 2 on a usage error.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include <inkw/cli.h>

namespace {

const char kUsage[] =
    "usage: regsvr [-u | --unregister | /u] LIBRARY...\n"
    "\n"
    "Registers each COM server library in the registry of the machine named by INKWARDEN_ROOT by\n"
    "calling its DllRegisterServer; with -u it calls DllUnregisterServer instead. LIBRARY is a host\n"
    "path or a DOS path inside the machine, found as LoadLibraryA finds it.\n"
    "\n"
    "Exit status: 0 when every library succeeded, 1 when one failed (the others are still done), 2 on\n"
    "a usage error.\n";

// One library; false with a message on standard error when it failed.
bool runOne(const std::string& library, bool unregister) {
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    HMODULE module = LoadLibraryA(library.c_str());
    if (!module) {
        std::fprintf(stderr, "regsvr: cannot load %s: %s\n", inkw::cli::quoted(library).c_str(),
                     inkw::cli::systemMessage(GetLastError()).c_str());
        return false;
    }
    using Entry = HRESULT(STDAPICALLTYPE*)();
    auto call = reinterpret_cast<Entry>(GetProcAddress(module, entry));
    if (!call) {
        std::fprintf(stderr, "regsvr: %s is not a COM server: it has no %s\n",
                     inkw::cli::quoted(library).c_str(), entry);
        FreeLibrary(module);
        return false;
    }
    HRESULT hr = call();
    FreeLibrary(module);
    if (FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s of %s failed: %s (0x%08lX)\n", entry,
                     inkw::cli::quoted(library).c_str(), inkw::cli::systemMessage(DWORD(hr)).c_str(),
                     static_cast<unsigned long>(static_cast<DWORD>(hr)));
        return false;
    }
    return true;
}

int regsvr(std::span<char* const> args) {
    // "/u" is the Windows spelling of the switch; any other word is a library.
    std::vector<char*> rest;
    bool unregister = false;
    for (char* arg : args) {
        if (lstrcmpiA(arg, "/u") == 0)
            unregister = true;
        else
            rest.push_back(arg);
    }
    inkw::cli::Arguments a = inkw::cli::parse(rest, {{"unregister", inkw::cli::Takes::Nothing, 'u'}});
    unregister = unregister || a.has("unregister");
    if (a.words().empty()) throw inkw::cli::UsageError{"missing LIBRARY"};
    inkw::cli::requireMachine(inkw::cli::MachineUse::Existing);
    HRESULT hr = CoInitialize(nullptr);
    if (FAILED(hr)) throw inkw::cli::Failure{"cannot start COM: " + inkw::cli::systemMessage(DWORD(hr))};
    bool ok = true;
    for (const std::string& library : a.words()) ok = runOne(library, unregister) && ok;
    CoUninitialize();
    return ok ? inkw::cli::kExitOk : inkw::cli::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    return inkw::cli::run({"regsvr", kUsage, inkw::cli::Style::Gnu}, argc, argv, regsvr);
}
