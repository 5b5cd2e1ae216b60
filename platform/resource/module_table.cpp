// The module table: a module's handle is its load base as the dynamic linker reports it, and the
// table keeps, per module, the compiled resources its generated object registered at load time.
#include <dlfcn.h>
#include <sys/auxv.h>

#include <resource/modules.h>
#include <inkw/trace.h>
#include <base/barrier.h>

#include <filesystem>
#include <functional>
#include <mutex>

#include "module_records.h"

namespace inkw::modules {
namespace {

struct Table {
    std::shared_mutex lock;
    std::map<const void*, std::shared_ptr<const detail::ModuleRecord>> byBase;
};

// Never destroyed: modules unregister from static destructors that may run after ours would.
Table& table() {
    static Table* t = new Table;
    return *t;
}

const void* baseOf(const void* address) {
    if (!address) return nullptr;
    Dl_info info{};
    if (dladdr(address, &info) == 0) return nullptr;
    return info.dli_fbase;
}

}  // namespace

HMODULE fromAddress(const void* address) { return static_cast<HMODULE>(const_cast<void*>(baseOf(address))); }

HMODULE program() {
    // The program headers of the executable lie inside its first mapping.
    static const HMODULE base = fromAddress(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    return base;
}

bool isLoaded(HMODULE module) { return module && baseOf(module) == module; }

std::string hostPath(HMODULE module) {
    if (!isLoaded(module)) return {};
    std::error_code ec;
    if (module == program()) {
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) return exe.string();
    }
    Dl_info info{};
    if (dladdr(module, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
    auto path = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : path.lexically_normal().string();
}

ResourceBlob resources(HMODULE module) {
    auto record = detail::record(module);
    if (!record) return {};
    return {record->data, record->size};
}

namespace detail {

std::shared_ptr<const ModuleRecord> record(HMODULE module) {
    if (!module) module = program();
    Table& t = table();
    std::shared_lock guard(t.lock);
    auto it = t.byBase.find(module);
    return it == t.byBase.end() ? nullptr : it->second;
}

std::vector<HMODULE> registered() {
    Table& t = table();
    std::shared_lock guard(t.lock);
    std::vector<HMODULE> list;
    for (const auto& [base, record] : t.byBase) list.push_back(record->module);
    return list;
}

}  // namespace detail
}  // namespace inkw::modules

namespace inkw::res {

std::optional<Origin> originOf(const void* data) {
    if (!data) return std::nullopt;
    const auto* p = static_cast<const unsigned char*>(data);
    auto& t = modules::table();
    std::shared_lock guard(t.lock);
    std::less<const unsigned char*> before;
    for (const auto& [base, record] : t.byBase) {
        if (before(p, record->data) || !before(p, record->data + record->size)) continue;
        for (const Entry& e : record->entries)
            if (e.data.data() == p && !e.data.empty()) return Origin{record->module, e.type, e.name};
        return std::nullopt;
    }
    return std::nullopt;
}

std::shared_ptr<const void> madeFrom(HMODULE module, const std::string& key) {
    auto record = modules::detail::record(module);
    if (!record) return nullptr;
    std::lock_guard<std::mutex> guard(record->madeLock);
    auto it = record->made.find(key);
    return it == record->made.end() ? nullptr : it->second;
}

void keepMade(HMODULE module, const std::string& key, std::shared_ptr<const void> value, std::size_t bytes) {
    auto record = modules::detail::record(module);
    if (!record || !value) return;
    std::lock_guard<std::mutex> guard(record->madeLock);
    // Sizes and flags are the caller's to choose: bounds keep a caller that asks for ever new ones
    // from growing the module's share without end. What is kept stays (it is never replaced, so
    // its bytes are counted once).
    if (record->made.count(key) || record->made.size() >= kMadeValuesPerModule ||
        bytes > kMadeBytesPerModule - record->madeBytes)
        return;
    record->madeBytes += bytes;
    record->made[key] = std::move(value);
}

}  // namespace inkw::res

extern "C" void InkwRegisterModuleResources(const void* anchor, const void* data, std::size_t size) try {
    using namespace inkw;
    const void* base = modules::baseOf(anchor);
    if (!base) return;
    auto record = std::make_shared<modules::detail::ModuleRecord>();
    record->module = static_cast<HMODULE>(const_cast<void*>(base));
    record->anchor = anchor;
    record->data = static_cast<const unsigned char*>(data);
    record->size = size;
    auto entries = res::readResFile({record->data, record->size});
    if (entries) {
        record->entries = std::move(entries.value());
    } else {
        // A refused file leaves the module without resources; lookups then say so.
        record->refused = true;
        INKW_TRACE("resource", "module %p: compiled resources refused (error %u)", base,
                   static_cast<unsigned>(entries.error()));
    }
    auto& t = modules::table();
    std::unique_lock guard(t.lock);
    t.byBase[base] = std::move(record);
} catch (...) {
    inkw::barrier::caughtQuiet("InkwRegisterModuleResources");
}

extern "C" void InkwUnregisterModuleResources(const void* anchor) try {
    auto& t = inkw::modules::table();
    std::unique_lock guard(t.lock);
    for (auto it = t.byBase.begin(); it != t.byBase.end(); ++it) {
        if (it->second->anchor == anchor) {
            t.byBase.erase(it);
            return;
        }
    }
} catch (...) {
    inkw::barrier::caughtQuiet("InkwUnregisterModuleResources");
}
