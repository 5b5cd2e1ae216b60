// The launcher's context menu, asked of its element folder directly: what QueryContextMenu adds
// on each system and for each menu source, which printers enable the tools, the help texts, and
// the element's refusals.
#include <inkw_test/registry_dump.h>
#include <inkw_test/text.h>

#include <string>
#include <vector>

#include "guids.h"
#include "launcher_fixture.h"

namespace {

using inkw_test::cp932;
using launcher_test::LauncherMachine;

// Reads a menu back as plain items and compares text, id and gray state with what the launcher
// should have merged in. The launcher's commands are offsets 10 to 12 from the first id the caller
// offers, so with 100 they appear as 110 to 112. QueryContextMenu returns the highest offset used
// plus one: 12 when the last item is 111, 13 when it is 112, and 0 when nothing was added. Tests
// add their printers before they call menuFor, because it looks them up by name at once.
struct Item {
    std::string text;  // "-" for a separator
    UINT id;
    bool grayed;
    bool operator==(const Item&) const = default;
};

// GoogleTest uses this to print items when a comparison fails. The stored text is CP932, hence the
// conversion before it goes to the stream.
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << inkw_test::u8(i.text) << " " << i.id << (i.grayed ? " grayed" : "") << "}";
}

std::vector<Item> itemsOf(HMENU menu) {
    std::vector<Item> items;
    // For an invalid menu the count is -1, so the loop does not run and the list stays empty.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[260] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
        info.dwTypeData = text;
        // cch is the buffer's size going in and the text's length coming out, so the structure is
        // set up anew for each item.
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, UINT(i), TRUE, &info);
        bool separator = info.fType & MFT_SEPARATOR;
        // Separators are reduced to "-" with id 0, whatever id they carry, so the expected lists
        // need not know it.
        items.push_back({separator ? "-" : text, separator ? 0 : info.wID, (info.fState & MFS_GRAYED) != 0});
    }
    return items;
}

// A menu holding two items of the caller's own, as the folder's merged menu has them.
HMENU hostMenu() {
    // The ids 1 and 2 lie below the 100 that the tests offer the launcher, so the two ranges
    // cannot collide. The caller destroys the menu.
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Open");
    AppendMenuA(menu, MF_STRING, 2, "Properties");
    return menu;
}

class LauncherMenu : public LauncherMachine {};

TEST_F(LauncherMenu, OnNtTheMenuHasNoLocationItemAndOn95ItHas) {
    struct Case {
        bool windows95;
        HRESULT result;
        // What follows "Open" and the first separator, up to but not including "Properties".
        std::vector<Item> tail;
    } cases[] = {
        {false,
         MAKE_HRESULT(0, 0, 12),
         {{cp932("プリンタステータスウィンドウ(&T)"), 110, false},
          {cp932("リモートパネル(&P)"), 111, false}}},
        {true,
         MAKE_HRESULT(0, 0, 13),
         {{cp932("プリンタステータスウィンドウ(&T)"), 110, false},
          {cp932("リモートパネル(&P)"), 111, false},
          {"-", 0, false},
          {cp932("場所の設定(&L)..."), 112, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows95 ? "Windows 95" : "Windows NT");
        // The system is switched before the printer is added, because the printer needs a driver
        // of that system's environment.
        setVersion(c.windows95);
        // Both cases run on one machine, so the second printer gets a name of its own.
        std::string name = c.windows95 ? "QM 95" : "QM NT";
        addPrinter(name, "ZOK Quillmark 450");
        HMENU menu = hostMenu();
        // Whatever position the caller names, the tools follow the first item.
        EXPECT_EQ(menuFor({name})->QueryContextMenu(menu, 2, 100, 0x7FFF, CMF_NORMAL), c.result);
        // Position 2 would be behind "Properties", yet the tools are expected between the two host
        // items: five items in all on NT, seven on Windows 95.
        std::vector<Item> expected{{"Open", 1, false}, {"-", 0, false}};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        expected.push_back({"Properties", 2, false});
        EXPECT_EQ(itemsOf(menu), expected);
        DestroyMenu(menu);
    }
}

TEST_F(LauncherMenu, OneSupportedPrinterInTheSelectionEnablesBothTools) {
    addPrinter("QM450", "ZOK Quillmark 450");
    addPrinter("Bare 450", "Quillmark 450");
    addPrinter("ZPDL 450", "ZOK Quillmark 450 ZPDL2");
    addPrinter("Acme", "Acme LaserWriter 9");
    // The fixture creates a model key for "Quillmark 450" alone, which decides the expected
    // results. In the mixed selections the foreign printer comes first, so a check of just the
    // first item would fail here.
    struct Case {
        std::vector<std::string> selection;
        bool enabled;
    } cases[] = {
        {{"QM450"}, true},
        // The driver without the maker's prefix names the same key.
        {{"Bare 450"}, true},
        // The printer-language suffix stays part of the model key, which is not installed.
        {{"ZPDL 450"}, false},
        {{"Acme"}, false},
        {{"Acme", "QM450"}, true},
        {{"Acme", "ZPDL 450"}, false},
    };
    for (const Case& c : cases) {
        std::string names;
        for (const std::string& n : c.selection) names += n + ";";
        SCOPED_TRACE(names);
        HMENU menu = hostMenu();
        // The result is 12 even for unsupported printers: their tools are added grayed, not left
        // out.
        ASSERT_EQ(menuFor(c.selection)->QueryContextMenu(menu, 0, 100, 0x7FFF, CMF_NORMAL),
                  MAKE_HRESULT(0, 0, 12));
        std::vector<Item> items = itemsOf(menu);
        // Fatal on purpose, since the lines below index into the list. Items 2 and 3 are the
        // tools, after "Open" and the separator.
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[2].grayed, !c.enabled);
        EXPECT_EQ(items[3].grayed, !c.enabled);
        DestroyMenu(menu);
    }
}

TEST_F(LauncherMenu, OnlyThePopupAndTheFileMenuGetTheTools) {
    addPrinter("QM450", "ZOK Quillmark 450");
    // The second and third flags share their low word and differ in the high one, so the high word
    // must decide between tools and no tools.
    struct Case {
        UINT flags;
        HRESULT result;
    } cases[] = {
        {CMF_NORMAL, MAKE_HRESULT(0, 0, 12)},
        {0x00010010, MAKE_HRESULT(0, 0, 12)},  // the browser's File menu
        {0x10040010, MAKE_HRESULT(0, 0, 0)},   // its Tools menu
        {0x00020000, MAKE_HRESULT(0, 0, 0)},
        {0x00080000, MAKE_HRESULT(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // The trace prints the flags in decimal: 0x00010010 shows as 65552.
        SCOPED_TRACE(c.flags);
        HMENU menu = hostMenu();
        EXPECT_EQ(menuFor({"QM450"})->QueryContextMenu(menu, 0, 100, 0x7FFF, c.flags), c.result);
        // A code of 12 means five items, the host's two plus a separator and two tools. A code of
        // 0 must leave the host's two untouched.
        EXPECT_EQ(GetMenuItemCount(menu), HRESULT_CODE(c.result) ? 5 : 2);
        DestroyMenu(menu);
    }
}

TEST_F(LauncherMenu, HelpTextsAreTheCommandsStrings) {
    addPrinter("QM450", "ZOK Quillmark 450");
    IContextMenu* menu = menuFor({"QM450"});
    // The first text ends in the half-width full stop and the other two in the full-width one.
    // They are different bytes in CP932, so the difference must survive editing.
    struct Case {
        UINT command;
        const char* text;
    } cases[] = {
        {10, "プリンタステータスウィンドウを開きます｡"},
        {11, "リモートパネルを起動します。"},
        {12, "設置場所に関する情報を編集します。"},
    };
    for (const Case& c : cases) {
        // The verb query is expected to return the same sentence as the help text.
        // QueryContextMenu has not been called on this menu, so the strings must not depend on it.
        for (UINT type : {GCS_HELPTEXTA, GCS_VERBA}) {
            char text[260] = {};
            EXPECT_EQ(menu->GetCommandString(c.command, type, nullptr, text, sizeof text), S_OK);
            EXPECT_EQ(text, cp932(c.text)) << c.command;
        }
    }
    char text[260] = {};
    // The neighbours of the range 10 to 12 on both sides, and two numbers far above it.
    for (UINT command : {0u, 9u, 13u, 210u, 213u})
        EXPECT_EQ(menu->GetCommandString(command, GCS_HELPTEXTA, nullptr, text, sizeof text), E_FAIL)
            << command;
}

TEST_F(LauncherMenu, TheElementAnswersOnlyASelectionsMenuAndAViewExtension) {
    addPrinter("QM450", "ZOK Quillmark 450");
    IShellFolder* element = nullptr;
    ASSERT_EQ(CoCreateInstance(toolhand::CLSID_TLRHandler, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                               reinterpret_cast<void**>(&element)),
              S_OK);
    // Starts as a non-null value, so that the null check after the first call proves the element
    // cleared it.
    void* out = reinterpret_cast<void*>(1);
    // Nothing on the background, and no items is no menu.
    EXPECT_EQ(element->CreateViewObject(window, IID_IContextMenu, &out), E_NOTIMPL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(element->GetUIObjectOf(window, 0, nullptr, IID_IContextMenu, nullptr, &out), E_INVALIDARG);
    LPCITEMIDLIST one[] = {item("QM450")};
    EXPECT_EQ(element->GetUIObjectOf(window, 1, one, IID_IExtractIconA, nullptr, &out), E_NOINTERFACE);
    EXPECT_EQ(element->GetUIObjectOf(window, 1, one, IID_IContextMenu, nullptr, nullptr), E_POINTER);
    IEnumIDList* e = nullptr;
    EXPECT_EQ(element->EnumObjects(window, SHCONTF_NONFOLDERS, &e), E_NOTIMPL);

    IShellExtInit* init = nullptr;
    ASSERT_EQ(element->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init)), S_OK);
    // The initialisation accepts null for all three arguments.
    EXPECT_EQ(init->Initialize(nullptr, nullptr, nullptr), S_OK);
    init->Release();

    IContextMenu* menu = nullptr;
    ASSERT_EQ(
        element->GetUIObjectOf(window, 1, one, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu)),
        S_OK);
    EXPECT_EQ(menu->InvokeCommand(nullptr), E_INVALIDARG);
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    // Command 10 is valid, so the missing window is the one thing left to refuse. The loop after
    // it does the reverse: a good window with numbers outside 10 to 12.
    info.lpVerb = MAKEINTRESOURCEA(10);
    EXPECT_EQ(menu->InvokeCommand(&info), E_INVALIDARG) << "no window";
    for (UINT verb : {0u, 9u, 13u}) EXPECT_EQ(invoke(menu, verb, window), E_INVALIDARG) << verb;
    info.hwnd = window;
    info.lpVerb = "open";
    EXPECT_EQ(menu->InvokeCommand(&info), E_INVALIDARG);
    // Reads the record once without waiting, because the count is 0.
    EXPECT_TRUE(started().empty()) << "no command ran";
    // Menu and element were obtained here and not through menuFor, so the test releases them
    // itself. The identifier in one[] still belongs to the fixture.
    menu->Release();
    element->Release();
}

TEST_F(LauncherMenu, TheFactoryMakesBothClassesWithoutAggregation) {
    // Only the handler is registered; the view extension's class object comes from the module.
    void* none = nullptr;
    EXPECT_EQ(
        CoCreateInstance(toolhand::CLSID_TLRViewExt, nullptr, CLSCTX_INPROC_SERVER, IID_IShellView, &none),
        REGDB_E_CLASSNOTREG);
    // With no registration to go by, the class object has to be fetched from the library's own
    // export.
    HMODULE module = LoadLibraryA((inkw_test::builtBinaryDir() + "/libtoolhand.so").c_str());
    ASSERT_NE(module, nullptr);
    auto getClassObject = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
        GetProcAddress(module, "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(
        getClassObject(toolhand::CLSID_TLRViewExt, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        S_OK);
    IShellView* view = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IShellView, reinterpret_cast<void**>(&view)), S_OK);
    ASSERT_NE(view, nullptr);
    IUnknown* dummy = nullptr;
    EXPECT_EQ(view->QueryInterface(toolhand::IID_ITLRViewExt, reinterpret_cast<void**>(&dummy)), S_OK);
    if (dummy) dummy->Release();
    view->Release();
    // Any object will do as the outer one: it is refused before it is used.
    void* out = nullptr;
    EXPECT_EQ(factory->CreateInstance(factory, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(toolhand::CLSID_TLRHandler, factory, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    factory->Release();
}

}  // namespace
