// The local printers' records kept under the registry's change mark.
#include "printer_cache.h"

namespace inkw::spooler {

LocalPrinterCache::Records LocalPrinterCache::find(const registry::ChangeMark& mark) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!mark.usable() || !(mark == mark_)) return nullptr;
    return records_;
}

void LocalPrinterCache::keep(const registry::ChangeMark& mark, Records records) {
    if (!mark.usable() || !records) return;
    std::lock_guard<std::mutex> guard(lock_);
    mark_ = mark;
    records_ = std::move(records);
}

}  // namespace inkw::spooler
