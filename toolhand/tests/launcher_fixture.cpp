// The tool launcher's test machine.
#include "launcher_fixture.h"

#include <inkw/automation.h>
#include <inkw/effects.h>
#include <inkw/machine.h>
#include <inkw/machine_settings.h>
#include <inkw/spooler.h>
#include <inkw_test/printers.h>
#include <inkw_test/registry_dump.h>
#include <shlwapi.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "guids.h"
#include "sim.h"

namespace launcher_test {
namespace automation = inkw::automation;
namespace fs = std::filesystem;

namespace {

// Builds the machine the launcher's tests run on and gives them ways to ask for menus, invoke
// commands and see what was started. SetUp works from the ground up: fresh machine, folder
// extension, COM, spooler and drivers, then the launcher. Menus come from identifiers that item()
// finds in the system printer folder, and the fixture owns those identifiers and the objects it
// creates until TearDown. Started programs are known by the text files they leave under the
// machine's root, so startedPrograms polls that folder.
void setValue(const char* key, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY k = nullptr;
    // Opens the key if it exists and creates it otherwise. A failed ASSERT leaves this function,
    // not its caller.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // Null data means "remove the value". The result is not checked, so removing a value that was
    // not there passes quietly.
    if (data)
        RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size);
    else
        RegDeleteValueA(k, name);
    RegCloseKey(k);
}

std::string staticTextOf(HWND box) {
    std::string text;
    // The last Static child with text wins; one without text, such as an icon's, is passed over. A
    // box with no such child gives an empty string.
    for (HWND child : automation::children(box))
        if (automation::className(child) == "Static" && !automation::windowText(child).empty())
            text = automation::windowText(child);
    return text;
}

}  // namespace

void addDrivers() {
    for (const char* driver :
         {"ZOK Quillmark 450", "Quillmark 450", "ZOK Quillmark 450 ZPDL2", "Acme LaserWriter 9"}) {
        inkw::spooler::DriverSpec d;
        d.name = driver;
        ASSERT_TRUE(inkw::spooler::addDriver(d).ok()) << driver;
    }
}

void installLauncher() {
    // A failed registration returns here, before any program or registry value is put in place.
    ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {inkw_test::builtBinaryDir() + "/libtoolhand.so"}), 0);
    std::string error;
    ASSERT_TRUE(stathub::sim::installStandIns("", STARTED_PROGRAM, &error)) << error;
    placeStartedProgram(kPanelPath);
    setRemotePanel(kPanelPath, 1);
}

void placeStartedProgram(const char* dosPath) {
    fs::path place = inkw::machine::hostPathFromDos(dosPath);
    // copy_file does not make missing folders, so they are made first. These overloads throw on
    // failure, which fails the test.
    fs::create_directories(place.parent_path());
    fs::copy_file(STARTED_PROGRAM, place, fs::copy_options::overwrite_existing);
}

BoxAnswerer::BoxAnswerer() {
    // The handler holds this, so the destructor has to remove it, and a copy of the object would
    // break that pairing.
    handler_ = automation::onModal([this](automation::ModalKind kind, HWND box) {
        if (kind != automation::ModalKind::MessageBox) return false;
        // The icon is read from the last recorded beep, and the record is then emptied. Otherwise
        // a later box that made no sound would be given this box's flags instead of 0.
        auto beeps = inkw::effects::read("MessageBeep");
        boxes.push_back(
            {automation::windowText(box), staticTextOf(box), beeps.empty() ? 0 : beeps.back().flags});
        inkw::effects::clear();
        automation::Query ok;
        ok.id = IDOK;
        automation::click(automation::findDescendant(box, ok));
        return true;
    });
}

BoxAnswerer::~BoxAnswerer() { automation::removeModalHandler(handler_); }

void LauncherMachine::SetUp() {
    FreshMachine::SetUp();
    automation::useManualClock();
    ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {inkw_test::builtBinaryDir() + "/libfoldext.so"}), 0);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_TRUE(inkw::spooler::installBase().ok());
    // A fatal failure inside a helper returns from the helper alone, so SetUp goes on; GoogleTest
    // then skips the test body and still runs TearDown.
    addDrivers();
    installLauncher();
    // Drops what the setup itself recorded, so a test starts with an empty record.
    inkw::effects::clear();
    window = CreateWindowExA(0, "Static", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
}

void LauncherMachine::TearDown() {
    // Identifiers and interface pointers go before CoUninitialize, after which the COM objects
    // must not be touched. printers_ stays null in a test that never asked for an item.
    for (LPITEMIDLIST p : items_) ILFree(p);
    for (IUnknown* u : objects_) u->Release();
    if (printers_) printers_->Release();
    DestroyWindow(window);
    CoUninitialize();
    FreshMachine::TearDown();
}

void LauncherMachine::addPrinter(const std::string& name, const std::string& driver) {
    ASSERT_TRUE(inkw_test::addPrinter(name, driver, "LPT1:"));
}

void setRemotePanel(const char* path, std::optional<DWORD> level) {
    // The size counts the closing zero, as REG_SZ data should. A null path passes null data, which
    // makes setValue delete "RP".
    setValue(kModelKey, "RP", REG_SZ, path, path ? DWORD(strlen(path) + 1) : 0);
    setValue(kModelKey, "RPLevel", REG_DWORD, level ? &*level : nullptr, sizeof(DWORD));
}

void setVersion(bool windows95) {
    using inkw::machine::WindowsVersion;
    ASSERT_TRUE(
        inkw::machine::setWindowsVersion(windows95 ? WindowsVersion::Windows95 : WindowsVersion::WindowsNT40)
            .ok());
    // Each system keeps drivers of its own environment.
    ASSERT_TRUE(inkw::spooler::installBase().ok());
    addDrivers();
}

LPCITEMIDLIST LauncherMachine::item(const std::string& printer) {
    // The printer folder is bound on the first call and kept. The enumeration below runs anew on
    // each call, so printers added in between are found.
    if (!printers_) {
        IShellFolder* desktop = nullptr;
        EXPECT_EQ(SHGetDesktopFolder(&desktop), S_OK);
        LPITEMIDLIST where = nullptr;
        EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &where), S_OK);
        EXPECT_EQ(
            desktop->BindToObject(where, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&printers_)),
            S_OK);
        ILFree(where);
        desktop->Release();
        if (!printers_) return nullptr;
    }
    IEnumIDList* e = nullptr;
    EXPECT_EQ(printers_->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &e), S_OK);
    LPITEMIDLIST found = nullptr;
    // Each identifier is either kept as the first match or freed at once, so a second printer of
    // the same name does not leak.
    for (LPITEMIDLIST next = nullptr; e && e->Next(1, &next, nullptr) == S_OK;) {
        STRRET s{};
        char name[MAX_PATH] = {};
        if (!found && SUCCEEDED(printers_->GetDisplayNameOf(next, SHGDN_NORMAL, &s)) &&
            SUCCEEDED(StrRetToBufA(&s, next, name, sizeof name)) && printer == name)
            found = next;
        else
            ILFree(next);
    }
    if (e) e->Release();
    EXPECT_NE(found, nullptr) << "no printer " << printer;
    // The fixture keeps ownership: callers must not free the result, and it is valid until
    // TearDown.
    if (found) items_.push_back(found);
    return found;
}

IContextMenu* LauncherMachine::menuFor(const std::vector<std::string>& printers, HWND owner) {
    IShellFolder* element = nullptr;
    EXPECT_EQ(CoCreateInstance(toolhand::CLSID_TLRHandler, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                               reinterpret_cast<void**>(&element)),
              S_OK);
    if (!element) return nullptr;
    objects_.push_back(element);
    std::vector<LPCITEMIDLIST> list;
    // Keeps the caller's order. A printer that is not found leaves a null entry, with the failure
    // already recorded by item().
    for (const std::string& p : printers) list.push_back(item(p));
    IContextMenu* menu = nullptr;
    EXPECT_EQ(element->GetUIObjectOf(owner, UINT(list.size()), list.data(), IID_IContextMenu, nullptr,
                                     reinterpret_cast<void**>(&menu)),
              S_OK);
    // The menu is released in TearDown, so a test must not release what it gets from here.
    if (menu) objects_.push_back(menu);
    return menu;
}

HRESULT LauncherMachine::invoke(IContextMenu* menu, UINT verb, HWND window) {
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = window;
    // A number in the low word with a zero high word marks a command offset instead of a verb
    // string. Offset 10 is the item with id 110 when the menu was filled from id 100.
    info.lpVerb = MAKEINTRESOURCEA(verb);
    info.nShow = SW_SHOWNORMAL;
    return menu->InvokeCommand(&info);
}

std::vector<Started> startedPrograms(const std::string& root, size_t count) {
    fs::path folder = fs::path(root) / "started";
    std::vector<Started> out;
    // At most 500 rounds of 10 ms, about five seconds. With count 0 the first round already
    // satisfies the check below, so the call reports what is there now.
    for (int i = 0; i < 500; ++i) {
        // Each round reads the whole folder again, so the earlier round's entries must go or
        // programs would be counted twice.
        out.clear();
        std::error_code ec;
        // With an error code, a folder that does not exist yet gives an empty range instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".txt") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            Started s;
            std::getline(in, s.commandLine);
            std::getline(in, s.channel);
            std::getline(in, s.arguments);
            out.push_back(s);
        }
        if (out.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Directory order is unspecified; sorting lets tests address results by index.
    std::sort(out.begin(), out.end(),
              [](const Started& a, const Started& b) { return a.commandLine < b.commandLine; });
    return out;
}

}  // namespace launcher_test
