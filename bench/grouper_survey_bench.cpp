// The group printer element's printer survey at 100, 1,000 and 10,000 printers, each on a port
// of the maker's network port monitor (the port rule that reads the monitor's list): one survey,
// and one name look-up in it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <inkw/machine_settings.h>
#include <inkw/registry.h>
#include <inkw/spooler.h>
#include <windows.h>
#include <winspool.h>

#include "survey.h"

namespace {

int g_printers = 0;

std::string nameOf(int i) {
    char t[32];
    std::snprintf(t, sizeof t, "Group member %05d", i);
    return t;
}

bool growTo(int n) {
    DWORD rc = inkw::registry::batch([&]() -> DWORD {
        for (; g_printers < n; ++g_printers) {
            char port[32];
            std::snprintf(port, sizeof port, "ZOKNET_%05d", g_printers);
            if (!inkw::spooler::addPort("ZOK Network Port", port).ok()) return ERROR_GEN_FAILURE;
            std::string name = nameOf(g_printers);
            PRINTER_INFO_2A p{};
            p.pPrinterName = name.data();
            p.pDriverName = const_cast<LPSTR>("ZOK Quillmark 450");
            p.pPortName = port;
            p.pPrintProcessor = const_cast<LPSTR>("winprint");
            p.pDatatype = const_cast<LPSTR>("RAW");
            p.Attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI;
            HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
            if (!h) return GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
            ClosePrinter(h);
        }
        return ERROR_SUCCESS;
    });
    return rc == ERROR_SUCCESS;
}

void BM_SurveyBuild(benchmark::State& state) {
    if (!growTo(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the machine could not be given its printers");
        return;
    }
    for (auto _ : state) {
        grouper::Survey survey;
        if (FAILED(survey.build()) || survey.candidates().size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the survey missed printers");
            break;
        }
        benchmark::DoNotOptimize(survey.count());
    }
}

void BM_SurveyFind(benchmark::State& state) {
    if (!growTo(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the machine could not be given its printers");
        return;
    }
    grouper::Survey survey;
    survey.build();
    std::string last = nameOf(static_cast<int>(state.range(0)) - 1);
    for (auto _ : state) benchmark::DoNotOptimize(survey.find(last));
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = (std::filesystem::temp_directory_path() / "inkw-bench-XXXXXX").string();
    if (!::mkdtemp(root.data())) return 1;
    ::setenv("INKWARDEN_ROOT", root.c_str(), 1);
    if (!inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::WindowsNT40).ok()) return 1;
    if (!inkw::spooler::installBase().ok()) return 1;
    if (!inkw::spooler::addMonitor("ZOK Network Port", "ZOKMON.DLL").ok()) return 1;
    inkw::spooler::DriverSpec d;
    d.name = "ZOK Quillmark 450";
    if (!inkw::spooler::addDriver(d).ok()) return 1;
    HKEY model = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0, nullptr,
                        0, KEY_ALL_ACCESS, nullptr, &model, nullptr) != ERROR_SUCCESS)
        return 1;
    DWORD level = 1;
    RegSetValueExA(model, "PDDLevel", 0, REG_DWORD, reinterpret_cast<BYTE*>(&level), sizeof level);
    RegCloseKey(model);
    const char* sizes = std::getenv("GROUPER_BENCH_SIZES");  // e.g. "100,1000" to leave out 10,000
    for (int n : {100, 1000, 10000}) {
        if (sizes && std::string(",").append(sizes).append(",").find("," + std::to_string(n) + ",") ==
                         std::string::npos)
            continue;
        benchmark::RegisterBenchmark("BM_SurveyBuild", BM_SurveyBuild)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SurveyFind", BM_SurveyFind)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
