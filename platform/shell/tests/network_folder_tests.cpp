// The network neighbourhood over the machine's simulated network: servers, shares and their
// network data, and which items browse.
#include "shell_fixture.h"

#include <cstring>

namespace {

using shell_test::ShellMachine;

class NetworkFolder : public ShellMachine {
protected:
    void SetUp() override {
        ShellMachine::SetUp();
        ASSERT_TRUE(inkw::spooler::enableNetwork("WORKGROUP").ok());
        ASSERT_TRUE(inkw::spooler::addNetworkDomain("WORKGROUP").ok());
        ASSERT_TRUE(inkw::spooler::addNetworkServer("WORKGROUP", "PRTSRV", "Print server").ok());
        inkw::spooler::SharedPrinter printer;
        printer.driver = "ZOK Quillmark 450";
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "qm450", "QM 450 3F", &printer).ok());
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "docs", "Documents", nullptr).ok());
        net = special(CSIDL_NETWORK);
        ASSERT_NE(net, nullptr);
    }
    // The network data of an item, with its texts copied out.
    struct Data {
        HRESULT hr = E_FAIL;
        NETRESOURCEA r{};
        std::string remote, comment, provider;
    };
    static Data dataOf(IShellFolder* folder, LPCITEMIDLIST item) {
        Data d;
        alignas(NETRESOURCEA) BYTE buffer[sizeof(NETRESOURCEA) + 256] = {};
        d.hr = SHGetDataFromIDListA(folder, item, SHGDFIL_NETRESOURCE, buffer, sizeof buffer);
        if (d.hr != S_OK) return d;
        std::memcpy(&d.r, buffer, sizeof d.r);
        if (d.r.lpRemoteName) d.remote = d.r.lpRemoteName;
        if (d.r.lpComment) d.comment = d.r.lpComment;
        if (d.r.lpProvider) d.provider = d.r.lpProvider;
        return d;
    }
    IShellFolder* net = nullptr;
};

TEST_F(NetworkFolder, ServerSharesCarryTheirNetworkData) {
    std::vector<LPITEMIDLIST> top = enumerate(net, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    ASSERT_GE(top.size(), 1u);
    EXPECT_EQ(name(net, top[0]), "PRTSRV");
    EXPECT_EQ(name(net, top[0], SHGDN_FORPARSING), "\\\\PRTSRV");
    Data server = dataOf(net, top[0]);
    ASSERT_EQ(server.hr, S_OK);
    EXPECT_EQ(server.r.dwDisplayType, DWORD(RESOURCEDISPLAYTYPE_SERVER));
    EXPECT_TRUE(server.r.dwUsage & RESOURCEUSAGE_CONTAINER);
    EXPECT_EQ(server.remote, "\\\\PRTSRV");
    EXPECT_EQ(server.comment, "Print server");
    EXPECT_FALSE(server.provider.empty());

    IShellFolder* srv = nullptr;
    ASSERT_EQ(net->BindToObject(top[0], nullptr, IID_IShellFolder, reinterpret_cast<void**>(&srv)), S_OK);
    std::vector<LPITEMIDLIST> shares = enumerate(srv, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    ASSERT_EQ(shares.size(), 2u);
    struct Expected {
        const char* name;
        DWORD type;
        const char* remote;
        const char* comment;
        bool folder;
    } expected[] = {{"qm450", RESOURCETYPE_PRINT, "\\\\PRTSRV\\qm450", "QM 450 3F", false},
                    {"docs", RESOURCETYPE_DISK, "\\\\PRTSRV\\docs", "Documents", true}};
    for (const Expected& e : expected) {
        LPITEMIDLIST item = nullptr;
        for (LPITEMIDLIST s : shares)
            if (name(srv, s) == e.name) item = s;
        ASSERT_NE(item, nullptr) << e.name;
        Data d = dataOf(srv, item);
        ASSERT_EQ(d.hr, S_OK);
        EXPECT_EQ(d.r.dwType, e.type) << e.name;
        EXPECT_EQ(d.r.dwDisplayType, DWORD(RESOURCEDISPLAYTYPE_SHARE)) << e.name;
        EXPECT_EQ(d.remote, e.remote);
        EXPECT_EQ(d.comment, e.comment);
        EXPECT_EQ(d.provider, server.provider);
        EXPECT_EQ(name(srv, item, SHGDN_FORPARSING), e.remote);
        SFGAOF a = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
        LPCITEMIDLIST one = item;
        EXPECT_EQ(srv->GetAttributesOf(1, &one, &a), S_OK);
        EXPECT_EQ((a & SFGAO_FOLDER) != 0, e.folder) << e.name;
        // A printer share opens as a printer, never as a folder.
        IShellFolder* inside = nullptr;
        if (!e.folder) {
            EXPECT_TRUE(FAILED(
                srv->BindToObject(item, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&inside))));
        }
        EXPECT_EQ(inside, nullptr);
    }
    // Only the printer share, when non-folders are asked for.
    std::vector<LPITEMIDLIST> printers = enumerate(srv, SHCONTF_NONFOLDERS);
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(name(srv, printers[0]), "qm450");

    // Too small a buffer for the record, or an item without network data, is refused.
    BYTE small[16];
    EXPECT_EQ(SHGetDataFromIDListA(srv, printers[0], SHGDFIL_NETRESOURCE, small, sizeof small), E_INVALIDARG);
    BYTE junk[] = {5, 0, 0x50, 1, 0, 0, 0};
    EXPECT_EQ(dataOf(srv, reinterpret_cast<LPCITEMIDLIST>(junk)).hr, E_INVALIDARG);
    srv->Release();
}

TEST_F(NetworkFolder, TheWholeNetworkBrowsesToDomainsAndServers) {
    std::vector<LPITEMIDLIST> top = enumerate(net, SHCONTF_FOLDERS);
    LPITEMIDLIST whole = nullptr;
    for (LPITEMIDLIST item : top)
        if (dataOf(net, item).r.dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK) whole = item;
    ASSERT_NE(whole, nullptr);
    IShellFolder* all = nullptr;
    ASSERT_EQ(net->BindToObject(whole, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&all)), S_OK);
    std::vector<LPITEMIDLIST> domains = enumerate(all, SHCONTF_FOLDERS);
    ASSERT_EQ(domains.size(), 1u);
    EXPECT_EQ(name(all, domains[0]), "WORKGROUP");
    EXPECT_EQ(dataOf(all, domains[0]).r.dwDisplayType, DWORD(RESOURCEDISPLAYTYPE_DOMAIN));

    // Two levels at once, from the neighbourhood.
    LPITEMIDLIST path = keep(ILCombine(whole, domains[0]));
    IShellFolder* domain = nullptr;
    ASSERT_EQ(net->BindToObject(path, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&domain)), S_OK);
    EXPECT_EQ(names(domain, SHCONTF_FOLDERS), std::vector<std::string>{"PRTSRV"});
    domain->Release();
    all->Release();
}

}  // namespace
