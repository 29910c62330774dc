/*
 * Lets the user pick a receiver type from a combo box whose row order is the mapping. A row turns
 * into a type number plus the heading flag, and back, through two static functions that must stay
 * inverse to each other. The type waits in a member until OK stores it, while the flag lives
 * behind a pointer and is shared with the frame.
 */
#include "FormatGpsPage.h"

#include "AppUtilities.h"
#include "GlobalSettingsIni.h"
#include "MainFrameLink.h"
#include "resource.h"

using namespace global_settings;

namespace {
BOOL g_bNoFrameFlag = FALSE;  // stands in for the frame's flag when there is no main frame
}  // namespace

BEGIN_MESSAGE_MAP(CFormatGpsPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_FMTGPS_TYPE, &CFormatGpsPage::OnSelchangeType)
END_MESSAGE_MAP()

CFormatGpsPage::CFormatGpsPage() : CPropertyPage(IDD_FORMAT_GPS) {
    IMainFrameLink* frame = GetMainFrameLink();
    m_pGgaWithHeading = frame ? &frame->GgaWithHeading() : &g_bNoFrameFlag;
}

// The flag wins over the type. Otherwise rows are shifted by one, so -1 shows at row 0 and 8 at
// row 9.
int CFormatGpsPage::PositionOfType(int type, BOOL ggaWithHeading) {
    return ggaWithHeading ? kV110Position : type + 1;
}

int CFormatGpsPage::TypeOfPosition(int position) { return position == kV110Position ? -1 : position - 1; }

BOOL CFormatGpsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_FMTGPS_TYPE));
    combo->AddString("NMEA-0183 $GPGGA");
    // The rows must keep this order, and this run must add seven strings, or "V110" would not land
    // on row 10.
    for (UINT id = IDS_GPSTYPE_TRIMBLE_DUAL; id <= IDS_GPSTYPE_ZV_DUAL_COM2; ++id) combo->AddString(LoadResString(id));
    combo->AddString("Trimble 5700");
    combo->AddString("Trimble 5800");
    combo->AddString("V110");
    combo->SetCurSel(PositionOfType(m_nGpsType, *m_pGgaWithHeading));
    ShowNote();
    return TRUE;
}

void CFormatGpsPage::OnSelchangeType() {
    const int position = static_cast<CComboBox*>(GetDlgItem(IDC_FMTGPS_TYPE))->GetCurSel();
    if (position < 0) return;
    // The frame's flag changes now, before OK: a cancelled sheet keeps it.
    *m_pGgaWithHeading = position == kV110Position ? TRUE : FALSE;
    m_nGpsType = TypeOfPosition(position);
    ShowNote();
}

void CFormatGpsPage::ShowNote() {
    UINT id = IDS_FMTGPS_NOTE_CONTROL;
    if (m_nGpsType == -1) id = *m_pGgaWithHeading ? IDS_FMTGPS_NOTE_HEADING : IDS_FMTGPS_NOTE_NMEA;
    SetDlgItemText(IDC_FMTGPS_NOTE, LoadResString(id));
}

// "V110" is stored as -1, the same as plain NMEA; the heading flag is not written here.
void CFormatGpsPage::OnOK() {
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) WriteInt(ini, "GPSType", m_nGpsType, "DatFmt Setting");
    CPropertyPage::OnOK();
}
