// The registry's costs: a query on an open key, opening and querying a key not touched before,
// a write, and writes from eight processes at once. Runs on a machine in a temporary folder.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <windows.h>

namespace {

constexpr int kColdKeys = 20000;

HKEY openBench() {
    HKEY k = nullptr;
    RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench", &k);
    return k;
}

void BM_QueryValueOnOpenKey(benchmark::State& state) {
    HKEY k = openBench();
    DWORD v = 42;
    RegSetValueExA(k, "Value", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
    for (auto _ : state) {
        DWORD got = 0, cb = 4, type = 0;
        if (RegQueryValueExA(k, "Value", nullptr, &type, reinterpret_cast<BYTE*>(&got), &cb) != ERROR_SUCCESS)
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(got);
    }
    RegCloseKey(k);
}
BENCHMARK(BM_QueryValueOnOpenKey);

void BM_OpenAndQueryColdKey(benchmark::State& state) {
    // Many keys, each opened once: no cached handle or statement row helps.
    static bool made = [] {
        HKEY base = openBench();
        HKEY cold;
        RegCreateKeyA(base, "Cold", &cold);
        for (int i = 0; i < kColdKeys; ++i) {
            HKEY k;
            RegCreateKeyA(cold, ("Key" + std::to_string(i)).c_str(), &k);
            DWORD v = static_cast<DWORD>(i);
            RegSetValueExA(k, "Value", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
            RegCloseKey(k);
        }
        RegCloseKey(cold);
        RegCloseKey(base);
        return true;
    }();
    (void)made;
    int i = 0;
    for (auto _ : state) {
        std::string path = "SOFTWARE\\Bench\\Cold\\Key" + std::to_string(i++ % kColdKeys);
        HKEY k;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) {
            state.SkipWithError("open failed");
            break;
        }
        DWORD got = 0, cb = 4;
        RegQueryValueExA(k, "Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &cb);
        RegCloseKey(k);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_OpenAndQueryColdKey);

void BM_SetValue(benchmark::State& state) {
    HKEY k = openBench();
    DWORD v = 0;
    for (auto _ : state) {
        ++v;
        if (RegSetValueExA(k, "Counter", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4) != ERROR_SUCCESS)
            state.SkipWithError("write failed");
    }
    RegCloseKey(k);
}
BENCHMARK(BM_SetValue);

// Eight processes each write their own counter into shared keys; the figure is the time per
// write seen from outside (wall time over all writes of all processes).
void BM_SetValueEightProcesses(benchmark::State& state) {
    constexpr int kProcesses = 8, kWrites = 250;
    for (auto _ : state) {
        pid_t pids[kProcesses];
        for (int p = 0; p < kProcesses; ++p) {
            pids[p] = ::fork();
            if (pids[p] == 0) {
                HKEY keys[4];
                for (int k = 0; k < 4; ++k)
                    RegCreateKeyA(HKEY_LOCAL_MACHINE, ("SOFTWARE\\Bench\\Shared" + std::to_string(k)).c_str(),
                                  &keys[k]);
                std::string name = "W" + std::to_string(p);
                for (DWORD i = 0; i < kWrites; ++i)
                    if (RegSetValueExA(keys[i % 4], name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&i),
                                       4))
                        ::_exit(1);
                ::_exit(0);
            }
        }
        for (pid_t pid : pids) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("a writer failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kProcesses * kWrites);
}
BENCHMARK(BM_SetValueEightProcesses)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::string root = (std::filesystem::temp_directory_path() / "inkw-bench-XXXXXX").string();
    if (!::mkdtemp(root.data())) return 1;
    ::setenv("INKWARDEN_ROOT", root.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
