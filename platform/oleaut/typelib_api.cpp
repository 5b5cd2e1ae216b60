// Loading type libraries from files and module resources, and their registration under
// HKEY_CLASSES_ROOT\TypeLib (with the Interface keys of automation-compatible interfaces).
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <inkw/codepage.h>
#include <inkw/machine.h>
#include <resource/modules.h>
#include <inkw/shlwapi_registry.h>
#include <inkw/trace.h>
#include <base/barrier.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "typelib_image.h"
#include "typelib_objects.h"

#define INKW_IID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    extern "C" __attribute__((visibility("default")))             \
    const IID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

INKW_IID(IID_ITypeInfo, 0x00020401, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
INKW_IID(IID_ITypeLib, 0x00020402, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
INKW_IID(IID_ITypeComp, 0x00020403, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

namespace {

using inkw::oleaut::LibraryImage;

constexpr const char* kTrace = "oleaut";
// The proxy/stub classes of remoted automation interfaces: vtable interfaces described by a type
// library, and dispinterfaces.
constexpr const char* kProxyOleAutomation = "{00020424-0000-0000-C000-000000000046}";
constexpr const char* kProxyDispatch = "{00020420-0000-0000-C000-000000000046}";

std::string narrow(LPCOLESTR text) {
    std::u16string wide;
    for (; *text; ++text) wide.push_back(*text);
    return inkw::cp932::fromUtf16(wide);
}

std::string guidText(REFGUID guid) {
    OLECHAR buffer[40] = {};
    StringFromGUID2(guid, buffer, 40);
    return narrow(buffer);
}

std::string hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", value);
    return buffer;
}

std::string versionText(WORD major, WORD minor) { return hex(major) + "." + hex(minor); }

const char* platformName(SYSKIND syskind) {
    switch (syskind) {
        case SYS_WIN16:
            return "win16";
        case SYS_WIN32:
            return "win32";
        case SYS_MAC:
            return "mac";
        case SYS_WIN64:
            return "win64";
    }
    return nullptr;
}

// ---- Finding the bytes ------------------------------------------------------------------

std::optional<std::vector<uint8_t>> readFile(const std::string& hostPath) {
    std::error_code ec;
    if (hostPath.empty() || !std::filesystem::is_regular_file(hostPath, ec)) return std::nullopt;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The TYPELIB resource with the given number of a module, copied so the module can go.
HRESULT readModuleResource(const std::string& path, WORD index, std::vector<uint8_t>* out) {
    // The running program cannot be loaded a second time as a library, but its resources are
    // in memory already.
    std::error_code ec;
    const bool isProgram = std::filesystem::equivalent(inkw::machine::hostPathOf(path),
                                                       inkw::modules::hostPath(inkw::modules::program()), ec);
    HMODULE module = isProgram ? inkw::modules::program() : LoadLibraryA(path.c_str());
    if (!module) return TYPE_E_CANTLOADLIBRARY;
    HRESULT hr = TYPE_E_CANTLOADLIBRARY;
    if (HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(index), "TYPELIB")) {
        HGLOBAL data = LoadResource(module, info);
        const auto* bytes = static_cast<const uint8_t*>(LockResource(data));
        DWORD size = SizeofResource(module, info);
        if (bytes) {
            out->assign(bytes, bytes + size);
            hr = S_OK;
        }
    }
    if (!isProgram) FreeLibrary(module);
    return hr;
}

// A path ending in "\N" names resource N of the module before it.
bool splitResourceIndex(const std::string& path, std::string* module, WORD* index) {
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos || cut + 1 >= path.size() || path.size() - cut > 6) return false;
    unsigned value = 0;
    for (size_t i = cut + 1; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9') return false;
        value = value * 10 + static_cast<unsigned>(path[i] - '0');
    }
    if (value == 0 || value > 0xFFFF) return false;
    *module = path.substr(0, cut);
    *index = static_cast<WORD>(value);
    return true;
}

// A stand-alone image file, or a module whose TYPELIB resource 1 (or the one named by a "\N"
// suffix) holds the image.
HRESULT loadImage(const std::string& path, LibraryImage* image) {
    std::vector<uint8_t> bytes;
    if (auto file = readFile(inkw::machine::hostPathOf(path))) {
        if (inkw::oleaut::looksLikeImage(*file)) {
            bytes = std::move(*file);
        } else {
            HRESULT hr = readModuleResource(path, 1, &bytes);
            if (FAILED(hr)) return hr;
        }
    } else {
        std::string module;
        WORD index = 0;
        if (!splitResourceIndex(path, &module, &index) || !readFile(inkw::machine::hostPathOf(module)))
            return TYPE_E_CANTLOADLIBRARY;
        HRESULT hr = readModuleResource(module, index, &bytes);
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = inkw::oleaut::readImage(bytes, image);
    INKW_TRACE(kTrace, "load %s: 0x%08X", path.c_str(), static_cast<unsigned>(hr));
    return hr;
}

bool hasFolder(const std::string& path) { return path.find_first_of("\\/:") != std::string::npos; }

// A bare file name is looked for in the current folder, then in the system folder.
std::vector<std::string> candidates(const std::string& path) {
    if (hasFolder(path)) return {path};
    // A folder outside the machine's drives keeps its host form, and its host separator.
    auto join = [&](const std::string& folder) {
        return folder + (folder.rfind('/', 0) == 0 ? "/" : "\\") + path;
    };
    std::vector<std::string> out;
    char folder[MAX_PATH] = {};
    if (GetCurrentDirectoryA(MAX_PATH, folder)) out.push_back(join(folder));
    if (GetSystemDirectoryA(folder, MAX_PATH)) out.push_back(join(folder));
    return out;
}

// ---- Registry helpers --------------------------------------------------------------------

LONG setString(HKEY key, const char* name, const std::string& value) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
}

// Creates root\path and sets its default value (and a named one when given).
HRESULT writeKey(HKEY root, const std::string& path, const std::string& value, const char* name = nullptr,
                 const std::string& namedValue = {}) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;
    LONG r = setString(key, nullptr, value);
    if (r == ERROR_SUCCESS && name) r = setString(key, name, namedValue);
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

std::optional<std::string> readDefault(HKEY root, const std::string& path) {
    char value[1024] = {};
    LONG size = sizeof value;
    if (RegQueryValueA(root, path.c_str(), value, &size) != ERROR_SUCCESS) return std::nullopt;
    return std::string(value);
}

std::vector<std::string> subkeys(HKEY root, const std::string& path) {
    std::vector<std::string> out;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        out.emplace_back(name, size);
    }
    RegCloseKey(key);
    return out;
}

bool sameText(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// Interfaces that the registration describes under HKCR\Interface, and the proxy class of each.
const char* proxyFor(const TYPEATTR& attr) {
    if (attr.typekind == TKIND_DISPATCH) return kProxyDispatch;
    if (attr.typekind == TKIND_INTERFACE && (attr.wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION)))
        return kProxyOleAutomation;
    return nullptr;
}

// Calls visit(iid, name, proxy) for every automation-compatible interface of the library.
template <typename Visit>
HRESULT forEachAutomationInterface(ITypeLib* lib, Visit visit) {
    for (UINT i = 0, n = lib->GetTypeInfoCount(); i < n; ++i) {
        ITypeInfo* info = nullptr;
        HRESULT hr = lib->GetTypeInfo(i, &info);
        if (FAILED(hr)) return hr;
        TYPEATTR* attr = nullptr;
        hr = info->GetTypeAttr(&attr);
        if (SUCCEEDED(hr)) {
            if (const char* proxy = proxyFor(*attr)) {
                BSTR name = nullptr;
                hr = info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
                if (SUCCEEDED(hr)) hr = visit(attr->guid, name ? narrow(name) : std::string(), proxy);
                SysFreeString(name);
            }
            info->ReleaseTypeAttr(attr);
        }
        info->Release();
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// The registered path of a library: the highest minor version of the major one asked for that is
// at least the minor asked for; the locale itself, then its primary language, then neutral.
HRESULT registeredPath(REFGUID guid, WORD major, WORD minor, LCID lcid, std::string* path) {
    const std::string libKey = "TypeLib\\" + guidText(guid);
    std::optional<std::string> best;
    unsigned bestMinor = 0;
    for (const std::string& version : subkeys(HKEY_CLASSES_ROOT, libKey)) {
        unsigned vMajor = 0, vMinor = 0;
        char tail = 0;
        if (std::sscanf(version.c_str(), "%x.%x%c", &vMajor, &vMinor, &tail) != 2) continue;
        if (vMajor != major || vMinor < minor) continue;
        if (!best || vMinor > bestMinor) best = version, bestMinor = vMinor;
    }
    if (!best) return TYPE_E_LIBNOTREGISTERED;
    const std::string versionKey = libKey + "\\" + *best + "\\";
    for (unsigned locale : {static_cast<unsigned>(lcid), static_cast<unsigned>(PRIMARYLANGID(lcid)), 0u}) {
        if (auto found = readDefault(HKEY_CLASSES_ROOT, versionKey + hex(locale) + "\\win32")) {
            *path = *found;
            return S_OK;
        }
    }
    return TYPE_E_LIBNOTREGISTERED;
}

}  // namespace

extern "C" {

HRESULT WINAPI LoadTypeLibEx(LPCOLESTR szFile, REGKIND regkind, ITypeLib** pptlib) {
    // The kind is taken by value as a number: a caller may pass any value, which a load of the
    // enumeration from the closure would not be allowed to hold.
    return inkw::barrier::hresult("LoadTypeLibEx", [&, kind = static_cast<int>(regkind)]() -> HRESULT {
        if (!pptlib) return E_INVALIDARG;
        *pptlib = nullptr;
        if (!szFile || !*szFile) return E_INVALIDARG;
        if (kind != REGKIND_DEFAULT && kind != REGKIND_REGISTER && kind != REGKIND_NONE) return E_INVALIDARG;
        const std::string path = narrow(szFile);

        HRESULT hr = TYPE_E_CANTLOADLIBRARY;
        LibraryImage image;
        std::string loadedFrom;
        for (const std::string& candidate : candidates(path)) {
            hr = loadImage(candidate, &image);
            if (hr != TYPE_E_CANTLOADLIBRARY) {
                loadedFrom = candidate;
                break;
            }
        }
        if (FAILED(hr)) return hr;
        ITypeLib* lib = nullptr;
        hr = inkw::oleaut::createTypeLib(std::move(image), &lib);
        if (FAILED(hr)) return hr;

        // A bare file name registers what it found, for compatibility with the oldest callers.
        bool registerIt = kind == REGKIND_REGISTER || (kind == REGKIND_DEFAULT && !hasFolder(path));
        if (registerIt) {
            std::u16string full = inkw::cp932::toUtf16(loadedFrom);
            hr = RegisterTypeLib(lib, reinterpret_cast<LPCOLESTR>(full.c_str()), nullptr);
            if (FAILED(hr)) {
                lib->Release();
                return hr;
            }
        }
        *pptlib = lib;
        return S_OK;
    });
}

HRESULT WINAPI LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) try {
    return LoadTypeLibEx(szFile, REGKIND_DEFAULT, pptlib);
} catch (...) {
    return inkw::barrier::caughtHresult("LoadTypeLib");
}

HRESULT WINAPI QueryPathOfRegTypeLib(REFGUID guid, USHORT wMaj, USHORT wMin, LCID lcid,
                                     LPBSTR lpbstrPathName) {
    return inkw::barrier::hresult("QueryPathOfRegTypeLib", [&]() -> HRESULT {
        if (!lpbstrPathName) return E_INVALIDARG;
        *lpbstrPathName = nullptr;
        std::string path;
        HRESULT hr = registeredPath(guid, wMaj, wMin, lcid, &path);
        if (FAILED(hr)) return hr;
        *lpbstrPathName = inkw::oleaut::toBstr(inkw::cp932::toUtf16(path));
        return *lpbstrPathName ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT WINAPI LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib) {
    return inkw::barrier::hresult("LoadRegTypeLib", [&]() -> HRESULT {
        if (!pptlib) return E_INVALIDARG;
        *pptlib = nullptr;
        std::string path;
        HRESULT hr = registeredPath(rguid, wVerMajor, wVerMinor, lcid, &path);
        if (FAILED(hr)) return hr;
        std::u16string wide = inkw::cp932::toUtf16(path);
        return LoadTypeLibEx(reinterpret_cast<LPCOLESTR>(wide.c_str()), REGKIND_NONE, pptlib);
    });
}

HRESULT WINAPI RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    return inkw::barrier::hresult("RegisterTypeLib", [&]() -> HRESULT {
        if (!ptlib || !szFullPath) return E_INVALIDARG;
        TLIBATTR* attr = nullptr;
        HRESULT hr = ptlib->GetLibAttr(&attr);
        if (FAILED(hr)) return hr;
        const TLIBATTR lib = *attr;
        ptlib->ReleaseTLibAttr(attr);
        const char* platform = platformName(lib.syskind);
        if (!platform) return E_INVALIDARG;

        BSTR name = nullptr, doc = nullptr;
        hr = ptlib->GetDocumentation(-1, &name, &doc, nullptr, nullptr);
        if (FAILED(hr)) return hr;
        const std::string description = doc && *doc ? narrow(doc) : name ? narrow(name) : std::string();
        SysFreeString(name);
        SysFreeString(doc);

        const std::string path = narrow(szFullPath);
        // Without a help folder the library's own folder is named, where its help file sits beside it.
        std::string helpDir;
        if (szHelpDir) {
            helpDir = narrow(szHelpDir);
        } else if (size_t cut = path.find_last_of("\\/"); cut != std::string::npos) {
            helpDir = path.substr(0, cut);
        }

        const std::string libid = guidText(lib.guid);
        const std::string version = versionText(lib.wMajorVerNum, lib.wMinorVerNum);
        const std::string versionKey = "TypeLib\\" + libid + "\\" + version;
        if (FAILED(hr = writeKey(HKEY_CLASSES_ROOT, versionKey, description))) return hr;
        if (FAILED(hr = writeKey(HKEY_CLASSES_ROOT, versionKey + "\\FLAGS", std::to_string(lib.wLibFlags))))
            return hr;
        if (FAILED(hr = writeKey(HKEY_CLASSES_ROOT, versionKey + "\\HELPDIR", helpDir))) return hr;
        if (FAILED(
                hr = writeKey(HKEY_CLASSES_ROOT, versionKey + "\\" + hex(lib.lcid) + "\\" + platform, path)))
            return hr;

        return forEachAutomationInterface(
            ptlib, [&](REFGUID iid, const std::string& interfaceName, const char* proxy) {
                const std::string key = "Interface\\" + guidText(iid);
                HRESULT r = writeKey(HKEY_CLASSES_ROOT, key, interfaceName);
                if (SUCCEEDED(r)) r = writeKey(HKEY_CLASSES_ROOT, key + "\\ProxyStubClsid", proxy);
                if (SUCCEEDED(r)) r = writeKey(HKEY_CLASSES_ROOT, key + "\\ProxyStubClsid32", proxy);
                if (SUCCEEDED(r))
                    r = writeKey(HKEY_CLASSES_ROOT, key + "\\TypeLib", libid, "Version", version);
                return r;
            });
    });
}

HRESULT WINAPI UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind) {
    return inkw::barrier::hresult("UnRegisterTypeLib", [&]() -> HRESULT {
        const char* platform = platformName(syskind);
        if (!platform) return E_INVALIDARG;
        const std::string libid = guidText(libID);
        const std::string libKey = "TypeLib\\" + libid;
        const std::string versionKey = libKey + "\\" + versionText(wVerMajor, wVerMinor);
        const std::string localeKey = versionKey + "\\" + hex(lcid);
        const std::string platformKey = localeKey + "\\" + platform;
        std::optional<std::string> path = readDefault(HKEY_CLASSES_ROOT, platformKey);
        if (!path) return TYPE_E_REGISTRYACCESS;

        // The interface keys are found through the library itself; those that another library has
        // claimed since stay.
        std::u16string widePath = inkw::cp932::toUtf16(*path);
        ITypeLib* lib = nullptr;
        if (SUCCEEDED(LoadTypeLibEx(reinterpret_cast<LPCOLESTR>(widePath.c_str()), REGKIND_NONE, &lib))) {
            forEachAutomationInterface(lib, [&](REFGUID iid, const std::string&, const char*) {
                const std::string key = "Interface\\" + guidText(iid);
                auto owner = readDefault(HKEY_CLASSES_ROOT, key + "\\TypeLib");
                if (owner && sameText(*owner, libid)) SHDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
                return S_OK;
            });
            lib->Release();
        } else {
            INKW_TRACE(kTrace, "unregister: %s no longer loads; its interface keys stay", path->c_str());
        }

        SHDeleteKeyA(HKEY_CLASSES_ROOT, platformKey.c_str());
        if (subkeys(HKEY_CLASSES_ROOT, localeKey).empty()) SHDeleteKeyA(HKEY_CLASSES_ROOT, localeKey.c_str());
        // The version goes when no other locale of it is left (FLAGS and HELPDIR belong to it).
        bool otherLocales = false;
        for (const std::string& sub : subkeys(HKEY_CLASSES_ROOT, versionKey)) {
            if (!sameText(sub, "FLAGS") && !sameText(sub, "HELPDIR")) otherLocales = true;
        }
        if (!otherLocales) SHDeleteKeyA(HKEY_CLASSES_ROOT, versionKey.c_str());
        if (subkeys(HKEY_CLASSES_ROOT, libKey).empty()) SHDeleteKeyA(HKEY_CLASSES_ROOT, libKey.c_str());
        return S_OK;
    });
}

}  // extern "C"
