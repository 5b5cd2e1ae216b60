// The network neighbourhood as machine data, and the network provider's enumeration over it:
// the provider, its domains and workgroups, their servers, and each server's disk and printer
// shares. A machine without the network key has no network provider at all.
#include <winnetwk.h>
#include <base/barrier.h>

#include <strings.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <inkw/spooler.h>
#include <inkw/codepage.h>

#include "pack.h"
#include "reg.h"

using namespace inkw;
using namespace inkw::spooler;

namespace {

bool sameText(const std::string& a, const std::string& b) { return cp932::equalsNoCase(a, b); }

struct Resource {
    DWORD type = RESOURCETYPE_ANY, displayType = RESOURCEDISPLAYTYPE_GENERIC, usage = RESOURCEUSAGE_CONTAINER;
    std::string remoteName, comment;
};

struct Enumeration {
    std::vector<Resource> items;
    size_t next = 0;
    std::string provider;
};

std::mutex gLock;
std::map<uintptr_t, Enumeration> gEnums;
uintptr_t gNext = 1;

std::optional<std::string> providerName() {
    auto k = reg::open(HKEY_LOCAL_MACHINE, kNetworkKey);
    if (!k) return std::nullopt;
    auto name = reg::readString(k->get(), "Provider");
    if (!name || name->empty()) return std::nullopt;
    return name;
}

std::vector<Resource> domains(HKEY net) {
    std::vector<Resource> out;
    for (const auto& d : reg::subkeys(net))
        out.push_back({RESOURCETYPE_ANY, RESOURCEDISPLAYTYPE_DOMAIN, RESOURCEUSAGE_CONTAINER, d, {}});
    return out;
}

std::vector<Resource> servers(HKEY domain) {
    std::vector<Resource> out;
    for (const auto& s : reg::subkeys(domain)) {
        auto k = reg::open(domain, s);
        out.push_back({RESOURCETYPE_ANY, RESOURCEDISPLAYTYPE_SERVER, RESOURCEUSAGE_CONTAINER, "\\\\" + s,
                       k ? reg::readString(k->get(), "Comment", "") : std::string()});
    }
    return out;
}

std::vector<Resource> shares(HKEY server, const std::string& serverName) {
    std::vector<Resource> out;
    for (const auto& s : reg::subkeys(server)) {
        auto k = reg::open(server, s);
        if (!k) continue;
        DWORD type = reg::readDword(k->get(), "Type", RESOURCETYPE_DISK);
        out.push_back({type == RESOURCETYPE_PRINT ? DWORD(RESOURCETYPE_PRINT) : DWORD(RESOURCETYPE_DISK),
                       RESOURCEDISPLAYTYPE_SHARE, RESOURCEUSAGE_CONNECTABLE, "\\\\" + serverName + "\\" + s,
                       reg::readString(k->get(), "Comment", "")});
    }
    return out;
}

// The children of a container named by lpRemoteName: a domain, or a server "\\NAME".
DWORD childrenOf(HKEY net, const std::string& name, std::vector<Resource>* out) {
    if (name.rfind("\\\\", 0) == 0) {
        std::string server = name.substr(2);
        if (server.empty()) return ERROR_BAD_NETPATH;
        if (server.find('\\') != std::string::npos)
            return ERROR_NOT_CONTAINER;  // a share holds nothing we list
        for (const auto& d : reg::subkeys(net)) {
            auto dk = reg::open(net, d);
            if (!dk) continue;
            for (const auto& s : reg::subkeys(dk->get())) {
                if (!sameText(s, server)) continue;
                auto sk = reg::open(dk->get(), s);
                if (sk) *out = shares(sk->get(), s);
                return ERROR_SUCCESS;
            }
        }
        return ERROR_BAD_NETPATH;
    }
    for (const auto& d : reg::subkeys(net)) {
        if (!sameText(d, name)) continue;
        auto dk = reg::open(net, d);
        if (dk) *out = servers(dk->get());
        return ERROR_SUCCESS;
    }
    return ERROR_NO_BROWSER_SERVERS_FOUND;
}

bool wanted(const Resource& r, DWORD type, DWORD usage) {
    if (r.usage & RESOURCEUSAGE_CONNECTABLE) {
        if (type != RESOURCETYPE_ANY && (r.type & type) == 0) return false;
    }
    if (usage == 0 || usage == RESOURCEUSAGE_ALL) return true;
    return (r.usage & usage) != 0;
}

}  // namespace

extern "C" DWORD WINAPI WNetOpenEnumA(DWORD dwScope, DWORD dwType, DWORD dwUsage,
                                      LPNETRESOURCEA lpNetResource, LPHANDLE lphEnum) {
    return inkw::barrier::status("WNetOpenEnumA", [&]() -> LONG {
        auto provider = providerName();
        if (!provider) return ERROR_NO_NETWORK;
        if (!lphEnum) return ERROR_INVALID_PARAMETER;
        // Disk and print may be asked for together; any other bit is no resource type.
        if (dwType & ~DWORD(RESOURCETYPE_DISK | RESOURCETYPE_PRINT)) return ERROR_INVALID_PARAMETER;
        auto net = reg::open(HKEY_LOCAL_MACHINE, kNetworkKey);
        if (!net) return ERROR_NO_NETWORK;
        Enumeration e;
        e.provider = *provider;
        std::vector<Resource> found;
        switch (dwScope) {
            case RESOURCE_CONNECTED:
            case RESOURCE_REMEMBERED:
                // This platform makes no drive or port connections, current or remembered.
                if (lpNetResource) return ERROR_INVALID_PARAMETER;
                break;
            case RESOURCE_CONTEXT: {
                if (lpNetResource) return ERROR_INVALID_PARAMETER;
                // The servers of this computer's own domain or workgroup; the usage is not consulted.
                std::string own = reg::readString(net->get(), "Workgroup", "");
                if (!own.empty()) childrenOf(net->get(), own, &found);
                dwUsage = 0;
                break;
            }
            case RESOURCE_GLOBALNET:
                if (!lpNetResource) {
                    found.push_back({RESOURCETYPE_ANY,
                                     RESOURCEDISPLAYTYPE_NETWORK,
                                     RESOURCEUSAGE_CONTAINER,
                                     *provider,
                                     {}});
                } else if (!lpNetResource->lpRemoteName || !*lpNetResource->lpRemoteName ||
                           sameText(lpNetResource->lpRemoteName, *provider)) {
                    if (lpNetResource->lpProvider && !sameText(lpNetResource->lpProvider, *provider))
                        return ERROR_BAD_PROVIDER;
                    found = domains(net->get());
                } else {
                    DWORD rc = childrenOf(net->get(), lpNetResource->lpRemoteName, &found);
                    if (rc != ERROR_SUCCESS) return rc;
                }
                break;
            default:
                return ERROR_INVALID_PARAMETER;
        }
        for (auto& r : found)
            if (wanted(r, dwType, dwUsage)) e.items.push_back(std::move(r));
        std::lock_guard<std::mutex> g(gLock);
        uintptr_t id = (gNext++ << 4) | 0x9;
        gEnums.emplace(id, std::move(e));
        *lphEnum = reinterpret_cast<HANDLE>(id);
        return NO_ERROR;
    });
}

namespace {

void fillResource(const Resource& r, const std::string& provider, NETRESOURCEA& out, TextPool& pool) {
    out.dwScope = RESOURCE_GLOBALNET;
    out.dwType = r.type;
    out.dwDisplayType = r.displayType;
    out.dwUsage = r.usage;
    out.lpLocalName = nullptr;
    out.lpRemoteName = pool.put(r.remoteName);
    out.lpComment = r.comment.empty() ? nullptr : pool.put(r.comment);
    out.lpProvider = pool.put(provider);
}

size_t sizeOf(const Resource& r, const std::string& provider) {
    TextPool measure;
    NETRESOURCEA scratch{};
    fillResource(r, provider, scratch, measure);
    return sizeof(NETRESOURCEA) + measure.used();
}

}  // namespace

extern "C" DWORD WINAPI WNetEnumResourceA(HANDLE hEnum, LPDWORD lpcCount, LPVOID lpBuffer,
                                          LPDWORD lpBufferSize) {
    return inkw::barrier::status("WNetEnumResourceA", [&]() -> LONG {
        std::lock_guard<std::mutex> g(gLock);
        auto it = gEnums.find(reinterpret_cast<uintptr_t>(hEnum));
        if (it == gEnums.end()) return ERROR_INVALID_HANDLE;
        if (!lpcCount || !lpBufferSize || *lpcCount == 0) return ERROR_INVALID_PARAMETER;
        Enumeration& e = it->second;
        if (e.next >= e.items.size()) {
            *lpcCount = 0;
            return ERROR_NO_MORE_ITEMS;
        }
        // As many whole entries as the count and the buffer allow.
        size_t want = *lpcCount == 0xFFFFFFFF ? e.items.size() : *lpcCount;
        size_t fit = 0, used = 0;
        while (e.next + fit < e.items.size() && fit < want) {
            size_t one = sizeOf(e.items[e.next + fit], e.provider);
            if (used + one > *lpBufferSize) break;
            used += one;
            ++fit;
        }
        if (fit == 0) {
            *lpBufferSize = static_cast<DWORD>(sizeOf(e.items[e.next], e.provider));
            return ERROR_MORE_DATA;
        }
        if (!lpBuffer) return ERROR_INVALID_PARAMETER;
        auto* base = static_cast<BYTE*>(lpBuffer);
        TextPool pool(base, *lpBufferSize);
        auto* records = static_cast<NETRESOURCEA*>(lpBuffer);
        for (size_t i = 0; i < fit; ++i) fillResource(e.items[e.next + i], e.provider, records[i], pool);
        e.next += fit;
        *lpcCount = static_cast<DWORD>(fit);
        return NO_ERROR;
    });
}

extern "C" DWORD WINAPI WNetCloseEnum(HANDLE hEnum) try {
    std::lock_guard<std::mutex> g(gLock);
    if (gEnums.erase(reinterpret_cast<uintptr_t>(hEnum)) == 0) return ERROR_INVALID_HANDLE;
    return NO_ERROR;
} catch (...) {
    return inkw::barrier::caughtStatus("WNetCloseEnum");
}
