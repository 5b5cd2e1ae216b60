// A fresh machine with foldext registered, a spooler with drivers of several makers, and helpers
// that read the local and network printer folders and compare icons by their pixels.
#pragma once
#include <gtest/gtest.h>
#include <inkw/machine_settings.h>
#include <inkw/spooler.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <windows.h>
#include <shlobj.h>
#include <winspool.h>

#include "foldextapi.h"
#include "guids.h"

#include <string>
#include <vector>

namespace folder_test {

// The pixels of an icon drawn at its size over white, for comparing pictures.
inline std::vector<COLORREF> pixelsOf(HICON icon, int size) {
    std::vector<COLORREF> out;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, size, size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) out.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return out;
}

class FolderMachine : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {foldextPath()}), 0);
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        addDrivers();
        foldext_ = LoadLibraryA(foldextPath().c_str());
        ASSERT_NE(foldext_, nullptr);
        getIcon_ = reinterpret_cast<decltype(&GetIcon)>(GetProcAddress(foldext_, "GetIcon"));
        ASSERT_NE(getIcon_, nullptr);
    }
    void TearDown() override {
        for (LPITEMIDLIST p : items_) ILFree(p);
        for (IUnknown* u : objects_) u->Release();
        // foldext stays loaded: its icon provider lives until the process ends.
        CoUninitialize();
        FreshMachine::TearDown();
    }

    // Drivers of two makers for the running system (again after the system changes).
    static void addDrivers() {
        for (const char* driver : {"ZOK Quillmark 450 ZPDL2", "Quillmark 450", "Acme LaserWriter 9"}) {
            inkw::spooler::DriverSpec d;
            d.name = driver;
            d.driverPath = "RASDD.DLL";
            d.dataFile = "DATA.DLL";
            d.configFile = "RASDDUI.DLL";
            ASSERT_TRUE(inkw::spooler::addDriver(d).ok()) << driver;
        }
    }

    static std::string foldextPath() { return inkw_test::builtBinaryDir() + "/libfoldext.so"; }

    // AddPrinterA at level 2 with a driver, port and attributes; the share name is the printer's.
    static DWORD addPrinter(const std::string& name, const std::string& driver, const std::string& port,
                            DWORD attributes = PRINTER_ATTRIBUTE_LOCAL) {
        PRINTER_INFO_2A p{};
        p.pPrinterName = const_cast<LPSTR>(name.c_str());
        p.pShareName = (attributes & PRINTER_ATTRIBUTE_SHARED) ? const_cast<LPSTR>(name.c_str()) : nullptr;
        p.pDriverName = const_cast<LPSTR>(driver.c_str());
        p.pPortName = const_cast<LPSTR>(port.c_str());
        p.pPrintProcessor = const_cast<LPSTR>("winprint");
        p.pDatatype = const_cast<LPSTR>("RAW");
        p.Attributes = attributes;
        p.Priority = 1;
        HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
        if (!h) return GetLastError();
        ClosePrinter(h);
        return ERROR_SUCCESS;
    }

    template <typename T>
    T* keep(T* object) {
        if (object) objects_.push_back(object);
        return object;
    }
    LPITEMIDLIST keepItem(LPITEMIDLIST item) {
        if (item) items_.push_back(item);
        return item;
    }

    // A folder class of foldext, initialised at the top (null list).
    IShellFolder* folder(REFCLSID clsid, HRESULT expected = S_OK) {
        IShellFolder* f = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                                   reinterpret_cast<void**>(&f)),
                  S_OK);
        if (!f) return nullptr;
        keep(f);
        IPersistFolder* persist = nullptr;
        EXPECT_EQ(f->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
        if (persist) {
            EXPECT_EQ(persist->Initialize(nullptr), expected);
            persist->Release();
        }
        return f;
    }

    // Every item of one enumeration with its normal display name.
    std::vector<std::pair<std::string, LPITEMIDLIST>> items(IShellFolder* f, SHCONTF flags) {
        std::vector<std::pair<std::string, LPITEMIDLIST>> out;
        IEnumIDList* e = nullptr;
        EXPECT_EQ(f->EnumObjects(nullptr, flags, &e), S_OK);
        if (!e) return out;
        LPITEMIDLIST item = nullptr;
        while (e->Next(1, &item, nullptr) == S_OK) out.emplace_back(nameOf(f, keepItem(item)), item);
        e->Release();
        return out;
    }
    static std::string nameOf(IShellFolder* f, LPCITEMIDLIST item, SHGDNF flags = SHGDN_NORMAL) {
        STRRET s{};
        if (FAILED(f->GetDisplayNameOf(item, flags, &s))) return "<failed>";
        char text[MAX_PATH] = {};
        StrRetToBufA(&s, item, text, sizeof text);
        return text;
    }
    LPCITEMIDLIST itemNamed(IShellFolder* f, const std::string& name) {
        for (auto& [n, item] : items(f, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS))
            if (n == name) return item;
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }

    // A printer's icon location: the four texts and the index.
    struct Location {
        HRESULT hr = E_FAIL;
        std::vector<std::string> texts;
        int index = -1;
        UINT flags = 0;
    };
    Location locationOf(IShellFolder* local, LPCITEMIDLIST item, UINT room = MAX_PATH) {
        Location l;
        IExtractIconA* icon = nullptr;
        PCUITEMID_CHILD one[] = {item};
        EXPECT_EQ(local->GetUIObjectOf(nullptr, 1, one, IID_IExtractIconA, nullptr,
                                       reinterpret_cast<void**>(&icon)),
                  S_OK);
        if (!icon) return l;
        std::vector<char> buffer(room + 1, '\x7F');
        l.hr = icon->GetIconLocation(GIL_FORSHELL, buffer.data(), room, &l.index, &l.flags);
        if (SUCCEEDED(l.hr)) {
            const char* at = buffer.data();
            for (int i = 0; i < 4; ++i, at += lstrlenA(at) + 1) l.texts.emplace_back(at);
        }
        EXPECT_EQ(buffer[room], '\x7F') << "written past the room given";
        icon->Release();
        return l;
    }

    // GetIcon's large picture as pixels; empty when it fails.
    std::vector<COLORREF> composed(const char* kind, const char* state) {
        HICON large = nullptr, small = nullptr;
        if (!getIcon_(kind, state, &large, &small)) return {};
        std::vector<COLORREF> p = pixelsOf(large, GetSystemMetrics(SM_CXICON));
        DestroyIcon(large);
        DestroyIcon(small);
        return p;
    }
    // The module's own icon resource as pixels.
    std::vector<COLORREF> picture(UINT id) {
        int size = GetSystemMetrics(SM_CXICON);
        HICON icon =
            static_cast<HICON>(LoadImageA(foldext_, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << id;
        if (!icon) return {};
        std::vector<COLORREF> p = pixelsOf(icon, size);
        DestroyIcon(icon);
        return p;
    }

    HMODULE foldext_ = nullptr;
    decltype(&GetIcon) getIcon_ = nullptr;

private:
    std::vector<IUnknown*> objects_;
    std::vector<LPITEMIDLIST> items_;
};

}  // namespace folder_test
