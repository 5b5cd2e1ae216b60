// A window's own copy of the item table: the current record of every item, read through the
// hub with the two-attempt rule, and the item's registrations for change messages, one by one or
// as the connected and displayed groups.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "items.h"
#include "record_view.h"
#include "stathub.h"

namespace hub {

class ItemTable {
public:
    // Receives one diagnostic line and the code that went with it.
    using Trace = std::function<void(const std::string& line, DWORD code)>;

    // The result of a read when memory for the record runs out.
    static constexpr LONG kOutOfMemory = 2;
    // Records the hub says are larger than this are refused as if memory had run out: no item
    // comes near it, and a hostile size must not make the window allocate without bound.
    static constexpr DWORD kLargestRecord = 16u * 1024 * 1024;

    ItemTable() = default;
    ItemTable(const ItemTable&) = delete;
    ItemTable& operator=(const ItemTable&) = delete;

    // The hub, connection and window the table reads and registers for. The entry points stay
    // owned by the caller and must outlive the table's use of them.
    void connect(const HubEntryPoints* hub, HMANAGER manager, HWND window);
    void setTrace(Trace trace) { trace_ = std::move(trace); }

    // Reads the item: up to two attempts, each taking the row's size (or, for a variable row,
    // asking the hub for it), reading into a fresh zeroed buffer and keeping it on success. The
    // result is the hub's code of the last attempt, 0 on success; a failed read keeps the
    // previous record.
    LONG read(Item item);
    // The current record; a row never read holds a zeroed record of its size (empty for a
    // variable row until the hub has told its size).
    RecordView record(Item item) const;
    // Whether a read of the item has succeeded since the table was made.
    bool hasReadRecord(Item item) const { return row(item).readOnce; }
    // Gives a row a zeroed record of the given size when it has none yet.
    void ensureRecord(Item item, DWORD size);

    bool isRegistered(Item item) const;
    // Registers one kind-0 item on its own; other kinds are refused with 1 and nothing done.
    // A previous registration of the item ends first.
    LONG registerItem(Item item);
    void endRegistration(Item item);

    // Registers every row of the kind (Connected or Displayed) with one call, the names joined
    // with ";" and the messages in table order; a previous registration of that group ends first.
    LONG registerGroup(RegistrationKind kind);
    void endGroup(RegistrationKind kind);
    bool isGroupRegistered(RegistrationKind kind) const;
    // Ends the group registrations and every row's own.
    void endAllRegistrations();

    // The names of a group as the hub is handed them.
    static std::string groupNames(RegistrationKind kind);
    // The window messages of a group, in the same order.
    static std::vector<UINT> groupMessages(RegistrationKind kind);

private:
    struct Row {
        std::vector<BYTE> record;
        bool hasRecord = false;
        bool readOnce = false;
        bool registered = false;
        HNOTIFY notify = 0;
    };
    struct Group {
        bool registered = false;
        HNOTIFY notify = 0;
    };

    Row& row(Item item) { return rows_[static_cast<std::size_t>(item)]; }
    const Row& row(Item item) const { return rows_[static_cast<std::size_t>(item)]; }
    void traceLine(const std::string& line, DWORD code) const;

    const HubEntryPoints* hub_ = nullptr;
    HMANAGER manager_ = nullptr;
    HWND window_ = nullptr;
    std::array<Row, kItemCount> rows_;
    std::array<Group, 3> groups_;
    Trace trace_;
};

}  // namespace hub
