// What the status evaluation asks of the window it runs in: its items (registered one by one,
// read through the hub, kept as records) and two window effects. The window's item table
// answers these calls; tests answer them with a recording fake.
#pragma once
#include <windows.h>

#include "hub/items.h"
#include "hub/record_view.h"

namespace lampwin {

class StatusItems {
public:
    virtual ~StatusItems() = default;

    // Whether the item has a registration of its own.
    virtual bool isRegistered(hub::Item item) const = 0;
    // Registers the item on its own (kind-0 rows only); 0 on success.
    virtual LONG registerItem(hub::Item item) = 0;
    virtual void endRegistration(hub::Item item) = 0;
    // Reads the item through the hub; 0 on success. A failed read keeps the previous record.
    virtual LONG read(hub::Item item) = 0;
    // The item's current record: zeroed until a read succeeds.
    virtual hub::RecordView record(hub::Item item) const = 0;

    // Lets the given time pass before the next step.
    virtual void wait(DWORD milliseconds) = 0;
    // Posts the window the item's own message, so that its handler runs later.
    virtual void postItemMessage(hub::Item item) = 0;
};

}  // namespace lampwin
