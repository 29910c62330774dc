/*
 * Lets the user choose the shown data items, the colours and the font of an information view, with
 * a live preview. The members hold the working values: handlers copy each pick into them and
 * invalidate, and DrawPreview paints from them. Item visibility lives in m_items, from which the
 * two list boxes are rebuilt. Opening builds the items, loads the settings and then fills the
 * controls; OK reads the controls back and writes the settings, so leaving by Cancel writes
 * nothing.
 */
#include "ViewCustomDlg.h"

#include "BrelmontAppBase.h"

#include <cstdlib>

namespace {

constexpr int kListHidden = 1112;
constexpr int kListShown = 1113;
constexpr int kShowAll = 1114;
constexpr int kShowSelected = 1115;
constexpr int kHideSelected = 1116;
constexpr int kHideAll = 1117;
constexpr int kRestore = 1123;
constexpr int kPickName = 1126;
constexpr int kPickData = 1127;
constexpr int kPickBack = 1128;
constexpr int kSize = 1129;
constexpr int kPickOut = 1130;
constexpr int kFace = 1131;
constexpr int kPreviewFrame = 1061;
constexpr UINT kProjectText = 65401;
constexpr UINT kDataText = 65402;
constexpr const char* kSection = "Customize View";

// String ids of the items in their fixed order; the position is the one in "Units".
constexpr UINT kItemStrings[CViewCustomDlg::kItemCount] = {
    65301, 65302, 65303, 65304, 65305, 65312, 65313, 65309, 65310, 65306,
    65307, 65315, 65316, 65314, 65318, 65320, 65317, 65321, 65322};

// The fallback stands in for a missing key only; a key present but empty comes back as empty text,
// which atoi turns into 0. A value is cut at 255 characters.
CString ReadKey(const CString& ini, const char* key, const char* fallback) {
    char buffer[256] = {};
    GetPrivateProfileString(kSection, key, fallback, buffer, sizeof buffer, ini);
    return buffer;
}

// Colours are stored as decimal text. A COLORREF of three bytes is at most 16777215, so it fits an
// int and atoi reads it back unchanged.
void WriteNumber(const CString& ini, const char* key, long long value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    WritePrivateProfileString(kSection, key, text, ini);
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewCustomDlg, CDialog)
    ON_BN_CLICKED(kShowAll, &CViewCustomDlg::OnShowAll)
    ON_BN_CLICKED(kShowSelected, &CViewCustomDlg::OnShowSelected)
    ON_BN_CLICKED(kHideSelected, &CViewCustomDlg::OnHideSelected)
    ON_BN_CLICKED(kHideAll, &CViewCustomDlg::OnHideAll)
    ON_BN_CLICKED(kRestore, &CViewCustomDlg::OnRestoreDefaults)
    ON_BN_CLICKED(kPickBack, &CViewCustomDlg::OnPickBack)
    ON_BN_CLICKED(kPickOut, &CViewCustomDlg::OnPickOut)
    ON_BN_CLICKED(kPickName, &CViewCustomDlg::OnPickName)
    ON_BN_CLICKED(kPickData, &CViewCustomDlg::OnPickData)
    ON_CBN_SELCHANGE(kSize, &CViewCustomDlg::OnSelSize)
    ON_CBN_SELCHANGE(kFace, &CViewCustomDlg::OnSelFace)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDOK, &CViewCustomDlg::OnOkClicked)
END_MESSAGE_MAP()

CViewCustomDlg::CViewCustomDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CViewCustomDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPickBack, m_btnBack);
    DDX_Control(pDX, kPickOut, m_btnOut);
    DDX_Control(pDX, kPickName, m_btnName);
    DDX_Control(pDX, kPickData, m_btnData);
    DDX_Control(pDX, kSize, m_cbSize);
    DDX_Control(pDX, kListHidden, m_lstHidden);
    DDX_Control(pDX, kListShown, m_lstShown);
}

void CViewCustomDlg::BuildItemList() {
    m_items.RemoveAll();
    for (UINT id : kItemStrings) {
        CUnit unit;
        unit.m_strLabel.LoadString(id);
        unit.m_bVisible = TRUE;
        m_items.Add(unit);
    }
}

BOOL CViewCustomDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The items must exist before the settings are read, as "Units" is applied to m_items and
    // would find nothing to set.
    BuildItemList();
    LoadViewSettings(theApp.m_strIniFile);
    for (const char* size : {"9", "10", "11", "12", "13", "14", "16", "18", "20", "22", "24"})
        m_cbSize.AddString(size);
    CString size;
    size.Format("%d", m_nFontSize);
    // A stored size outside the list, such as 15, finds no entry and leaves the combo unselected;
    // ReadControls then keeps 15 unless another size is picked.
    m_cbSize.SetCurSel(m_cbSize.FindString(-1, size));
    ShowPickers();
    m_cbFace.SubclassDlgItem(kFace, this);
    m_cbFace.Initialize();
    m_cbFace.SelectFace(m_strFace);
    FillLists();
    return TRUE;
}

void CViewCustomDlg::ShowPickers() {
    m_btnBack.SetColor(m_clrBack);
    m_btnOut.SetColor(m_clrOut);
    m_btnName.SetColor(m_clrName);
    m_btnData.SetColor(m_clrData);
}

void CViewCustomDlg::LoadViewSettings(CString iniPath) {
    // A missing file keeps the members as they are, while a missing key takes the fallback given
    // here: without "Back" the background becomes 0, not the 6184542 it starts with.
    if (!PathFileExists(iniPath)) return;
    m_clrBack = static_cast<COLORREF>(std::atoi(ReadKey(iniPath, "Back", "0")));
    m_clrOut = static_cast<COLORREF>(std::atoi(ReadKey(iniPath, "Out", "16760960")));
    m_clrName = static_cast<COLORREF>(std::atoi(ReadKey(iniPath, "Name", "16777215")));
    m_clrData = static_cast<COLORREF>(std::atoi(ReadKey(iniPath, "Data", "33023")));
    m_nFontSize = std::atoi(ReadKey(iniPath, "Size", "12"));
    m_strFace = ReadKey(iniPath, "Face", "宋体");
    const CString units = ReadKey(iniPath, "Units", "1111111111111111111");
    // A text shorter than the list leaves the remaining items as they were, and a character other
    // than 0 or 1 changes nothing: with all items shown before, "10" hides just the second.
    for (int i = 0; i < units.GetLength() && i < m_items.GetSize(); ++i) {
        if (units[i] == '1') m_items[i].m_bVisible = TRUE;
        else if (units[i] == '0') m_items[i].m_bVisible = FALSE;
    }
}

void CViewCustomDlg::ReadControls() {
    m_clrBack = m_btnBack.GetColor();
    m_clrOut = m_btnOut.GetColor();
    m_clrName = m_btnName.GetColor();
    m_clrData = m_btnData.GetColor();
    // A combo without a selection keeps the value it was given.
    const int size = m_cbSize.GetCurSel();
    if (size >= 0) {
        CString text;
        m_cbSize.GetLBText(size, text);
        m_nFontSize = std::atoi(text);
    }
    const int face = m_cbFace.GetCurSel();
    if (face >= 0) m_cbFace.GetLBText(face, m_strFace);
}

void CViewCustomDlg::SaveViewSettings(CString iniPath) {
    // Read even when the file is missing, so that the members hold the final choice either way.
    ReadControls();
    if (!PathFileExists(iniPath)) return;
    WriteNumber(iniPath, "Back", m_clrBack);
    WriteNumber(iniPath, "Out", m_clrOut);
    WriteNumber(iniPath, "Name", m_clrName);
    WriteNumber(iniPath, "Data", m_clrData);
    WriteNumber(iniPath, "Size", m_nFontSize);
    WritePrivateProfileString(kSection, "Face", m_strFace, iniPath);
    CString units;
    for (int i = 0; i < m_items.GetSize(); ++i) units.AppendFormat("%d", m_items[i].m_bVisible ? 1 : 0);
    WritePrivateProfileString(kSection, "Units", units, iniPath);
}

void CViewCustomDlg::FillLists() {
    m_lstHidden.ResetContent();
    m_lstShown.ResetContent();
    for (int i = 0; i < m_items.GetSize(); ++i)
        (m_items[i].m_bVisible ? m_lstShown : m_lstHidden).AddString(m_items[i].m_strLabel);
}

// Works by label because a row number in a list box is not an index into m_items: with items 0 and
// 1 hidden, the first shown row can be item 2. Items sharing a label would switch together.
// Without a selection the lists are merely refilled.
void CViewCustomDlg::SetVisibleByLabel(CListBox& list, BOOL visible) {
    const int index = list.GetCurSel();
    if (index >= 0) {
        CString text;
        list.GetText(index, text);
        for (int i = 0; i < m_items.GetSize(); ++i)
            if (m_items[i].m_bVisible != visible && m_items[i].m_strLabel == text) m_items[i].m_bVisible = visible;
    }
    FillLists();
}

void CViewCustomDlg::OnShowAll() {
    for (int i = 0; i < m_items.GetSize(); ++i) m_items[i].m_bVisible = TRUE;
    FillLists();
}

void CViewCustomDlg::OnHideAll() {
    for (int i = 0; i < m_items.GetSize(); ++i) m_items[i].m_bVisible = FALSE;
    FillLists();
}

void CViewCustomDlg::OnShowSelected() { SetVisibleByLabel(m_lstHidden, TRUE); }
void CViewCustomDlg::OnHideSelected() { SetVisibleByLabel(m_lstShown, FALSE); }

// Restores colours and font only; the visible items stay as they are, and nothing is written until
// OK.
void CViewCustomDlg::OnRestoreDefaults() {
    m_clrBack = 6184542;
    m_clrOut = 13160660;
    m_clrName = 16777215;
    m_clrData = 13421823;
    m_nFontSize = 12;
    m_strFace = "宋体";
    ShowPickers();
    m_cbSize.SetCurSel(m_cbSize.FindString(-1, "12"));
    m_cbFace.SelectFace(m_strFace);
    Invalidate(FALSE);
}

// The preview paints from the member, not from the picker, hence the copy. No erasing is asked
// for, as DrawPreview fills its whole frame.
void CViewCustomDlg::OnPickBack() { m_clrBack = m_btnBack.GetColor(); Invalidate(FALSE); }
void CViewCustomDlg::OnPickOut() { m_clrOut = m_btnOut.GetColor(); Invalidate(FALSE); }
void CViewCustomDlg::OnPickName() { m_clrName = m_btnName.GetColor(); Invalidate(FALSE); }
void CViewCustomDlg::OnPickData() { m_clrData = m_btnData.GetColor(); Invalidate(FALSE); }

void CViewCustomDlg::OnSelSize() {
    const int index = m_cbSize.GetCurSel();
    if (index < 0) return;
    CString text;
    m_cbSize.GetLBText(index, text);
    m_nFontSize = std::atoi(text);
    Invalidate(FALSE);
}

void CViewCustomDlg::OnSelFace() {
    const int index = m_cbFace.GetCurSel();
    if (index < 0) return;
    m_cbFace.GetLBText(index, m_strFace);
    Invalidate(FALSE);
}

void CViewCustomDlg::OnPaint() {
    CPaintDC dc(this);
    DrawPreview(&dc);
}

void CViewCustomDlg::DrawPreview(CDC* pDC) {
    CWnd* frame = GetDlgItem(kPreviewFrame);
    if (frame == nullptr) return;
    CRect rc;
    frame->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, but the context belongs to the dialog's client area.
    ScreenToClient(&rc);
    pDC->FillSolidRect(&rc, m_clrOut);
    CRect inner = rc;
    inner.DeflateRect(5, 5);
    pDC->FillSolidRect(&inner, m_clrBack);

    CFont font;
    // CreatePointFont counts in tenths of a point, so size 12 is passed as 120.
    font.CreatePointFont(m_nFontSize * 10, m_strFace, pDC);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    const int y = rc.CenterPoint().y - 10;
    CString project, data;
    project.LoadString(kProjectText);
    data.LoadString(kDataText);
    pDC->SetTextColor(m_clrName);
    pDC->TextOut(inner.left, y, project);
    pDC->SetTextColor(m_clrData);
    pDC->TextOut(rc.CenterPoint().x, y, data);
    // The font must be deselected before the local CFont is destroyed.
    pDC->SelectObject(old);
}

void CViewCustomDlg::OnOkClicked() {
    // The message map sends IDOK here before the base class sees it. Saving comes first, while the
    // controls can still be read; the base call then closes the dialog.
    SaveViewSettings(theApp.m_strIniFile);
    CDialog::OnOK();
}
