// Decoding and encoding of the group item records.
#include "group_records.h"

namespace hub {
namespace {

std::vector<BYTE> listWithCount(DWORD count, DWORD entrySize) {
    std::vector<BYTE> out(layout::ListHead::kFirstEntry + std::size_t(count) * entrySize, 0);
    putU32(out, 0, count);
    return out;
}

template <typename Entry, typename DecodeEntry>
EntryList<Entry> decodeEntries(RecordView record, DWORD entrySize, DecodeEntry decodeEntry) {
    EntryList<Entry> list;
    if (!record.contains(layout::ListHead::count)) return list;
    list.declaredCount = record.u32(layout::ListHead::count);
    DWORD n = entriesThatFit(record, entrySize);
    for (DWORD i = 0; i < n; ++i)
        list.entries.push_back(
            decodeEntry(record.sub(layout::ListHead::kFirstEntry + i * entrySize, entrySize)));
    return list;
}

SYSTEMTIME systemTimeAt(RecordView e, DWORD offset) {
    SYSTEMTIME t{};
    WORD* w = &t.wYear;
    for (DWORD i = 0; i < 8; ++i) w[i] = e.u16(offset + 2 * i);
    return t;
}

void putSystemTime(std::span<BYTE> out, DWORD offset, const SYSTEMTIME& t) {
    const WORD* w = &t.wYear;
    for (DWORD i = 0; i < 8; ++i) putU16(out, offset + 2 * i, w[i]);
}

}  // namespace

EntryList<std::string> decodeStringList(RecordView record) {
    using L = layout::StringList;
    EntryList<std::string> list;
    if (!record.contains(L::count)) return list;
    list.declaredCount = record.u32(L::count);
    DWORD slots = entriesThatFit(record, L::kSlotSize);
    // The slots end where the first string begins: a count that claims more slots than that would
    // read string bytes as offsets, so the list stops there.
    std::size_t slotLimit = record.size();
    for (DWORD i = 0; i < slots; ++i) {
        std::size_t slotEnd = L::kFirstSlot + std::size_t(i + 1) * L::kSlotSize;
        if (slotEnd > slotLimit) break;
        DWORD at = record.u32(static_cast<DWORD>(slotEnd - L::kSlotSize));
        std::string s;
        // A string lies after the slots read so far and ends inside the record.
        if (at >= slotEnd && at < record.size()) {
            std::size_t end = at;
            while (end < record.size() && record.bytes()[end] != 0) ++end;
            if (end < record.size()) {
                s.assign(reinterpret_cast<const char*>(record.bytes().data() + at), end - at);
                if (at < slotLimit) slotLimit = at;
            }
        }
        list.entries.push_back(std::move(s));
    }
    return list;
}

EntryList<CurrentStatusRecord> decodeGroupCurrentStatus(RecordView record) {
    return decodeEntries<CurrentStatusRecord>(record, layout::CurrentStatus::kSize,
                                              [](RecordView e) { return *decodeCurrentStatus(e); });
}

EntryList<GroupQueueRecord> decodeGroupPrinterQueue(RecordView record) {
    using L = layout::GroupQueueEntry;
    return decodeEntries<GroupQueueRecord>(record, L::kSize, [](RecordView e) {
        return GroupQueueRecord{e.text(L::printerName), e.text(L::documentName), e.text(L::owner)};
    });
}

EntryList<GroupLogRecord> decodeGroupSpoolerLog(RecordView record) {
    using L = layout::GroupLogEntry;
    return decodeEntries<GroupLogRecord>(record, L::kSize, [](RecordView e) {
        return GroupLogRecord{e.text(L::printerName), e.text(L::documentName), e.text(L::owner),
                              systemTimeAt(e, L::endTime.offset)};
    });
}

EntryList<DWORD> decodeGroupSupportPaperSize(RecordView record) {
    return decodeEntries<DWORD>(record, 4, [](RecordView e) { return e.u32(0); });
}

std::vector<BYTE> encodeStringList(const std::vector<std::string>& strings) {
    using L = layout::StringList;
    std::size_t size = L::kFirstSlot + strings.size() * L::kSlotSize;
    for (const std::string& s : strings) size += s.size() + 1;
    std::vector<BYTE> out(size, 0);
    putU32(out, 0, static_cast<DWORD>(strings.size()));
    std::size_t at = L::kFirstSlot + strings.size() * L::kSlotSize;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        putU32(out, static_cast<DWORD>(L::kFirstSlot + i * L::kSlotSize), static_cast<DWORD>(at));
        for (char c : strings[i]) out[at++] = static_cast<BYTE>(c);
        out[at++] = 0;
    }
    return out;
}

std::vector<BYTE> encodeGroupCurrentStatus(const std::vector<CurrentStatusRecord>& members) {
    std::vector<BYTE> out = listWithCount(static_cast<DWORD>(members.size()), layout::CurrentStatus::kSize);
    for (std::size_t i = 0; i < members.size(); ++i)
        for (DWORD w = 0; w < layout::CurrentStatus::kWords; ++w)
            putU32(out, static_cast<DWORD>(4 + i * layout::CurrentStatus::kSize + 4 * w),
                   members[i].words[w]);
    return out;
}

std::vector<BYTE> encodeGroupPrinterQueue(const std::vector<GroupQueueRecord>& documents) {
    using L = layout::GroupQueueEntry;
    std::vector<BYTE> out = listWithCount(static_cast<DWORD>(documents.size()), L::kSize);
    for (std::size_t i = 0; i < documents.size(); ++i) {
        std::span<BYTE> e(out.data() + 4 + i * L::kSize, L::kSize);
        putText(e, L::printerName, documents[i].printerName);
        putText(e, L::documentName, documents[i].documentName);
        putText(e, L::owner, documents[i].owner);
    }
    return out;
}

std::vector<BYTE> encodeGroupSpoolerLog(const std::vector<GroupLogRecord>& log) {
    using L = layout::GroupLogEntry;
    std::vector<BYTE> out = listWithCount(static_cast<DWORD>(log.size()), L::kSize);
    for (std::size_t i = 0; i < log.size(); ++i) {
        std::span<BYTE> e(out.data() + 4 + i * L::kSize, L::kSize);
        putText(e, L::printerName, log[i].printerName);
        putText(e, L::documentName, log[i].documentName);
        putText(e, L::owner, log[i].owner);
        putSystemTime(e, L::endTime.offset, log[i].endTime);
    }
    return out;
}

std::vector<BYTE> encodeGroupSupportPaperSize(const std::vector<DWORD>& sizes) {
    std::vector<BYTE> out = listWithCount(static_cast<DWORD>(sizes.size()), 4);
    for (std::size_t i = 0; i < sizes.size(); ++i) putU32(out, static_cast<DWORD>(4 + 4 * i), sizes[i]);
    return out;
}

}  // namespace hub
