// The remote panel's setting record and the items it is read with, over any bytes: the record
// is taken only at its exact size, validation looks only at its own fields, and the decoders of
// the emulation, transfer and page-count items stay inside their records.
#include <cstdint>
#include <span>

#include "rpitemdata.h"
#include "rpvariables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const BYTE> bytes(data, size);
    CRPVariables record;
    if (record.Assign(bytes) || (size >= kRPVariablesSize && record.Assign(bytes.first(kRPVariablesSize)))) {
        (void)RPValidate(record, true);
        (void)RPValidate(record, false);
        (void)RPFirstInvalidField(record, true);
    }
    if (auto emulations = RPDecodeEmulationInfo(bytes)) {
        (void)RPHasSerialEmulation(*emulations);
        for (LONG e : RPListedEmulations(*emulations)) (void)RPEmulationNameId(e);
    }
    (void)RPTransferSucceeded(bytes);
    (void)RPDecodePageCount(bytes);
    if (size >= 4)
        (void)RPReceivePortOf(DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 |
                              DWORD(data[3]) << 24);
    return 0;
}
