// The group printer element as the printer folder uses it: its registration, its folder and
// enumerator, its context menu in the local printer view (pop-up, background and File menu) with
// the wizards it opens, the wizard starter view, and the column in the details list.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/printers.h>
#include <inkw_test/registry_dump.h>
#include <inkw_test/text.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>
#include <winspool.h>

#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/machine_settings.h>
#include <inkw/spooler.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../foldext/guids.h"
#include "../../foldext/tests/view_browser.h"
#include "guids.h"

namespace {

using namespace std::string_literals;
using inkw::machine::WindowsVersion;
using inkw_test::cp932;
namespace automation = inkw::automation;

// Exercises the built element library from outside, through COM calls, registry dumps, window
// messages and open menus. The Element fixture registers the folder extension and the element,
// prepares spooler and registry, and offers steps that add five printers, show the local printer
// view, select rows and open the context menu. A test that uses the view adds its printers first,
// then shows it, then selects or opens menus. Wizards run on their own threads, so tests wait for
// them by title and cancel them before ending. TearDown takes the view down before the browser and
// the other COM objects.
constexpr DWORD kLocalBidi = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI;
const std::string kGroupClass = "{3ABC0120-D775-11D1-8A8F-E4040AC10000}";
const std::string kLocalClass = "{3ABC00D0-D775-11D1-8A8F-E4040AC10000}";

// "grouper" becomes "libgrouper.so" in the directory of the built binaries.
std::string built(const char* library) { return inkw_test::builtBinaryDir() + "/lib" + library + ".so"; }

// Waits, in real time, until the number of dialogs with the title is as asked: the wizards run
// on threads of their own.
bool waitForSheets(const std::string& title, int wanted) {
    // A thousand rounds with a sleep of 10 ms each give a wizard about ten seconds to appear or go
    // before the wait fails.
    for (int i = 0; i < 1000; ++i) {
        struct Count {
            const std::string* title;
            int n;
        } count{&title, 0};
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                auto* c = reinterpret_cast<Count*>(p);
                char text[128] = {}, cls[32] = {};
                GetWindowTextA(w, text, sizeof text);
                GetClassNameA(w, cls, sizeof cls);
                // The title alone could belong to another kind of window; "#32770" is the system's
                // dialog class, which property sheets use. The callback goes on after a match, so
                // that two wizards count as 2.
                if (*c->title == text && std::string(cls) == "#32770") ++c->n;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        // The count must match exactly, which lets the same wait serve for an opening wizard (1)
        // and for a closed one (0).
        if (count.n == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

const std::string& editTitle() {
    // Converted with cp932 because GetWindowTextA returns ANSI bytes and waitForSheets compares
    // them one for one. The static keeps the returned reference valid for the whole run.
    static const std::string t = cp932("グループプリンタの編集 - Group");
    return t;
}
const std::string& createTitle() {
    static const std::string t = cp932("グループプリンタの作成");
    return t;
}

// Closes the open wizard of that title and waits until its thread has let it go.
void cancelSheet(const std::string& title) {
    // The press is posted and carried out by the wizard's own thread, so this call returns at
    // once; the wait for 0 below is what makes the helper synchronous.
    PostMessageA(FindWindowA("#32770", title.c_str()), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_TRUE(waitForSheets(title, 0)) << title;
}

// An NT 4.0 machine with the printer folder extension and the element registered, and printers
// of every kind the column tells apart.
class Element : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        InitCommonControls();
        // The version decides the port rules. Under NT 4.0 "LPT" with a digit and the port
        // monitor's ports are accepted, which the ports of addPrinters rely on.
        ASSERT_TRUE(inkw::machine::setWindowsVersion(WindowsVersion::WindowsNT40).ok());
        // The folder extension goes first: the element's registration adds its entries below the
        // keys of the printer folder's class.
        ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {built("foldext")}), 0);
        ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {built("grouper")}), 0);
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        ASSERT_TRUE(inkw::spooler::addPrintProcessor("ZOKPDD", "ZOKPDD.DLL").ok());
        ASSERT_TRUE(inkw::spooler::addMonitor("ZOK Network Port", "ZOKMON.DLL").ok());
        // This port belongs to the maker's monitor and is accepted; "NETQ1" below goes to the
        // local port monitor and matches no pattern, so a printer on it cannot switch.
        ASSERT_TRUE(inkw::spooler::addPort("ZOK Network Port", "ZOKNET_1").ok());
        ASSERT_TRUE(inkw::spooler::addPort(inkw::spooler::kLocalPortMonitor, "NETQ1").ok());
        for (const char* driver : {"ZOK Quillmark 450", "ZOK Quillmark 300", "Acme LaserWriter 9"}) {
            inkw::spooler::DriverSpec spec;
            spec.name = driver;
            ASSERT_TRUE(inkw::spooler::addDriver(spec).ok());
        }
        // Bit 0 of "PDDLevel" makes these two models switchable. The third driver gets no model
        // key, and its name lacks the maker's prefix as well, so its printers stay out of the
        // survey.
        for (const char* model : {"Quillmark 450", "Quillmark 300"}) {
            HKEY h = nullptr;
            std::string key = std::string("SOFTWARE\\ZOK\\Inkwarden\\Printers\\") + model;
            ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &h, nullptr),
                      ERROR_SUCCESS);
            DWORD level = 1;
            RegSetValueExA(h, "PDDLevel", 0, REG_DWORD, reinterpret_cast<BYTE*>(&level), sizeof level);
            RegCloseKey(h);
        }
    }
    void TearDown() override {
        // The view goes before the browser that hosts it, and all references are given back before
        // CoUninitialize. The window is checked first, because some tests destroy it themselves
        // and set window_ to null.
        if (view_) {
            if (window_ && IsWindow(window_)) view_->DestroyViewWindow();
            view_->Release();
        }
        browser_.reset();
        for (IUnknown* u : objects_) u->Release();
        CoUninitialize();
        FreshMachine::TearDown();
    }

    // Alpha and Beta can switch; Group is a group printer; Remote's port is not one of the port
    // monitor's; Sales is another maker's printer.
    void addPrinters() {
        // With the survey's rules the flags come to 0x1D for Alpha and Beta, 0x1F for Group, 0x0D
        // for Remote, which lacks PF_PORTOK, and 0 for Sales.
        ASSERT_TRUE(inkw_test::addPrinter("Alpha", "ZOK Quillmark 450", "LPT1:", "winprint", kLocalBidi));
        ASSERT_TRUE(inkw_test::addPrinter("Beta", "ZOK Quillmark 300", "ZOKNET_1", "winprint", kLocalBidi));
        ASSERT_TRUE(inkw_test::addPrinter("Group", "ZOK Quillmark 450", "LPT3:", "ZOKPDD", kLocalBidi));
        ASSERT_TRUE(inkw_test::addPrinter("Remote", "ZOK Quillmark 450", "NETQ1", "winprint", kLocalBidi));
        ASSERT_TRUE(inkw_test::addPrinter("Sales", "Acme LaserWriter 9", "LPT2:", "winprint", kLocalBidi));
    }

    // Takes over the caller's reference, which TearDown releases; the caller must not release it
    // too. Null passes through unrecorded, so a failed creation can be handed in directly.
    template <typename T>
    T* keep(T* object) {
        if (object) objects_.push_back(object);
        return object;
    }
    IShellFolder* element() {
        // Stays null when the creation fails, so callers check the result before they use it. The
        // folder lives until TearDown, which is too long for a test that asks whether the module
        // can unload.
        IShellFolder* f = nullptr;
        EXPECT_EQ(CoCreateInstance(grouper::CLSID_GRPUIFolder, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellFolder, reinterpret_cast<void**>(&f)),
                  S_OK);
        return keep(f);
    }

    // The local printer view in details mode, hosted by a browser in administrator mode (the
    // element takes part only there).
    void show(UINT mode = FVM_DETAILS) {
        // Meant for one call per test, since view_ and window_ hold a single view. The checks are
        // fatal only within this method; a test goes on after them.
        IShellFolder* local = nullptr;
        ASSERT_EQ(CoCreateInstance(foldext::CLSID_FLDLocalFolder, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellFolder, reinterpret_cast<void**>(&local)),
                  S_OK);
        keep(local);
        IPersistFolder* persist = nullptr;
        ASSERT_EQ(local->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
        ASSERT_EQ(persist->Initialize(nullptr), S_OK);
        persist->Release();
        // The browser must exist before the view, because the view is created on the browser's
        // pane and later shown in the browser.
        browser_ = std::make_unique<ViewBrowser>();
        browser_->administrator = true;
        // This reference is not given to keep(): TearDown must destroy the view's window before it
        // releases the view.
        ASSERT_EQ(local->CreateViewObject(browser_->pane, IID_IShellView, reinterpret_cast<void**>(&view_)),
                  S_OK);
        FOLDERSETTINGS settings{mode, 0};
        RECT rect{0, 0, 600, 380};
        ASSERT_EQ(view_->CreateViewWindow(nullptr, &settings, browser_.get(), &rect, &window_), S_OK);
        // The list is a direct child of the view's window. Later helpers send their messages
        // straight to it, so a null handle ends the set-up here.
        list_ = FindWindowExA(window_, nullptr, "SysListView32", nullptr);
        ASSERT_NE(list_, nullptr);
        // Lets pending messages run out, so that tests look at a list that has settled.
        automation::pumpUntilIdle();
    }
    std::string cell(int item, int column) const {
        // Zeroed at the start, so that a request which writes nothing, such as one for a row that
        // does not exist, yields an empty string.
        char text[260] = {};
        LVITEMA row{};
        row.iSubItem = column;
        row.pszText = text;
        row.cchTextMax = sizeof text;
        SendMessageA(list_, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&row));
        return text;
    }
    // Compares the first column exactly, case included, and gives -1 for a missing printer. Row
    // numbers can shift when printers come or go, so callers look them up anew for each use.
    int indexOf(const std::string& name) const {
        for (int i = 0, n = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); i < n; ++i)
            if (cell(i, 0) == name) return i;
        return -1;
    }
    std::vector<std::string> headings() const {
        // The headings come in index order, so back() is the column with the highest index and
        // size() - 1 is its number for cell().
        HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
        std::vector<std::string> out;
        for (int i = 0, n = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)); i < n; ++i) {
            char text[64] = {};
            HDITEMA item{};
            item.mask = HDI_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            out.push_back(text);
        }
        return out;
    }
    // Selects exactly the named printers, with the view focused, as a user's clicks do.
    void selectOnly(std::vector<std::string> printers) {
        ASSERT_EQ(view_->UIActivate(SVUIA_ACTIVATE_FOCUS), S_OK);
        // A zero state under this mask, sent to item -1, clears selection and focus from all rows
        // at once; without it an earlier selection would remain beside the new one.
        LVITEMA none{};
        none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        for (const std::string& p : printers) {
            int i = indexOf(p);
            ASSERT_GE(i, 0) << p;
            LVITEMA state{};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            // Selection adds up from name to name while the focus moves along, so the last printer
            // named ends up with it.
            SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&state));
        }
    }
    // Opens the view's context menu from the keyboard and hands the open menu to `inside`.
    void contextMenu(const std::function<void(HMENU)>& inside) {
        // The recorder has to be running before the menu is requested, because the menu's handle
        // is taken from the messages sent to the view as it opens.
        automation::MessageRecorder recorder({window_});
        bool ran = false;
        int handler = automation::onModal([&](automation::ModalKind kind, HWND) {
            // Other modal windows, and any further menu, are declined, so that `inside` runs at
            // most once.
            if (kind != automation::ModalKind::PopupMenu || ran) return false;
            ran = true;
            HMENU menu = nullptr;
            // Both messages carry the menu handle in wParam. The loop does not stop at a match, so
            // the most recent one is used.
            for (const automation::Recorded& m : recorder.messages())
                if (m.message == WM_INITMENU || m.message == WM_INITMENUPOPUP)
                    menu = reinterpret_cast<HMENU>(m.wParam);
            inside(menu);
            return true;
        });
        // Position -1 marks a request from the keyboard. The handler does its work while this call
        // is under way, and so `ran` is settled once it returns.
        SendMessageA(window_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), -1);
        // The handler captures locals by reference and must not outlive this method.
        automation::removeModalHandler(handler);
        EXPECT_TRUE(ran) << "no menu was shown";
    }

    std::unique_ptr<ViewBrowser> browser_;
    // Held apart from objects_, since its window has to be destroyed before the release.
    IShellView* view_ = nullptr;
    // A test that destroys the view's window sets window_ to null, which tells TearDown to leave
    // it alone.
    HWND window_ = nullptr, list_ = nullptr;
    // One owned reference each, added through keep().
    std::vector<IUnknown*> objects_;
};

// An item of a menu, found by its text anywhere in the menu and its popups.
struct Found {
    // The menu that directly contains the item, which may be a popup below the one searched. Tests
    // compare it to learn where an item was put, and null means not found.
    HMENU menu = nullptr;
    UINT id = 0;
    // Counts within `menu` and not from the top of the search, so it fits GetSubMenu(menu,
    // position).
    int position = -1;
    bool grayed = false;
    explicit operator bool() const { return menu != nullptr; }
};
Found findItem(HMENU menu, const std::string& text) {
    // Searches depth first and checks an item's own text before its submenu, so the entry that
    // opens a popup can be found as well as the commands inside it.
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        char t[260] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
        info.dwTypeData = t;
        // The call replaces this capacity by the text length, so the structure is built afresh for
        // each item.
        info.cch = sizeof t;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // The text must match in full, with the ampersand of the shortcut key and the dots.
        if (text == t) return Found{menu, info.wID, i, (info.fState & MFS_GRAYED) != 0};
        if (info.hSubMenu)
            if (Found inner = findItem(info.hSubMenu, text)) return inner;
    }
    return {};
}

// String values are stored with their terminator, so the expected dump needs the zero byte too.
std::string sz(const std::string& s) { return s + std::string(1, '\0'); }
// The four bytes as they lie in memory: on a little-endian machine dword(1) is 01 00 00 00.
std::string dword(DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

TEST_F(Element, RegistrationWritesTheClassTheHandlerAndTheElementAndUnregistrationLeavesTheParents) {
    // Loaded only to learn the path the system reports for the module, which is what the
    // InprocServer32 value must hold.
    HMODULE m = LoadLibraryA(built("grouper").c_str());
    char module[MAX_PATH] = {};
    GetModuleFileNameA(m, module, sizeof module);
    FreeLibrary(m);
    const std::string name = cp932("自動切替");
    const std::string cls = "CLSID\\" + kGroupClass;
    // A dump has one line for a key and one per value, as key|name|type|data. Type 1 is a string
    // and 4 a number; an empty name stands for the default value. Comparing the whole dump also
    // catches surplus entries.
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, cls),
              cls + "\n" + cls + "||1|" + sz(name) + "\n" + cls + "\\InprocServer32\n" + cls +
                  "\\InprocServer32||1|" + sz(module) + "\n" + cls + "\\InprocServer32|ThreadingModel|1|" +
                  sz("both") + "\n");
    const std::string handlers = "CLSID\\" + kLocalClass + "\\ShellEx\\ContextMenuHandlers";
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, handlers),
              handlers + "\n" + handlers + "\\GRPUI\n" + handlers + "\\GRPUI||1|" + sz(kGroupClass) + "\n");
    const std::string space = "SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\" + kLocalClass;
    const std::string entry = space + "\\" + kGroupClass;
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, entry),
              entry + "\n" + entry + "||1|" + sz(name) + "\n" + entry + "|Order|4|" + dword(1) + "\n" +
                  entry + "|Attributes|4|" + dword(1) + "\n");
    // Taken while the element is still registered, as the reference for what must remain after the
    // unregistration.
    const std::string folderKey = inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, space);

    ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {"/u", built("grouper")}), 0);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, cls), "");
    // The handler's own subkey is gone, but the key above it stays, now empty.
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, handlers), handlers + "\n");
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, entry), "");
    // The expected text is the earlier dump cut off where the element's key begins. That works
    // because the element's key stands last in it; anything dumped after it would be cut away too.
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, space),
              folderKey.substr(0, folderKey.find(entry + "\n")))
        << "the printer folder's element key stays as it was";
    EXPECT_NE(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID\\" + kLocalClass + "\\InprocServer32"), "")
        << "the printer folder's own class stays";
}

TEST_F(Element, TheClassesAnswerOnlyTheirInterfacesAndRefuseAnOuterObject) {
    // The library is loaded directly and asked for its class objects, since five of the six
    // classes cannot be reached through the registry.
    HMODULE m = LoadLibraryA(built("grouper").c_str());
    auto get = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(m, "DllGetClassObject"));
    ASSERT_NE(get, nullptr);
    // The refused lists matter as much as the answered ones: apart from the folder and the menu, a
    // class does not even answer the interface named after it.
    struct Case {
        const CLSID* clsid;
        std::vector<const IID*> answered, refused;
    } cases[] = {
        {&grouper::CLSID_GRPUIFolder,
         {&IID_IUnknown, &IID_IShellFolder, &IID_IPersistFolder, &grouper::IID_IGRPUIFolder},
         {&IID_IPersist, &grouper::IID_IGRPUIEnum, &IID_IContextMenu}},
        {&grouper::CLSID_GRPUIEnum, {&IID_IEnumIDList}, {&grouper::IID_IGRPUIEnum}},
        {&grouper::CLSID_GRPUIIcon, {&IID_IExtractIconA}, {&grouper::IID_IGRPUIIcon}},
        {&grouper::CLSID_GRPUIView, {&IID_IShellView}, {&grouper::IID_IGRPUIView}},
        {&grouper::CLSID_GRPUIMenu, {&IID_IContextMenu, &grouper::IID_IGRPUIMenu}, {&IID_IShellView}},
        {&grouper::CLSID_GRPUIViewExt, {&IID_IShellView}, {&grouper::IID_IGRPUIViewExt}},
    };
    for (const Case& c : cases) {
        IClassFactory* factory = nullptr;
        ASSERT_EQ(get(*c.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        IUnknown* object = nullptr;
        // Any non-null outer object will do to provoke the refusal, so the factory itself is
        // passed.
        EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown,
                                          reinterpret_cast<void**>(&object)),
                  CLASS_E_NOAGGREGATION);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
        for (const IID* iid : c.answered) {
            IUnknown* i = nullptr;
            EXPECT_EQ(object->QueryInterface(*iid, reinterpret_cast<void**>(&i)), S_OK);
            if (i) i->Release();
        }
        for (const IID* iid : c.refused) {
            // The pointer starts as 1, not null, so that the check below proves the failing call
            // cleared it.
            IUnknown* i = reinterpret_cast<IUnknown*>(1);
            EXPECT_EQ(object->QueryInterface(*iid, reinterpret_cast<void**>(&i)), E_NOINTERFACE);
            EXPECT_EQ(i, nullptr);
        }
        object->Release();
        factory->Release();
    }
    IClassFactory* none = nullptr;
    // A class that exists, but in the folder extension's library, is not served by this one.
    EXPECT_EQ(get(foldext::CLSID_FLDLocalFolder, IID_IClassFactory, reinterpret_cast<void**>(&none)),
              CLASS_E_CLASSNOTAVAILABLE);
    // The icon class offers nothing.
    IClassFactory* icons = nullptr;
    ASSERT_EQ(get(grouper::CLSID_GRPUIIcon, IID_IClassFactory, reinterpret_cast<void**>(&icons)), S_OK);
    IExtractIconA* icon = nullptr;
    ASSERT_EQ(icons->CreateInstance(nullptr, IID_IExtractIconA, reinterpret_cast<void**>(&icon)), S_OK);
    icons->Release();
    IUnknown* unregistered = nullptr;
    // This goes through the registry, unlike the class objects above, and therefore does not find
    // the menu class.
    EXPECT_EQ(CoCreateInstance(grouper::CLSID_GRPUIMenu, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&unregistered)),
              REGDB_E_CLASSNOTREG)
        << "only the folder is registered";
    char file[MAX_PATH];
    int index = 0;
    UINT flags = 0;
    EXPECT_EQ(icon->GetIconLocation(0, file, sizeof file, &index, &flags), E_NOTIMPL);
    EXPECT_EQ(icon->Extract(file, 0, nullptr, nullptr, 0), E_NOTIMPL);
    icon->Release();
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(m, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    // Every object and factory has been released by now; a reference still held would turn the
    // answer into S_FALSE.
    EXPECT_EQ(canUnload(), S_OK) << "every object is gone";
    FreeLibrary(m);
}

TEST_F(Element, TheFolderEnumeratesTheSurveyAsGroupItemIdsAndNamesThem) {
    addPrinters();
    IShellFolder* folder = element();
    ASSERT_NE(folder, nullptr);
    IPersistFolder* persist = nullptr;
    ASSERT_EQ(folder->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), E_NOTIMPL);
    EXPECT_EQ(persist->Initialize(nullptr), S_OK);
    persist->Release();

    IEnumIDList* e = nullptr;
    ASSERT_EQ(folder->EnumObjects(nullptr, 0, &e), S_OK);
    LPITEMIDLIST two[2] = {};
    ULONG fetched = 7;
    // The enumerator hands out one item per call and refuses a request for two rather than
    // returning a part of it.
    EXPECT_EQ(e->Next(2, two, &fetched), E_INVALIDARG);
    std::vector<std::string> items;
    std::vector<std::string> names;
    LPITEMIDLIST item = nullptr;
    while (e->Next(1, &item, &fetched) == S_OK) {
        EXPECT_EQ(fetched, 1u);
        // Kept as raw bytes with an explicit length, because the identifiers contain zero bytes.
        // ILGetSize includes the two bytes of the list's end.
        items.emplace_back(reinterpret_cast<const char*>(item), ILGetSize(item));
        STRRET s{};
        EXPECT_EQ(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &s), S_OK);
        EXPECT_EQ(s.uType, static_cast<UINT>(STRRET_CSTR));
        names.push_back(s.cStr);
        // Each item belongs to the caller, who frees it once its bytes and its name are copied.
        CoTaskMemFree(item);
    }
    EXPECT_EQ(e->Next(1, &item, &fetched), S_FALSE) << "past the end";
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Skip(1), E_NOTIMPL);
    EXPECT_EQ(e->Reset(), E_NOTIMPL);
    e->Release();
    // Remote is listed although its port is not accepted: being switchable is enough for a record,
    // while being a possible member takes more.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "Group", "Remote"}))
        << "the survey leaves another maker's printer out";

    // Size, name, flags, driver, the list's end: "Group" is a local bidirectional printer on a good
    // port with the print processor of a group.
    ASSERT_EQ(items.size(), 4u);
    // The two zero bytes in front hold the place of the size, and 0x1F is all five flags together.
    std::string group = "\x00\x00Group"s + '\0' + dword(0x1F) + "ZOK Quillmark 450" + '\0' + "\x00\x00"s;
    // The size counts itself but not the list's end: 2 + 6 for the name with its terminator + 4
    // for the flags + 18 for the driver with its own make 30, of 32 bytes in all.
    USHORT size = static_cast<USHORT>(group.size() - 2);
    std::memcpy(group.data(), &size, 2);
    EXPECT_EQ(items[2], group);
    EXPECT_EQ(size, 6 + 6 + 18);

    // Names are looked up without regard to case; an unknown or malformed one is refused.
    BYTE lower[] = {12, 0, 'g', 'r', 'o', 'u', 'p', 0, 0, 0, 0, 0, 0, 0};
    STRRET s{};
    ASSERT_EQ(folder->GetDisplayNameOf(reinterpret_cast<LPCITEMIDLIST>(lower), 0, &s), S_OK);
    EXPECT_STREQ(s.cStr, "Group");
    BYTE unknown[] = {8, 0, 'N', 'o', 'n', 'e', 0, 0, 0, 0};
    EXPECT_EQ(folder->GetDisplayNameOf(reinterpret_cast<LPCITEMIDLIST>(unknown), 0, &s), E_FAIL);
    // Size 6 covers only "Grou". A terminator does follow in the array, but outside the item, and
    // the look-up must not read that far.
    BYTE unterminated[] = {6, 0, 'G', 'r', 'o', 'u', 'p', 0, 0, 0};
    EXPECT_EQ(folder->GetDisplayNameOf(reinterpret_cast<LPCITEMIDLIST>(unterminated), 0, &s), E_FAIL);

    // Starts as 1, so that a null afterwards shows that the refusing call cleared it.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(folder->CreateViewObject(nullptr, IID_IExtractIconA, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(folder->GetUIObjectOf(nullptr, 0, nullptr, IID_IExtractIconA, nullptr, &other), E_NOINTERFACE);
    EXPECT_EQ(folder->BindToObject(reinterpret_cast<LPCITEMIDLIST>(lower), nullptr, IID_IShellFolder, &other),
              E_NOTIMPL);
}

TEST_F(Element, TheFileMenuWithAGroupPrinterSelectedReceivesBothItems) {
    addPrinters();
    show();
    selectOnly({"Group"});
    // The view has merged its menus into the browser's bar, where the first popup is the File
    // menu.
    HMENU file = GetSubMenu(browser_->installed, 0);
    ASSERT_NE(file, nullptr);
    // Sent by hand as the system does when the popup opens; the menu is searched only after the
    // view has had this chance to fill it.
    SendMessageA(window_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    Found settings = findItem(file, cp932("自動切替の設定(&G)..."));
    Found creating = findItem(file, cp932("自動切替プリンタ(&A)"));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(creating);
    EXPECT_EQ(settings.menu, file) << "at the position the folder gives";
    EXPECT_FALSE(settings.grayed);
    // The entry that opens the popup is looked up only for its position, from which the popup's
    // handle follows.
    Found popup = findItem(file, cp932("新規作成(&W)"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(creating.menu, GetSubMenu(file, popup.position)) << "in the folder's new popup";
    // The commands' help texts reach the browser's status bar.
    for (auto [id, help] : {std::pair{settings.id, cp932("グループプリンタの設定を変更します。")},
                            std::pair{creating.id, cp932("新しいグループプリンタを作成します。")}}) {
        // Highlighting an item with its command number in the low word makes the view put the help
        // text on the status bar, where the newest text is read back.
        SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(file));
        EXPECT_EQ(browser_->statusTexts().back(), help);
    }
}

TEST_F(Element, TheSettingsItemIsGrayedForOrdinaryPrintersAndOpensOneEditingWizardForAMixedSelection) {
    addPrinters();
    show();
    // Neither printer has the group's print processor, so the settings command has nothing to work
    // on, yet it stays visible.
    selectOnly({"Alpha", "Beta"});
    contextMenu([&](HMENU menu) {
        Found settings = findItem(menu, cp932("自動切替の設定(&G)..."));
        ASSERT_TRUE(settings);
        EXPECT_TRUE(settings.grayed) << "no group printer is selected";
        EXPECT_FALSE(findItem(menu, cp932("自動切替プリンタ(&A)"))) << "no new popup for a selection";
    });
    selectOnly({"Alpha", "Group"});
    contextMenu([&](HMENU menu) {
        Found settings = findItem(menu, cp932("自動切替の設定(&G)..."));
        ASSERT_TRUE(settings);
        EXPECT_FALSE(settings.grayed);
        // Chosen while the menu is still open, within the modal handler; the command runs once the
        // menu closes.
        EXPECT_TRUE(automation::choosePopupCommand(settings.id));
    });
    // The wizard opens on a thread of its own, so it must be waited for and not looked up at once.
    ASSERT_TRUE(waitForSheets(editTitle(), 1)) << "one editing wizard, for the group printer";
    EXPECT_FALSE(FindWindowA("#32770", cp932("グループプリンタの編集 - Alpha").c_str()));
    // Choosing it again brings the open wizard forward instead of a second one.
    selectOnly({"Group"});
    contextMenu([&](HMENU menu) {
        EXPECT_TRUE(automation::choosePopupCommand(findItem(menu, cp932("自動切替の設定(&G)...")).id));
    });
    EXPECT_TRUE(waitForSheets(editTitle(), 1));
    // One cancel has to bring the number of wizards down to 0, so a second one with the same title
    // would make this step fail.
    cancelSheet(editTitle());
}

TEST_F(Element, TheBackgroundMenuCreatesAGroupPrinterFromTheNewPopup) {
    addPrinters();
    show();
    // The view gets the focus but no selection, so the menu that opens is the one for the
    // background.
    ASSERT_EQ(view_->UIActivate(SVUIA_ACTIVATE_FOCUS), S_OK);
    contextMenu([&](HMENU menu) {
        EXPECT_FALSE(findItem(menu, cp932("自動切替の設定(&G)..."))) << "nothing is selected";
        Found creating = findItem(menu, cp932("自動切替プリンタ(&A)"));
        ASSERT_TRUE(creating);
        Found popup = findItem(menu, cp932("新規作成(&W)"));
        ASSERT_TRUE(popup);
        // Comparing the menu that holds the command with the popup proves that it is not placed on
        // the top level.
        EXPECT_EQ(creating.menu, GetSubMenu(menu, popup.position));
        EXPECT_TRUE(automation::choosePopupCommand(creating.id));
    });
    ASSERT_TRUE(waitForSheets(createTitle(), 1));
    cancelSheet(createTitle());
}

TEST_F(Element, TheColumnTellsGroupPrintersAndSwitchablePrintersApart) {
    addPrinters();
    show(FVM_DETAILS);
    std::vector<std::string> heads = headings();
    ASSERT_FALSE(heads.empty());
    EXPECT_EQ(heads.back(), cp932("自動切替")) << "after the list's own columns";
    // Remembered for all later cell reads; the refresh and the new printer below must leave the
    // column at this place.
    int column = static_cast<int>(heads.size()) - 1;
    LVCOLUMNA width{};
    width.mask = LVCF_WIDTH;
    SendMessageA(list_, LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&width));
    EXPECT_EQ(width.cx, 100);
    // The cells follow the flags: 0x1D counts as able to switch, 0x1F as a group printer, 0x0D as
    // unable, and a printer without a record shows a dash.
    struct Row {
        const char* printer;
        std::string cell;
    } rows[] = {
        {"Alpha", cp932("有効")},  {"Beta", cp932("有効")}, {"Group", cp932("グループプリンタ")},
        {"Remote", cp932("無効")}, {"Sales", "-"},
    };
    for (const Row& r : rows) EXPECT_EQ(cell(indexOf(r.printer), column), r.cell) << r.printer;
    // A picture of the window is written only when the variable names a file; the checks do not
    // depend on it.
    if (const char* path = getenv("GROUPER_COLUMN_SNAPSHOT"))
        inkw::display::writeSnapshot(browser_->frame, path);

    // A refresh of the view surveys again: Alpha, moved to a port no rule accepts, can no longer
    // switch.
    HANDLE h = nullptr;
    // An array, because OpenPrinterA takes a pointer to non-const characters.
    char alpha[] = "Alpha";
    PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterA(alpha, &h, &all));
    DWORD size = 0;
    // This call only asks for the size; the one with the buffer does the reading and is the one
    // checked.
    GetPrinterA(h, 2, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    ASSERT_TRUE(GetPrinterA(h, 2, buffer.data(), size, &size));
    char port[] = "COM1:";
    // Only the port is replaced in the data just read, so the other settings are written back as
    // they were. The array must live until SetPrinterA returns, as the structure merely points to
    // it.
    reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->pPortName = port;
    ASSERT_TRUE(SetPrinterA(h, 2, buffer.data(), 0));
    ClosePrinter(h);
    automation::pumpUntilIdle();
    ASSERT_EQ(view_->Refresh(), S_OK);
    automation::pumpUntilIdle();
    // "COM1:" matches no pattern and is not in the monitor's list, so Alpha loses PF_PORTOK and
    // falls from 0x1D to 0x0D.
    EXPECT_EQ(cell(indexOf("Alpha"), column), cp932("無効"));
    // A printer the system view inserts meanwhile gets its cell without a refresh.
    ASSERT_TRUE(inkw_test::addPrinter("Annex", "ZOK Quillmark 300", "LPT1:", "winprint", kLocalBidi));
    // No Refresh here: handling the pending messages has to be enough for both the new row and its
    // cell.
    automation::pumpUntilIdle();
    ASSERT_GE(indexOf("Annex"), 0) << "the system view shows the new printer";
    EXPECT_EQ(cell(indexOf("Annex"), column), cp932("有効"));
    // An older row is read again, to show that the insertion left the other cells as they were.
    EXPECT_EQ(cell(indexOf("Group"), column), cp932("グループプリンタ"));
    EXPECT_EQ(view_->DestroyViewWindow(), S_OK) << "the column lets the view's window go first";
    // Keeps TearDown from destroying the window a second time; the view itself is still released
    // there.
    window_ = nullptr;
}

TEST_F(Element, TheColumnExtensionAddsItsColumnLastAndTakesItAwayAgain) {
    addPrinters();
    IShellFolder* folder = element();
    ASSERT_NE(folder, nullptr);
    // A bare list outside any printer view, so that the column is tested without the rest of the
    // element.
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 400, 200, nullptr, nullptr,
                                nullptr, nullptr);
    // Two columns with the indexes 0 and 1, which puts the added one at index 2.
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.cx = 80;
        c.pszText = const_cast<char*>(i ? "Comment" : "Name");
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    // Rows carry the printer folder's own identifiers; one carries none.
    IShellFolder* desktop = nullptr;
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
    keep(desktop);
    LPITEMIDLIST location = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &location), S_OK);
    IShellFolder* printers = nullptr;
    // The real printer folder supplies the identifiers, because the column must recognise its
    // items and not those of the element's own folder.
    ASSERT_EQ(desktop->BindToObject(location, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&printers)),
              S_OK);
    ILFree(location);
    keep(printers);
    IEnumIDList* e = nullptr;
    ASSERT_EQ(printers->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &e), S_OK);
    std::vector<LPITEMIDLIST> items;
    LPITEMIDLIST item = nullptr;
    while (e->Next(1, &item, nullptr) == S_OK) items.push_back(item);
    e->Release();
    std::vector<std::string> names;
    for (LPITEMIDLIST i : items) {
        STRRET s{};
        char text[MAX_PATH] = {};
        printers->GetDisplayNameOf(i, SHGDN_NORMAL, &s);
        StrRetToBufA(&s, i, text, sizeof text);
        names.push_back(text);
    }
    // Names and items grow together, so that both lists can be walked with one index.
    names.push_back("(none)");
    items.push_back(nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        LVITEMA row{};
        row.mask = LVIF_TEXT | LVIF_PARAM;
        row.iItem = static_cast<int>(i);
        row.pszText = names[i].data();
        // The list stores only the pointer. The identifiers remain the test's and must outlive the
        // rows.
        row.lParam = reinterpret_cast<LPARAM>(items[i]);
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));
    }

    IShellView* column = nullptr;
    ASSERT_EQ(folder->GetUIObjectOf(nullptr, 0, nullptr, IID_IShellView, nullptr,
                                    reinterpret_cast<void**>(&column)),
              S_OK);
    keep(column);
    // The last parameter of CreateViewWindow, normally an output, carries the list into the
    // extension here. The copy leaves `list` as it is, whatever comes back.
    HWND given = list;
    ASSERT_EQ(column->CreateViewWindow(nullptr, nullptr, nullptr, nullptr, &given), S_OK);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
    std::vector<std::string> cells;
    for (size_t i = 0; i < items.size(); ++i) {
        char text[64] = {};
        LVITEMA row{};
        // Read by row number in the order of insertion; the expected texts below stand in that
        // same order.
        row.iSubItem = 2;
        row.pszText = text;
        row.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&row));
        cells.push_back(names[i] + " " + text);
    }
    // The add-printer entry and another maker's printer have no record; nor has a row without
    // an identifier.
    std::vector<std::string> expected = {cp932("プリンタの追加 -"),
                                         "Alpha " + cp932("有効"),
                                         "Beta " + cp932("有効"),
                                         "Group " + cp932("グループプリンタ"),
                                         "Remote " + cp932("無効"),
                                         "Sales -",
                                         "(none) -"};
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(column->UIActivate(SVUIA_ACTIVATE_FOCUS), E_NOTIMPL);
    EXPECT_EQ(column->DestroyViewWindow(), S_OK);
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2) << "the column is taken away";
    // With the column gone the extension has no list left to work on, and it reports this instead
    // of passing over it.
    EXPECT_EQ(column->Refresh(), E_UNEXPECTED) << "no column to fill";
    DestroyWindow(list);
    // Freed only after the list is destroyed, since its rows still pointed to these identifiers.
    for (LPITEMIDLIST i : items) ILFree(i);
}

TEST_F(Element, MenuCommandsHaveHelpTextsOfAnyTypeAndRefuseWhatIsNotTheirs) {
    addPrinters();
    IShellFolder* folder = element();
    ASSERT_NE(folder, nullptr);
    IContextMenu* menu = nullptr;
    ASSERT_EQ(folder->CreateViewObject(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
    keep(menu);
    // The buffer is refilled for each type, so a call that succeeds without writing anything would
    // be noticed.
    for (UINT type : {UINT(GCS_HELPTEXTA), UINT(GCS_VERBA), UINT(GCS_VALIDATEA)}) {
        char text[260] = "<untouched>";
        EXPECT_EQ(menu->GetCommandString(301, type, nullptr, text, sizeof text), S_OK);
        EXPECT_EQ(std::string(text), cp932("新しいグループプリンタを作成します。")) << type;
    }
    char text[260] = "<untouched>";
    EXPECT_EQ(menu->GetCommandString(200, GCS_HELPTEXTA, nullptr, text, sizeof text), S_OK);
    EXPECT_EQ(std::string(text), cp932("グループプリンタの設定を変更します。"));
    // Five bytes hold two double-byte characters and the terminator, 2 + 2 + 1, so a third
    // character has to go completely.
    char small[5] = {};
    EXPECT_EQ(menu->GetCommandString(200, GCS_HELPTEXTA, nullptr, small, sizeof small), S_OK);
    EXPECT_EQ(std::string(small), cp932("グル")) << "cut to the buffer, whole characters";
    // 201 lies between the two known commands and belongs to neither; the answer is S_FALSE, not
    // an error.
    EXPECT_EQ(menu->GetCommandString(201, GCS_HELPTEXTA, nullptr, text, sizeof text), S_FALSE);

    // Menus of other sources get nothing; the background gets the creation item in the new popup.
    HMENU bar = CreatePopupMenu();
    // Imitates the folder's menu: a bar whose popup carries the identifier 4256, by which the menu
    // finds the place for its creation item.
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 4096 + 161, "Normal");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "New");
    MENUITEMINFOA id{};
    id.cbSize = sizeof id;
    id.fMask = MIIM_ID;
    id.wID = 4256;
    SetMenuItemInfoA(bar, 0, TRUE, &id);
    EXPECT_EQ(menu->QueryContextMenu(bar, 0, 5000, 8192, 0x10040010), S_OK);
    // The call succeeded but added nothing, so the popup still has only its original item.
    EXPECT_EQ(GetMenuItemCount(popup), 1);
    // The result carries the highest offset used plus one: the creation command has offset 301,
    // hence 302.
    EXPECT_EQ(menu->QueryContextMenu(bar, 5, 5000, 8192, CMF_NORMAL), MAKE_HRESULT(0, 0, 302));
    ASSERT_EQ(GetMenuItemCount(popup), 2);
    // The first identifier given, 5000, plus the offset 301.
    EXPECT_EQ(GetMenuItemID(popup, 1), 5301u);
    EXPECT_EQ(GetMenuItemCount(bar), 1) << "no settings item without a selection";
    // Destroys the attached popup along with the bar.
    DestroyMenu(bar);

    EXPECT_EQ(menu->InvokeCommand(nullptr), E_INVALIDARG);
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    // Commands are invoked by their offset, not by the identifier in the menu, so 5000 is not
    // added.
    info.lpVerb = MAKEINTRESOURCEA(301);
    EXPECT_EQ(menu->InvokeCommand(&info), E_INVALIDARG) << "no window";
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    info.hwnd = owner;
    info.lpVerb = MAKEINTRESOURCEA(250);
    EXPECT_EQ(menu->InvokeCommand(&info), S_OK) << "another command does nothing";
    info.lpVerb = MAKEINTRESOURCEA(200);
    // The menu was made without a view, so it has no selection to take a group printer from; the
    // command still counts as done.
    EXPECT_EQ(menu->InvokeCommand(&info), S_OK) << "no group printer selected: nothing to edit";
    EXPECT_FALSE(FindWindowA("#32770", editTitle().c_str()));
    DestroyWindow(owner);
}

TEST_F(Element, WithoutCandidatesTheCreationCommandFailsAfterTellingTheMenusWindow) {
    // The only printer is itself a group. With flags 0x1F it is in the survey but cannot be a
    // member, so the list of candidates is empty.
    ASSERT_TRUE(inkw_test::addPrinter("Group", "ZOK Quillmark 450", "LPT3:", "ZOKPDD", kLocalBidi));
    IShellFolder* folder = element();
    ASSERT_NE(folder, nullptr);
    HWND owner =
        CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    IContextMenu* menu = nullptr;
    ASSERT_EQ(folder->CreateViewObject(owner, IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
    keep(menu);
    HWND boxOwner = nullptr;
    std::string caption;
    // The box is modal, so InvokeCommand returns only after this handler has pressed its button.
    // Owner and title are noted first, while the box still exists.
    int handler = automation::onModal([&](automation::ModalKind kind, HWND box) {
        if (kind != automation::ModalKind::MessageBox) return false;
        boxOwner = GetWindow(box, GW_OWNER);
        caption = automation::windowText(box);
        automation::Query button;
        button.cls = "Button";
        return automation::click(automation::findDescendant(box, button));
    });
    // A second window goes into the command's own data, so that the check on the box's owner can
    // tell which of the two was used.
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = other;
    info.lpVerb = MAKEINTRESOURCEA(301);
    EXPECT_EQ(menu->InvokeCommand(&info), E_FAIL);
    automation::removeModalHandler(handler);
    EXPECT_EQ(boxOwner, owner) << "the window the menu was made with";
    EXPECT_EQ(caption, createTitle());
    DestroyWindow(other);
    DestroyWindow(owner);
}

TEST_F(Element, TheStarterViewOpensTheWizardForItsGroupOrForANewOne) {
    addPrinters();
    HMODULE module = LoadLibraryA(built("grouper").c_str());
    // Asked directly, to observe from outside whether the library still counts anything as alive.
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(module, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    {
        // Opened on the folder itself: a creating wizard, and the browser is told it may go on.
        IShellFolder* folder = nullptr;
        // Created here and not through element(), because keep() would hold the folder until
        // TearDown and the module could then never report that it may unload.
        ASSERT_EQ(CoCreateInstance(grouper::CLSID_GRPUIFolder, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellFolder, reinterpret_cast<void**>(&folder)),
                  S_OK);
        ViewBrowser browser;
        IShellView* view = nullptr;
        ASSERT_EQ(folder->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void**>(&view)), S_OK);
        // A made-up handle that must come back unchanged, which shows that the view does not write
        // to it.
        HWND window = reinterpret_cast<HWND>(0x1234);
        EXPECT_EQ(view->CreateViewWindow(nullptr, nullptr, &browser, nullptr, &window), E_NOTIMPL)
            << "the browser's answer to EnableModelessSB";
        EXPECT_EQ(window, reinterpret_cast<HWND>(0x1234)) << "no window is made";
        EXPECT_EQ(view->Refresh(), E_NOTIMPL);
        view->Release();
        folder->Release();
    }
    ASSERT_TRUE(waitForSheets(createTitle(), 1));
    // View and folder are already released, so only the wizard can be holding the module at this
    // point.
    EXPECT_EQ(canUnload(), S_FALSE) << "the open wizard keeps the module after its view is gone";
    cancelSheet(createTitle());
    HRESULT unload = S_FALSE;
    // The window disappears before its thread has finished, so the answer is asked for again every
    // 10 ms, for about five seconds at most.
    for (int i = 0; i < 500 && unload != S_OK; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the wizard's thread is ending
        unload = canUnload();
    }
    EXPECT_EQ(unload, S_OK);
    FreeLibrary(module);

    IShellFolder* folder = element();
    ASSERT_NE(folder, nullptr);

    // Opened on the group printer's item: its editing wizard.
    IEnumIDList* e = nullptr;
    ASSERT_EQ(folder->EnumObjects(nullptr, 0, &e), S_OK);
    LPITEMIDLIST item = nullptr, group = nullptr;
    while (e->Next(1, &item, nullptr) == S_OK) {
        STRRET s{};
        // The first match is kept for later and the other items are freed at once; after a match
        // the name is no longer looked up.
        if (!group && SUCCEEDED(folder->GetDisplayNameOf(item, 0, &s)) && std::string(s.cStr) == "Group")
            group = item;
        else
            CoTaskMemFree(item);
    }
    e->Release();
    ASSERT_NE(group, nullptr);
    IPersistFolder* persist = nullptr;
    ASSERT_EQ(folder->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
    EXPECT_EQ(persist->Initialize(group), S_OK);
    persist->Release();
    // Freed before the view is made, so the wizard below can only open for the right printer if
    // the folder kept a copy of its own.
    CoTaskMemFree(group);
    IShellView* editing = nullptr;
    ASSERT_EQ(folder->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void**>(&editing)), S_OK);
    keep(editing);
    // Without a browser there is no answer to pass on, so the call gives S_OK where the one above
    // gave E_NOTIMPL.
    EXPECT_EQ(editing->CreateViewWindow(nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
    ASSERT_TRUE(waitForSheets(editTitle(), 1));
    cancelSheet(editTitle());
}

TEST_F(Element, TheTypeLibraryDescribesTheSixClassesAndStaysUnregistered) {
    std::string path = built("grouper");
    // Widens the path byte by byte, which is correct for ASCII characters.
    std::u16string wide(path.begin(), path.end());
    ITypeLib* lib = nullptr;
    // REGKIND_NONE loads the library without registering it, so the registry check at the end is
    // not disturbed by the test itself.
    ASSERT_EQ(LoadTypeLibEx(wide.c_str(), REGKIND_NONE, &lib), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, grouper::LIBID_GRPUILib);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    lib->ReleaseTLibAttr(attr);
    BSTR name = nullptr, doc = nullptr;
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), u"GRPUILib");
    EXPECT_EQ(std::u16string(doc), u"GRPUI 1.0 Type Library");
    SysFreeString(name);
    SysFreeString(doc);
    // Six classes with one interface each give 12 entries.
    EXPECT_EQ(lib->GetTypeInfoCount(), 12u) << "six coclasses and their dummy interfaces";
    const std::pair<const GUID*, const char16_t*> classes[] = {
        {&grouper::CLSID_GRPUIFolder, u"GRPUIFolder"},   {&grouper::CLSID_GRPUIEnum, u"GRPUIEnum"},
        {&grouper::CLSID_GRPUIIcon, u"GRPUIIcon"},       {&grouper::CLSID_GRPUIView, u"GRPUIView"},
        {&grouper::CLSID_GRPUIMenu, u"GRPUIMenu"},       {&grouper::CLSID_GRPUIViewExt, u"GRPUIViewExt"},
        {&grouper::IID_IGRPUIViewExt, u"IGRPUIViewExt"}, {&grouper::IID_IGRPUIFolder, u"IGRPUIFolder"},
    };
    // Looking up by identifier and comparing the name ties each constant in guids.h to its entry
    // in the type library.
    for (auto [guid, expected] : classes) {
        ITypeInfo* info = nullptr;
        ASSERT_EQ(lib->GetTypeInfoOfGuid(*guid, &info), S_OK);
        BSTR n = nullptr;
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &n, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(std::u16string(n), expected);
        SysFreeString(n);
        info->Release();
    }
    lib->Release();
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "TypeLib\\{3ABC013F-D775-11D1-8A8F-E4040AC10000}"),
              "");
}

TEST_F(Element, BesideTheToolLauncherBothElementsFollowTheViewAndLetItGoInTurn) {
    // Registered before the view is shown, so that both elements are present when the folder
    // builds its columns and menus.
    ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {built("toolhand")}), 0);
    addPrinters();
    show(FVM_DETAILS);
    // Counted after both elements have added theirs; the group column must still be the last.
    int column = static_cast<int>(headings().size()) - 1;
    EXPECT_EQ(headings().back(), cp932("自動切替"));
    ASSERT_TRUE(inkw_test::addPrinter("Annex", "ZOK Quillmark 300", "LPT1:", "winprint", kLocalBidi));
    automation::pumpUntilIdle();
    ASSERT_GE(indexOf("Annex"), 0);
    // The insertion has to reach the group element although another element follows the same list.
    EXPECT_EQ(cell(indexOf("Annex"), column), cp932("有効"));
    selectOnly({"Group"});
    contextMenu([&](HMENU menu) {
        Found settings = findItem(menu, cp932("自動切替の設定(&G)..."));
        ASSERT_TRUE(settings);
        EXPECT_FALSE(settings.grayed);
    });
    // The tool launcher's column goes first, under the group element's, which then restores it.
    EXPECT_EQ(view_->DestroyViewWindow(), S_OK);
    // Already destroyed by the check above, so TearDown must not do it again.
    window_ = nullptr;
}

}  // namespace
