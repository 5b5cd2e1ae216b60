// Reading a printer's icon tags. The printer is opened once and its level-2 record read once:
// that record names its driver (what GetPrinterDriver reports at level 1), its port, its server
// and its attributes, which is all the tags need. While a printer snapshot lives on the thread,
// the record and the default printer come from it.
#include "printer_tags.h"

#include "printer_snapshot.h"

#include <windows.h>
#include <winspool.h>

#include <optional>
#include <vector>

namespace foldext {
namespace {

// An open printer handle, closed when it goes.
class OpenedPrinter {
public:
    explicit OpenedPrinter(const std::string& name) {
        if (!OpenPrinterA(const_cast<LPSTR>(name.c_str()), &handle_, nullptr)) handle_ = nullptr;
    }
    ~OpenedPrinter() {
        if (handle_) ClosePrinter(handle_);
    }
    OpenedPrinter(const OpenedPrinter&) = delete;
    OpenedPrinter& operator=(const OpenedPrinter&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// The printer's level-2 record, read into a buffer of the usual size first and again at the size
// the spooler asks for when that is too small.
std::optional<PrinterSummary> summaryOf(const std::string& name) {
    if (const PrinterSnapshot* snapshot = PrinterSnapshot::current())
        if (const PrinterSummary* s = snapshot->find(name)) return *s;
    OpenedPrinter printer(name);
    if (!printer.get()) return std::nullopt;
    std::vector<BYTE> buffer(2048);
    DWORD needed = 0;
    if (!GetPrinterA(printer.get(), 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) return std::nullopt;
        buffer.resize(needed);
        if (!GetPrinterA(printer.get(), 2, buffer.data(), needed, &needed)) return std::nullopt;
    }
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    PrinterSummary s;
    if (info->pDriverName) s.driver = info->pDriverName;
    if (info->pPortName) s.port = info->pPortName;
    s.hasServer = info->pServerName && info->pServerName[0];
    s.attributes = info->Attributes;
    return s;
}

bool startsWithTwoBackslashes(const std::string& s) { return s.size() >= 2 && s[0] == '\\' && s[1] == '\\'; }

std::string defaultPrinterName() {
    const PrinterSnapshot* snapshot = PrinterSnapshot::current();
    return snapshot ? snapshot->defaultPrinter() : PrinterSnapshot::readDefaultPrinter();
}

}  // namespace

std::string modelOfDriver(const std::string& driverName) {
    std::string model = driverName;
    if (model.compare(0, 4, "ZOK ") == 0) model.erase(0, 4);
    size_t suffix = model.find(" ZPDL2");
    if (suffix != std::string::npos) model.resize(suffix);
    return model;
}

PrinterTags printerTagsOf(const std::string& name) {
    PrinterTags tags;
    std::optional<PrinterSummary> s = summaryOf(name);
    tags.model = s && !s->driver.empty() ? modelOfDriver(s->driver) : "<GENERIC>";

    std::string defaultName = defaultPrinterName();
    tags.defaultMark = !defaultName.empty() && lstrcmpiA(defaultName.c_str(), name.c_str()) == 0
                           ? "<STATE_DEFAULT4>"
                           : "<STATE_NULL>";

    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    const bool nt4 = version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 4;
    const bool win9x = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version.dwMajorVersion == 4;

    if (nt4 && startsWithTwoBackslashes(name)) {
        // A connection on NT 4 is a network printer whatever the spooler says of it.
        tags.connection = "<NULL_NETWORK>";
    } else if (s) {
        if (lstrcmpiA(s->port.c_str(), "FILE:") == 0)
            tags.connection = "<NULL_FILE>";
        else if (s->hasServer || startsWithTwoBackslashes(s->port) || startsWithTwoBackslashes(name))
            tags.connection = "<NULL_NETWORK>";
        else if (s->attributes & PRINTER_ATTRIBUTE_SHARED)
            tags.connection = "<NULL_SHARE>";
        else
            tags.connection = "<NULL>";
    } else {
        tags.connection = "<NULL>";
    }

    tags.state = "<STATE_NULL>";
    if (win9x && (!s || (s->attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE))) tags.state = "<STATE_UNKNOWN>";
    return tags;
}

}  // namespace foldext
