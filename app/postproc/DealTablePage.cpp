#include "DealTablePage.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "PostMessages.h"

namespace {

constexpr UINT kHeaderFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
constexpr UINT kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr DWORD kGridStyle = 0x50810000;  // child, visible, tab stop, border

}  // namespace

CDealTablePage::CDealTablePage(UINT nIDTemplate, const char* section, BOOL waterline)
    : CPropertyPage(nIDTemplate), m_section(section), m_bWaterline(waterline) {}

BEGIN_MESSAGE_MAP(CDealTablePage, CPropertyPage)
    ON_BN_CLICKED(IDC_TABLE_ADD, &CDealTablePage::OnAddRow)
    ON_BN_CLICKED(IDC_TABLE_INSERT, &CDealTablePage::OnInsertRow)
    ON_BN_CLICKED(IDC_TABLE_DELETE, &CDealTablePage::OnDeleteRow)
    ON_BN_CLICKED(IDC_TABLE_CLEAR, &CDealTablePage::OnClearRows)
    ON_NOTIFY(GVN_ENDLABELEDIT, kGridId, &CDealTablePage::OnEndEditCell)
END_MESSAGE_MAP()

BOOL CDealTablePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CreateTableGrid();
    InitTableGrid();
    LoadTable(theApp.m_strParFile);
    return TRUE;
}

void CDealTablePage::CreateTableGrid() {
    CRect rect;
    if (CWnd* frame = GetDlgItem(IDC_DEAL_GRIDFRAME)) {
        frame->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    m_Grid.Create(rect, this, kGridId, kGridStyle);
}

void CDealTablePage::InitTableGrid() {
    m_Grid.SetRowCount(6);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetColumnCount(2);
    m_Grid.SetRowResize(FALSE);
    const bool english = theApp.m_nLanguage != 0;
    const char* keyTitle = m_bWaterline ? (english ? "Velocity(kn)" : "  船速(节)  ") : (english ? "Depth(M)" : "  水深(米)  ");
    const char* corrTitle = english ? "Correction" : "  改正数(米)  ";
    m_Grid.SetItemText(0, 0, keyTitle);
    m_Grid.SetItemText(0, 1, corrTitle);
    m_Grid.SetItemFormat(0, 0, kHeaderFormat);
    m_Grid.SetItemFormat(0, 1, kHeaderFormat);
    SetTableRows(DefaultCorrectionRows(m_bWaterline));
    m_Grid.AutoSizeColumns();
    Invalidate();
}

std::vector<CorrectionRow> CDealTablePage::GetTableRows() const {
    std::vector<CorrectionRow> rows;
    for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r)
        rows.push_back(CorrectionRow{m_Grid.GetItemText(r, 0), m_Grid.GetItemText(r, 1)});
    return rows;
}

void CDealTablePage::SetTableRows(const std::vector<CorrectionRow>& rows) {
    m_Grid.DeleteNonFixedRows();
    for (const CorrectionRow& row : rows) {
        int r = m_Grid.InsertRow(row.key);
        m_Grid.SetItemText(r, 1, row.correction);
        m_Grid.SetItemFormat(r, 0, kCellFormat);
        m_Grid.SetItemFormat(r, 1, kCellFormat);
    }
}

void CDealTablePage::LoadTable(const CString& parFile) {
    std::vector<CorrectionRow> rows;
    if (!ReadCorrectionRows(parFile, m_section, rows)) return;  // no file: the defaults stay
    SetTableRows(rows);
    m_Grid.AutoSizeColumns();
    Invalidate();
}

void CDealTablePage::SaveTable(const CString& parFile) {
    UpdateData(TRUE);
    WriteCorrectionRows(parFile, m_section, GetTableRows());
}

std::vector<CellRule> CDealTablePage::ColumnRules() const {
    // Keys are depths (m) or speeds, never negative; a correction of more than 100 m is no
    // deviation. A blank cell would be saved as 0 and change the table's meaning.
    return {NumberCell(0.0, m_bWaterline ? 100.0 : 11000.0), NumberCell(-100.0, 100.0)};
}

BOOL CDealTablePage::CheckTableRows() { return CheckGridCells(m_Grid, ColumnRules()); }

// A number typed is kept as the value it reads as, in the table's own form (keys as written,
// corrections with at least two decimals), without the blanks around it; a cell that is no number
// stays as typed until the sheet is confirmed, which names it.
void CDealTablePage::OnEndEditCell(NMHDR* pNotify, LRESULT* pResult) {
    *pResult = 0;
    const auto* info = reinterpret_cast<const GV_DISPINFO*>(pNotify);
    const std::vector<CellRule> rules = ColumnRules();
    if (!info || info->item.col < 0 || info->item.col >= static_cast<int>(rules.size())) return;
    const CString& text = info->item.strText;
    if (!rules[static_cast<size_t>(info->item.col)](text).IsEmpty()) return;
    const CString formed = NumberForm(info->item.col == 0 ? 0 : 2)(text);
    if (formed != text) m_Grid.SetItemText(info->item.row, info->item.col, formed);
}

BOOL CDealTablePage::OnApply() {
    m_Grid.EndEditing();
    // A cell the corrections cannot use keeps the sheet open and the saved table as it was.
    if (!CheckTableRows()) return FALSE;
    m_Grid.SortItems(CGridCtrl::pfnCellNumericCompare, 0, TRUE);
    SaveTable(theApp.m_strParFile);
    return CPropertyPage::OnApply();
}

int CDealTablePage::FocusRow() const { return m_Grid.GetFocusCell().row; }

BOOL CDealTablePage::FocusRowEditable() const {
    int r = FocusRow();
    return r >= m_Grid.GetFixedRowCount() && r <= m_Grid.GetRowCount();
}

void CDealTablePage::OnAddRow() {
    CString key;
    key.Format("%d", 5 * (m_Grid.GetRowCount() - 1));
    int r = m_Grid.InsertRow(key);
    m_Grid.SetItemFormat(r, 0, kCellFormat);
    m_Grid.SetItemFormat(r, 1, kCellFormat);
    m_Grid.Invalidate();
}

void CDealTablePage::OnInsertRow() {
    if (FocusRowEditable()) {
        int r = m_Grid.InsertRow(" ", FocusRow());
        m_Grid.SetItemFormat(r, 0, kCellFormat);
        m_Grid.SetItemFormat(r, 1, kCellFormat);
    }
    m_Grid.Invalidate();
}

void CDealTablePage::OnDeleteRow() {
    if (FocusRowEditable()) m_Grid.DeleteRow(FocusRow());
    m_Grid.Invalidate();
}

void CDealTablePage::OnClearRows() {
    if (m_Grid.GetRowCount() > m_Grid.GetFixedRowCount() && MessageBoxById(m_hWnd, IDS_WHETHER_CLEAR, MB_YESNO) == IDYES)
        m_Grid.DeleteNonFixedRows();
    m_Grid.Invalidate();
}
