// The hub's item decoders over any bytes: every decoder stays inside the record, and a string
// list read back from its own encoding is the list that was read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "hub/group_records.h"
#include "hub/records.h"
#include "outside/stathub/record_writer.h"

// Runs the same input bytes through each decoder in turn, all reading from one view that carries
// the length. The record decoders' results are dropped, since the calls matter here only for the
// reads they make. The bin and option lists go on to the lookups, and the string list makes a
// round trip through the encoder, the one result that is compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hub::RecordView r(data, size);
    (void)hub::decodePort(r);
    (void)hub::decodeCurrentStatus(r);
    (void)hub::decodePrinterStatus(r);
    (void)hub::decodeDword(r);
    (void)hub::decodeErrNoPaper(r);
    (void)hub::decodePrinterModel(r);
    (void)hub::decodePrinterName(r);
    (void)hub::decodeSendingJobInfo(r);
    (void)hub::decodePrintingJobInfo(r);
    (void)hub::decodeServerOs(r);
    (void)hub::decodePrintingStatus(r);
    (void)hub::decodePssRequest(r);
    (void)hub::decodeDocumentQueue(r);
    (void)hub::decodePrivateSpoolInfo(r);
    (void)hub::decodeCopyDocQueue(r);
    auto bins = hub::decodePrinterBinConfig(r);
    auto options = hub::decodePrinterOptConfig(r);
    (void)hub::findBin(bins, 1);
    (void)hub::findOption(options, 4001);
    (void)hub::hasSeparateToner(options);
    (void)hub::decodeGroupCurrentStatus(r);
    (void)hub::decodeGroupPrinterQueue(r);
    (void)hub::decodeGroupSpoolerLog(r);
    (void)hub::decodeGroupSupportPaperSize(r);

    // Only the entries are compared, not the bytes: the input need not be in the form the encoder
    // writes, but decoding the encoder's output must give the same entries.
    auto strings = hub::decodeStringList(r);
    std::vector<BYTE> again = stathub::encodeStringList(strings.entries);
    auto reread = hub::decodeStringList(hub::RecordView(again.data(), again.size()));
    if (reread.entries != strings.entries) {
        std::fprintf(stderr, "fuzz: a string list does not read back from its own encoding\n");
        std::abort();
    }
    return 0;
}
