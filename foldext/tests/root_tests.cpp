// The root folder through COM as a shell uses it, on a machine where foldext and a server of test
// elements are registered; and the extension list of the local printer folder.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <windows.h>
#include <shlobj.h>

#include "extensions.h"
#include "guids.h"
#include "test_browser.h"
#include "test_elements.h"

#include <cstring>
#include <string>
#include <vector>

using namespace foldext;

namespace {

std::string guidText(REFGUID g) {
    OLECHAR wide[40];
    StringFromGUID2(g, wide, 40);
    char text[40] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

HKEY createKey(HKEY root, const std::string& path) {
    HKEY h = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS)
        << path;
    return h;
}

void setString(HKEY h, const char* name, const std::string& value) {
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

void setDword(HKEY h, const char* name, DWORD value) {
    RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

class RootFolder : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {inkw_test::builtBinaryDir() + "/libfoldext.so"}), 0);
        // The root folder's binding initialises COM on its own too, so a count may be left over.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        elements_ = inkw_test::builtBinaryDir() + "/libfoldext_test_elements.so";
        for (CLSID c : {CLSID_TestElementA, CLSID_TestElementB, CLSID_TestElementC, CLSID_TestElementD,
                        CLSID_TestEmptyElement, CLSID_TestRefusingElement, CLSID_TestMissingElement}) {
            HKEY h = createKey(HKEY_CLASSES_ROOT, "CLSID\\" + guidText(c) + "\\InprocServer32");
            setString(h, nullptr, elements_);
            RegCloseKey(h);
        }
    }
    void TearDown() override {
        CoUninitialize();
        FreshMachine::TearDown();
    }

    // A top-level element; id < 0 leaves "ID" out.
    void addElement(const std::string& keyName, const std::string& name, int id) {
        HKEY h = createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\" + keyName);
        setString(h, nullptr, name);
        if (id >= 0) setDword(h, "ID", static_cast<DWORD>(id));
        RegCloseKey(h);
    }

    IShellFolder* root() {
        IShellFolder* folder = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_FLDFolder, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                                   reinterpret_cast<void**>(&folder)),
                  S_OK);
        return folder;
    }

    std::string elements_;
};

struct Element {
    std::string name;
    USHORT id;
    CLSID clsid;
};

std::vector<Element> enumerate(IShellFolder* folder, SHCONTF flags = SHCONTF_FOLDERS) {
    std::vector<Element> out;
    IEnumIDList* list = nullptr;
    EXPECT_EQ(folder->EnumObjects(nullptr, flags, &list), S_OK);
    for (int guard = 0; guard < 20; ++guard) {
        LPITEMIDLIST item = nullptr;
        ULONG fetched = 0;
        if (list->Next(1, &item, &fetched) != S_OK) break;
        EXPECT_EQ(fetched, 1u);
        auto* p = reinterpret_cast<const BYTE*>(item);
        USHORT cb, type, id;
        std::memcpy(&cb, p, 2);
        std::memcpy(&type, p + 2, 2);
        std::memcpy(&id, p + 20, 2);
        Element e{reinterpret_cast<const char*>(p + 22), id, {}};
        std::memcpy(&e.clsid, p + 4, 16);
        EXPECT_EQ(type, 1);
        EXPECT_EQ(cb, 24 + e.name.size()) << "cb counts the name, its terminator and the pad byte";
        EXPECT_EQ(ILGetSize(item), cb + 2u);
        out.push_back(e);
        ILFree(item);
    }
    list->Release();
    return out;
}

TEST_F(RootFolder, EnumeratesCreatableElementsInRegistryOrder) {
    // foldext's own elements are not served yet: take them out, so the subkeys enumerate as
    // "abc", then the CLSIDs ...07, ...A1, ...C3, ...E5.
    HKEY names = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\NameSpace", 0, KEY_ALL_ACCESS, &names),
        ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(names, "{3ABC00D0-D775-11D1-8A8F-E4040AC10000}"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(names, "{3ABC00E0-D775-11D1-8A8F-E4040AC10000}"), ERROR_SUCCESS);
    RegCloseKey(names);
    addElement("abc", "not a CLSID", 9);
    addElement(guidText(CLSID_TestMissingElement), "cannot be created", 7);
    addElement(guidText(CLSID_TestElementA), "\x97\x76\x91\x66\x82\x60", 5);  // 要素Ａ in code page 932
    addElement(guidText(CLSID_TestElementC), "no ID", -1);
    addElement(guidText(CLSID_TestEmptyElement), "empty", 2);
    IShellFolder* folder = root();
    ASSERT_NE(folder, nullptr);
    std::vector<Element> got = enumerate(folder);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name, "\x97\x76\x91\x66\x82\x60") << "要素Ａ";
    EXPECT_EQ(got[0].id, 5);
    EXPECT_TRUE(IsEqualGUID(got[0].clsid, CLSID_TestElementA));
    EXPECT_EQ(got[1].name, "no ID");
    EXPECT_EQ(got[1].id, 1003) << "1000 plus the subkey index";
    EXPECT_EQ(got[2].name, "empty");
    EXPECT_TRUE(enumerate(folder, SHCONTF_NONFOLDERS).empty());
    folder->Release();
}

// An element identifier with the documented layout, built here byte by byte.
std::vector<BYTE> elementId(REFCLSID clsid, USHORT id, const std::string& name, USHORT type = 1) {
    std::vector<BYTE> bytes(24 + name.size() + 2, 0);
    USHORT cb = static_cast<USHORT>(24 + name.size());
    std::memcpy(bytes.data(), &cb, 2);
    std::memcpy(bytes.data() + 2, &type, 2);
    std::memcpy(bytes.data() + 4, &clsid, 16);
    std::memcpy(bytes.data() + 20, &id, 2);
    std::memcpy(bytes.data() + 22, name.data(), name.size());
    return bytes;
}

LPCITEMIDLIST pidl(const std::vector<BYTE>& b) { return reinterpret_cast<LPCITEMIDLIST>(b.data()); }

TEST_F(RootFolder, ComparesNamesAndBinds) {
    IShellFolder* folder = root();
    auto one = elementId(CLSID_TestElementA, 1, "one"), two = elementId(CLSID_TestElementA, 2, "two");
    auto other = elementId(CLSID_TestElementA, 2, "two", 7);
    EXPECT_EQ(folder->CompareIDs(0, pidl(two), pidl(one)), 0x00000001);
    EXPECT_EQ(folder->CompareIDs(0, pidl(one), pidl(two)), 0x0000FFFF);
    EXPECT_EQ(folder->CompareIDs(0, pidl(one), pidl(one)), 0);
    EXPECT_EQ(folder->CompareIDs(0, pidl(one), pidl(other)), E_FAIL);

    for (SHGDNF flags : {SHGDN_NORMAL, SHGDN_INFOLDER, SHGDN_FORPARSING}) {
        STRRET name{};
        ASSERT_EQ(folder->GetDisplayNameOf(pidl(two), flags, &name), S_OK);
        EXPECT_EQ(name.uType, static_cast<UINT>(STRRET_OFFSET));
        EXPECT_EQ(name.uOffset, 22u);
        char text[32];
        ASSERT_EQ(StrRetToBufA(&name, pidl(two), text, sizeof text), S_OK);
        EXPECT_STREQ(text, "two");
    }
    STRRET name{};
    EXPECT_EQ(folder->GetDisplayNameOf(pidl(other), SHGDN_NORMAL, &name), E_FAIL);
    // Identifiers too short for the name, or whose name runs to the end without its terminator,
    // are refused rather than read past.
    std::vector<BYTE> shortId = {6, 0, 1, 0, 'a', 'b', 0, 0};
    EXPECT_EQ(folder->GetDisplayNameOf(pidl(shortId), SHGDN_NORMAL, &name), E_FAIL);
    auto unterminated = elementId(CLSID_TestElementA, 2, "two");
    unterminated[22 + 3] = 'x';
    unterminated[22 + 4] = 'y';
    EXPECT_EQ(folder->GetDisplayNameOf(pidl(unterminated), SHGDN_NORMAL, &name), E_FAIL);

    IShellFolder* bound = nullptr;
    EXPECT_EQ(folder->BindToObject(pidl(one), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)),
              S_OK);
    ASSERT_NE(bound, nullptr);
    bound->Release();
    auto missing = elementId(CLSID_TestMissingElement, 1, "x");
    EXPECT_EQ(
        folder->BindToObject(pidl(missing), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)),
        S_FALSE);
    EXPECT_EQ(bound, nullptr);
    auto refusing = elementId(CLSID_TestRefusingElement, 1, "x");
    EXPECT_EQ(
        folder->BindToObject(pidl(refusing), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)),
        E_ACCESSDENIED);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(folder->BindToObject(pidl(other), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)),
              E_INVALIDARG)
        << "only element identifiers name a class";

    // The part of the list after the first item reaches the element's Initialize.
    auto lastInit = reinterpret_cast<TestElementsLastInitializeSizeFn>(
        GetProcAddress(LoadLibraryA(elements_.c_str()), "TestElementsLastInitializeSize"));
    ASSERT_NE(lastInit, nullptr);
    std::vector<BYTE> two_items = elementId(CLSID_TestElementA, 1, "one");
    two_items.resize(two_items.size() - 2);
    two_items.insert(two_items.end(), {5, 0, 'a', 'b', 'c', 0, 0});
    ASSERT_EQ(
        folder->BindToObject(pidl(two_items), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)),
        S_OK);
    bound->Release();
    EXPECT_EQ(lastInit(), 7u);
    ASSERT_EQ(folder->BindToObject(pidl(one), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)),
              S_OK);
    bound->Release();
    EXPECT_EQ(lastInit(), 0u) << "a one-item list initialises with no list";
    folder->Release();
}

TEST_F(RootFolder, AttributesComeFromTheRegistryOrFromTheElement) {
    IShellFolder* folder = root();
    auto withChild = elementId(CLSID_TestElementA, 1, "a"), empty = elementId(CLSID_TestEmptyElement, 2, "e");
    auto missing = elementId(CLSID_TestMissingElement, 3, "m"),
         stated = elementId(CLSID_TestElementB, 4, "s");
    HKEY h = createKey(HKEY_CLASSES_ROOT, "CLSID\\" + guidText(CLSID_TestElementB) + "\\ShellFolder");
    setDword(h, "Attributes", 0x12345678);
    RegCloseKey(h);

    struct Case {
        const std::vector<BYTE>* item;
        HRESULT result;
        SFGAOF attributes;
    } cases[] = {
        {&withChild, S_OK, SFGAO_FOLDER | SFGAO_READONLY | SFGAO_HASSUBFOLDER},
        {&empty, S_OK, SFGAO_FOLDER | SFGAO_READONLY},
        {&missing, S_FALSE, SFGAO_FOLDER | SFGAO_READONLY | SFGAO_GHOSTED},
        {&stated, S_OK, 0x12345678},
    };
    for (const Case& c : cases) {
        LPCITEMIDLIST items[] = {pidl(*c.item)};
        SFGAOF attributes = 0xFFFFFFFF;  // the incoming mask is not consulted
        EXPECT_EQ(folder->GetAttributesOf(1, items, &attributes), c.result);
        EXPECT_EQ(attributes, c.attributes);
    }
    SFGAOF attributes = 0;
    EXPECT_EQ(folder->GetAttributesOf(1, nullptr, &attributes), E_POINTER);
    EXPECT_EQ(attributes, static_cast<SFGAOF>(0x20040000));
    folder->Release();
}

TEST_F(RootFolder, IconAndContextMenuOfAnElement) {
    IShellFolder* folder = root();
    auto item = elementId(CLSID_TestElementA, 1, "a");
    LPCITEMIDLIST items[] = {pidl(item), pidl(item)};
    IExtractIconA* icon = nullptr;
    EXPECT_EQ(
        folder->GetUIObjectOf(nullptr, 2, items, IID_IExtractIconA, nullptr, reinterpret_cast<void**>(&icon)),
        E_INVALIDARG);
    ASSERT_EQ(
        folder->GetUIObjectOf(nullptr, 1, items, IID_IExtractIconA, nullptr, reinterpret_cast<void**>(&icon)),
        S_OK);
    char file[MAX_PATH] = "untouched";
    int index = -5;
    UINT flags = GIL_NOTFILENAME | GIL_PERCLASS;
    EXPECT_EQ(icon->GetIconLocation(0, file, sizeof file, &index, &flags), S_OK);
    EXPECT_STREQ(file, "untouched") << "no DefaultIcon: the location is left alone";
    HKEY h = createKey(HKEY_CLASSES_ROOT, "CLSID\\" + guidText(CLSID_TestElementA) + "\\DefaultIcon");
    setString(h, nullptr, "C:\\WINNT\\SYSTEM32\\ICONS.DLL,7");
    RegCloseKey(h);
    EXPECT_EQ(icon->GetIconLocation(0, file, sizeof file, &index, &flags), S_OK);
    EXPECT_STREQ(file, "C:\\WINNT\\SYSTEM32\\ICONS.DLL");
    EXPECT_EQ(index, 7);
    EXPECT_EQ(flags, static_cast<UINT>(GIL_PERCLASS));
    HICON large = nullptr, small = nullptr;
    EXPECT_EQ(icon->Extract(file, 7, &large, &small, 32), S_FALSE);
    icon->Release();

    IContextMenu* menu = nullptr;
    EXPECT_EQ(
        folder->GetUIObjectOf(nullptr, 0, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu)),
        E_INVALIDARG);
    ASSERT_EQ(
        folder->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu)),
        S_OK);
    HMENU popup = CreatePopupMenu();
    HRESULT hr = menu->QueryContextMenu(popup, 0, 1000, 2000, CMF_NORMAL);
    EXPECT_EQ(hr, MAKE_HRESULT(SEVERITY_SUCCESS, 0, 101)) << "one past command 1100, counted from 1000";
    ASSERT_EQ(GetMenuItemCount(popup), 1) << "the separator would end the menu";
    EXPECT_EQ(GetMenuItemID(popup, 0), 1100u);
    EXPECT_EQ(GetMenuDefaultItem(popup, FALSE, 0), 1100u);
    char text[64] = {};
    GetMenuStringA(popup, 1100, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "\x8a\x4a\x82\xad(&O)") << "開く(&O)";

    char help[128] = {};
    EXPECT_EQ(menu->GetCommandString(100, GCS_HELPTEXTA, nullptr, help, sizeof help), S_OK);
    EXPECT_STREQ(help,
                 "\x91\x49\x91\xf0\x82\xb5\x82\xbd\x8d\x80\x96\xda\x82\xf0\x95\x5c\x8e\xa6\x82\xb5\x82\xdc"
                 "\x82\xb7\x81\x42")
        << "選択した項目を表示します。";
    EXPECT_EQ(menu->GetCommandString(101, GCS_HELPTEXTA, nullptr, help, sizeof help), E_FAIL);

    CMINVOKECOMMANDINFO invoke = {};
    invoke.cbSize = sizeof invoke;
    invoke.lpVerb = MAKEINTRESOURCEA(100);
    EXPECT_EQ(menu->InvokeCommand(&invoke), E_INVALIDARG) << "no owner window";
    EXPECT_EQ(menu->InvokeCommand(nullptr), E_INVALIDARG);
    DestroyMenu(popup);
    menu->Release();
    folder->Release();
}

TEST_F(RootFolder, OpenPostsTheCommandToTheOwner) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "RootFolderTestOwner";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND owner = CreateWindowExA(0, "RootFolderTestOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    IShellFolder* folder = root();
    auto item = elementId(CLSID_TestElementA, 1, "a");
    LPCITEMIDLIST items[] = {pidl(item)};
    IContextMenu* menu = nullptr;
    ASSERT_EQ(
        folder->GetUIObjectOf(owner, 1, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu)),
        S_OK);
    CMINVOKECOMMANDINFO invoke = {};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = owner;
    invoke.lpVerb = MAKEINTRESOURCEA(100);
    ASSERT_EQ(menu->InvokeCommand(&invoke), S_OK);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 100u);
    EXPECT_EQ(msg.lParam, 0);
    menu->Release();
    folder->Release();
    DestroyWindow(owner);
}

TEST_F(RootFolder, ServerStaysWhileObjectsLive) {
    HMODULE foldext = LoadLibraryA((inkw_test::builtBinaryDir() + "/libfoldext.so").c_str());
    auto canUnload = reinterpret_cast<HRESULT (*)()>(GetProcAddress(foldext, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    IShellFolder* folder = root();
    IEnumIDList* list = nullptr;
    ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &list), S_OK);
    folder->Release();
    EXPECT_EQ(canUnload(), S_FALSE) << "the enumerator keeps its folder";
    LPITEMIDLIST item = nullptr;
    list->Next(1, &item, nullptr);  // still safe to walk after the folder was released
    ILFree(item);
    list->Release();
    EXPECT_EQ(canUnload(), S_OK);
    FreeLibrary(foldext);
}

class LocalExtensions : public RootFolder {
protected:
    void addExtension(REFCLSID clsid, int order, int attributes) {
        HKEY h = createKey(HKEY_LOCAL_MACHINE,
                           "SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\{3ABC00D0-D775-11D1-8A8F-E4040AC10000}\\" +
                               guidText(clsid));
        if (order >= 0) setDword(h, "Order", static_cast<DWORD>(order));
        if (attributes >= 0) setDword(h, "Attributes", static_cast<DWORD>(attributes));
        RegCloseKey(h);
    }
};

TEST_F(LocalExtensions, SortedByOrderStableWithMissingLast) {
    addExtension(CLSID_TestMissingElement, 0, 3);  // not creatable: left out
    addExtension(CLSID_TestElementA, -1, 3);       // no ORDER: after the ordered ones
    addExtension(CLSID_TestElementB, 5, 1);
    addExtension(CLSID_TestElementC, 1, 3);
    addExtension(CLSID_TestElementD, 1, -1);  // equal ORDER: keeps registry order after C
    std::vector<ExtensionEntry> list;
    ASSERT_EQ(loadLocalExtensions(list), S_OK);
    std::vector<std::string> order;
    for (const ExtensionEntry& e : list) order.push_back(guidText(e.clsid));
    EXPECT_EQ(order, (std::vector<std::string>{guidText(CLSID_TestElementC), guidText(CLSID_TestElementD),
                                               guidText(CLSID_TestElementB), guidText(CLSID_TestElementA)}));
    EXPECT_EQ(list[1].attributes, 0xFFFFFFFFu) << "missing ATTRIBUTES reads as all bits";
    EXPECT_EQ(list[3].order, 0xFFFFFFFFu);
}

TEST_F(LocalExtensions, GatedByTheBrowsersMode) {
    addExtension(CLSID_TestElementA, 1, 1);  // administrator mode only
    addExtension(CLSID_TestElementB, 2, 3);  // every mode
    std::vector<ExtensionEntry> list;
    ASSERT_EQ(loadLocalExtensions(list), S_OK);
    ASSERT_EQ(list.size(), 2u);
    TestBrowser shell(BrowserMode::NoExpInterface), listMode(BrowserMode::ListMode),
        admin(BrowserMode::AdministratorMode);
    struct Case {
        IUnknown* browser;
        bool adminOnlyTakesPart;
    } cases[] = {{nullptr, false},
                 {static_cast<IShellBrowser*>(&shell), false},
                 {static_cast<IShellBrowser*>(&listMode), false},
                 {static_cast<IShellBrowser*>(&admin), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(extensionTakesPart(list[0], c.browser), c.adminOnlyTakesPart);
        EXPECT_TRUE(extensionTakesPart(list[1], c.browser));
    }
    EXPECT_EQ(admin.refs, 1u) << "the browser's references are given back";
}

TEST_F(LocalExtensions, MissingKeyGivesAnEmptyList) {
    std::vector<ExtensionEntry> list;
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\NameSpace", 0, KEY_ALL_ACCESS, &h),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(h, "{3ABC00D0-D775-11D1-8A8F-E4040AC10000}"), ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_EQ(loadLocalExtensions(list), S_FALSE);
    EXPECT_TRUE(list.empty());
}

}  // namespace
