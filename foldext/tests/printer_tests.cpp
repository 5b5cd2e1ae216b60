// The local and network printer folders: enumeration over the system folders, the icon location
// of each printer with its four tags, the composite pictures of GetIcon, and the class objects
// and ordinals of the module.
#include "folder_fixture.h"

#include <winnetwk.h>

#include <atomic>
#include <thread>

#include "resource.h"

namespace {

using folder_test::FolderMachine;
using Tags = std::vector<std::string>;

// These tests set up printers, shares and registry keys on a test machine, then ask the folder
// objects about them. The usual path starts with folder, which supplies a folder object; itemNamed
// finds a child in it, and locationOf reads the child's icon location as four tags. Pictures are
// checked by pixels: composed and getIcon_ turn a pair of tags into an icon, and picture gives the
// pixels of a numbered resource. Setup order matters, since the Windows version, the network and
// the model keys must be in place before the calls that depend on them.
class LocalPrinters : public FolderMachine {};

TEST_F(LocalPrinters, ListOnlyThePrintersAfterTheAddPrinterEntry) {
    IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
    ASSERT_NE(local, nullptr);
    // Only the add-printer entry: the first Next ends the enumeration.
    IEnumIDList* e = nullptr;
    ASSERT_EQ(local->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &e), S_OK);
    // Both outputs start with values that cannot be right, so the checks below prove that Next
    // clears them even when it has nothing to return.
    LPITEMIDLIST item = reinterpret_cast<LPITEMIDLIST>(1);
    ULONG got = 7;
    EXPECT_EQ(e->Next(1, &item, &got), S_FALSE);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(got, 0u);
    // The enumeration has let go of the printer folder.
    EXPECT_EQ(e->Next(1, &item, &got), E_UNEXPECTED);
    e->Release();

    // Created as QM450 and then Other but expected the other way round, which shows that the list
    // does not follow the order of creation.
    ASSERT_EQ(addPrinter("QM450", "ZOK Quillmark 450 ZPDL2", "LPT1:"), ERROR_SUCCESS);
    ASSERT_EQ(addPrinter("Other", "Acme LaserWriter 9", "LPT2:"), ERROR_SUCCESS);
    std::vector<std::string> names;
    for (auto& [name, id] : items(local, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Other", "QM450"})) << "in the printer folder's order";

    LPCITEMIDLIST qm = itemNamed(local, "QM450");
    // All bits are set on entry because GetAttributesOf takes the attributes asked about and
    // leaves those that hold.
    SFGAOF attributes = ~SFGAOF(0);
    EXPECT_EQ(local->GetAttributesOf(1, &qm, &attributes), S_OK);
    EXPECT_EQ(attributes & SFGAO_HASSUBFOLDER, 0u);
    EXPECT_NE(attributes & SFGAO_CANDELETE, 0u) << "the printer folder's own answer";
    STRRET s{};
    ASSERT_EQ(local->GetDisplayNameOf(qm, SHGDN_FORPARSING, &s), S_OK);
    // STRRET_CSTR means the name lies in the structure's own buffer, so there is no string to
    // free.
    EXPECT_EQ(s.uType, static_cast<UINT>(STRRET_CSTR));
    EXPECT_STREQ(s.cStr, "QM450");
}

TEST_F(LocalPrinters, IconLocationsNameModelDefaultMarkAndConnection) {
    IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
    ASSERT_NE(local, nullptr);
    struct Case {
        const char* name;
        const char* driver;
        const char* port;
        DWORD attributes;
        // In order: the model taken from the driver name, the default printer mark, the kind of
        // connection, and the printer state. The first row's driver name is cut down to its model,
        // while the driver of "Other" is no known model and passes through whole.
        Tags tags;
    } cases[] = {
        {"QM450",
         "ZOK Quillmark 450 ZPDL2",
         "LPT1:",
         PRINTER_ATTRIBUTE_LOCAL,
         {"Quillmark 450", "<STATE_DEFAULT4>", "<NULL>", "<STATE_NULL>"}},
        {"Plain",
         "Quillmark 450",
         "LPT1:",
         PRINTER_ATTRIBUTE_LOCAL,
         {"Quillmark 450", "<STATE_NULL>", "<NULL>", "<STATE_NULL>"}},
        {"Other",
         "Acme LaserWriter 9",
         "LPT2:",
         PRINTER_ATTRIBUTE_LOCAL,
         {"Acme LaserWriter 9", "<STATE_NULL>", "<NULL>", "<STATE_NULL>"}},
        {"Shared",
         "Quillmark 450",
         "LPT1:",
         PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED,
         {"Quillmark 450", "<STATE_NULL>", "<NULL_SHARE>", "<STATE_NULL>"}},
        // The port rule comes before sharing.
        {"ToFile",
         "Quillmark 450",
         "FILE:",
         PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED,
         {"Quillmark 450", "<STATE_NULL>", "<NULL_FILE>", "<STATE_NULL>"}},
    };
    for (const Case& c : cases)
        ASSERT_EQ(addPrinter(c.name, c.driver, c.port, c.attributes), ERROR_SUCCESS) << c.name;
    // Set after all printers exist, so that of the five rows only QM450 carries the default mark.
    ASSERT_TRUE(inkw::spooler::setDefaultPrinter("QM450").ok());
    for (const Case& c : cases) {
        Location l = locationOf(local, itemNamed(local, c.name));
        ASSERT_EQ(l.hr, S_OK) << c.name;
        EXPECT_EQ(l.texts, c.tags) << c.name;
        EXPECT_EQ(l.index, 0) << c.name;
        // The flag tells the shell that the location is not a file name, so the icon has to come
        // from Extract, which takes the tags apart again.
        EXPECT_NE(l.flags & GIL_NOTFILENAME, 0u) << c.name;
    }
    // The mark follows the default printer.
    ASSERT_TRUE(inkw::spooler::setDefaultPrinter("Plain").ok());
    // The folder object is the one used before the change, so the default printer is not fixed
    // when the folder starts.
    EXPECT_EQ(locationOf(local, itemNamed(local, "QM450")).texts[1], "<STATE_NULL>");
    EXPECT_EQ(locationOf(local, itemNamed(local, "Plain")).texts[1], "<STATE_DEFAULT4>");

    // "Quillmark 450", "<STATE_NULL>", "<NULL>", "<STATE_NULL>" with their terminators: 47 bytes.
    LPCITEMIDLIST qm = itemNamed(local, "QM450");
    // The sum is 14 + 13 + 7 + 13, with no extra terminator at the end. One byte less fails as a
    // whole instead of cutting the last tag, and 14 bytes fail although the first tag alone would
    // fit.
    EXPECT_EQ(locationOf(local, qm, 47).hr, S_OK);
    EXPECT_EQ(locationOf(local, qm, 46).hr, E_FAIL);
    EXPECT_EQ(locationOf(local, qm, 14).hr, E_FAIL);
}

TEST_F(LocalPrinters, AConnectionIsANetworkPrinterAndOnNT4NotOpened) {
    ASSERT_TRUE(inkw::spooler::enableNetwork("OFFICE").ok());
    ASSERT_TRUE(inkw::spooler::addNetworkServer("OFFICE", "PRTSRV").ok());
    inkw::spooler::SharedPrinter shared;
    shared.driver = "ZOK Quillmark 450 ZPDL2";
    // Passing a SharedPrinter makes this a printer share. A null pointer in its place gives a disk
    // share, as with DOCS in the network tests.
    ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "QM", "", &shared).ok());
    ASSERT_TRUE(AddPrinterConnectionA(const_cast<LPSTR>("\\\\PRTSRV\\QM")));
    ASSERT_EQ(addPrinter("Local", "Quillmark 450", "LPT1:"), ERROR_SUCCESS);
    // Another printer is made the default so that the connection's second tag is known to be
    // "<STATE_NULL>".
    ASSERT_TRUE(inkw::spooler::setDefaultPrinter("Local").ok());
    IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
    ASSERT_NE(local, nullptr);
    LPCITEMIDLIST connection = itemNamed(local, "\\\\PRTSRV\\QM");
    ASSERT_NE(connection, nullptr);
    // On NT 4 by its name alone; on NT 3.51 from what the spooler says of it.
    for (auto version :
         {inkw::machine::WindowsVersion::WindowsNT40, inkw::machine::WindowsVersion::WindowsNT351}) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(version).ok());
        EXPECT_EQ(locationOf(local, connection).texts,
                  (Tags{"Quillmark 450", "<STATE_NULL>", "<NULL_NETWORK>", "<STATE_NULL>"}));
    }
    // With its server gone the connection is still listed but cannot be opened: NT 4 still names
    // it a network printer without asking, NT 3.51 cannot read it and falls back to "<NULL>".
    ASSERT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Inkwarden Platform\\Network\\OFFICE\\PRTSRV"),
              ERROR_SUCCESS);
    HANDLE h = nullptr;
    // Confirms the premise of the next checks: the connection really cannot be opened now.
    ASSERT_FALSE(OpenPrinterA(const_cast<LPSTR>("\\\\PRTSRV\\QM"), &h, nullptr));
    // The driver name cannot be read any more, so the model falls back to "<GENERIC>". After the
    // switch back to NT 4 only the third tag changes.
    EXPECT_EQ(locationOf(local, connection).texts,
              (Tags{"<GENERIC>", "<STATE_NULL>", "<NULL>", "<STATE_NULL>"}));
    ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::WindowsNT40).ok());
    EXPECT_EQ(locationOf(local, connection).texts,
              (Tags{"<GENERIC>", "<STATE_NULL>", "<NULL_NETWORK>", "<STATE_NULL>"}));
}

TEST_F(LocalPrinters, OnWindows95APrinterWorkingOfflineIsGhosted) {
    ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::Windows95).ok());
    // The base installation and the drivers are set up again after the version changes, and before
    // the first printer is added.
    ASSERT_TRUE(inkw::spooler::installBase().ok());
    addDrivers();
    ASSERT_EQ(addPrinter("Online", "Quillmark 450", "LPT1:"), ERROR_SUCCESS);
    ASSERT_EQ(addPrinter("Offline", "Quillmark 450",
                         "LPT1:", PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_WORK_OFFLINE),
              ERROR_SUCCESS);
    IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
    ASSERT_NE(local, nullptr);
    Location offline = locationOf(local, itemNamed(local, "Offline"));
    // Working offline shows only in the index, 4 against 0 for the printer that is online. The
    // fourth tag is the same for both.
    EXPECT_EQ(offline.index, 4);
    EXPECT_EQ(offline.texts[3], "<STATE_NULL>");
    Location online = locationOf(local, itemNamed(local, "Online"));
    EXPECT_EQ(online.index, 0);
    EXPECT_EQ(online.texts[3], "<STATE_NULL>");
}

TEST_F(LocalPrinters, ExtractDrawsTheConnectionAndStateOverTheModelAndMark) {
    ASSERT_EQ(addPrinter("Shared", "ZOK Quillmark 450 ZPDL2",
                         "LPT1:", PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED),
              ERROR_SUCCESS);
    ASSERT_TRUE(inkw::spooler::setDefaultPrinter("Shared").ok());
    IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
    LPCITEMIDLIST item = itemNamed(local, "Shared");
    IExtractIconA* icon = nullptr;
    ASSERT_EQ(
        local->GetUIObjectOf(nullptr, 1, &item, IID_IExtractIconA, nullptr, reinterpret_cast<void**>(&icon)),
        S_OK);
    char location[MAX_PATH];
    int index = 0;
    UINT flags = 0;
    // Must come before Extract, which works from the location text and the index returned here.
    ASSERT_EQ(icon->GetIconLocation(GIL_FORSHELL, location, sizeof location, &index, &flags), S_OK);
    HICON large = nullptr, small = nullptr;
    // The size argument carries the large size in its low word and the small size in its high
    // word, so this asks for 32 and 16 pixels.
    ASSERT_EQ(icon->Extract(location, UINT(index), &large, &small, MAKELONG(32, 16)), S_OK);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);

    // The same two compositions through GetIcon.
    HICON l1 = nullptr, s1 = nullptr;
    ASSERT_TRUE(getIcon_("Quillmark 450", "<STATE_DEFAULT4>", &l1, &s1));
    // The handles passed to getIcon_ are input as well as output. Here they hold the model with
    // its mark, and the second call draws the connection and state tags over them and returns new
    // icons.
    HICON l2 = l1, s2 = s1;
    ASSERT_TRUE(getIcon_("<NULL_SHARE>", "<STATE_NULL>", &l2, &s2));
    EXPECT_EQ(folder_test::pixelsOf(large, 32), folder_test::pixelsOf(l2, 32));
    EXPECT_EQ(folder_test::pixelsOf(small, 16), folder_test::pixelsOf(s2, 16));
    EXPECT_NE(folder_test::pixelsOf(large, 32), picture(4002))
        << "the mark and the hand are drawn over the model";
    // The background icons are not used up by the second composition, so the caller has six
    // separate icons to destroy.
    for (HICON h : {large, small, l1, s1, l2, s2}) DestroyIcon(h);

    // The two terminators in a row leave the second tag empty, and Extract refuses such a
    // location. A null location gets a different error, E_POINTER.
    char empty[] = "Quillmark 450\0\0<NULL>\0<STATE_NULL>\0";
    HICON none = nullptr;
    EXPECT_EQ(icon->Extract(empty, 0, &none, &small, 0), E_INVALIDARG);
    EXPECT_EQ(icon->Extract(nullptr, 0, &none, &small, 0), E_POINTER);
    icon->Release();
}

TEST_F(LocalPrinters, WithoutItsElementKeyTheFolderKeepsNothing) {
    ASSERT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE,
                           "SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\{3ABC00D0-D775-11D1-8A8F-E4040AC10000}"),
              ERROR_SUCCESS);
    // The second argument is the start result the test expects. S_FALSE passes a SUCCEEDED test,
    // so a caller still gets a folder object, and that object must answer later calls with errors
    // on its own.
    IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder, S_FALSE);
    ASSERT_NE(local, nullptr);
    IEnumIDList* e = nullptr;
    EXPECT_EQ(local->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &e), E_INVALIDARG);
    STRRET s{};
    EXPECT_EQ(local->GetDisplayNameOf(nullptr, SHGDN_NORMAL, &s), E_FAIL);
}

// Tests of the composing step alone, from one kind tag and one state tag to a picture. No printer
// has to exist for them.
class IconComposition : public FolderMachine {};

TEST_F(IconComposition, ModelsPicturesAndFallbacks) {
    // Models sharing a picture, a kind tag with its own picture, unknown tags falling back.
    EXPECT_EQ(composed("Quillmark 450", "<STATE_NULL>"), picture(4002));
    EXPECT_EQ(composed("Quillmark 200", "<STATE_NULL>"), picture(4004));
    EXPECT_EQ(composed("Quillmark 90", "<STATE_NULL>"), picture(5015));
    EXPECT_EQ(composed("<GENERIC_UNION>", "<STATE_NULL>"), picture(1008));
    EXPECT_EQ(composed("Acme LaserWriter 9", "<STATE_NULL>"), picture(IDS_KIND_GENERIC));
    // Equality with the bare generic picture shows two things: an unknown kind becomes the generic
    // one, and an unknown state draws nothing over it.
    EXPECT_EQ(composed("no such kind", "no such state"), picture(IDS_KIND_GENERIC));
    // Tags are compared exactly.
    EXPECT_EQ(composed("quillmark 450", "<STATE_NULL>"), picture(IDS_KIND_GENERIC));
    // A state draws over the kind.
    EXPECT_NE(composed("Quillmark 450", "<STATE_ALARM>"), picture(4002));

    HICON keepLarge = reinterpret_cast<HICON>(0), keepSmall = nullptr;
    // LoadIconA returns a shared system icon, which the caller must not destroy. The check that
    // the handle has changed is therefore also what allows DestroyIcon on keepLarge below.
    HICON given = LoadIconA(nullptr, IDI_APPLICATION);
    keepLarge = given;
    // A background counts only when both the large and the small icon are given. With the small
    // one null, the call starts from nothing and fills in both.
    EXPECT_TRUE(getIcon_("<NULL_SHARE>", "<STATE_NULL>", &keepLarge, &keepSmall))
        << "one background alone is not used";
    EXPECT_NE(keepLarge, given);
    DestroyIcon(keepLarge);
    DestroyIcon(keepSmall);
}

TEST_F(IconComposition, AModelKeyWithAnIconValueSuppliesThePicture) {
    // Read once, when the first icon is composed: the value must be there before.
    HKEY key = nullptr;
    // The name of the key is the model tag itself. This model is not built in and would otherwise
    // get the generic picture.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Acme LaserWriter 9", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // A negative number after the comma names a resource, here 4101. Zero or a positive number, as
    // for the second key, is a position among the module's icons.
    std::string icon = foldextPath() + ",-4101";
    // The length of a REG_SZ value includes the terminator, hence the + 1.
    RegSetValueExA(key, "ICON", 0, REG_SZ, reinterpret_cast<const BYTE*>(icon.c_str()),
                   DWORD(icon.size() + 1));
    RegCloseKey(key);
    // A built-in model replaced by position: the module's icon 0 is the folder icon 101.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    icon = foldextPath() + ",0";
    RegSetValueExA(key, "ICON", 0, REG_SZ, reinterpret_cast<const BYTE*>(icon.c_str()),
                   DWORD(icon.size() + 1));
    RegCloseKey(key);

    EXPECT_EQ(composed("Acme LaserWriter 9", "<STATE_NULL>"), picture(4101));
    EXPECT_EQ(composed("Quillmark 450", "<STATE_NULL>"), picture(IDI_FOLDER));
    // Models 400 and 450 share picture 4002. The key for 450 replaces the picture for that model
    // alone and leaves the shared one as it was.
    EXPECT_EQ(composed("Quillmark 400", "<STATE_NULL>"), picture(4002))
        << "the other models of the picture keep it";
}

TEST_F(IconComposition, FirstIconsAskedByManyThreadsAtOnceAllSucceed) {
    // The provider is built once, by whichever thread comes first; the others wait for it.
    constexpr int kThreads = 8;
    // Each thread writes only to its own element and the vector never changes size, so no lock is
    // needed. The results are read after all threads have been joined.
    std::vector<std::vector<COLORREF>> seen(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // A simple starting gate: each thread reports in and spins until all eight have, so
            // that their first calls fall as close together as possible.
            ++ready;
            while (ready < kThreads) std::this_thread::yield();
            HICON large = nullptr, small = nullptr;
            // A failed call leaves this thread's element empty, and the comparison after the join
            // then reports it with the thread's number.
            if (!getIcon_("Quillmark 450", "<STATE_NULL>", &large, &small)) return;
            seen[size_t(t)] = folder_test::pixelsOf(large, GetSystemMetrics(SM_CXICON));
            DestroyIcon(large);
            DestroyIcon(small);
        });
    for (std::thread& t : threads) t.join();
    std::vector<COLORREF> expected = picture(4002);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[size_t(t)], expected) << t;
}

class NetworkPrinters : public FolderMachine {
protected:
    // Called by the tests that need it and not as part of the fixture's setup, because one test
    // runs without a network. The order is fixed: the network, then a server in it, then the
    // server's shares. It returns void because the ASSERT macros require that.
    void network() {
        ASSERT_TRUE(inkw::spooler::enableNetwork("OFFICE").ok());
        ASSERT_TRUE(inkw::spooler::addNetworkServer("OFFICE", "PRTSRV").ok());
        inkw::spooler::SharedPrinter shared;
        shared.driver = "ZOK Quillmark 450 ZPDL2";
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "QM", "", &shared).ok());
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "DOCS", "", nullptr).ok());
    }
};

TEST_F(NetworkPrinters, WithoutANetworkTheFolderRefusesToStart) {
    // E_FAIL is the expected start result. No folder comes out of this that could be used further,
    // so the return value is ignored.
    folder(foldext::CLSID_FLDNetworkFolder, E_FAIL);
}

TEST_F(NetworkPrinters, ListPrinterSharesButNotDiskShares) {
    network();
    IShellFolder* top = folder(foldext::CLSID_FLDNetworkFolder);
    ASSERT_NE(top, nullptr);
    LPCITEMIDLIST workgroup = itemNamed(top, "PRTSRV");
    ASSERT_NE(workgroup, nullptr);
    IShellFolder* server = nullptr;
    ASSERT_EQ(top->BindToObject(workgroup, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&server)),
              S_OK);
    keep(server);
    std::vector<std::string> names;
    for (auto& [name, id] : items(server, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS)) names.push_back(name);
    // DOCS, the disk share that network() also added, must not appear.
    EXPECT_EQ(names, (std::vector<std::string>{"QM"}));

    LPCITEMIDLIST share = itemNamed(server, "QM");
    // A non-null start value shows that the failed bind clears the output.
    void* none = reinterpret_cast<void*>(1);
    // A share is a leaf. Asking for a folder gives E_NOTIMPL, while asking for an interface that
    // binding does not offer gives E_NOINTERFACE.
    EXPECT_EQ(server->BindToObject(share, nullptr, IID_IShellFolder, &none), E_NOTIMPL);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(server->BindToObject(share, nullptr, IID_IEnumIDList, &none), E_NOINTERFACE);
    SFGAOF attributes = ~SFGAOF(0);
    EXPECT_EQ(server->GetAttributesOf(1, &share, &attributes), S_OK);
    EXPECT_EQ(attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER), 0u);
    EXPECT_EQ(server->GetAttributesOf(2, nullptr, &attributes), E_INVALIDARG);
    STRRET s{};
    ASSERT_EQ(server->GetDisplayNameOf(share, SHGDN_FORPARSING, &s), S_OK);
    EXPECT_STREQ(s.cStr, "\\\\PRTSRV\\QM");

    // A folder initialised at a printer share is refused.
    IShellFolder* at = nullptr;
    // Created directly here so that the test can call Initialize itself and see its answer.
    ASSERT_EQ(CoCreateInstance(foldext::CLSID_FLDNetworkFolder, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IShellFolder, reinterpret_cast<void**>(&at)),
              S_OK);
    keep(at);
    IPersistFolder* persist = nullptr;
    ASSERT_EQ(at->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
    // The share's list is relative to its server, so the two are joined to give the place seen
    // from the top of the network.
    LPITEMIDLIST place = keepItem(ILCombine(workgroup, share));
    EXPECT_EQ(persist->Initialize(place), E_NOTIMPL);
    persist->Release();

    // Icons and menus are the neighbourhood's own.
    IExtractIconA* icon = nullptr;
    ASSERT_EQ(server->GetUIObjectOf(nullptr, 1, &share, IID_IExtractIconA, nullptr,
                                    reinterpret_cast<void**>(&icon)),
              S_OK);
    char location[MAX_PATH] = {};
    int index = -1;
    UINT flags = 0;
    EXPECT_EQ(icon->GetIconLocation(GIL_OPENICON, location, sizeof location, &index, &flags), S_OK);
    EXPECT_STREQ(location, "printer-share");
    icon->Release();
    IContextMenu* menu = nullptr;
    ASSERT_EQ(
        server->GetUIObjectOf(nullptr, 1, &share, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu)),
        S_OK);
    HMENU popup = CreatePopupMenu();
    // On success the code part is the highest command offset used plus one. One item at offset 0
    // gives 1, and its ID is the first allowed, 10.
    EXPECT_EQ(menu->QueryContextMenu(popup, 0, 10, 100, CMF_NORMAL), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
    EXPECT_EQ(GetMenuItemID(popup, 0), 10u);
    DestroyMenu(popup);
    menu->Release();
}

class Module : public FolderMachine {};

TEST_F(Module, ServesEveryClassOfTheFolderGroupsOnceAndExportsByOrdinal) {
    using namespace foldext;
    // The 17 classes that can be asked for from outside: five of the common group and six each for
    // the local and the network group.
    const CLSID* served[] = {&CLSID_FLDFolder,      &CLSID_FLDEnum,          &CLSID_FLDIcon,
                             &CLSID_FLDView,        &CLSID_FLDMenu,          &CLSID_FLDLocalFolder,
                             &CLSID_FLDLocalEnum,   &CLSID_FLDLocalIcon,     &CLSID_FLDLocalView,
                             &CLSID_FLDLocalMenu,   &CLSID_FLDLocalBrowser,  &CLSID_FLDNetworkFolder,
                             &CLSID_FLDNetworkEnum, &CLSID_FLDNetworkIcon,   &CLSID_FLDNetworkView,
                             &CLSID_FLDNetworkMenu, &CLSID_FLDNetworkBrowser};
    auto get = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(foldext_, "DllGetClassObject"));
    ASSERT_NE(get, nullptr);
    for (const CLSID* c : served) {
        IClassFactory* first = nullptr;
        IClassFactory* second = nullptr;
        ASSERT_EQ(get(*c, IID_IClassFactory, reinterpret_cast<void**>(&first)), S_OK);
        ASSERT_EQ(get(*c, IID_IClassFactory, reinterpret_cast<void**>(&second)), S_OK);
        // Equal pointers mean that the second request got the same object with one more reference,
        // so both references are released.
        EXPECT_EQ(first, second) << "one class object per class";
        first->Release();
        second->Release();
    }
    void* none = reinterpret_cast<void*>(1);
    // These two have class IDs but no class object to hand out, so a client cannot create them
    // through COM.
    EXPECT_EQ(get(CLSID_IconProvider, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(get(CLSID_MenuProvider, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);

    // The position in this array is the contract: entry n - 1 belongs to ordinal n. "GetIcon" is
    // the eighth entry and so has ordinal 8. Clients that link by ordinal break if the order
    // changes.
    const char* byOrdinal[] = {
        "DllCanUnloadNow",     "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer",
        "CreateCompositeMenu", "FindMenu",          "FindPosition",      "GetIcon",
        "MergeMenus",          "SetCompositeMenu",  "UpdateViewMenu"};
    for (WORD ordinal = 1; ordinal <= 11; ++ordinal) {
        FARPROC named = GetProcAddress(foldext_, byOrdinal[ordinal - 1]);
        ASSERT_NE(named, nullptr) << byOrdinal[ordinal - 1];
        EXPECT_EQ(GetProcAddress(foldext_, MAKEINTRESOURCEA(ordinal)), named) << ordinal;
    }
    // The values just outside the range 1 to 11, and the largest ordinal possible.
    for (WORD ordinal : {0, 12, 0xFFFF}) {
        // Cleared first so that an error left by an earlier call cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(foldext_, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
}

}  // namespace

namespace {

using folder_test::pixelsOf;

// The shell's own icon functions, run against the module, a single icon file and a printer item.
class ShellIcons : public FolderMachine {};

TEST_F(ShellIcons, ExtractIconExTakesIconsByPositionOrNumber) {
    const std::string path = foldextPath();
    // 3 folder icons, 8 kind pictures, 16 states, 9 models.
    EXPECT_EQ(ExtractIconExA(path.c_str(), -1, nullptr, nullptr, 0), 36u);
    HICON large[3] = {}, small[3] = {};
    ASSERT_EQ(ExtractIconExA(path.c_str(), 0, large, small, 3), 6u) << "a large and a small icon each";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixelsOf(large[i], 32), picture(IDI_FOLDER + 10 * i))
            << "positions 0 to 2 are 101, 111, 121";
    HICON byNumber = nullptr;
    // A negative number selects by resource number. Only a large icon is asked for here, so the
    // count is 1 and not 2.
    ASSERT_EQ(ExtractIconExA(path.c_str(), -4002, &byNumber, nullptr, 1), 1u);
    EXPECT_EQ(pixelsOf(byNumber, 32), picture(4002));
    HICON untouched = nullptr;
    EXPECT_EQ(ExtractIconExA(path.c_str(), 36, &untouched, nullptr, 1), 0u);
    EXPECT_EQ(untouched, nullptr);
    SetLastError(0);
    EXPECT_EQ(ExtractIconExA("C:\\NOWHERE\\NONE.DLL", 0, &untouched, nullptr, 1), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // An icon file holds one icon.
    const std::string ico = std::string(FOLDEXT_SOURCE_DIR) + "/res/model4002.ico";
    EXPECT_EQ(ExtractIconExA(ico.c_str(), -1, nullptr, nullptr, 0), 1u);
    HICON fromFile = nullptr, fromFileSmall = nullptr;
    ASSERT_EQ(ExtractIconExA(ico.c_str(), 0, &fromFile, &fromFileSmall, 1), 2u);
    EXPECT_EQ(pixelsOf(fromFile, 32), picture(4002));
    // 16 by 16 pixels make 256 values. Only the size of the small icon is checked here, not its
    // picture.
    EXPECT_EQ(pixelsOf(fromFileSmall, 16).size(), 256u);

    // SHGetFileInfoA: a file's first icon and name.
    SHFILEINFOA info{};
    ASSERT_NE(SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_DISPLAYNAME), 0u);
    EXPECT_EQ(pixelsOf(info.hIcon, 32), picture(IDI_FOLDER));
    EXPECT_STREQ(info.szDisplayName, "libfoldext.so");
    EXPECT_EQ(SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX), 0u) << "not built";
    DestroyIcon(info.hIcon);

    // A namespace item: a printer of the system printer folder.
    ASSERT_EQ(addPrinter("QM450", "ZOK Quillmark 450 ZPDL2", "LPT1:"), ERROR_SUCCESS);
    IShellFolder* local = folder(foldext::CLSID_FLDLocalFolder);
    LPITEMIDLIST printers = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &printers), S_OK);
    keepItem(printers);
    // itemNamed gives a list relative to the printer folder. SHGetFileInfoA needs one that starts
    // at the desktop, so the folder's own location goes in front.
    LPITEMIDLIST absolute = keepItem(ILCombine(printers, itemNamed(local, "QM450")));
    SHFILEINFOA item{};
    ASSERT_NE(
        SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), 0, &item, sizeof item,
                       SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES | SHGFI_ICON | SHGFI_SMALLICON),
        0u);
    EXPECT_STREQ(item.szDisplayName, "QM450");
    EXPECT_NE(item.dwAttributes & SFGAO_CANDELETE, 0u);
    EXPECT_NE(item.hIcon, nullptr);
    if (item.hIcon) DestroyIcon(item.hIcon);
    // Each extracted icon belongs to the caller. The one in info was destroyed earlier and so is
    // not in this list.
    for (HICON h :
         {large[0], large[1], large[2], small[0], small[1], small[2], byNumber, fromFile, fromFileSmall})
        DestroyIcon(h);
}

}  // namespace
