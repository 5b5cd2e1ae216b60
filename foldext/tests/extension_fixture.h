// A printer folder machine with the two test extension elements registered beneath the local
// printer folder, and a reader that turns a menu into comparable items.
#pragma once
#include "folder_fixture.h"
#include "test_extensions.h"

#include <inkw_test/text.h>

#include <ostream>
#include <string>
#include <vector>

namespace folder_test {

struct MenuItem {
    std::string text;  // "-" for a separator
    UINT id = 0;       // 0 for a separator
    std::vector<MenuItem> popup;
    bool operator==(const MenuItem& o) const { return text == o.text && id == o.id && popup == o.popup; }
};

inline std::ostream& operator<<(std::ostream& os, const MenuItem& i) {
    os << "{" << i.text << " " << i.id;
    for (const MenuItem& c : i.popup) os << " " << c;
    return os << "}";
}

inline std::vector<MenuItem> readMenu(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[260] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        bool separator = (info.fType & MFT_SEPARATOR) != 0;
        MenuItem item{separator ? "-" : text, separator ? 0 : info.wID, {}};
        if (info.hSubMenu) item.popup = readMenu(info.hSubMenu);
        items.push_back(item);
    }
    return items;
}

class ExtensionMachine : public FolderMachine {
protected:
    // The group element with ORDER 1, the tool element without ORDER; both ATTRIBUTES as given.
    void registerExtensions(DWORD groupAttributes = 3, DWORD toolAttributes = 3) {
        registerExtension(CLSID_TestGroupElement, "foldext_test_group_element", 1, groupAttributes);
        registerExtension(CLSID_TestToolElement, "foldext_test_tool_element", std::nullopt, toolAttributes);
        group_ = LoadLibraryA((inkw_test::builtBinaryDir() + "/libfoldext_test_group_element.so").c_str());
        tool_ = LoadLibraryA((inkw_test::builtBinaryDir() + "/libfoldext_test_tool_element.so").c_str());
        ASSERT_NE(group_, nullptr);
        ASSERT_NE(tool_, nullptr);
        clearLogs();
    }
    static std::string guidText(REFGUID g) {
        OLECHAR wide[40];
        StringFromGUID2(g, wide, 40);
        char text[40] = {};
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        return text;
    }
    static void registerExtension(REFCLSID clsid, const char* library, std::optional<DWORD> order,
                                  DWORD attributes) {
        std::string path = inkw_test::builtBinaryDir() + "/lib" + library + ".so";
        HKEY h = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_CLASSES_ROOT, ("CLSID\\" + guidText(clsid) + "\\InprocServer32").c_str(), 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
        RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1));
        RegCloseKey(h);
        std::string key =
            "SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\{3ABC00D0-D775-11D1-8A8F-E4040AC10000}\\" + guidText(clsid);
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                                  nullptr),
                  ERROR_SUCCESS);
        if (order)
            RegSetValueExA(h, "Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*order), sizeof(DWORD));
        RegSetValueExA(h, "Attributes", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&attributes),
                       sizeof attributes);
        RegCloseKey(h);
    }
    std::string groupLog() const { return logOf(group_); }
    std::string toolLog() const { return logOf(tool_); }
    void clearLogs() const {
        for (HMODULE m : {group_, tool_})
            if (auto clear =
                    reinterpret_cast<TestExtensionClearLogFn>(GetProcAddress(m, "TestExtensionClearLog")))
                clear();
    }

    HMODULE group_ = nullptr, tool_ = nullptr;

private:
    static std::string logOf(HMODULE m) {
        auto get = reinterpret_cast<TestExtensionLogFn>(GetProcAddress(m, "TestExtensionLog"));
        return get ? get() : "<no log>";
    }
};

}  // namespace folder_test
