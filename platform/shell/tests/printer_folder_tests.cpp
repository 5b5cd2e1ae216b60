// The desktop with its special folders, and the system printer folder over the spooler: its
// entries, names, attributes, order and context menus.
#include "shell_fixture.h"

#include <inkw/effects.h>
#include <inkw_test/text.h>

#include <cstdio>
#include <cstring>

namespace {

using inkw_test::cp932;
using shell_test::ShellMachine;

const CLSID kPrinters = {0x2227A280, 0x3AEA, 0x1069, {0xA2, 0xDE, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}};

SHORT code(HRESULT hr) { return static_cast<SHORT>(HRESULT_CODE(hr)); }

class PrinterFolder : public ShellMachine {
protected:
    void SetUp() override {
        ShellMachine::SetUp();
        ASSERT_EQ(shell_test::addPrinter("QM450 2F"), ERROR_SUCCESS);
        ASSERT_EQ(
            shell_test::addPrinter("Sales", PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED, "sales"),
            ERROR_SUCCESS);
        folder = special(CSIDL_PRINTERS);
        ASSERT_NE(folder, nullptr);
        items = enumerate(folder, SHCONTF_NONFOLDERS);
        ASSERT_EQ(items.size(), 3u);
    }
    SFGAOF attributes(LPCITEMIDLIST item) {
        SFGAOF a = ~SFGAOF(0);
        EXPECT_EQ(folder->GetAttributesOf(1, &item, &a), S_OK);
        return a;
    }
    IContextMenu* menuOf(LPCITEMIDLIST item) {
        IContextMenu* m = nullptr;
        EXPECT_EQ(
            folder->GetUIObjectOf(nullptr, 1, &item, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&m)),
            S_OK);
        return m;
    }
    HRESULT invoke(IContextMenu* m, const char* verb, DWORD mask = CMIC_MASK_FLAG_NO_UI) {
        CMINVOKECOMMANDINFO ici{};
        ici.cbSize = sizeof ici;
        ici.fMask = mask;
        ici.lpVerb = verb;
        ici.nShow = SW_SHOWNORMAL;
        return m->InvokeCommand(&ici);
    }
    IShellFolder* folder = nullptr;
    std::vector<LPITEMIDLIST> items;
};

TEST_F(ShellMachine, DesktopHoldsThePrinterFolderAndTheNetworkNeighbourhood) {
    IShellFolder* d = desktop();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(names(d, SHCONTF_FOLDERS),
              (std::vector<std::string>{cp932("プリンタ"), cp932("ネットワーク コンピュータ")}));
    EXPECT_TRUE(enumerate(d, SHCONTF_NONFOLDERS).empty());

    // The special folder's location is the desktop's own item for it.
    LPITEMIDLIST printers = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &printers), S_OK);
    keep(printers);
    std::vector<LPITEMIDLIST> top = enumerate(d, SHCONTF_FOLDERS);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(code(d->CompareIDs(0, printers, top[0])), 0);
    EXPECT_LT(code(d->CompareIDs(0, top[0], top[1])), 0);
    EXPECT_GT(code(d->CompareIDs(0, top[1], top[0])), 0);
    SFGAOF a = SFGAO_FOLDER | SFGAO_FILESYSTEM;
    EXPECT_EQ(d->GetAttributesOf(1, const_cast<LPCITEMIDLIST*>(&top[0]), &a), S_OK);
    EXPECT_EQ(a, SFGAOF(SFGAO_FOLDER)) << "a virtual folder, not in the file system";

    IShellFolder* pf = special(CSIDL_PRINTERS);
    ASSERT_NE(pf, nullptr);
    IPersistFolder* persist = nullptr;
    ASSERT_EQ(pf->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualGUID(clsid, kPrinters));
    persist->Release();

    char path[MAX_PATH] = "x";
    EXPECT_FALSE(SHGetPathFromIDListA(printers, path));
    EXPECT_STREQ(path, "");
}

TEST_F(ShellMachine, SpecialFolderLocations) {
    LPITEMIDLIST pidl = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl), S_OK);
    EXPECT_EQ(ILGetSize(keep(pidl)), 2u) << "the desktop is the empty list";
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_NETWORK, &pidl), S_OK);
    EXPECT_GT(ILGetSize(keep(pidl)), 2u);
    pidl = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &pidl), E_INVALIDARG);
    EXPECT_EQ(pidl, nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, nullptr), E_INVALIDARG);
}

TEST_F(PrinterFolder, TheAddPrinterEntryLeadsThePrintersInEveryNameForm) {
    // The printers follow in the spooler's own order.
    std::vector<std::string> expected{cp932("プリンタの追加"), "QM450 2F", "Sales"};
    for (SHGDNF how : {SHGDN_NORMAL, SHGDN_INFOLDER, SHGDN_FORPARSING})
        EXPECT_EQ(names(folder, SHCONTF_NONFOLDERS, how), expected) << "flags " << how;
    EXPECT_EQ(names(folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS), expected);

    IEnumIDList* e = nullptr;
    ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &e), S_OK);
    LPITEMIDLIST item = nullptr;
    ULONG got = 7;
    EXPECT_EQ(e->Next(1, &item, &got), S_FALSE) << "printers are not folders";
    EXPECT_EQ(got, 0u);
    e->Release();

    // Several at once, as a view fills itself.
    ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &e), S_OK);
    LPITEMIDLIST batch[5] = {};
    EXPECT_EQ(e->Next(5, batch, &got), S_FALSE);
    EXPECT_EQ(got, 3u);
    for (ULONG i = 0; i < got; ++i) keep(batch[i]);
    e->Release();
}

TEST_F(PrinterFolder, AttributesAndOrder) {
    SFGAOF add = attributes(items[0]), plain = attributes(items[1]), shared = attributes(items[2]);
    for (SFGAOF a : {add, plain, shared})
        EXPECT_EQ(a & (SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER), 0u);
    EXPECT_EQ(add & (SFGAO_CANDELETE | SFGAO_HASPROPSHEET), 0u);
    EXPECT_EQ(plain & (SFGAO_CANDELETE | SFGAO_HASPROPSHEET), SFGAOF(SFGAO_CANDELETE | SFGAO_HASPROPSHEET));
    EXPECT_EQ(plain & SFGAO_SHARE, 0u);
    EXPECT_EQ(shared & SFGAO_SHARE, SFGAOF(SFGAO_SHARE));
    // Several items: what all of them have, within the caller's mask.
    LPCITEMIDLIST both[] = {items[1], items[2]};
    SFGAOF mask = SFGAO_SHARE | SFGAO_CANDELETE;
    EXPECT_EQ(folder->GetAttributesOf(2, both, &mask), S_OK);
    EXPECT_EQ(mask, SFGAOF(SFGAO_CANDELETE));

    // The add-printer entry first, then the printers by name without regard to case.
    struct Case {
        int a, b, order;
    } cases[] = {{0, 1, -1}, {0, 2, -1}, {1, 0, 1}, {2, 1, 1}, {1, 2, -1}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(code(folder->CompareIDs(0, items[c.a], items[c.b])), c.order) << c.a << " vs " << c.b;
    BYTE junk[] = {4, 0, 0x99, 0x99, 0, 0};
    EXPECT_TRUE(FAILED(folder->CompareIDs(0, reinterpret_cast<LPCITEMIDLIST>(junk), items[1])));
    EXPECT_TRUE(FAILED(folder->GetDisplayNameOf(reinterpret_cast<LPCITEMIDLIST>(junk), 0, nullptr)));

    // The parse name of a printer gives back its identifier.
    LPITEMIDLIST parsed = nullptr;
    WCHAR wide[] = u"sales";
    ASSERT_EQ(folder->ParseDisplayName(nullptr, nullptr, wide, nullptr, &parsed, nullptr), S_OK);
    EXPECT_EQ(code(folder->CompareIDs(0, keep(parsed), items[2])), 0);
    WCHAR missing[] = u"Nowhere";
    EXPECT_TRUE(FAILED(folder->ParseDisplayName(nullptr, nullptr, missing, nullptr, &parsed, nullptr)));
    EXPECT_EQ(parsed, nullptr);
}

TEST_F(PrinterFolder, PrinterMenuHasOpenAsDefaultAndTheExtensionSeparator) {
    IContextMenu* m = menuOf(items[1]);
    ASSERT_NE(m, nullptr);
    HMENU menu = CreatePopupMenu();
    HRESULT hr = m->QueryContextMenu(menu, 0, 4096, 8192, CMF_NORMAL);
    ASSERT_TRUE(SUCCEEDED(hr));
    UINT used = HRESULT_CODE(hr);
    EXPECT_GT(used, 0u);
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 4096u) << "open is the default";
    char label[64] = {};
    GetMenuStringA(menu, 4096, label, sizeof label, MF_BYCOMMAND);
    EXPECT_EQ(std::string(label), cp932("開く(&O)"));

    int separator192 = -1, properties = -1;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_TYPE | MIIM_ID;
        ASSERT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &mii));
        if ((mii.fType & MFT_SEPARATOR) && mii.wID == 192) separator192 = i;
        if (!(mii.fType & MFT_SEPARATOR)) {
            EXPECT_GE(mii.wID, 4096u);
            EXPECT_LT(mii.wID, 4096u + used);
            char verb[32] = {};
            ASSERT_EQ(m->GetCommandString(mii.wID - 4096, GCS_VERBA, nullptr, verb, sizeof verb), S_OK);
            if (std::strcmp(verb, "properties") == 0) properties = i;
        }
    }
    EXPECT_GT(separator192, 0) << "extensions insert at the separator with command 192";
    EXPECT_GT(properties, separator192);
    char help[MAX_PATH] = {};
    EXPECT_EQ(m->GetCommandString(0, GCS_HELPTEXTA, nullptr, help, sizeof help), S_OK);
    EXPECT_STRNE(help, "");
    EXPECT_TRUE(FAILED(m->GetCommandString(used + 10, GCS_HELPTEXTA, nullptr, help, sizeof help)));
    DestroyMenu(menu);

    // Open is recorded as the printer's queue window being asked for.
    inkw::effects::clear();
    EXPECT_EQ(invoke(m, MAKEINTRESOURCEA(0)), S_OK);
    auto opened = inkw::effects::read("OpenPrinterWindow");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target, "QM450 2F");
    EXPECT_EQ(invoke(m, MAKEINTRESOURCEA(used + 10)), E_INVALIDARG);

    // Set as default, by verb.
    EXPECT_EQ(invoke(m, "setdefault"), S_OK);
    EXPECT_EQ(inkw::spooler::defaultPrinter(), "QM450 2F");
    m->Release();
}

TEST_F(PrinterFolder, BackgroundMenuAndTheEntryMenu) {
    IContextMenu* bg = nullptr;
    ASSERT_EQ(folder->CreateViewObject(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&bg)), S_OK);
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(SUCCEEDED(bg->QueryContextMenu(menu, 0, 100, 200, CMF_NORMAL)));
    char label[64] = {};
    GetMenuStringA(menu, 0, label, sizeof label, MF_BYPOSITION);
    EXPECT_EQ(std::string(label), cp932("プリンタの追加(&A)"));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1)) << "the background has no default";
    DestroyMenu(menu);
    bg->Release();

    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(folder->CreateViewObject(nullptr, IID_IExtractIconA, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    IContextMenu* entry = menuOf(items[0]);
    ASSERT_NE(entry, nullptr);
    menu = CreatePopupMenu();
    ASSERT_TRUE(SUCCEEDED(entry->QueryContextMenu(menu, 0, 1, 0x7FFF, CMF_NORMAL)));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 1u);
    DestroyMenu(menu);
    EXPECT_EQ(invoke(entry, "properties"), E_INVALIDARG) << "the entry has no properties";
    entry->Release();

    IExtractIconA* icon = nullptr;
    ASSERT_EQ(folder->GetUIObjectOf(nullptr, 1, const_cast<LPCITEMIDLIST*>(&items[1]), IID_IExtractIconA,
                                    nullptr, reinterpret_cast<void**>(&icon)),
              S_OK);
    char file[MAX_PATH] = {};
    int index = -1;
    UINT flags = 0;
    ASSERT_EQ(icon->GetIconLocation(GIL_FORSHELL, file, sizeof file, &index, &flags), S_OK);
    EXPECT_TRUE(flags & GIL_NOTFILENAME);
    HICON large = nullptr, small = nullptr;
    ASSERT_EQ(icon->Extract(file, index, &large, &small, MAKELONG(32, 16)), S_OK);
    EXPECT_NE(large, nullptr);
    EXPECT_NE(small, nullptr);
    DestroyIcon(large);
    DestroyIcon(small);
    icon->Release();
    LPCITEMIDLIST two[] = {items[1], items[2]};
    EXPECT_EQ(
        folder->GetUIObjectOf(nullptr, 2, two, IID_IExtractIconA, nullptr, reinterpret_cast<void**>(&icon)),
        E_INVALIDARG);
}

TEST_F(PrinterFolder, PrintersAddedAndDeletedThroughTheSpoolerShowInANewEnumeration) {
    ASSERT_EQ(shell_test::addPrinter("Lobby"), ERROR_SUCCESS);
    EXPECT_EQ(names(folder, SHCONTF_NONFOLDERS),
              (std::vector<std::string>{cp932("プリンタの追加"), "Lobby", "QM450 2F", "Sales"}));
    ASSERT_EQ(shell_test::deletePrinter("QM450 2F"), ERROR_SUCCESS);
    EXPECT_EQ(names(folder, SHCONTF_NONFOLDERS),
              (std::vector<std::string>{cp932("プリンタの追加"), "Lobby", "Sales"}));

    // The menu's delete command goes through the spooler as well.
    IContextMenu* m = menuOf(items[2]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(invoke(m, "delete"), S_OK);
    m->Release();
    EXPECT_EQ(names(folder, SHCONTF_NONFOLDERS),
              (std::vector<std::string>{cp932("プリンタの追加"), "Lobby"}));
    // An identifier of a printer that has gone still names it, but opening it fails.
    m = menuOf(items[1]);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(FAILED(invoke(m, "open")));
    m->Release();
}

TEST_F(PrinterFolder, AnEnumerationListsEveryPrinterWhenThePrintersGrewPastTheLastOnesSize) {
    // The folder reads the spooler into a buffer of the size the last enumeration needed.
    ASSERT_EQ(names(folder, SHCONTF_NONFOLDERS).size(), 3u);
    std::vector<std::string> expected = {cp932("プリンタの追加")};
    for (int i = 0; i < 60; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Floor %02d with a longer name", i);
        ASSERT_EQ(shell_test::addPrinter(name), ERROR_SUCCESS);
        expected.push_back(name);
    }
    expected.push_back("QM450 2F");
    expected.push_back("Sales");
    EXPECT_EQ(names(folder, SHCONTF_NONFOLDERS), expected);
    // And shrinking again loses nothing either.
    for (int i = 0; i < 60; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Floor %02d with a longer name", i);
        ASSERT_EQ(shell_test::deletePrinter(name), ERROR_SUCCESS);
    }
    EXPECT_EQ(names(folder, SHCONTF_NONFOLDERS),
              (std::vector<std::string>{cp932("プリンタの追加"), "QM450 2F", "Sales"}));
}

}  // namespace
