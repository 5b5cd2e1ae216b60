// How the host learns that a document of a group printer has finished: it follows the group's
// printing log through a connection of its own and hands each new entry to the group window's
// DisplayPrintedDialog.
#pragma once
#include <functional>
#include <string>

#include <windows.h>

#include <hub/hub_library.h>

namespace lamphost {

class PrintedWatch {
public:
    // Receives the first 556 bytes of a new log entry: printer name at 4, document at 264, owner
    // at 524.
    using Notice = std::function<void(const BYTE* record)>;

    PrintedWatch() = default;
    ~PrintedWatch() { stop(); }
    PrintedWatch(const PrintedWatch&) = delete;
    PrintedWatch& operator=(const PrintedWatch&) = delete;

    // Connects to the printer and asks for message on every change of its log; the entries
    // already there count as seen. False when the hub cannot be used.
    bool start(const std::string& printer, HWND window, UINT message);
    // Reads the log again and hands out the entries added since the last look.
    void changed(const Notice& notice);
    void stop();

private:
    bool readLog(std::vector<BYTE>& record) const;

    hub::HubLibrary hub_;
    hub::HMANAGER manager_ = nullptr;
    hub::HNOTIFY notify_ = 0;
    bool registered_ = false;
    std::size_t seen_ = 0;
};

}  // namespace lamphost
