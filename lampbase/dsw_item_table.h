// A group window's own copy of its item table: the current record of every item, read through
// the hub, and the registrations for change messages (the connected group and single rows).
#pragma once
#include <array>
#include <vector>

#include <windows.h>

#include "dsw_items.h"
#include "hub/record_view.h"
#include "hub/stathub.h"

namespace lampbase {

class DSWItemTable {
public:
    // The result of a read when memory for the record runs out.
    static constexpr LONG kOutOfMemory = 100;
    // The buffer the printing log is first read into.
    static constexpr DWORD kSpoolerLogBuffer = 1024;
    // The hub's sizes above this are refused as out of memory: no group record comes near it.
    static constexpr DWORD kLargestRecord = 16u * 1024 * 1024;

    DSWItemTable() = default;
    DSWItemTable(const DSWItemTable&) = delete;
    DSWItemTable& operator=(const DSWItemTable&) = delete;

    // The hub, connection and window the table reads and registers for; the entry points stay
    // the caller's and must outlive the table's use of them.
    void connect(const hub::HubEntryPoints* hub, hub::HMANAGER manager, HWND window);

    // Up to two attempts, each taking the row's size or asking the hub for it, reading into a
    // fresh zeroed buffer that replaces the record on success. A row without a record gets a
    // zeroed one first; a failed read keeps the previous record. The hub's code of the last
    // attempt, 0 on success, kOutOfMemory when memory runs out.
    LONG read(DswItem item);
    // The printing log: a zeroed 1024-byte record filled by the hub's direct read; when the hub
    // asks for it (-36) the log is read the ordinary way, on any other failure the zeroed record
    // stands for an empty log.
    LONG readSpoolerLog();

    hub::RecordView record(DswItem item) const;

    // The connected group: every kind-1 row, names joined with ";", messages in table order. A
    // previous group registration ends first.
    LONG registerGroup();
    void endGroup();
    bool groupRegistered() const { return group_.registered; }
    // A kind-0 row, registered only while it has no registration.
    LONG registerSingle(DswItem item);
    void endSingle(DswItem item);
    bool registered(DswItem item) const { return rows_[index(item)].registered; }
    void endAll();

    static std::string groupNames();
    static std::vector<UINT> groupMessages();

private:
    struct Row {
        std::vector<BYTE> record;
        bool hasRecord = false;
        bool registered = false;
        hub::HNOTIFY notify = 0;
    };
    struct Group {
        bool registered = false;
        hub::HNOTIFY notify = 0;
    };
    static std::size_t index(DswItem item) { return static_cast<std::size_t>(item); }
    LONG readOrdinary(DswItem item);

    const hub::HubEntryPoints* hub_ = nullptr;
    hub::HMANAGER manager_ = nullptr;
    HWND window_ = nullptr;
    std::array<Row, kDswItemCount> rows_;
    Group group_;
};

}  // namespace lampbase
