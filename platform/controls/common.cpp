// Registration of the standard control classes and what every control shares.
#include <controls/controls.h>

#include <algorithm>
#include <mutex>

namespace inkw::controls {

void notifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(WORD(idOf(hwnd)), code), reinterpret_cast<LPARAM>(hwnd));
}

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }
int idOf(HWND hwnd) { return GetDlgCtrlID(hwnd); }

namespace {

// A memory device context with a font selected, for measuring.
class MeasuringDC {
public:
    explicit MeasuringDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_) old_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    }
    ~MeasuringDC() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace

FontMetrics fontMetrics(HFONT font) {
    MeasuringDC m(font);
    TEXTMETRICA tm{};
    if (!m.dc() || !GetTextMetricsA(m.dc(), &tm)) return FontMetrics{};
    return FontMetrics{int(tm.tmAveCharWidth), int(tm.tmHeight)};
}

int textWidth(HFONT font, const std::string& text) {
    MeasuringDC m(font);
    SIZE size{};
    if (!m.dc() || !GetTextExtentPoint32A(m.dc(), text.c_str(), int(text.size()), &size)) return 0;
    return int(size.cx);
}

int compareItems(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()); }

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    return compareItems(text.substr(0, prefix.size()), prefix) == 0;
}

void registerClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct Def {
            const char* name;
            WNDPROC proc;
            UINT style;
            int cursor;
        };
        const Def defs[] = {
            {"Button", buttonProc, CS_DBLCLKS | CS_PARENTDC, 32512},
            {"Static", staticProc, CS_DBLCLKS | CS_PARENTDC, 32512},
            {"Edit", editProc, CS_DBLCLKS | CS_PARENTDC, 32513},
            {"ListBox", listBoxProc, CS_DBLCLKS | CS_PARENTDC, 32512},
            {"ComboBox", comboBoxProc, CS_DBLCLKS | CS_PARENTDC, 32512},
            {"ComboLBox", comboListProc, CS_DBLCLKS | CS_SAVEBITS, 32512},
        };
        for (const Def& d : defs) {
            WNDCLASSA wc{};
            wc.style = d.style | CS_GLOBALCLASS;
            wc.lpfnWndProc = d.proc;
            wc.cbWndExtra = int(sizeof(void*));
            wc.lpszClassName = d.name;
            wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(d.cursor));
            RegisterClassA(&wc);
        }
    });
}

namespace {
// The classes exist as soon as the platform is loaded, as the system's own classes do.
const bool g_registered = [] {
    registerClasses();
    return true;
}();
}  // namespace

}  // namespace inkw::controls
