/*
 * Lists the entries of g_PlineMgrList in a table and hands back the one the user picks. Fill
 * rebuilds the rows for a kind, OnItemChanged copies the selected row into the public members, and
 * OnOK closes the dialog once a row is selected. Filtering shifts the row numbers, so the choice
 * is returned as values rather than as an index into the list.
 */
#include "PlineManagerDlg.h"

#include "BrelmontAppBase.h"
#include "resource.h"

#include <cstdlib>

CList<pline_mgr> g_PlineMgrList;

BEGIN_MESSAGE_MAP(CPlineManagerDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_CHART_KIND, &CPlineManagerDlg::OnSelKind)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CHART_LIST, &CPlineManagerDlg::OnItemChanged)
END_MESSAGE_MAP()

CPlineManagerDlg::CPlineManagerDlg(CWnd* pParent) : CDialog(IDD_PLINE_MANAGER, pParent) {}

void CPlineManagerDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHART_LIST, m_list);
    DDX_Control(pDX, IDC_CHART_KIND, m_comboKind);
}

BOOL CPlineManagerDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_list and m_comboKind to their controls;
    // the table cannot be set up before that.
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    struct Column {
        const char* heading[2];  // Chinese, English
        int width;               // dialog units
    };
    // The order is fixed: Fill writes and OnItemChanged reads these columns by number, from 0 for
    // the type to 6 for the end Y.
    static const Column kColumns[] = {{{"类型", "Type"}, 64},           {{"线名", "Name"}, 80},
                                      {{"点数", "Points"}, 48},         {{"起点坐标 X", "Start X"}, 80},
                                      {{"起点坐标 Y", "Start Y"}, 80}, {{"终点坐标 X", "End X"}, 80},
                                      {{"终点坐标 Y", "End Y"}, 80}};
    const int language = theApp.m_nLanguage == 1 ? 1 : 0;
    int col = 0;
    for (const Column& c : kColumns) {
        CRect units(0, 0, c.width, 0);
        // Converts dialog units to pixels, so the columns scale with the dialog's font.
        MapDialogRect(&units);
        m_list.InsertColumn(col++, c.heading[language], LVCFMT_CENTER, units.Width());
    }
    Fill(-1);
    return TRUE;
}

void CPlineManagerDlg::Fill(int kind) {
    const bool english = theApp.m_nLanguage == 1;
    m_list.DeleteAllItems();
    int row = 0;
    for (POSITION pos = g_PlineMgrList.GetHeadPosition(); pos;) {
        // GetNext also advances pos, so skipping a line of another kind still moves the loop on.
        const pline_mgr& line = g_PlineMgrList.GetNext(pos);
        if (kind >= 0 && line.nKind != kind) continue;
        const char* kindText = english ? "Planned line" : "计划线";
        if (line.nKind == 1) kindText = english ? "Trochoid" : "轨迹线";
        if (line.nKind == 2) kindText = english ? "Axes" : "轴线";
        m_list.InsertItem(row, kindText);
        m_list.SetItemText(row, 1, line.strName);
        CString text;
        text.Format("%d", line.nCount);
        m_list.SetItemText(row, 2, text);
        const double coords[] = {line.dStartX, line.dStartY, line.dEndX, line.dEndY};
        for (int i = 0; i < 4; ++i) {
            text.Format("%.3lf", coords[i]);
            m_list.SetItemText(row, 3 + i, text);
        }
        ++row;
    }
}

// List index 0 becomes -1 and shows all, index 2 becomes kind 1. With nothing selected the result
// is -2, which also shows all, as Fill filters from 0 upwards.
void CPlineManagerDlg::OnSelKind() {
    // "1. all", "2. planned", "3. track", "4. axis".
    Fill(m_comboKind.GetCurSel() - 1);
}

// Also runs when a row loses its selection; the loop then finds none and the members keep the
// previous row. OnOK therefore tests the selection itself and not these members.
void CPlineManagerDlg::OnItemChanged(NMHDR*, LRESULT* pResult) {
    for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos;) {
        const int row = m_list.GetNextSelectedItem(pos);
        m_strName = m_list.GetItemText(row, 1);
        m_nCount = std::atoi(m_list.GetItemText(row, 2));
        m_dStartX = std::atof(m_list.GetItemText(row, 3));
        m_dStartY = std::atof(m_list.GetItemText(row, 4));
        m_dEndX = std::atof(m_list.GetItemText(row, 5));
        m_dEndY = std::atof(m_list.GetItemText(row, 6));
    }
    if (pResult) *pResult = 0;
}

void CPlineManagerDlg::OnOK() {
    if (m_list.GetSelectedCount() == 0) {
        // The same text in both languages.
        AfxMessageBox("请选择一条线!");
        return;
    }
    // Closes without the base OnOK and its data exchange, as OnItemChanged has already stored the
    // choice.
    EndDialog(IDOK);
}
