// Dialog 1400: port emulation.
#include "rpemulationdlg.h"

#include "rpdetail_resource.h"
#include "rpitemdata.h"
#include "rptext.h"

namespace {

// The highest position the opening leaves in a port's emulation field.
constexpr DWORD kLastPosition = 3;

struct Port {
    RPField emulation;
    RPField autoSwitch;
    int combo, check, picture, text;
};
constexpr Port kRear{RPField::RearEmulation, RPField::RearAutoSwitch, IDC_REAR_EMULATION,
                     IDC_REAR_AUTO,          IDC_REAR_PICTURE,        IDC_REAR_CONNECTED};
constexpr Port kFront{RPField::FrontEmulation, RPField::FrontAutoSwitch, IDC_FRONT_EMULATION,
                      IDC_FRONT_AUTO,          IDC_FRONT_PICTURE,        IDC_FRONT_CONNECTED};
constexpr Port kSerial{RPField::SerialEmulation, RPField::SerialAutoSwitch, IDC_SERIAL_EMULATION,
                       IDC_SERIAL_AUTO,          IDC_SERIAL_PICTURE,        IDC_SERIAL_CONNECTED};

// A stored emulation above the last position is taken back to it. -1, which says that the port
// has no emulation, is one the record may hold and is kept: the list then selects nothing.
void clampEmulation(CRPVariables& r, RPField field) {
    if (r.GetLong(field) == -1) return;
    if (r.GetDword(field) > kLastPosition) r.SetDword(field, kLastPosition);
}

}  // namespace

CRPEmulationDlg::CRPEmulationDlg(CRPModel& model, CWnd* pParent)
    : CRPDetailDlg(IDD_EMULATION_DETAIL, model, pParent) {}

void CRPEmulationDlg::Load() {
    CRPVariables& r = Record();
    const RPPrinterInfo& printer = Model().Printer();
    m_bSerial = RPHasSerialEmulation(printer.emulations);
    std::vector<LONG> listed = RPListedEmulations(printer.emulations);

    std::vector<Port> ports = {kRear, kFront};
    if (m_bSerial) ports.push_back(kSerial);
    for (const Port& port : ports) {
        clampEmulation(r, port.emulation);
        HWND combo = Item(port.combo);
        for (LONG emulation : listed) {
            UINT name = RPEmulationNameId(emulation);
            std::string text = name ? RPLoadString(name) : std::string();
            ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        // A position beyond the list selects nothing.
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(r.GetLong(port.emulation)), 0);
        Check(port.check, r.GetLong(port.autoSwitch) == 1);
    }

    RPReceivePort receiving = RPReceivePortOf(printer.receivePort);
    const std::string connected = RPLoadString(IDS_RECEIVING);
    for (const Port* port : {&kRear, &kFront, &kSerial}) {
        bool here = (port == &kRear && receiving == RPReceivePort::Rear) ||
                    (port == &kFront && receiving == RPReceivePort::Front) ||
                    (port == &kSerial && receiving == RPReceivePort::Serial && m_bSerial);
        ShowIcon(port->picture, IDI_CONNECTED);
        ::SetDlgItemTextA(m_hWnd, port->text, connected.c_str());
        Show(port->picture, here);
        Show(port->text, here);
    }
    if (!m_bSerial)
        for (int id : {IDC_SERIAL_GROUP, IDC_SERIAL_LABEL, IDC_SERIAL_EMULATION, IDC_SERIAL_PICTURE,
                       IDC_SERIAL_AUTO, IDC_SERIAL_CONNECTED})
            Enable(id, false);

    DWORD timeout = r.GetDword(RPField::JobTimeout);
    CheckRadio(IDC_TIMEOUT_5, IDC_TIMEOUT_30,
               timeout == 5    ? IDC_TIMEOUT_5
               : timeout == 15 ? IDC_TIMEOUT_15
                               : IDC_TIMEOUT_30);
}

void CRPEmulationDlg::OnOK() {
    CRPVariables& r = Record();
    int timeout = CheckedOf({IDC_TIMEOUT_5, IDC_TIMEOUT_15, IDC_TIMEOUT_30});
    r.SetDword(RPField::JobTimeout, timeout == IDC_TIMEOUT_5 ? 5 : timeout == IDC_TIMEOUT_15 ? 15 : 30);
    std::vector<Port> ports = {kRear, kFront};
    if (m_bSerial) ports.push_back(kSerial);
    for (const Port& port : ports) {
        r.SetLong(port.emulation, static_cast<LONG>(::SendMessageA(Item(port.combo), CB_GETCURSEL, 0, 0)));
        r.SetLong(port.autoSwitch, IsChecked(port.check) ? 1 : 0);
    }
    EndDialog(IDOK);
}
