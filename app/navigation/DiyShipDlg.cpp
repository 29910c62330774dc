/*
 * Edits a boat shape made of an outline, circles and line segments, and reads and writes it as a
 * ship file. m_Shape holds the data; the three lists are rebuilt from it after each edit and the
 * drawing is painted from it, so neither has to be read back as a whole. Input goes from the
 * fields, or from a click in pick mode, through a range check into the shape. Surface() supplies
 * the one geometry used for painting, clicks and zoom. m_bModified records unsaved edits and
 * decides whether closing asks first.
 */
#include "DiyShipDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "FieldChecks.h"
#include "Files.h"
#include "resource.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kFilter = "Ship Files(*.shp)|*.shp|All Files(*.*)|*.*||";
constexpr COLORREF kGrey = 0x808080;

// Language 1 selects the English texts; any other value gets the Chinese ones.
bool English() { return theApp.m_nLanguage == 1; }

// Lists show three decimals while the shape keeps the full value: 1.23456 is listed as 1.235.
CString Number(double v) {
    CString s;
    s.Format("%.3lf", v);
    return s;
}

// A point of the drawing: on a boat, within a kilometre of its reference point (m).
BOOL CheckOnBoard(CWnd* dialog, std::initializer_list<int> ids) {
    // Stops at the first field that fails, so the fields behind it are not checked in that round.
    for (int id : ids)
        if (!CheckNumberField(dialog, id, -1000.0, 1000.0)) return FALSE;
    return TRUE;
}

}  // namespace

CDiyShipDlg::CDiyShipDlg(CWnd* pParent) : CDialog(IDD_DIY_SHIP, pParent) {}

// Buttons of the dialog arrive as BN_CLICKED and the menu and toolbar as commands; the save button
// and the save command end in the same handler.
BEGIN_MESSAGE_MAP(CDiyShipDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_BN_CLICKED(IDC_DIY_PADD, &CDiyShipDlg::OnPointAdd)
    ON_BN_CLICKED(IDC_DIY_PINSERT, &CDiyShipDlg::OnPointInsert)
    ON_BN_CLICKED(IDC_DIY_PDEL, &CDiyShipDlg::OnPointDelete)
    ON_BN_CLICKED(IDC_DIY_PCLEAR, &CDiyShipDlg::OnPointClear)
    ON_BN_CLICKED(IDC_DIY_PZERO, &CDiyShipDlg::OnPointZero)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DIY_POINTS, &CDiyShipDlg::OnPointItemChanged)
    ON_BN_CLICKED(IDC_DIY_CADD, &CDiyShipDlg::OnCircleAdd)
    ON_BN_CLICKED(IDC_DIY_CCLEAR, &CDiyShipDlg::OnCircleClear)
    ON_BN_CLICKED(IDC_DIY_CZERO, &CDiyShipDlg::OnCircleZero)
    ON_BN_CLICKED(IDC_DIY_CDEL, &CDiyShipDlg::OnNothing)
    ON_BN_CLICKED(IDC_DIY_SADD, &CDiyShipDlg::OnSegmentAdd)
    ON_BN_CLICKED(IDC_DIY_SCLEAR, &CDiyShipDlg::OnSegmentClear)
    ON_BN_CLICKED(IDC_DIY_SZERO, &CDiyShipDlg::OnSegmentZero)
    ON_BN_CLICKED(IDC_DIY_SDEL, &CDiyShipDlg::OnNothing)
    ON_BN_CLICKED(IDC_DIY_SAVE, &CDiyShipDlg::OnFileSave)
    ON_COMMAND(ID_DIY_NEW, &CDiyShipDlg::OnFileNew)
    ON_COMMAND(ID_DIY_OPEN, &CDiyShipDlg::OnFileOpen)
    ON_COMMAND(ID_DIY_SAVE, &CDiyShipDlg::OnFileSave)
    ON_COMMAND(ID_DIY_SAVEAS, &CDiyShipDlg::OnFileSaveAs)
    ON_COMMAND(ID_DIY_ZOOMIN, &CDiyShipDlg::OnZoomIn)
    ON_COMMAND(ID_DIY_ZOOMOUT, &CDiyShipDlg::OnZoomOut)
    ON_COMMAND(ID_DIY_PICK, &CDiyShipDlg::OnPickMode)
    ON_COMMAND(ID_DIY_CROSS, &CDiyShipDlg::OnCrossLines)
    ON_COMMAND(ID_DIY_REDRAW, &CDiyShipDlg::OnRedraw)
    ON_COMMAND(ID_DIY_LAST, &CDiyShipDlg::OnNothing)
END_MESSAGE_MAP()

void CDiyShipDlg::DoDataExchange(CDataExchange* pDX) {
    // UpdateData(TRUE) replaces every one of these strings with the text on screen, so code that
    // sets one must set its control as well; SetField does both.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIY_POINTS, m_listPoints);
    DDX_Control(pDX, IDC_DIY_CIRCLES, m_listCircles);
    DDX_Control(pDX, IDC_DIY_SEGMENTS, m_listSegments);
    DDX_Text(pDX, IDC_DIY_PX, m_strPX);
    DDX_Text(pDX, IDC_DIY_PY, m_strPY);
    DDX_Text(pDX, IDC_DIY_CX, m_strCX);
    DDX_Text(pDX, IDC_DIY_CY, m_strCY);
    DDX_Text(pDX, IDC_DIY_CR, m_strCR);
    DDX_Text(pDX, IDC_DIY_FX, m_strFX);
    DDX_Text(pDX, IDC_DIY_FY, m_strFY);
    DDX_Text(pDX, IDC_DIY_TX, m_strTX);
    DDX_Text(pDX, IDC_DIY_TY, m_strTY);
}

BOOL CDiyShipDlg::OnInitDialog() {
    // The base call attaches the lists, which the column setup below needs.
    CDialog::OnInitDialog();
    if (m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) &&
        m_wndToolBar.LoadToolBar(IDR_TOOLBAR_DIYSHIP))
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    // May stay null; OnMouseMove then falls back to the system cross.
    m_hPickCursor = AfxGetApp() ? AfxGetApp()->LoadCursor(IDC_CURSOR_PICK) : nullptr;

    const DWORD ex = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    m_listPoints.SetExtendedStyle(ex);
    m_listCircles.SetExtendedStyle(ex);
    m_listSegments.SetExtendedStyle(ex);
    m_listPoints.InsertColumn(0, "X", LVCFMT_LEFT, 60);
    m_listPoints.InsertColumn(1, "Y", LVCFMT_LEFT, 60);
    const char* circleHeads[] = {English() ? "X" : "圆心(X)", English() ? "Y" : "圆心(Y)", English() ? "Radius" : "半径(R)"};
    for (int c = 0; c < 3; ++c) m_listCircles.InsertColumn(c, circleHeads[c], LVCFMT_LEFT, 50);
    const char* segmentHeads[] = {English() ? "X1" : "起点(X)", English() ? "Y1" : "起点(Y)", English() ? "X2" : "终点(X)",
                                  English() ? "Y2" : "终点(Y)"};
    for (int c = 0; c < 4; ++c) m_listSegments.InsertColumn(c, segmentHeads[c], LVCFMT_LEFT, 70);

    m_dZoom = 1.0;
    // These show whatever the shape already holds; a path set by the opener replaces it just
    // below.
    RefillPoints();
    RefillCircles();
    RefillSegments();
    if (!m_strPath.IsEmpty()) {
        OpenFile(m_strPath);
        m_bPickMode = FALSE;
        m_bCrossLines = FALSE;
        ShowTitle();
    }
    // Has to follow the creation of the toolbar, or its buttons would not show the initial
    // switches.
    UpdateToolButtons();
    return TRUE;
}

// Computed afresh on each call, so it always carries the current zoom. A control with a client
// area of 300 x 200 gives a rectangle from 5,40 to 305,240 in dialog coordinates.
ShipEditorSurface CDiyShipDlg::Surface() const {
    ShipEditorSurface s;
    CRect client(0, 0, 0, 0);
    if (CWnd* frame = GetDlgItem(IDC_DIY_SURFACE)) frame->GetClientRect(&client);
    s.rect = CRect(5, 40, 5 + client.Width(), 40 + client.Height());
    s.zoom = m_dZoom;
    return s;
}

// ------------------------------------------------------------------ lists

void CDiyShipDlg::RefillPoints() {
    // Without a list window there is nothing to fill, and the shape alone is kept.
    if (!m_listPoints.GetSafeHwnd()) return;
    m_listPoints.DeleteAllItems();
    // Row k always shows outline point k; inserting and deleting rely on this to use the selected
    // row as an array index.
    for (INT_PTR k = 0; k < m_Shape.outline.GetSize(); ++k) {
        const int row = m_listPoints.InsertItem(static_cast<int>(k), Number(m_Shape.outline[k].x));
        m_listPoints.SetItemText(row, 1, Number(m_Shape.outline[k].y));
    }
}

void CDiyShipDlg::RefillCircles() {
    if (!m_listCircles.GetSafeHwnd()) return;
    m_listCircles.DeleteAllItems();
    int row = 0;
    // GetNext returns the current element and moves pos on, so pos is null after the last one.
    // Rows follow the list order, which puts the newest circle on top.
    for (POSITION pos = m_Shape.circles.GetHeadPosition(); pos; ++row) {
        const ship_circle& c = m_Shape.circles.GetNext(pos);
        m_listCircles.InsertItem(row, Number(c.cx));
        m_listCircles.SetItemText(row, 1, Number(c.cy));
        m_listCircles.SetItemText(row, 2, Number(c.r));
    }
}

void CDiyShipDlg::RefillSegments() {
    if (!m_listSegments.GetSafeHwnd()) return;
    m_listSegments.DeleteAllItems();
    int row = 0;
    for (POSITION pos = m_Shape.lines.GetHeadPosition(); pos; ++row) {
        const ship_line& l = m_Shape.lines.GetNext(pos);
        m_listSegments.InsertItem(row, Number(l.x1));
        m_listSegments.SetItemText(row, 1, Number(l.y1));
        m_listSegments.SetItemText(row, 2, Number(l.x2));
        m_listSegments.SetItemText(row, 3, Number(l.y2));
    }
}

// Called after an edit of the shape, once the list has been rebuilt; the repaint skips the
// background erase because OnPaint fills the surface itself.
void CDiyShipDlg::Changed() {
    m_bModified = TRUE;
    Invalidate(FALSE);
}

// Member and control change together, so a later UpdateData(TRUE) reads back the same text.
void CDiyShipDlg::SetField(int id, CString& member, const CString& text) {
    member = text;
    SetDlgItemText(id, text);
}

// ------------------------------------------------------------------ points

void CDiyShipDlg::OnPointAdd() {
    // The check comes before UpdateData and the conversion, because atof would quietly turn
    // unusable text into 0.
    if (!CheckOnBoard(this, {IDC_DIY_PX, IDC_DIY_PY})) return;
    UpdateData(TRUE);
    // New points go to the end, where the outline continues from the previous last point.
    m_Shape.outline.Add(CFloatPoint(std::atof(m_strPX), std::atof(m_strPY), 0.0));
    RefillPoints();
    Changed();
}

void CDiyShipDlg::OnPointInsert() {
    const int sel = m_listPoints.GetNextItem(-1, LVNI_SELECTED);
    // Nothing selected gives -1; the upper test keeps the index inside the outline.
    if (sel < 0 || sel >= m_Shape.outline.GetSize()) return;
    if (!CheckOnBoard(this, {IDC_DIY_PX, IDC_DIY_PY})) return;
    UpdateData(TRUE);
    // The new point goes in front of the selected one: with A, B, C and B selected, inserting D
    // gives A, D, B, C.
    m_Shape.outline.InsertAt(sel, CFloatPoint(std::atof(m_strPX), std::atof(m_strPY), 0.0));
    RefillPoints();
    // Refilling dropped the selection. Row sel now holds the new point, so a further insert goes
    // in front of that one.
    m_listPoints.SetItemState(sel, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_listPoints.SetFocus();
    Changed();
}

void CDiyShipDlg::OnPointDelete() {
    const int sel = m_listPoints.GetNextItem(-1, LVNI_SELECTED);
    if (sel < 0 || sel >= m_Shape.outline.GetSize()) return;
    // Later points move up by one, and the refill renumbers the rows to match.
    m_Shape.outline.RemoveAt(sel);
    RefillPoints();
    Changed();
}

void CDiyShipDlg::OnPointClear() {
    // An empty list needs no question and does not count as a change.
    if (m_listPoints.GetItemCount() == 0) return;
    // Any answer but Yes keeps the points.
    if (MessageBoxById(m_hWnd, IDS_CONFIRM_CLEAR_COORDS, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    m_Shape.outline.RemoveAll();
    RefillPoints();
    Changed();
}

// Empties only the input fields; the outline and the modified flag stay as they are.
void CDiyShipDlg::OnPointZero() {
    SetField(IDC_DIY_PX, m_strPX, "");
    SetField(IDC_DIY_PY, m_strPY, "");
}

void CDiyShipDlg::OnPointItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The list also reports focus changes and lost selections; only a row that has just become
    // selected fills the fields.
    if (nm && nm->iItem >= 0 && (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED)) {
        // The text comes from the list, so the fields receive the value rounded to three decimals.
        SetField(IDC_DIY_PX, m_strPX, m_listPoints.GetItemText(nm->iItem, 0));
        SetField(IDC_DIY_PY, m_strPY, m_listPoints.GetItemText(nm->iItem, 1));
    }
    if (pResult) *pResult = 0;
}

// ------------------------------------------------------------------ circles and segments

void CDiyShipDlg::OnCircleAdd() {
    // A circle needs a radius: none, or a negative one, draws nothing the boat has.
    if (!CheckOnBoard(this, {IDC_DIY_CX, IDC_DIY_CY}) || !CheckNumberField(this, IDC_DIY_CR, 0.01, 1000)) return;
    UpdateData(TRUE);
    // Added at the head, so the newest circle appears in row 0, unlike outline points, which are
    // appended.
    m_Shape.circles.AddHead(ship_circle{std::atof(m_strCX), std::atof(m_strCY), std::atof(m_strCR)});
    RefillCircles();
    Changed();
}

// Removes the circles only; the outline and the segments stay.
void CDiyShipDlg::OnCircleClear() {
    if (MessageBoxById(m_hWnd, IDS_CONFIRM_CLEAR_COORDS, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    m_Shape.circles.RemoveAll();
    RefillCircles();
    Changed();
}

void CDiyShipDlg::OnCircleZero() {
    SetField(IDC_DIY_CX, m_strCX, "");
    SetField(IDC_DIY_CY, m_strCY, "");
    SetField(IDC_DIY_CR, m_strCR, "");
}

void CDiyShipDlg::OnSegmentAdd() {
    if (!CheckOnBoard(this, {IDC_DIY_FX, IDC_DIY_FY, IDC_DIY_TX, IDC_DIY_TY})) return;
    UpdateData(TRUE);
    // The fields give the start point first and then the end point, in the member order of
    // ship_line; the newest segment goes on top.
    m_Shape.lines.AddHead(
        ship_line{std::atof(m_strFX), std::atof(m_strFY), std::atof(m_strTX), std::atof(m_strTY)});
    RefillSegments();
    Changed();
}

void CDiyShipDlg::OnSegmentClear() {
    if (MessageBoxById(m_hWnd, IDS_CONFIRM_CLEAR_COORDS, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    m_Shape.lines.RemoveAll();
    RefillSegments();
    Changed();
}

void CDiyShipDlg::OnSegmentZero() {
    SetField(IDC_DIY_FX, m_strFX, "");
    SetField(IDC_DIY_FY, m_strFY, "");
    SetField(IDC_DIY_TX, m_strTX, "");
    SetField(IDC_DIY_TY, m_strTY, "");
}

void CDiyShipDlg::OnNothing() {}

// ------------------------------------------------------------------ files

void CDiyShipDlg::ShowTitle() { SetWindowText(LoadResString(IDS_DIY_TITLE) + platform::NativePath(m_strPath).c_str()); }

BOOL CDiyShipDlg::OpenFile(const CString& path) {
    // Read into a local shape, so a file that fails to load leaves the current drawing and its
    // path untouched.
    ShipShape read;
    if (!ReadShipFile(path, read)) {
        MessageBoxById(m_hWnd, IDS_CANT_OPEN_SHIP, MB_OK);
        return FALSE;
    }
    m_Shape = read;
    m_strPath = path;
    const INT_PTR n = m_Shape.outline.GetSize();
    if (n > 0) {
        // The fields start with the last outline point, the one a new point would be joined to.
        SetField(IDC_DIY_PX, m_strPX, Number(m_Shape.outline[n - 1].x));
        SetField(IDC_DIY_PY, m_strPY, Number(m_Shape.outline[n - 1].y));
    }
    RefillPoints();
    RefillCircles();
    RefillSegments();
    // A loaded shape starts at the initial zoom with zooming in allowed, so the buttons must be
    // updated after this.
    m_dZoom = 1.0;
    m_bZoomInAllowed = TRUE;
    // The shape now equals the file, so closing does not ask.
    m_bModified = FALSE;
    UpdateToolButtons();
    ShowTitle();
    Invalidate(FALSE);
    return TRUE;
}

// Writes to m_strPath, so the caller must have set it.
BOOL CDiyShipDlg::SaveFile() {
    BeginWaitCursor();
    const BOOL ok = WriteShipFile(m_strPath, m_Shape);
    EndWaitCursor();
    if (!ok) {
        MessageBox(English() ? "Can't save this boat shape file!" : "无法保存船形文件！", "Quorvane", MB_OK | MB_ICONWARNING);
        // The modified flag stays as it was, so edits that did not reach the disk still count as
        // unsaved on closing.
        return FALSE;
    }
    m_bModified = FALSE;
    return TRUE;
}

BOOL CDiyShipDlg::SaveAs() {
    // FALSE makes this a save dialog, which asks before an existing file is chosen.
    CFileDialog dlg(FALSE, "shp", "ZQT Ship", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    if (dlg.DoModal() != IDOK) return FALSE;
    // Must be set before SaveFile, which takes its target from this member.
    m_strPath = dlg.GetPathName();
    const BOOL ok = SaveFile();
    ShowTitle();
    return ok;
}

void CDiyShipDlg::OnFileNew() {
    CFileDialog dlg(FALSE, "shp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    // Cancelling leaves the current drawing and path as they are.
    if (dlg.DoModal() != IDOK) return;
    // Only the target of the next save; no file is written here.
    m_strPath = dlg.GetPathName();
    m_Shape.outline.RemoveAll();
    m_dZoom = 1.0;
    m_bZoomInAllowed = TRUE;
    RefillPoints();
    m_bModified = FALSE;
    UpdateToolButtons();
    ShowTitle();
    Invalidate(FALSE);
}

void CDiyShipDlg::OnFileOpen() {
    CFileDialog dlg(TRUE, "shp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    if (dlg.DoModal() != IDOK) return;
    OpenFile(dlg.GetPathName());
}

void CDiyShipDlg::OnFileSave() {
    // A drawing without a path has no target yet, so the user is asked for one.
    if (m_strPath.IsEmpty()) SaveAs();
    else SaveFile();
}

void CDiyShipDlg::OnFileSaveAs() { SaveAs(); }

void CDiyShipDlg::OnCancel() {
    if (m_bModified) {
        const char* text = English() ? "Please save ship file!"
                                     : "船形文件已被改动，请保存后再退出!\n点击[确定]保存后退出，点击[取消]直接退出！";
        if (MessageBox(text, "Quorvane", MB_OKCANCEL) == IDOK) return;
    }
    EndDialog(IDCANCEL);
}

// ------------------------------------------------------------------ zoom, pick mode, cross lines

// A dialog has no idle update of its bar: the buttons and the menu items follow the editor's
// switches here, after every change of them.
void CDiyShipDlg::UpdateToolButtons() {
    if (m_wndToolBar.GetSafeHwnd()) {
        // Clears the given bits and sets them again only when the switch is on. For a pair such as
        // TBBS_CHECKBOX | TBBS_CHECKED both go together, so a button that is off is a plain one.
        const auto setStyle = [&](UINT id, UINT bit, BOOL on) {
            const int index = m_wndToolBar.CommandToIndex(id);
            // The toolbar has no button for this command.
            if (index < 0) return;
            const UINT style = m_wndToolBar.GetButtonStyle(index) & ~bit;
            m_wndToolBar.SetButtonStyle(index, on ? style | bit : style);
        };
        setStyle(ID_DIY_ZOOMIN, TBBS_DISABLED, !m_bZoomInAllowed);
        setStyle(ID_DIY_PICK, TBBS_CHECKBOX | TBBS_CHECKED, m_bPickMode);
        setStyle(ID_DIY_CROSS, TBBS_CHECKBOX | TBBS_CHECKED, m_bCrossLines);
    }
    // The menu repeats the same three states, so both ways to a command look alike.
    if (CMenu* menu = GetMenu()) {
        menu->EnableMenuItem(ID_DIY_ZOOMIN, MF_BYCOMMAND | (m_bZoomInAllowed ? MF_ENABLED : MF_GRAYED));
        menu->CheckMenuItem(ID_DIY_PICK, MF_BYCOMMAND | (m_bPickMode ? MF_CHECKED : MF_UNCHECKED));
        menu->CheckMenuItem(ID_DIY_CROSS, MF_BYCOMMAND | (m_bCrossLines ? MF_CHECKED : MF_UNCHECKED));
    }
}

void CDiyShipDlg::OnZoomIn() {
    // Each step multiplies by 1.2, so two steps from 1.0 give 1.44.
    if (m_bZoomInAllowed) m_dZoom *= 1.2;
    m_bPickMode = FALSE;
    // Asked with the zoom just set, so the flag tells whether the next step in is permitted.
    m_bZoomInAllowed = Surface().AllowsZoomIn(m_Shape.outline);
    UpdateToolButtons();
    Invalidate(FALSE);
}

void CDiyShipDlg::OnZoomOut() {
    m_dZoom /= 1.2;
    m_bPickMode = FALSE;
    // Zooming out can make a further step in possible again.
    m_bZoomInAllowed = Surface().AllowsZoomIn(m_Shape.outline);
    UpdateToolButtons();
    Invalidate(FALSE);
}

void CDiyShipDlg::OnPickMode() {
    m_bPickMode = !m_bPickMode;
    UpdateToolButtons();
}

// A cross still on screen is taken away by the next mouse move, not here.
void CDiyShipDlg::OnCrossLines() {
    m_bCrossLines = !m_bCrossLines;
    UpdateToolButtons();
}

void CDiyShipDlg::OnRedraw() { Invalidate(FALSE); }

void CDiyShipDlg::DrawCross(CDC* pDC, POINT p) {
    const CRect r = Surface().rect;
    // R2_NOT inverts the pixels under the pen, so drawing the same cross twice restores the
    // picture. Each cross drawn must therefore be erased at exactly the same point, which
    // m_ptCross remembers.
    const int oldRop = pDC->SetROP2(R2_NOT);
    CPen pen(PS_DOT, 1, kGrey);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(r.left, p.y);
    pDC->LineTo(r.right, p.y);
    pDC->MoveTo(p.x, r.top);
    pDC->LineTo(p.x, r.bottom);
    pDC->SelectObject(oldPen);
    pDC->SetROP2(oldRop);
}

void CDiyShipDlg::OnMouseMove(UINT nFlags, CPoint point) {
    const bool inside = Surface().rect.PtInRect(point) != FALSE;
    if (m_bPickMode && inside) ::SetCursor(m_hPickCursor ? m_hPickCursor : ::LoadCursor(nullptr, IDC_CROSS));
    else ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // The second condition matters after cross lines are switched off: the last cross still has to
    // be removed.
    if (m_bCrossLines || m_bCrossDrawn) {
        CClientDC dc(this);
        if (m_bCrossDrawn) DrawCross(&dc, m_ptCross);  // the inverting pen takes the old cross away
        m_bCrossDrawn = FALSE;
        // The cross shows only while picking and over the surface; elsewhere the old one is just
        // taken away.
        if (m_bCrossLines && m_bPickMode && inside) {
            DrawCross(&dc, point);
            m_ptCross = point;
            m_bCrossDrawn = TRUE;
        }
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CDiyShipDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    const ShipEditorSurface surface = Surface();
    if (m_bPickMode && surface.rect.PtInRect(point)) {
        double x = 0.0, y = 0.0;
        // Turns dialog pixels into boat coordinates at the current zoom.
        surface.ToShip(point.x, point.y, &x, &y);
        CString sx, sy;
        sx.Format("%.2f", x);
        sy.Format("%.2f", y);
        // A click adds nothing to the shape. It offers the position, with two decimals, both as an
        // outline point and as a circle centre, and the matching Add button takes it over.
        SetField(IDC_DIY_PX, m_strPX, sx);
        SetField(IDC_DIY_PY, m_strPY, sy);
        SetField(IDC_DIY_CX, m_strCX, sx);
        SetField(IDC_DIY_CY, m_strCY, sy);
    }
    CDialog::OnLButtonDown(nFlags, point);
}

// The cursor chosen on mouse moves stays over the dialog itself.
BOOL CDiyShipDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // TRUE ends the handling, which would otherwise put the window class's cursor back; child
    // controls take the normal path below.
    if (pWnd == this && nHitTest == HTCLIENT) return TRUE;
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

// ------------------------------------------------------------------ painting

void CDiyShipDlg::OnPaint() {
    CPaintDC dc(this);
    const ShipEditorSurface s = Surface();
    const CRect r = s.rect;
    const CPoint c = s.Centre();
    // Left set, this flag would make the next mouse move invert a cross that is gone, and so draw
    // a stray one.
    m_bCrossDrawn = FALSE;  // the surface is painted afresh

    dc.FillSolidRect(&r, RGB(255, 255, 255));
    CRgn clip;
    clip.CreateRectRgnIndirect(&r);
    // Keeps a shape that is larger than the surface at this zoom from being drawn over the
    // controls around it.
    dc.SelectClipRgn(&clip);

    CPen axes(PS_DOT, 1, kGrey);
    CPen* oldPen = dc.SelectObject(&axes);
    // Axes through the centre of the surface, drawn first so that the shape lies over them.
    dc.MoveTo(r.left, c.y);
    dc.LineTo(r.right, c.y);
    dc.MoveTo(c.x, r.top);
    dc.LineTo(c.x, r.bottom);

    CPen arrows(PS_SOLID, 1, kGrey);
    dc.SelectObject(&arrows);
    const int l = r.left, b = r.bottom;
    // Two arrows of 30 pixels from a corner near the bottom left: to the right for starboard and
    // up for the bow. They are in pixels and do not change with the zoom.
    dc.MoveTo(l + 10, b - 10);
    dc.LineTo(l + 40, b - 10);
    dc.LineTo(l + 35, b - 5);
    dc.MoveTo(l + 40, b - 10);
    dc.LineTo(l + 35, b - 15);
    dc.MoveTo(l + 10, b - 10);
    dc.LineTo(l + 10, b - 40);
    dc.LineTo(l + 5, b - 35);
    dc.MoveTo(l + 10, b - 40);
    dc.LineTo(l + 15, b - 35);

    LOGFONT lf{};
    lf.lfHeight = 14;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    const int oldBk = dc.SetBkMode(TRANSPARENT);
    // A COLORREF keeps blue in its high byte, so this is a dark blue.
    const COLORREF oldText = dc.SetTextColor(0xC00000);
    const CString bow = LoadResString(IDS_DIY_BOW);
    const CString starboard = LoadResString(IDS_DIY_STARBOARD);
    dc.TextOut(l + 12, b - 52, bow, bow.GetLength());
    dc.TextOut(l + 38, b - 22, starboard, starboard.GetLength());
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldBk);
    // The font is a local and must be out of the device context before it is destroyed.
    dc.SelectObject(oldFont);

    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    dc.SelectObject(&blue);
    const INT_PTR n = m_Shape.outline.GetSize();
    // One point has no line to draw, so it is shown as a single pixel.
    if (n == 1) {
        dc.SetPixel(s.ToPixel(m_Shape.outline[0].x, m_Shape.outline[0].y), RGB(0, 0, 255));
    } else if (n > 1) {
        dc.MoveTo(s.ToPixel(m_Shape.outline[0].x, m_Shape.outline[0].y));
        // The last point is not joined to the first; a closed outline has to repeat its first
        // point at the end.
        for (INT_PTR k = 1; k < n; ++k) dc.LineTo(s.ToPixel(m_Shape.outline[k].x, m_Shape.outline[k].y));
    }
    // Ellipse fills with the current brush, so without this the circles would cover the lines
    // below them.
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    for (POSITION pos = m_Shape.lines.GetHeadPosition(); pos;) {
        const ship_line& seg = m_Shape.lines.GetNext(pos);
        dc.MoveTo(s.ToPixel(seg.x1, seg.y1));
        dc.LineTo(s.ToPixel(seg.x2, seg.y2));
    }
    for (POSITION pos = m_Shape.circles.GetHeadPosition(); pos;) {
        const ship_circle& circle = m_Shape.circles.GetNext(pos);
        const CPoint centre = s.ToPixel(circle.cx, circle.cy);
        // Metres times zoom, cut to whole pixels: a radius of 2.5 at zoom 1.44 gives 3.6 and is
        // drawn with 3.
        const int radius = static_cast<int>(circle.r * m_dZoom);
        dc.Ellipse(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    }
    if (oldBrush) dc.SelectObject(oldBrush);
    // Releases the local pens before their destructors run.
    dc.SelectObject(oldPen);
    dc.SelectClipRgn(nullptr);
}
