// Dialog 1200: fonts.
#include "rpfontdlg.h"

#include "rpdetail_resource.h"
#include "rptext.h"

namespace {

constexpr DWORD kCharacterSets[] = {1978, 1983, 1990};

void fill(HWND combo, std::initializer_list<UINT> names, int selected) {
    for (UINT id : names)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RPLoadString(id).c_str()));
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int selection(HWND combo) {
    auto at = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    return at < 0 ? 0 : at;
}

}  // namespace

CRPFontDlg::CRPFontDlg(CRPModel& model, CWnd* pParent) : CRPDetailDlg(IDD_FONT_DETAIL, model, pParent) {}

void CRPFontDlg::Load() {
    CRPVariables& r = Record();
    // Fonts the lists do not offer are taken back to the first one in the record itself.
    if (r.GetDword(RPField::HalfWidthFont) > 3) r.SetDword(RPField::HalfWidthFont, 0);
    if (r.GetDword(RPField::FullWidthFont) > 1) r.SetDword(RPField::FullWidthFont, 0);
    DWORD set = r.GetDword(RPField::KanjiCharacterSet);
    fill(Item(IDC_HALF_WIDTH_FONT), {IDS_FONT_STANDARD, IDS_FONT_ITALIC, IDS_FONT_COURIER, IDS_FONT_GOTHIC},
         static_cast<int>(r.GetDword(RPField::HalfWidthFont)));
    fill(Item(IDC_FULL_WIDTH_FONT), {IDS_FONT_MINCHO, IDS_FONT_GOTHIC},
         static_cast<int>(r.GetDword(RPField::FullWidthFont)));
    fill(Item(IDC_CHARACTER_SET), {IDS_CHARSET_1978, IDS_CHARSET_1983, IDS_CHARSET_1990},
         set == 1978   ? 0
         : set == 1983 ? 1
                       : 2);
}

void CRPFontDlg::OnOK() {
    CRPVariables& r = Record();
    r.SetDword(RPField::HalfWidthFont, static_cast<DWORD>(selection(Item(IDC_HALF_WIDTH_FONT))));
    r.SetDword(RPField::FullWidthFont, static_cast<DWORD>(selection(Item(IDC_FULL_WIDTH_FONT))));
    r.SetDword(RPField::KanjiCharacterSet, kCharacterSets[selection(Item(IDC_CHARACTER_SET)) % 3]);
    EndDialog(IDOK);
}
