// What the two test extension servers share: the log of calls, a menu object that runs a
// function to fill the menu, and an element folder that hands out such menus.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <cstdio>
#include <functional>
#include <string>

// Each server keeps its own copy of all this: nothing here is shared between the two modules.
namespace test_extension {
namespace {

std::string& logText() {
    static std::string text;
    return text;
}
void log(const std::string& line) { logText() += line + "\n"; }

// Fills a menu: (menu, position, first command, flags) -> commands used.
using Fill = UINT (*)(HMENU, UINT, UINT, UINT);

std::string hex(UINT v) {
    char t[16];
    std::snprintf(t, sizeof t, "%X", v);
    return t;
}

class Menu final : public IContextMenu, public inkw::com::Object<Menu> {
public:
    Menu(const char* name, UINT items, Fill fill) : name_(name), items_(items), fill_(fill) {}
    static const inkw::com::InterfaceEntry* interfaces() {
        static const inkw::com::InterfaceEntry t[] = {
            inkw::com::interfaceEntry<Menu, IContextMenu>(IID_IContextMenu), {nullptr, nullptr}};
        return t;
    }
    INKW_COM_IUNKNOWN
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT, UINT uFlags) override {
        log(name_ + " query items " + std::to_string(items_) + " at " +
            std::to_string(static_cast<int>(indexMenu)) + " first " + std::to_string(idCmdFirst) + " flags " +
            hex(uFlags));
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, fill_(hmenu, indexMenu, idCmdFirst, uFlags));
    }
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override {
        log(name_ + " invoke " + std::to_string(LOWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb))) + " size " +
            std::to_string(pici->cbSize) + " show " + std::to_string(pici->nShow));
        return S_OK;
    }
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT, UINT*, LPSTR pszName, UINT cchMax) override {
        std::string help = name_ + " help " + std::to_string(idCmd);
        lstrcpynA(pszName, help.c_str(), static_cast<int>(cchMax));
        return S_OK;
    }

private:
    std::string name_;
    UINT items_;
    Fill fill_;
};

void insertItem(HMENU menu, UINT position, UINT id, const char* text) {
    InsertMenuA(menu, position, MF_BYPOSITION | MF_STRING, id, text);
}

std::string selectionText(UINT cidl) { return cidl ? "items " + std::to_string(cidl) : "background"; }

}  // namespace
}  // namespace test_extension
