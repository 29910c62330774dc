/*
 * Calibrates a site from pairs of points, each a WGS-84 position and the same point's grid
 * coordinates and height. The list control's texts are the only store of the points: they are
 * loaded from a file on opening, edited through the fields and written back on Cancel. OnSolve
 * projects the rows, fits a horizontal transform and then a height plane, and leaves two records,
 * their solved flags and a text of concerns. OnUse copies the solved records into the project's
 * global parameters, asking first when there are concerns.
 */
#include "PointCheckDlg.h"

#include "AngleFields.h"
#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "CoordSysUi.h"
#include "DKestromOcx.h"
#include "DialogCheckIds.h"
#include "FieldLimits.h"
#include "MainFrameLink.h"
#include "ProjectCoordinates.h"

#include <vector>

BEGIN_MESSAGE_MAP(CPointCheckDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_POINT_LIST, &CPointCheckDlg::OnItemChanged)
    ON_BN_CLICKED(IDC_ADD, &CPointCheckDlg::OnAdd)
    ON_BN_CLICKED(IDC_MODIFY, &CPointCheckDlg::OnModify)
    ON_BN_CLICKED(IDC_DELETE, &CPointCheckDlg::OnDelete)
    ON_BN_CLICKED(IDC_CLEAR, &CPointCheckDlg::OnClear)
    ON_BN_CLICKED(IDC_H_CHECK, &CPointCheckDlg::OnHCheck)
    ON_BN_CLICKED(IDC_V_CHECK, &CPointCheckDlg::OnVCheck)
    ON_BN_CLICKED(IDC_SOLVE, &CPointCheckDlg::OnSolve)
END_MESSAGE_MAP()

namespace {

// What each column of a control point must hold (the name is free): an angle, a height, a grid
// coordinate.
CellRule ColumnRule(int column) {
    // The columns follow the order of FieldRow; the two heights, columns 3 and 6, take the
    // default.
    switch (column) {
    case 1: return AngleCell(AngleKind::Latitude);
    case 2: return AngleCell(AngleKind::Longitude);
    case 0: return AnyTextCell();
    case 4: return NumberCell(-kGridNorthLimit, kGridNorthLimit);
    case 5: return NumberCell(-kGridEastLimit, kGridEastLimit);
    default: return NumberCell(kHeightLowest, kHeightHighest);
    }
}

CString Fixed(double value, int decimals) {
    CString text;
    text.Format("%.*f", decimals, value);
    return text;
}

// A text of the string table with %1, %2, ... replaced by the values.
CString FormatCalibText(UINT id, std::initializer_list<CString> values) {
    CString text = LoadResString(id);
    int at = 1;
    for (const CString& value : values) {
        CString mark;
        // The format gives %1, %2 and so on. The calls here pass three values at most, so no mark
        // is the beginning of another, as %1 would be of %10.
        mark.Format("%%%d", at++);
        text.Replace(mark, value);
    }
    return text;
}

// Null when there is no main frame, so callers test it before each call.
CDKestromOcx* MainControl() {
    IMainFrameLink* frame = GetMainFrameLink();
    return frame ? &frame->GetKestromOcx() : nullptr;
}

}  // namespace

CPointCheckDlg::CPointCheckDlg(CWnd* pParent) : CDialog(IDD, pParent), m_strB("0"), m_strL("0"), m_strH("0.000"),
    m_strN("0.000000"), m_strE("0.000000"), m_strRefH("0.000") {
    m_solvers.hCheck = [](LONG n, double* a, double* b, double* c, double* d, double* r) {
        if (CDKestromOcx* ocx = MainControl()) ocx->bHCheck(n, a, b, c, d, r);
    };
    m_solvers.vCheck = [](LONG n, double* a, double* b, double* c, double* d, double* r) {
        if (CDKestromOcx* ocx = MainControl()) ocx->bVCheck(n, a, b, c, d, r);
    };
}

void CPointCheckDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_POINT_LIST, m_list);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_WGS_B, m_strB);
    DDX_Text(pDX, IDC_WGS_L, m_strL);
    DDX_Text(pDX, IDC_WGS_H, m_strH);
    DDX_Text(pDX, IDC_REF_N, m_strN);
    DDX_Text(pDX, IDC_REF_E, m_strE);
    DDX_Text(pDX, IDC_REF_H, m_strRefH);
    DDX_Text(pDX, IDC_H_RESULT, m_strHResult);
    DDX_Text(pDX, IDC_V_RESULT, m_strVResult);
    DDX_Check(pDX, IDC_H_CHECK, m_bHCheck);
    DDX_Check(pDX, IDC_V_CHECK, m_bVCheck);
}

BOOL CPointCheckDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The two angle edits are subclassed once the dialog's controls exist, that is after the base
    // call.
    m_editB.SubclassDlgItem(IDC_WGS_B, this);
    m_editL.SubclassDlgItem(IDC_WGS_L, this);
    // The columns must be there before the points are loaded, because SetRow writes into all of
    // them.
    InitPointList();
    LoadControlPoints();
    return TRUE;
}

void CPointCheckDlg::InitPointList() {
    // Single selection lets SelectedRow give one answer, and the selection stays visible while the
    // user types in the fields.
    m_list.ModifyStyle(0, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const BOOL english = theApp.m_nLanguage == 1;
    const char* names[] = {english ? "Name" : "名字", "W.B", "W.L", "W.H", "R.N", "R.E", "R.H"};
    const int widths[] = {40, 100, 100, 48, 80, 80, 48};
    for (int i = 0; i < 7; ++i) m_list.InsertColumn(i, names[i], LVCFMT_CENTER, widths[i]);
    // Each pair's residuals after a solve, beside the seven texts of the point.
    m_list.InsertColumn(kHResidualColumn, LoadResString(IDS_CALIB_H_RESIDUAL), LVCFMT_CENTER, 64);
    m_list.InsertColumn(kVResidualColumn, LoadResString(IDS_CALIB_V_RESIDUAL), LVCFMT_CENTER, 64);
}

void CPointCheckDlg::LoadControlPoints() {
    for (const auto& row : LoadControlPointFile(kFileName)) AppendRow(row);
}

void CPointCheckDlg::SaveControlPoints() {
    std::vector<ControlPointRow> rows;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        ControlPointRow row;
        // Only the seven texts of the point are kept; the residual columns belong to a solve and
        // are left out.
        for (int c = 0; c < 7; ++c) row[c] = m_list.GetItemText(i, c);
        rows.push_back(row);
    }
    SaveControlPointFile(kFileName, rows);  // an unwritable file is passed over
}

ControlPointRow CPointCheckDlg::FieldRow() const {
    // The values as they were checked, without the blanks typed around them.
    ControlPointRow row = {m_strName, m_strB, m_strL, m_strH, m_strN, m_strE, m_strRefH};
    // Starts at 1, so the name in column 0 keeps its blanks.
    for (size_t c = 1; c < row.size(); ++c) row[c].Trim();
    return row;
}

void CPointCheckDlg::AppendRow(const ControlPointRow& row) {
    const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
    SetRow(index, row);
}

void CPointCheckDlg::SetRow(int index, const ControlPointRow& row) {
    for (int c = 0; c < 7; ++c) m_list.SetItemText(index, c, row[c]);
    // A changed point has no residual until the next solve.
    m_list.SetItemText(index, kHResidualColumn, "");
    m_list.SetItemText(index, kVResidualColumn, "");
}

// Gives -1 when no row is selected.
int CPointCheckDlg::SelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CPointCheckDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The notice also comes when a row loses its selection; only a row that is now selected fills
    // the fields.
    if (nm && nm->iItem >= 0 && (nm->uNewState & LVIS_SELECTED)) {
        CString* fields[] = {&m_strName, &m_strB, &m_strL, &m_strH, &m_strN, &m_strE, &m_strRefH};
        for (int c = 0; c < 7; ++c) *fields[c] = m_list.GetItemText(nm->iItem, c);
        UpdateData(FALSE);
    }
    if (pResult) *pResult = 0;
}

BOOL CPointCheckDlg::CheckFields() {
    // The checks stop at the first field that fails. They read the controls themselves, so Add and
    // Modify call this before UpdateData brings the texts into the members.
    return CheckAngleFields(this, {{IDC_WGS_B, AngleKind::Latitude}, {IDC_WGS_L, AngleKind::Longitude}}) &&
           CheckNumberField(this, IDC_WGS_H, kHeightLowest, kHeightHighest) &&
           CheckNumberField(this, IDC_REF_N, -kGridNorthLimit, kGridNorthLimit) &&
           CheckNumberField(this, IDC_REF_E, -kGridEastLimit, kGridEastLimit) &&
           CheckNumberField(this, IDC_REF_H, kHeightLowest, kHeightHighest);
}

// Checks the rows again before a solve, since those read from the file never went through
// CheckFields. It stops at the first bad cell and names it by row number, counted from 1, and
// column header.
BOOL CPointCheckDlg::CheckRows() {
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        for (int c = 0; c < 7; ++c) {
            const CString refusal = ColumnRule(c)(m_list.GetItemText(i, c));
            if (refusal.IsEmpty()) continue;
            // Selecting the row also brings its texts into the edit fields through OnItemChanged,
            // ready to be corrected.
            m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(i, FALSE);
            LVCOLUMN column{};
            char header[32] = {};
            column.mask = LVCF_TEXT;
            column.pszText = header;
            column.cchTextMax = sizeof header;
            m_list.GetColumn(c, &column);
            AfxMessageBox(CellRefusalText(i + 1, header, refusal), MB_ICONEXCLAMATION);
            return FALSE;
        }
    return TRUE;
}

void CPointCheckDlg::OnAdd() {
    if (!CheckFields()) return;
    UpdateData(TRUE);
    AppendRow(FieldRow());
}

void CPointCheckDlg::OnModify() {
    if (!CheckFields()) return;
    UpdateData(TRUE);
    const int row = SelectedRow();
    if (row >= 0) SetRow(row, FieldRow());
}

void CPointCheckDlg::OnDelete() {
    const int row = SelectedRow();
    if (row >= 0) m_list.DeleteItem(row);
}

void CPointCheckDlg::OnClear() {
    if (m_list.GetItemCount() > 0 && AfxMessageBox("Delete all data?", MB_YESNO) == IDYES) m_list.DeleteAllItems();
}

void CPointCheckDlg::OnHCheck() {
    // The member is flipped and then shown, so the check box follows the member.
    m_bHCheck = !m_bHCheck;
    UpdateData(FALSE);
}

void CPointCheckDlg::OnVCheck() {
    m_bVCheck = !m_bVCheck;
    UpdateData(FALSE);
}

void CPointCheckDlg::OnSolve() {
    const int n = m_list.GetItemCount();
    // With no points the results of an earlier solve stay as they are.
    if (n < 1) return;
    // A point no datum can place (a latitude beyond 90 degrees, a text for a number) would be
    // solved as some other point: nothing is solved until it is put right.
    if ((m_bHCheck || m_bVCheck) && !CheckRows()) return;
    // Parallel arrays with one entry per list row: src holds the WGS-84 points after projection,
    // dst the grid coordinates and heights typed for them. Residuals and concerns refer to list
    // rows by the same index.
    std::vector<double> srcX(n, 0.0), srcY(n, 0.0), srcH(n, 0.0), dstN(n, 0.0), dstE(n, 0.0), dstH(n, 0.0);
    for (int i = 0; i < n; ++i) {
        const BLH wgs84(FieldTextToLatitude(FieldTextToColonForm(m_list.GetItemText(i, 1))),
                        FieldTextToLongitude(FieldTextToColonForm(m_list.GetItemText(i, 2))),
                        TextToDouble(m_list.GetItemText(i, 3)));
        // The position is first moved to the local ellipsoid; the assignment to grid then projects
        // it.
        BLH local;
        Wgs84ToLocalBlh(wgs84, &local);
        XYH grid;
        grid = local;  // the projection alone: no plane transform or height fit of the project
        srcX[i] = grid.x;
        srcY[i] = grid.y;
        srcH[i] = grid.h;
        dstN[i] = TextToDouble(m_list.GetItemText(i, 4));
        dstE[i] = TextToDouble(m_list.GetItemText(i, 5));
        dstH[i] = TextToDouble(m_list.GetItemText(i, 6));
    }
    // Fresh zeroed records replace those of the last solve, so a fit that fails now cannot leave
    // old numbers for Use.
    m_pHRecord = std::make_unique<HorizontalRecord>();
    m_pVRecord = std::make_unique<VerticalRecord>();
    m_pHRecord->fill(0.0);
    m_pVRecord->fill(0.0);
    // Each flag starts as the fit asked for and is cleared below when that fit turns out doubtful.
    m_bHSolved = m_bHCheck;
    m_bVSolved = m_bVCheck;
    m_strConcerns.Empty();
    if (!m_bHCheck && !m_bVCheck) return;
    // A fit from too few points, or from points that coincide or (for the height plane) lie on
    // or nearly on one line, has no trustworthy answer: it is said why, and Use installs nothing
    // for it.
    CString doubts;
    const auto addDoubt = [&](FitDoubt doubt, UINT tooFew, UINT singular, const std::vector<double>& x,
                              const std::vector<double>& y) {
        // Adds one line for each doubtful fit, so both can be told in a single message. A thin
        // layout is explained with its measured spread, the other doubts with the number of
        // points.
        if (doubt == FitDoubt::None) return;
        CString text;
        if (doubt == FitDoubt::Thin) {
            const PointSpread spread = SpreadOf(x, y);
            text = FormatCalibText(IDS_CALIB_THIN_V, {Fixed(spread.along, 3), Fixed(spread.across, 3),
                                                      Fixed(kCalibLeastAcross * 100, 0)});
        } else {
            text = FormatCalibText(doubt == FitDoubt::TooFew ? tooFew : singular, {Fixed(n, 0)});
        }
        doubts += (doubts.IsEmpty() ? "" : "\n") + text;
    };
    FitDoubt hDoubt = FitDoubt::None, vDoubt = FitDoubt::None;
    std::vector<double> hResiduals, vResiduals;
    if (m_bHCheck) {
        hDoubt = HorizontalFitDoubt(srcX, srcY, dstN, dstE);
        if (hDoubt == FitDoubt::None) {
            // The solver takes the grid coordinates first and the projected ones second, the
            // reverse of HorizontalFitDoubt and HorizontalResiduals. All are plain double
            // pointers, so the compiler would not notice a swap.
            if (m_solvers.hCheck)
                m_solvers.hCheck(n, dstN.data(), dstE.data(), srcX.data(), srcY.data(), m_pHRecord->data());
            // A record with an infinite or undefined number is treated like points that allow no
            // solution.
            if (!RecordIsFinite(*m_pHRecord)) hDoubt = FitDoubt::Singular;
        }
        addDoubt(hDoubt, IDS_CALIB_TOO_FEW_H, IDS_CALIB_SINGULAR_H, srcX, srcY);
        if (hDoubt == FitDoubt::None) {
            // Must come before the next line, which overwrites srcX and srcY with their
            // transformed positions; taken afterwards, the residuals would start from points
            // already moved.
            hResiduals = HorizontalResiduals(srcX, srcY, dstN, dstE, *m_pHRecord);
            for (int i = 0; i < n; ++i) PlaneFourParams(srcX[i], srcY[i], &srcX[i], &srcY[i], *m_pHRecord);
        }
    }
    if (m_bVCheck) {
        // After a good horizontal fit the height plane is fitted over the transformed positions,
        // otherwise over the projected ones. This is why the horizontal part runs first.
        vDoubt = VerticalFitDoubt(srcX, srcY);
        if (vDoubt == FitDoubt::None && m_solvers.vCheck) {
            m_solvers.vCheck(n, srcX.data(), srcY.data(), srcH.data(), dstH.data(), m_pVRecord->data());
            if (!RecordIsFinite(*m_pVRecord)) vDoubt = FitDoubt::Singular;
        }
        addDoubt(vDoubt, IDS_CALIB_TOO_FEW_V, IDS_CALIB_SINGULAR_V, srcX, srcY);
        if (vDoubt == FitDoubt::None) vResiduals = VerticalResiduals(srcX, srcY, srcH, dstH, *m_pVRecord);
    }
    // A doubtful fit loses its solved flag, which OnUse tests, and its record goes back to zeros,
    // which the result text then shows.
    if (hDoubt != FitDoubt::None) {
        m_bHSolved = 0;
        m_pHRecord->fill(0.0);
    }
    if (vDoubt != FitDoubt::None) {
        m_bVSolved = 0;
        m_pVRecord->fill(0.0);
    }
    // A fit that was not made or is in doubt has an empty vector here, and that blanks its column.
    ShowResiduals(hResiduals, vResiduals);
    // A result beyond what a site calibration meets is shown with its numbers; Use asks first.
    std::vector<FitConcern> concerns;
    if (m_bHSolved) concerns = JudgeHorizontalFit(*m_pHRecord, hResiduals);
    if (m_bVSolved)
        for (const FitConcern& c : JudgeVerticalFit(*m_pVRecord, vResiduals)) concerns.push_back(c);
    // Every concern begins with a line break, so the text can follow the heading of the message
    // directly; OnUse cuts the first break off.
    for (const FitConcern& c : concerns) m_strConcerns += "\n" + ConcernText(c);
    const BOOL english = theApp.m_nLanguage == 1;
    m_strHResult = HorizontalResultText(*m_pHRecord, english);
    m_strVResult = VerticalResultText(*m_pVRecord, english);
    // The fields are updated before the messages, so the numbers can be seen while a message is
    // open.
    UpdateData(FALSE);
    if (!doubts.IsEmpty()) AfxMessageBox(doubts, MB_ICONEXCLAMATION);
    if (!m_strConcerns.IsEmpty()) AfxMessageBox(LoadResString(IDS_CALIB_WARNINGS) + m_strConcerns, MB_ICONEXCLAMATION);
}

void CPointCheckDlg::ShowResiduals(const std::vector<double>& h, const std::vector<double>& v) {
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        const size_t at = static_cast<size_t>(i);
        // A row beyond the end of the vector gets an empty text, which clears the residual of an
        // earlier solve.
        m_list.SetItemText(i, kHResidualColumn, at < h.size() ? Fixed(h[at], 3) : CString());
        m_list.SetItemText(i, kVResidualColumn, at < v.size() ? Fixed(v[at], 3) : CString());
    }
    // A residual of kilometres is shown whole, like one of millimetres.
    for (int column : {kHResidualColumn, kVResidualColumn}) {
        const int width = m_list.GetColumnWidth(column);
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
        // Automatic sizing may only widen a column: if 64 pixels shrink to 50 the 64 are put back,
        // while 90 stay.
        if (m_list.GetColumnWidth(column) < width) m_list.SetColumnWidth(column, width);
    }
}

CString CPointCheckDlg::ConcernText(const FitConcern& c) const {
    // A negative row means that the concern is about the whole fit and has no point to name.
    const CString point = c.row >= 0 ? m_list.GetItemText(c.row, 0) : CString();
    switch (c.kind) {
    case FitConcernKind::Scale:
        // The scale is shown as it is and as its distance from 1 in parts per million: 1.00025
        // gives "1.000250" and "250".
        return FormatCalibText(IDS_CALIB_WARN_SCALE,
                               {Fixed(c.value, 6), Fixed((c.value - 1.0) * 1e6, 0), Fixed(kCalibScaleLimitPpm, 0)});
    case FitConcernKind::HorizontalResidual:
        return FormatCalibText(IDS_CALIB_WARN_H_RESIDUAL, {point, Fixed(c.value, 3), Fixed(kCalibResidualLimit, 2)});
    case FitConcernKind::Slope:
        return FormatCalibText(IDS_CALIB_WARN_SLOPE, {Fixed(c.value, 2), Fixed(kCalibSlopeLimitPpm, 0)});
    case FitConcernKind::VerticalResidual:
        return FormatCalibText(IDS_CALIB_WARN_V_RESIDUAL, {point, Fixed(c.value, 3), Fixed(kCalibResidualLimit, 2)});
    }
    return CString();
}

void CPointCheckDlg::OnOK() { OnUse(); }

void CPointCheckDlg::OnUse() {
    // A fit is installed only when it is still ticked and was solved; clearing its box after the
    // solve keeps it out.
    const bool installs = (m_bHCheck && m_bHSolved && m_pHRecord) || (m_bVCheck && m_bVSolved && m_pVRecord);
    if (installs && !m_strConcerns.IsEmpty()) {
        CString question = LoadResString(IDS_CALIB_USE_DESPITE);
        // Drops the line break in front of the first concern.
        CString listed = m_strConcerns.Mid(1);
        question.Replace("%1", listed);
        // No is the default button, so pressing Enter alone does not install a questionable fit;
        // any answer but Yes leaves the dialog open with nothing changed.
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return;
    }
    if (m_bHCheck && m_bHSolved && m_pHRecord) {
        // Entries 0 to 5 of the record are copied in this fixed order, and the flag switches the
        // transform on. When the horizontal fit is not installed, the flag and the parameters keep
        // their present values.
        const HorizontalRecord& r = *m_pHRecord;
        g_bFourParam = 1;
        g_FourParam.dX0 = r[0];
        g_FourParam.dY0 = r[1];
        g_FourParam.dDx = r[2];
        g_FourParam.dDy = r[3];
        g_FourParam.dAngle = r[4];
        g_FourParam.dK = r[5];
    }
    if (m_bVCheck && m_bVSolved && m_pVRecord) {
        // The same for the height plane, with the five entries 0 to 4; the two fits are installed
        // independently of each other.
        const VerticalRecord& r = *m_pVRecord;
        g_bElevFit = 1;
        g_ElevFit.dX0 = r[0];
        g_ElevFit.dY0 = r[1];
        g_ElevFit.dA0 = r[2];
        g_ElevFit.dA1 = r[3];
        g_ElevFit.dA2 = r[4];
    }
    EndDialog(IDOK);
}

void CPointCheckDlg::OnCancel() {
    // The points are read from the list control, so they are saved before the dialog is closed.
    SaveControlPoints();
    CDialog::OnCancel();
}
