// Decoding and encoding of the item records: each decoder copies fields out of the bytes it was
// given, after checking the record's size; lists keep only the entries that are wholly there.
#include "records.h"

namespace hub {
namespace {

template <typename Entry, typename DecodeEntry>
EntryList<Entry> decodeList(RecordView record, DWORD entrySize, DecodeEntry decodeEntry) {
    EntryList<Entry> list;
    if (!record.contains(layout::ListHead::count)) return list;
    list.declaredCount = record.u32(layout::ListHead::count);
    DWORD n = entriesThatFit(record, entrySize);
    list.entries.reserve(n);
    for (DWORD i = 0; i < n; ++i)
        list.entries.push_back(
            decodeEntry(record.sub(layout::ListHead::kFirstEntry + i * entrySize, entrySize)));
    return list;
}

DocumentEntryRecord documentEntry(RecordView e) {
    using L = layout::DocumentEntry;
    return {e.text(L::documentName), e.text(L::owner), e.u32(L::jobId)};
}

PssRequestRecord pssRequest(RecordView e) {
    using L = layout::PssRequest;
    PssRequestRecord r;
    r.fileId = e.u32(L::fileId);
    r.stamp = e.u32(L::stamp);
    r.computerName = e.text(L::computerName);
    r.request = e.u32(L::request);
    r.firstPage = e.u32(L::firstPage);
    r.lastPage = e.u32(L::lastPage);
    r.copies = e.u32(L::copies);
    r.options = e.u32(L::options);
    return r;
}

}  // namespace

std::optional<PortRecord> decodePort(RecordView record) {
    using L = layout::Port;
    if (record.size() < L::kSize) return std::nullopt;
    return PortRecord{record.u32(L::connectionBits), record.text(L::portName), record.text(L::computerName)};
}

std::optional<CurrentStatusRecord> decodeCurrentStatus(RecordView record) {
    if (record.size() < layout::CurrentStatus::kSize) return std::nullopt;
    CurrentStatusRecord r;
    for (DWORD i = 0; i < layout::CurrentStatus::kWords; ++i) r.words[i] = record.u32(4 * i);
    return r;
}

std::optional<PrinterStatusRecord> decodePrinterStatus(RecordView record) {
    if (record.size() < layout::PrinterStatus::kSize) return std::nullopt;
    PrinterStatusRecord r;
    for (DWORD i = 0; i < layout::PrinterStatus::kWords; ++i) r.words[i] = record.u32(4 * i);
    return r;
}

std::optional<DWORD> decodeDword(RecordView record) {
    if (record.size() < layout::Dword::kSize) return std::nullopt;
    return record.u32(layout::Dword::value);
}

std::optional<ErrNoPaperRecord> decodeErrNoPaper(RecordView record) {
    using L = layout::ErrNoPaper;
    if (record.size() < L::kSize) return std::nullopt;
    return ErrNoPaperRecord{record.u16(L::source), record.u16(L::paperSize)};
}

std::optional<std::string> decodePrinterModel(RecordView record) {
    if (record.size() < layout::PrinterModel::kSize) return std::nullopt;
    return record.text(layout::PrinterModel::name);
}

std::optional<std::string> decodePrinterName(RecordView record) {
    if (record.size() < layout::PrinterName::kSize) return std::nullopt;
    return record.text(layout::PrinterName::name);
}

std::optional<DocumentEntryRecord> decodeSendingJobInfo(RecordView record) {
    if (record.size() < layout::SendingJobInfo::kSize) return std::nullopt;
    return documentEntry(record);
}

std::optional<PrintingJobRecord> decodePrintingJobInfo(RecordView record) {
    using L = layout::PrintingJobInfo;
    if (record.size() < L::kSize) return std::nullopt;
    return PrintingJobRecord{documentEntry(record.sub(L::document.offset, L::document.size)),
                             record.u32(L::pagesPrinted)};
}

std::optional<ServerOsRecord> decodeServerOs(RecordView record) {
    using L = layout::ServerOs;
    if (record.size() < L::kSize) return std::nullopt;
    return ServerOsRecord{record.u32(L::platform), record.u32(L::majorVersion)};
}

std::optional<PrintingStatusRecord> decodePrintingStatus(RecordView record) {
    using L = layout::PrintingStatus;
    if (record.size() < L::kSize) return std::nullopt;
    return PrintingStatusRecord{record.u32(L::pictureBits)};
}

std::optional<PssRequestRecord> decodePssRequest(RecordView record) {
    if (record.size() < layout::PssRequest::kSize) return std::nullopt;
    return pssRequest(record);
}

DWORD entriesThatFit(RecordView record, DWORD entrySize) {
    if (entrySize == 0 || !record.contains(layout::ListHead::count)) return 0;
    std::size_t room = (record.size() - layout::ListHead::kFirstEntry) / entrySize;
    DWORD count = record.u32(layout::ListHead::count);
    return count < room ? count : static_cast<DWORD>(room);
}

EntryList<DocumentEntryRecord> decodeDocumentQueue(RecordView record) {
    return decodeList<DocumentEntryRecord>(record, layout::DocumentEntry::kSize, documentEntry);
}

EntryList<PrivateSpoolEntryRecord> decodePrivateSpoolInfo(RecordView record) {
    using L = layout::PrivateSpoolEntry;
    return decodeList<PrivateSpoolEntryRecord>(record, L::kSize, [](RecordView e) {
        PrivateSpoolEntryRecord r;
        r.fileId = e.u32(L::fileId);
        r.documentName = e.text(L::documentName);
        r.owner = e.text(L::owner);
        r.pageCount = e.i32(L::pageCount);
        r.flags = e.u32(L::flags);
        r.printedTime.dwLowDateTime = e.u32(L::printedTime.offset);
        r.printedTime.dwHighDateTime = e.u32(L::printedTime.offset + 4);
        return r;
    });
}

EntryList<PssRequestRecord> decodeCopyDocQueue(RecordView record) {
    return decodeList<PssRequestRecord>(record, layout::PssRequest::kSize, pssRequest);
}

EntryList<BinEntryRecord> decodePrinterBinConfig(RecordView record) {
    using L = layout::BinEntry;
    return decodeList<BinEntryRecord>(record, L::kSize, [](RecordView e) {
        return BinEntryRecord{e.u16(L::source), e.u16(L::kind), e.u16(L::paperSize), e.u8(L::level)};
    });
}

EntryList<OptionEntryRecord> decodePrinterOptConfig(RecordView record) {
    using L = layout::OptionEntry;
    return decodeList<OptionEntryRecord>(record, L::kSize, [](RecordView e) {
        return OptionEntryRecord{e.u16(L::option), e.u16(L::value)};
    });
}

const BinEntryRecord* findBin(const EntryList<BinEntryRecord>& bins, WORD source) {
    for (const BinEntryRecord& b : bins.entries)
        if (b.source == source) return &b;
    return nullptr;
}

const OptionEntryRecord* findOption(const EntryList<OptionEntryRecord>& options, WORD option) {
    for (const OptionEntryRecord& o : options.entries)
        if (o.option == option) return &o;
    return nullptr;
}

bool hasSeparateToner(const EntryList<OptionEntryRecord>& options) {
    return findOption(options, kOptionSeparateToner) != nullptr;
}

std::array<BYTE, 4> encodeDword(DWORD value) {
    std::array<BYTE, 4> out{};
    putU32(out, 0, value);
    return out;
}

std::array<BYTE, layout::PssRequest::kSize> encodePssRequest(const PssRequestRecord& r) {
    using L = layout::PssRequest;
    std::array<BYTE, L::kSize> out{};
    putU32(out, L::fileId.offset, r.fileId);
    putU32(out, L::stamp.offset, r.stamp);
    putText(out, L::computerName, r.computerName);
    putU32(out, L::request.offset, r.request);
    putU32(out, L::firstPage.offset, r.firstPage);
    putU32(out, L::lastPage.offset, r.lastPage);
    putU32(out, L::copies.offset, r.copies);
    putU32(out, L::options.offset, r.options);
    putU32(out, L::reserved.offset, 0);
    return out;
}

}  // namespace hub
