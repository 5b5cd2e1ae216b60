// The printer folder's context menus: the menu of printers (open as the default item, the
// default-printer mark, delete, properties), of the add-printer entry, and of the background.
// The separator with command 192 marks where extensions of the folder insert their items.
#include "shell_objects.h"
#include <base/barrier.h>

#include <winspool.h>

#include <inkw/spooler.h>

#include <cstring>
#include <string>
#include <vector>

namespace inkw::shell {
namespace {

constexpr UINT kExtensionSeparator = 192;

enum class Command : UINT {
    Open = 0,
    SetDefault = 1,
    Delete = 2,
    Properties = 3,
    AddPrinter = 4,
    Refresh = 5
};

struct CommandInfo {
    Command command;
    const char* verb;
    const char* label;  // UTF-8
    const char* help;   // UTF-8
};

const CommandInfo kCommands[] = {
    {Command::Open, "open", "開く(&O)", "選択したプリンタの印刷状況を表示します。"},
    {Command::SetDefault, "setdefault", "通常使うプリンタに設定(&F)",
     "選択したプリンタを通常使うプリンタにします。"},
    {Command::Delete, "delete", "削除(&D)", "選択したプリンタを削除します。"},
    {Command::Properties, "properties", "プロパティ(&R)", "選択したプリンタのプロパティを表示します。"},
    {Command::AddPrinter, "open", "プリンタの追加(&A)", "プリンタを追加します。"},
    {Command::Refresh, "refresh", "最新の情報に更新(&E)", "表示を最新の情報に更新します。"},
};

const CommandInfo* infoOf(UINT offset) {
    for (const CommandInfo& c : kCommands)
        if (static_cast<UINT>(c.command) == offset) return &c;
    return nullptr;
}

enum class MenuKind { Printers, AddPrinterEntry, Background };

class PrinterMenu final : public IContextMenu, public RefCounted<PrinterMenu> {
public:
    PrinterMenu(HWND owner, MenuKind kind, std::vector<PrinterItem> items)
        : owner_(owner), kind_(kind), items_(std::move(items)) {}
    INKW_COM_INTERFACES(INKW_COM_ENTRY(PrinterMenu, IContextMenu))

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override {
        return inkw::barrier::hresult("QueryContextMenu", [&]() -> HRESULT {
            if (!hmenu) return E_INVALIDARG;
            std::vector<Entry> entries = entriesFor(uFlags);
            UINT position =
                indexMenu > static_cast<UINT>(GetMenuItemCount(hmenu)) ? GetMenuItemCount(hmenu) : indexMenu;
            UINT used = 0;
            for (const Entry& e : entries) {
                MENUITEMINFOA mii{};
                mii.cbSize = sizeof mii;
                std::string label;
                if (e.separatorId) {
                    mii.fMask = MIIM_TYPE | MIIM_ID;
                    mii.fType = MFT_SEPARATOR;
                    mii.wID = *e.separatorId;
                } else {
                    UINT offset = static_cast<UINT>(e.info->command);
                    if (idCmdFirst + offset > idCmdLast) continue;
                    label = text(e.info->label);
                    mii.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
                    mii.fType = MFT_STRING;
                    mii.dwTypeData = label.data();
                    mii.wID = idCmdFirst + offset;
                    mii.fState = (e.isDefault ? MFS_DEFAULT : 0) | (e.grayed ? MFS_GRAYED : 0);
                    if (offset + 1 > used) used = offset + 1;
                }
                if (!InsertMenuItemA(hmenu, position, TRUE, &mii)) return HRESULT_FROM_WIN32(GetLastError());
                ++position;
            }
            return MAKE_HRESULT(SEVERITY_SUCCESS, 0, used);
        });
    }
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override {
        return inkw::barrier::hresult("InvokeCommand", [&]() -> HRESULT {
            if (!pici || pici->cbSize < sizeof(CMINVOKECOMMANDINFO)) return E_INVALIDARG;
            const CommandInfo* info = nullptr;
            if (IS_INTRESOURCE(pici->lpVerb)) {
                info = infoOf(LOWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb)));
            } else if (pici->lpVerb) {
                for (const Entry& e : entriesFor(CMF_NORMAL))
                    if (e.info && lstrcmpiA(e.info->verb, pici->lpVerb) == 0) info = e.info;
            }
            if (!info || !offered(info->command)) return E_INVALIDARG;
            HWND owner = pici->hwnd ? pici->hwnd : owner_;
            bool noUi = (pici->fMask & CMIC_MASK_FLAG_NO_UI) != 0;
            switch (info->command) {
                case Command::Open:
                    if (kind_ == MenuKind::AddPrinterEntry) return runAddPrinter(owner, noUi);
                    return forEachPrinter(
                        [&](const std::string& name) { return openPrinter(owner, name, "open"); });
                case Command::AddPrinter:
                    return runAddPrinter(owner, noUi);
                case Command::SetDefault: {
                    if (items_.size() != 1) return E_INVALIDARG;
                    return inkw::spooler::setDefaultPrinter(items_[0].name).ok() ? S_OK : E_FAIL;
                }
                case Command::Delete:
                    return forEachPrinter(
                        [&](const std::string& name) { return deletePrinter(owner, name, noUi); });
                case Command::Properties:
                    // The property sheet is the driver's; the folder only asks for it.
                    return openPrinter(owner, items_[0].name, "properties");
                case Command::Refresh:
                    // Refreshing is the view's own command.
                    return E_NOTIMPL;
            }
            return E_INVALIDARG;
        });
    }
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, LPSTR pszName, UINT cchMax) override {
        return inkw::barrier::hresult("GetCommandString", [&]() -> HRESULT {
            const CommandInfo* info = idCmd <= 0xFFFF ? infoOf(static_cast<UINT>(idCmd)) : nullptr;
            if (!info || !offered(info->command)) return E_INVALIDARG;
            if (uType == GCS_VALIDATEA || uType == GCS_VALIDATEW) return S_OK;
            if (!pszName || cchMax == 0) return E_INVALIDARG;
            std::string s;
            if (uType == GCS_VERBA || uType == GCS_VERBW)
                s = info->verb;
            else if (uType == GCS_HELPTEXTA || uType == GCS_HELPTEXTW)
                s = text(info->help);
            else
                return E_INVALIDARG;
            if (uType & GCS_UNICODE) {
                auto* wide = reinterpret_cast<LPWSTR>(pszName);
                int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, wide, static_cast<int>(cchMax));
                if (n == 0) wide[cchMax - 1] = 0;
                return S_OK;
            }
            lstrcpynA(pszName, s.c_str(), static_cast<int>(cchMax));
            return S_OK;
        });
    }

private:
    struct Entry {
        const CommandInfo* info = nullptr;
        std::optional<UINT> separatorId;
        bool isDefault = false;
        bool grayed = false;
    };

    std::vector<Entry> entriesFor(UINT uFlags) const {
        std::vector<Entry> out;
        auto command = [&](Command c, bool isDefault = false, bool grayed = false) {
            out.push_back(
                {infoOf(static_cast<UINT>(c)), std::nullopt, isDefault && !(uFlags & CMF_NODEFAULT), grayed});
        };
        auto separator = [&](UINT id = 0) { out.push_back({nullptr, id, false, false}); };
        switch (kind_) {
            case MenuKind::AddPrinterEntry:
                command(Command::Open, true);
                separator(kExtensionSeparator);
                break;
            case MenuKind::Background:
                command(Command::AddPrinter);
                separator(kExtensionSeparator);
                command(Command::Refresh);
                break;
            case MenuKind::Printers: {
                command(Command::Open, true);
                if (uFlags & CMF_DEFAULTONLY) break;
                separator();
                bool one = items_.size() == 1;
                bool isDefault =
                    one && lstrcmpiA(inkw::spooler::defaultPrinter().c_str(), items_[0].name.c_str()) == 0;
                command(Command::SetDefault, false, !one || isDefault);
                separator(kExtensionSeparator);
                command(Command::Delete);
                separator();
                command(Command::Properties, false, !one);
                break;
            }
        }
        if (uFlags & CMF_DEFAULTONLY) {
            std::vector<Entry> only;
            for (const Entry& e : out)
                if (e.isDefault) only.push_back(e);
            return only;
        }
        return out;
    }

    bool offered(Command c) const {
        switch (kind_) {
            case MenuKind::AddPrinterEntry:
                return c == Command::Open;
            case MenuKind::Background:
                return c == Command::AddPrinter || c == Command::Refresh;
            case MenuKind::Printers:
                if (c == Command::Properties) return !items_.empty();
                return c == Command::Open || c == Command::SetDefault || c == Command::Delete;
        }
        return false;
    }

    template <typename F>
    HRESULT forEachPrinter(F f) {
        HRESULT first = S_OK;
        for (const PrinterItem& item : items_) {
            HRESULT hr = f(item.name);
            if (FAILED(hr) && SUCCEEDED(first)) first = hr;
        }
        return first;
    }

    static HRESULT deletePrinter(HWND owner, const std::string& name, bool noUi) {
        if (!noUi) {
            std::string question = text("プリンタ '") + name + text("' を削除しますか?");
            if (MessageBoxA(owner, question.c_str(), text("プリンタ").c_str(), MB_YESNO | MB_ICONQUESTION) !=
                IDYES)
                return S_FALSE;
        }
        if (name.rfind("\\\\", 0) == 0) {
            if (!DeletePrinterConnectionA(const_cast<LPSTR>(name.c_str())))
                return HRESULT_FROM_WIN32(GetLastError());
            return S_OK;
        }
        PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
        HANDLE h = nullptr;
        if (!OpenPrinterA(const_cast<LPSTR>(name.c_str()), &h, &access))
            return HRESULT_FROM_WIN32(GetLastError());
        BOOL ok = DeletePrinter(h);
        DWORD error = GetLastError();
        ClosePrinter(h);
        return ok ? S_OK : HRESULT_FROM_WIN32(error);
    }

    HWND owner_;
    MenuKind kind_;
    std::vector<PrinterItem> items_;
};

}  // namespace

HRESULT createPrinterMenu(HWND owner, UINT cidl, PCUITEMID_CHILD_ARRAY apidl, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    std::vector<PrinterItem> items;
    bool addEntry = false;
    for (UINT i = 0; i < cidl; ++i) {
        std::optional<PrinterItem> item = readPrinterItem(apidl[i]);
        if (!item) return E_INVALIDARG;
        if (item->entry == PrinterEntry::AddPrinter)
            addEntry = true;
        else
            items.push_back(std::move(*item));
    }
    // The add-printer entry chosen with printers offers only the printers' menu.
    MenuKind kind = cidl == 0                   ? MenuKind::Background
                    : items.empty() && addEntry ? MenuKind::AddPrinterEntry
                                                : MenuKind::Printers;
    return handOut(new (std::nothrow) PrinterMenu(owner, kind, std::move(items)), riid, ppv);
}

}  // namespace inkw::shell
