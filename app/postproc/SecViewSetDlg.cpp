/*
 * Edits how the elements of a section chart are shown: for each of six rows a show flag and a
 * colour, for five of them a text size, and for the last row a note text. Parallel tables turn a
 * row index into control ids and a settings key, so the loops and the click handlers all work by
 * row. On opening, the settings are read into the members first and moved into the controls after
 * that; OK takes the opposite way, from controls through validation to the settings file.
 */
#include "SecViewSetDlg.h"

#include "BrelmontAppBase.h"
#include "IniSection.h"
#include "NumberFields.h"
#include "resource.h"

namespace {

const UINT kCheckIds[CSecViewSetDlg::rowCount] = {IDC_SVS_SHOW_GRID, IDC_SVS_SHOW_SCALE, IDC_SVS_SHOW_COORD,
                                                  IDC_SVS_SHOW_ELEV, IDC_SVS_SHOW_NAME, IDC_SVS_SHOW_NOTE};
const UINT kColorIds[CSecViewSetDlg::rowCount] = {IDC_SVS_COLOR_GRID, IDC_SVS_COLOR_SCALE, IDC_SVS_COLOR_COORD,
                                                  IDC_SVS_COLOR_ELEV, IDC_SVS_COLOR_NAME, IDC_SVS_COLOR_NOTE};
// The 0 marks the grid row, which has no size control; the code tests for it before it asks for a
// control.
const UINT kSizeIds[CSecViewSetDlg::rowCount] = {0, IDC_SVS_SIZE_SCALE, IDC_SVS_SIZE_COORD,
                                                 IDC_SVS_SIZE_ELEV, IDC_SVS_SIZE_NAME, IDC_SVS_SIZE_NOTE};
// The same key names a row in the "View", "Color" and "Size" sections, so renaming one loses up to
// three stored values.
const char* const kKeys[CSecViewSetDlg::rowCount] = {"Grid", "Scale", "Coordinate", "Elevation", "Name", "Note"};

// Gives -1 for an id that is in no row; the click handlers then ignore the click.
int RowOf(const UINT (&ids)[CSecViewSetDlg::rowCount], UINT id) {
    for (int row = 0; row < CSecViewSetDlg::rowCount; ++row)
        if (ids[row] == id) return row;
    return -1;
}

}  // namespace

CSecViewSetDlg::CSecViewSetDlg(CWnd* pParent) : CDialog(IDD_SEC_VIEW_SET, pParent) {
    for (int row = 0; row < rowCount; ++row) {
        m_bShow[row] = row != rowNote;
        m_crColor[row] = 0;
        m_nSize[row] = 12;
    }
    m_strIniFile = theApp.m_strSectionIniFile;
}

void CSecViewSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int row = 0; row < rowCount; ++row) {
        DDX_Control(pDX, static_cast<int>(kColorIds[row]), m_picker[row]);
        DDX_Check(pDX, static_cast<int>(kCheckIds[row]), m_bShow[row]);
        // A text size: 0 stands for the default size, more than 200 would not fit the chart. The
        // size of a hidden row is disabled, so it cannot be mended and is kept as it stands.
        if (!kSizeIds[row]) continue;
        // On saving, the check box has just been read into m_bShow, so the box as it stands
        // decides whether the size is range-checked.
        if (m_bShow[row])
            DDX_TextInRange(pDX, static_cast<int>(kSizeIds[row]), m_nSize[row], 0, 200);
        else
            DDX_Text(pDX, static_cast<int>(kSizeIds[row]), m_nSize[row]);
    }
    DDX_Text(pDX, IDC_SVS_NOTE_TEXT, m_strNote);
    // Only the saving direction is done here; OnInitDialog gives the pickers their first colours.
    if (pDX->m_bSaveAndValidate)
        for (int row = 0; row < rowCount; ++row) m_crColor[row] = m_picker[row].GetColor();
}

BEGIN_MESSAGE_MAP(CSecViewSetDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SVS_SHOW_SCALE, IDC_SVS_SHOW_NOTE, &CSecViewSetDlg::OnCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SVS_SHOW_GRID, IDC_SVS_SHOW_GRID, &CSecViewSetDlg::OnCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SVS_COLOR_GRID, IDC_SVS_COLOR_NOTE, &CSecViewSetDlg::OnColor)
END_MESSAGE_MAP()

void CSecViewSetDlg::ReadSettings() {
    IniSection ini(m_strIniFile, "View");
    for (int row = 0; row < rowCount; ++row) m_bShow[row] = ini.GetBool(kKeys[row], 0);
    ini.SetSection("Color");
    for (int row = 0; row < rowCount; ++row) m_crColor[row] = static_cast<COLORREF>(ini.GetLong(kKeys[row], 0));
    ini.SetSection("Size");
    for (int row = rowScale; row < rowCount; ++row) m_nSize[row] = ini.GetInt(kKeys[row], 0);
    ini.SetSection("Text");
    m_strNote = ini.GetString("Note", "");
}

void CSecViewSetDlg::WriteSettings() {
    IniSection ini(m_strIniFile, "View");
    for (int row = 0; row < rowCount; ++row) ini.WriteInt(kKeys[row], m_bShow[row] ? 1 : 0);
    ini.SetSection("Color");
    // A COLORREF uses the low 24 bits, so it stays positive as a LONG: RGB(255, 0, 0) is 255.
    for (int row = 0; row < rowCount; ++row) ini.WriteLong(kKeys[row], static_cast<LONG>(m_crColor[row]));
    ini.SetSection("Size");
    for (int row = rowScale; row < rowCount; ++row) ini.WriteInt(kKeys[row], m_nSize[row]);
    ini.SetSection("Text");
    ini.WriteString("Note", m_strNote);
}

BOOL CSecViewSetDlg::OnInitDialog() {
    // Must come before the base call, which fills the controls from the members. The pickers can
    // take their colours only after it, once DDX_Control has bound them.
    ReadSettings();
    CDialog::OnInitDialog();  // moves the values read into the controls
    for (int row = 0; row < rowCount; ++row) {
        m_picker[row].SetColor(m_crColor[row]);
        EnableRow(row);
    }
    return TRUE;
}

void CSecViewSetDlg::EnableRow(int row) {
    const BOOL on = m_bShow[row] != 0;
    if (CWnd* w = GetDlgItem(static_cast<int>(kColorIds[row]))) w->EnableWindow(on);
    if (kSizeIds[row])
        if (CWnd* w = GetDlgItem(static_cast<int>(kSizeIds[row]))) w->EnableWindow(on);
    if (row == rowNote)
        if (CWnd* w = GetDlgItem(IDC_SVS_NOTE_TEXT)) w->EnableWindow(on);
}

void CSecViewSetDlg::OnCheck(UINT nID) {
    int row = RowOf(kCheckIds, nID);
    if (row < 0) return;
    // Flips the stored flag without reading the box, so the two must start equal, which the
    // exchange in OnInitDialog sees to.
    m_bShow[row] = !m_bShow[row];
    EnableRow(row);
}

void CSecViewSetDlg::OnColor(UINT nID) {
    int row = RowOf(kColorIds, nID);
    if (row >= 0) m_crColor[row] = m_picker[row].GetColor();
}

void CSecViewSetDlg::OnOK() {
    // A rejected size keeps the dialog open with nothing written.
    if (!UpdateData(TRUE)) return;
    WriteSettings();
    // Closes directly, since CDialog::OnOK would run the data exchange again.
    EndDialog(IDOK);
}
