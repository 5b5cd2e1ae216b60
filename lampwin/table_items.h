// The evaluation's items served by a window's item table. The two window effects are handed in,
// so that the window decides how it waits and posts (Sleep and PostMessageA in the plug-in).
#pragma once
#include <functional>

#include "hub/item_table.h"
#include "status_items.h"

namespace lampwin {

class TableStatusItems : public StatusItems {
public:
    using Wait = std::function<void(DWORD milliseconds)>;
    using Post = std::function<void(hub::Item item)>;

    TableStatusItems(hub::ItemTable& table, Wait wait, Post post)
        : table_(table), wait_(std::move(wait)), post_(std::move(post)) {}

    bool isRegistered(hub::Item item) const override { return table_.isRegistered(item); }
    LONG registerItem(hub::Item item) override { return table_.registerItem(item); }
    void endRegistration(hub::Item item) override { table_.endRegistration(item); }
    LONG read(hub::Item item) override { return table_.read(item); }
    hub::RecordView record(hub::Item item) const override { return table_.record(item); }
    void wait(DWORD milliseconds) override {
        if (wait_) wait_(milliseconds);
    }
    void postItemMessage(hub::Item item) override {
        if (post_) post_(item);
    }

private:
    hub::ItemTable& table_;
    Wait wait_;
    Post post_;
};

}  // namespace lampwin
