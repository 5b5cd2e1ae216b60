// The network neighbourhood through the network provider: the walk from the provider down to the
// shares, the filters, the packing of NETRESOURCEA entries, and a machine without a network.
#include <windows.h>
#include <winnetwk.h>

#include <string>
#include <vector>

#include <inkw/spooler.h>
#include <inkw_test/fresh_machine.h>

namespace {

struct Entry {
    DWORD type, display, usage;
    std::string remote, comment;
    bool operator==(const Entry&) const = default;
};

std::string s(LPCSTR p) { return p ? p : ""; }

// Opens, reads everything one buffer at a time, closes.
DWORD walk(DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEA from, std::vector<Entry>* out) {
    HANDLE e = nullptr;
    DWORD rc = WNetOpenEnumA(scope, type, usage, from, &e);
    if (rc != NO_ERROR) return rc;
    for (;;) {
        alignas(8) BYTE buf[4096];
        DWORD count = 0xFFFFFFFF, size = sizeof buf;
        rc = WNetEnumResourceA(e, &count, buf, &size);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != NO_ERROR) return rc;
        auto* r = reinterpret_cast<NETRESOURCEA*>(buf);
        for (DWORD i = 0; i < count; ++i)
            out->push_back(
                {r[i].dwType, r[i].dwDisplayType, r[i].dwUsage, s(r[i].lpRemoteName), s(r[i].lpComment)});
    }
    return WNetCloseEnum(e);
}

class Network : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        using namespace inkw::spooler;
        ASSERT_TRUE(enableNetwork("OFFICE").ok());
        ASSERT_TRUE(addNetworkDomain("SALES").ok());
        ASSERT_TRUE(addNetworkServer("OFFICE", "PRTSRV", "print server").ok());
        ASSERT_TRUE(addNetworkServer("OFFICE", "FILES").ok());
        ASSERT_TRUE(addNetworkServer("SALES", "SALES1").ok());
        SharedPrinter qm;
        qm.driver = "ZOK Quillmark 450";
        ASSERT_TRUE(addNetworkShare("PRTSRV", "qm450", "3F", &qm).ok());
        ASSERT_TRUE(addNetworkShare("PRTSRV", "public", "", nullptr).ok());
    }
};

constexpr DWORD C = RESOURCEUSAGE_CONTAINER, K = RESOURCEUSAGE_CONNECTABLE;

TEST_F(Network, WalkFromTheProviderToTheShares) {
    std::vector<Entry> top;
    ASSERT_EQ(walk(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, nullptr, &top), DWORD(NO_ERROR));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].display, DWORD(RESOURCEDISPLAYTYPE_NETWORK));

    NETRESOURCEA provider{};
    provider.dwUsage = C;
    provider.lpProvider = const_cast<LPSTR>(top[0].remote.c_str());
    std::vector<Entry> domains;
    ASSERT_EQ(walk(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, &provider, &domains), DWORD(NO_ERROR));
    EXPECT_EQ(domains, (std::vector<Entry>{{0, RESOURCEDISPLAYTYPE_DOMAIN, C, "OFFICE", ""},
                                           {0, RESOURCEDISPLAYTYPE_DOMAIN, C, "SALES", ""}}));

    NETRESOURCEA office{};
    office.dwUsage = C;
    office.lpRemoteName = const_cast<LPSTR>("OFFICE");
    std::vector<Entry> servers;
    ASSERT_EQ(walk(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, &office, &servers), DWORD(NO_ERROR));
    EXPECT_EQ(servers,
              (std::vector<Entry>{{0, RESOURCEDISPLAYTYPE_SERVER, C, "\\\\FILES", ""},
                                  {0, RESOURCEDISPLAYTYPE_SERVER, C, "\\\\PRTSRV", "print server"}}));

    NETRESOURCEA prtsrv{};
    prtsrv.dwUsage = C;
    prtsrv.lpRemoteName = const_cast<LPSTR>("\\\\prtsrv");
    struct Case {
        DWORD type, usage;
        std::vector<Entry> want;
    } cases[] = {
        {RESOURCETYPE_ANY,
         0,
         {{RESOURCETYPE_DISK, RESOURCEDISPLAYTYPE_SHARE, K, "\\\\PRTSRV\\public", ""},
          {RESOURCETYPE_PRINT, RESOURCEDISPLAYTYPE_SHARE, K, "\\\\PRTSRV\\qm450", "3F"}}},
        {RESOURCETYPE_PRINT,
         0,
         {{RESOURCETYPE_PRINT, RESOURCEDISPLAYTYPE_SHARE, K, "\\\\PRTSRV\\qm450", "3F"}}},
        {RESOURCETYPE_DISK, K, {{RESOURCETYPE_DISK, RESOURCEDISPLAYTYPE_SHARE, K, "\\\\PRTSRV\\public", ""}}},
        {RESOURCETYPE_ANY, C, {}},
        {RESOURCETYPE_DISK | RESOURCETYPE_PRINT,
         0,
         {{RESOURCETYPE_DISK, RESOURCEDISPLAYTYPE_SHARE, K, "\\\\PRTSRV\\public", ""},
          {RESOURCETYPE_PRINT, RESOURCEDISPLAYTYPE_SHARE, K, "\\\\PRTSRV\\qm450", "3F"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.usage);
        std::vector<Entry> shares;
        ASSERT_EQ(walk(RESOURCE_GLOBALNET, c.type, c.usage, &prtsrv, &shares), DWORD(NO_ERROR));
        EXPECT_EQ(shares, c.want);
    }
}

TEST_F(Network, ContextIsThisComputersWorkgroup) {
    std::vector<Entry> here;
    ASSERT_EQ(walk(RESOURCE_CONTEXT, RESOURCETYPE_PRINT, 0, nullptr, &here), DWORD(NO_ERROR));
    ASSERT_EQ(here.size(), 2u);
    EXPECT_EQ(here[1].remote, "\\\\PRTSRV");
    std::vector<Entry> none;
    EXPECT_EQ(walk(RESOURCE_CONNECTED, RESOURCETYPE_ANY, 0, nullptr, &none), DWORD(NO_ERROR));
    EXPECT_EQ(walk(RESOURCE_REMEMBERED, RESOURCETYPE_ANY, 0, nullptr, &none), DWORD(NO_ERROR));
    EXPECT_TRUE(none.empty());
}

TEST_F(Network, BufferRules) {
    NETRESOURCEA prtsrv{};
    prtsrv.dwUsage = C;
    prtsrv.lpRemoteName = const_cast<LPSTR>("\\\\PRTSRV");
    HANDLE e = nullptr;
    ASSERT_EQ(WNetOpenEnumA(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, &prtsrv, &e), DWORD(NO_ERROR));
    alignas(8) BYTE buf[512];
    DWORD count = 0xFFFFFFFF, size = sizeof(NETRESOURCEA);
    EXPECT_EQ(WNetEnumResourceA(e, &count, buf, &size), DWORD(ERROR_MORE_DATA));
    // The first entry's size: the record and its texts.
    size_t first = sizeof(NETRESOURCEA) + sizeof("\\\\PRTSRV\\public") + sizeof("Microsoft Windows Network");
    EXPECT_EQ(size, first);
    count = 1;
    size = sizeof buf;
    ASSERT_EQ(WNetEnumResourceA(e, &count, buf, &size), DWORD(NO_ERROR));
    EXPECT_EQ(count, 1u);
    auto* r = reinterpret_cast<NETRESOURCEA*>(buf);
    EXPECT_EQ(s(r->lpRemoteName), "\\\\PRTSRV\\public");
    EXPECT_GE(reinterpret_cast<BYTE*>(r->lpRemoteName), buf + sizeof(NETRESOURCEA));
    EXPECT_LT(reinterpret_cast<BYTE*>(r->lpRemoteName), buf + sizeof buf);
    count = 0xFFFFFFFF;
    ASSERT_EQ(WNetEnumResourceA(e, &count, buf, &size), DWORD(NO_ERROR));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(s(r->lpRemoteName), "\\\\PRTSRV\\qm450");
    EXPECT_EQ(WNetEnumResourceA(e, &count, buf, &size), DWORD(ERROR_NO_MORE_ITEMS));
    EXPECT_EQ(WNetCloseEnum(e), DWORD(NO_ERROR));
    EXPECT_EQ(WNetCloseEnum(e), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WNetEnumResourceA(e, &count, buf, &size), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(Network, Refusals) {
    HANDLE e = nullptr;
    NETRESOURCEA r{};
    r.dwUsage = C;
    r.lpRemoteName = const_cast<LPSTR>("\\\\NOSUCH");
    EXPECT_EQ(WNetOpenEnumA(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, &r, &e), DWORD(ERROR_BAD_NETPATH));
    r.lpRemoteName = const_cast<LPSTR>("\\\\PRTSRV\\qm450");
    EXPECT_EQ(WNetOpenEnumA(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, &r, &e), DWORD(ERROR_NOT_CONTAINER));
    EXPECT_EQ(WNetOpenEnumA(42, RESOURCETYPE_ANY, 0, nullptr, &e), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WNetOpenEnumA(RESOURCE_GLOBALNET, 7, 0, nullptr, &e), DWORD(ERROR_INVALID_PARAMETER));
}

class NoNetwork : public inkw_test::FreshMachine {};

TEST_F(NoNetwork, EveryScopeAnswersNoNetwork) {
    for (DWORD scope : {RESOURCE_CONNECTED, RESOURCE_GLOBALNET, RESOURCE_REMEMBERED, RESOURCE_CONTEXT}) {
        HANDLE e = nullptr;
        EXPECT_EQ(WNetOpenEnumA(scope, RESOURCETYPE_PRINT, 0, nullptr, &e), DWORD(ERROR_NO_NETWORK)) << scope;
    }
}

}  // namespace
