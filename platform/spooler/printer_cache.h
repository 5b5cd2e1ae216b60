// The local printers' records as this process last read them, kept while the registry stays as
// it was: a caller that asks for the size and then for the records, or a view that enumerates an
// unchanged machine again, is not made to read every printer again.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include <inkw/registry.h>

#include "store.h"

namespace inkw::spooler {

class LocalPrinterCache {
public:
    using Records = std::shared_ptr<const std::vector<store::PrinterRecord>>;

    // The records kept under `mark`, else null (also for a mark that is not usable).
    Records find(const registry::ChangeMark& mark);
    // Keeps records read while the registry's mark stayed `mark` from before the read until
    // after it; anything else is not kept.
    void keep(const registry::ChangeMark& mark, Records records);

private:
    std::mutex lock_;
    registry::ChangeMark mark_;
    Records records_;
};

}  // namespace inkw::spooler
