// Encoding of the group item records the simulator serves.
#include "record_writer.h"

#include <span>

namespace stathub {
namespace {

using hub::putText;
using hub::putU16;
using hub::putU32;
namespace layout = hub::layout;

std::vector<BYTE> listWithCount(DWORD count, DWORD entrySize) {
    std::vector<BYTE> out(layout::ListHead::kFirstEntry + std::size_t(count) * entrySize, 0);
    putU32(out, 0, count);
    return out;
}

void putSystemTime(std::span<BYTE> out, DWORD offset, const SYSTEMTIME& t) {
    const WORD* w = &t.wYear;
    for (DWORD i = 0; i < 8; ++i) putU16(out, offset + 2 * i, w[i]);
}

}  // namespace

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

std::vector<BYTE> encodeGroupCurrentStatus(const std::vector<hub::CurrentStatusRecord>& members) {
    std::vector<BYTE> out = listWithCount(static_cast<DWORD>(members.size()), layout::CurrentStatus::kSize);
    for (std::size_t i = 0; i < members.size(); ++i)
        for (DWORD w = 0; w < layout::CurrentStatus::kWords; ++w)
            putU32(out, static_cast<DWORD>(4 + i * layout::CurrentStatus::kSize + 4 * w),
                   members[i].words[w]);
    return out;
}

std::vector<BYTE> encodeGroupPrinterQueue(const std::vector<hub::GroupQueueRecord>& documents) {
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

std::vector<BYTE> encodeGroupSpoolerLog(const std::vector<hub::GroupLogRecord>& log) {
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

}  // namespace stathub
