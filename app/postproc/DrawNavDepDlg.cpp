/*
 * Collects the settings for drawing a depth file as labels; the caller presets the public members
 * and reads them back after OK. OnInitDialog copies the members into the colour pickers and combo
 * boxes, and the handlers carry each change back at once. Threshold, style and path go through the
 * data exchange instead, where the threshold is also checked against its range.
 */
#include "DrawNavDepDlg.h"

#include "BrelmontAppBase.h"
#include "NumberFields.h"
#include "ProjectFileDialog.h"
#include "resource.h"

#include <cstdlib>

CDrawNavDepDlg::CDrawNavDepDlg(CWnd* pParent) : CDialog(IDD_DRAW_NAVDEP, pParent) {}

// The dialog owns the style bitmaps: a button only displays the handle given to SetBitmap, so they
// are deleted here.
CDrawNavDepDlg::~CDrawNavDepDlg() {
    for (HBITMAP& bitmap : m_hStyleBitmaps)
        if (bitmap) {
            ::DeleteObject(bitmap);
            bitmap = nullptr;
        }
}

BEGIN_MESSAGE_MAP(CDrawNavDepDlg, CDialog)
    ON_BN_CLICKED(IDC_NAVDEP_LOWCOLOR, &CDrawNavDepDlg::OnLowColor)
    ON_BN_CLICKED(IDC_NAVDEP_HIGHCOLOR, &CDrawNavDepDlg::OnHighColor)
    ON_CBN_SELCHANGE(IDC_NAVDEP_FONTSIZE, &CDrawNavDepDlg::OnSelchangeFontSize)
    ON_CBN_SELCHANGE(IDC_NAVDEP_DECIMALS, &CDrawNavDepDlg::OnSelchangeDecimals)
    ON_CBN_SELCHANGE(IDC_NAVDEP_TYPE, &CDrawNavDepDlg::OnSelchangeFileType)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAVDEP_STYLE0, IDC_NAVDEP_STYLE2, &CDrawNavDepDlg::OnStyle)
    ON_BN_CLICKED(IDC_NAVDEP_BROWSE, &CDrawNavDepDlg::OnBrowse)
END_MESSAGE_MAP()

void CDrawNavDepDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAVDEP_LOWCOLOR, m_lowPicker);
    DDX_Control(pDX, IDC_NAVDEP_HIGHCOLOR, m_highPicker);
    // A depth in metres: no water is deeper than 11000 m.
    DDX_RealText(pDX, IDC_NAVDEP_THRESHOLD, m_strThreshold, -11000.0, 11000.0);
    // Maps the radio group to 0, 1 or 2, counted from its first button.
    DDX_Radio(pDX, IDC_NAVDEP_STYLE0, m_nStyle);
    DDX_Text(pDX, IDC_NAVDEP_PATH, m_strPath);
}

BOOL CDrawNavDepDlg::OnInitDialog() {
    // Must come first: its data exchange attaches the pickers that the SetColor calls need.
    CDialog::OnInitDialog();
    m_lowPicker.SetColor(m_crLow);
    m_highPicker.SetColor(m_crHigh);
    const UINT bitmaps[3] = {IDB_NAVDEP_STYLE0, IDB_NAVDEP_STYLE1, IDB_NAVDEP_STYLE2};
    for (int i = 0; i < 3; ++i) {
        // Loaded only once, so showing the same object again reuses the handle instead of leaking
        // the earlier one.
        if (!m_hStyleBitmaps[i]) m_hStyleBitmaps[i] = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmaps[i]));
        // Relies on the three style buttons having consecutive ids, as OnStyle does.
        if (auto* button = static_cast<CButton*>(GetDlgItem(IDC_NAVDEP_STYLE0 + i)))
            if (m_hStyleBitmaps[i]) button->SetBitmap(m_hStyleBitmaps[i]);
    }
    // The combo boxes show the members the caller set.
    CString text;
    text.Format("%d", m_nFontSize);
    // Searches from the top for an entry that begins with the number; without a match the
    // selection does not change.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NAVDEP_FONTSIZE))) combo->SelectString(-1, text);
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NAVDEP_DECIMALS))) combo->SetCurSel(m_nDecimals);
    // The default of -1 shows the box with no type chosen.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NAVDEP_TYPE))) combo->SetCurSel(m_nFileType);
    return TRUE;
}

void CDrawNavDepDlg::OnLowColor() { m_crLow = m_lowPicker.GetColor(); }

void CDrawNavDepDlg::OnHighColor() { m_crHigh = m_highPicker.GetColor(); }

void CDrawNavDepDlg::OnSelchangeFontSize() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NAVDEP_FONTSIZE));
    // Without a selection there is no text to read, and the earlier size stays.
    if (!combo || combo->GetCurSel() < 0) return;
    CString text;
    combo->GetLBText(combo->GetCurSel(), text);
    // Stores the number shown and not the index: the entry "16" gives 16.
    m_nFontSize = std::atoi(text);
}

void CDrawNavDepDlg::OnSelchangeDecimals() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NAVDEP_DECIMALS))) m_nDecimals = combo->GetCurSel();
}

void CDrawNavDepDlg::OnSelchangeFileType() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NAVDEP_TYPE))) m_nFileType = combo->GetCurSel();
}

void CDrawNavDepDlg::OnStyle(UINT id) { m_nStyle = static_cast<int>(id - IDC_NAVDEP_STYLE0); }

void CDrawNavDepDlg::OnBrowse() {
    // Only the path changes; the other fields are checked by OK.
    CProjectFileDialog dlg(TRUE, nullptr, nullptr,
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT,
                           theApp.GetFileFilter(7), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    // Writes this one field directly, since UpdateData(FALSE) would also put the stored threshold
    // over one still being typed.
    SetDlgItemText(IDC_NAVDEP_PATH, m_strPath);
}
