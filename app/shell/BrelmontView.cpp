/*
 * Turns mouse, wheel and menu input into changes of the chart's map window, and keeps the display
 * settings, the ship model and the DXF background in step with it. A view change follows one path:
 * GetMapWindow copies the window out, the copy is altered, ApplyMapWindow fits it to the client
 * area and stores it in the document, and then the background is realigned and the chart
 * repainted. OnInitialUpdate runs LoadProjectDisplay first, since the backup timer depends on the
 * settings read there. World coordinates come as north first and east second, except where a call
 * says otherwise.
 */
#include "BrelmontView.h"

#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "ChartZoom.h"
#include "DxfDraw.h"
#include "MainFrm.h"
#include "PosXyDlg.h"
#include "AxesDlg.h"
#include "GlobalDisplayPage.h"
#include "GlobalNormalPage.h"
#include "PlaneGeometry.h"
#include "Pline.h"
#include "PropertySheetWithLogoDlg.h"
#include "RealTimeState.h"
#include "SelShipDlg.h"
#include "ShipShape.h"
#include "ShipModel.h"
#include "ViewSettings.h"
#include "resource.h"

#include <cmath>
#include <cstdlib>

namespace {
// Program cursors of the tools.
constexpr UINT kCursorLabel = 104;
constexpr UINT kCursorPoint = 188;
constexpr UINT kCursorEdit = 189;
constexpr UINT kCursorMove = 190;
constexpr UINT kCursorInsert = 191;
constexpr UINT kCursorDelete = 192;
constexpr UINT kCursorZoomWindow = 193;
constexpr UINT kCursorPan = 194;
constexpr UINT kCursorArea = 195;
constexpr UINT kCursorProperty = 196;

constexpr UINT kIdViewBorder = 33089;
constexpr UINT kIdEditChart = 32806;
constexpr UINT_PTR kOutputTimer = 3;
constexpr UINT_PTR kBackupTimer = 4;
constexpr UINT kIdGeneralSettings = 33391;
constexpr UINT kIdDisplaySettings = 33392;
constexpr UINT kIdsSystemSettings = 43296;

// Cursors are resources of the program itself, in both languages.
HCURSOR ProgramCursor(UINT id) {
    // LoadCursor returns null when the program has no such resource. The arrow then stands in,
    // because SetCursor with a null handle would take the pointer off the screen.
    HCURSOR cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
    return cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW);
}
}  // namespace

IMPLEMENT_DYNCREATE(CBrelmontView, CView)

BEGIN_MESSAGE_MAP(CBrelmontView, CView)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_COMMAND(ID_VIEW_ZOOMIN, &CBrelmontView::OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOMOUT, &CBrelmontView::OnZoomOut)
    ON_COMMAND(ID_VIEW_ZOOMWINDOW, &CBrelmontView::OnZoomWindow)
    ON_COMMAND(ID_VIEW_ZOOMALL, &CBrelmontView::OnZoomExtent)
    ON_COMMAND(ID_VIEW_ZOOMMAP, &CBrelmontView::OnViewRefresh)
    ON_COMMAND(ID_VIEW_REFRESH, &CBrelmontView::OnViewRefresh)
    ON_COMMAND(ID_VIEW_PAN, &CBrelmontView::OnViewPan)
    ON_COMMAND(ID_VIEW_GRID, &CBrelmontView::OnViewGrid)
    ON_COMMAND(ID_VIEW_SCALE, &CBrelmontView::OnViewRuler)
    ON_COMMAND(kIdViewBorder, &CBrelmontView::OnViewBorder)
    ON_COMMAND(ID_VIEW_SHOWBOAT, &CBrelmontView::OnShowBoat)
    ON_COMMAND(ID_SELECT_BOAT, &CBrelmontView::OnSelectBoatShape)
    ON_COMMAND(ID_DRAW_AXES, &CBrelmontView::OnAddAxis)
    ON_COMMAND(kIdGeneralSettings, &CBrelmontView::OnGeneralSettings)
    ON_COMMAND(kIdDisplaySettings, &CBrelmontView::OnDisplaySettings)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOMWINDOW, &CBrelmontView::OnUpdateZoomWindow)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PAN, &CBrelmontView::OnUpdateViewPan)
    ON_UPDATE_COMMAND_UI(ID_VIEW_GRID, &CBrelmontView::OnUpdateViewGrid)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SCALE, &CBrelmontView::OnUpdateViewRuler)
    ON_UPDATE_COMMAND_UI(kIdViewBorder, &CBrelmontView::OnUpdateViewBorder)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOMMAP, &CBrelmontView::OnUpdateZoomMap)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOWBOAT, &CBrelmontView::OnUpdateShowBoat)
    ON_UPDATE_COMMAND_UI(ID_LINES_MAP, &CBrelmontView::OnUpdateLinesMap)
    // ---- chart tools
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_XY_ENTER_POINT, &CChartTools::OnXYEnterPoint)
    ON_MESSAGE(WM_BACKGROUND_REPORT, &CBrelmontView::OnBackgroundReport)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    LIVE_SURVEY_MESSAGE_ENTRIES
END_MESSAGE_MAP()

CBrelmontView::CBrelmontView() {
    // A built-in ship exists from construction on; LoadProjectDisplay replaces it once the
    // settings are known.
    m_pShip = new ShipModel();
    m_pShip->m_crColor = m_crShip;
    m_pShip->m_nWidth = m_nShipLineWidth;
    // The tracker draws through these callbacks. They capture the view and look up m_pShip and
    // m_Navigation at the time of the call, so replacing either one needs no new registration.
    m_ShipTracker.m_fnDrawShip = [this](CDC* dc, double north, double east, double heading) {
        if (m_pShip) m_pShip->Draw(dc, this, north, east, heading);
    };
    m_ShipTracker.m_fnDrawNavLine = [this](CDC* dc, double n1, double e1, double n2, double e2) {
        ShipModel::DrawLine(dc, this, n1, e1, n2, e2, m_Navigation.m_nLineStyle, m_Navigation.m_crLine);
    };
    m_ShipTracker.m_fnDrawDoubleGpsMarks = [this](CDC* dc) { DrawDoubleGpsMarks(dc); };
}

// Frees what the view owns: the ship model, the background drawing and the background key. The
// coordinate dialog is a member, so just its window is destroyed, and that only if it was created.
CBrelmontView::~CBrelmontView() {
    delete m_pShip;
    if (m_pDxfDraw) {
        if (m_pDxfDraw->IsLoad()) m_pDxfDraw->Destroy();
        delete m_pDxfDraw;
    }
    delete m_pBackgroundKey;
    if (m_dlgXY.GetSafeHwnd()) m_dlgXY.DestroyWindow();
}

// The cast is unchecked and passes null through. While no document is attached the result is null,
// which is why callers test it.
CBrelmontDoc* CBrelmontView::GetDocument() const { return static_cast<CBrelmontDoc*>(m_pDocument); }

// ---- Set-up ----------------------------------------------------------------------------------

void CBrelmontView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    LoadProjectDisplay();
    // The framework can call OnInitialUpdate again for a new document in the same view; the handle
    // test keeps the dialog from being created twice. It stays hidden until a tool needs it.
    if (!m_dlgXY.GetSafeHwnd() && m_dlgXY.Create(this, this)) m_dlgXY.ShowWindow(SW_HIDE);
    // Setting up the display is not an edit of the project, so the modified state is cleared after
    // LoadProjectDisplay, not before it.
    if (CBrelmontDoc* doc = GetDocument()) doc->SetModified(FALSE);
    SetTimer(kOutputTimer, 1000, nullptr);
    // m_bBackupAuto has just been read by LoadProjectDisplay. The timer ticks once a second
    // whatever m_nBackupTime holds, and KillTimer covers a timer left running from an earlier call
    // when the option is now off.
    if (m_bBackupAuto) SetTimer(kBackupTimer, 1000, nullptr);
    else KillTimer(kBackupTimer);
    InitLiveSurvey();
}

// Works in a fixed order: defaults first, then the ini file over them, and last the ship and the
// background, which are built from the resulting values. A default set after LoadViewSettings
// would wipe out what the file said.
void CBrelmontView::LoadProjectDisplay() {
    CBrelmontDoc* doc = GetDocument();
    if (doc) {
        CRect client;
        GetClientRect(&client);
        doc->InitMapWindow(&client);
    }
    m_nTool = kToolNone;
    m_nToolStep = 0;
    m_nWorkMode = 0;
    m_bDragging = 0;
    m_bPanSwitch = FALSE;
    m_bZoomWindowSwitch = FALSE;

    m_bShowGrid = 1;
    m_bShowRuler = 1;
    m_crGrid = 0x808080;
    m_nGridSpace = 50;
    m_crBackground = 0xFFFFFF;
    m_crRuler = 0;
    m_bShowBorder = 1;
    m_crBorder = 0;
    m_crDefLine = 0;
    m_nDefLineWidth = 1;
    m_nDefLineStyle = 0;
    // A COLORREF keeps its bytes as 0x00BBGGRR, so 0x0000FF here is red, and the 0xFF0000 of the
    // text colour below is blue.
    m_crDefPoint = 0x0000FF;
    m_nDefPointSize = 8;
    m_crDefText = 0xFF0000;
    m_nDefTextHeight = 16;
    m_strDefTextFont = "宋体";
    m_nScreenMode = 0;
    m_nShipSizeMode = 0;
    m_nShipLineWidth = 1;
    m_crShip = 0x0000FF;
    m_nSpeedInterval = 5;
    m_nSpeedUnit = 1;
    m_dHeadingDistance = 0.01;
    m_bCoordOnPan = 0;
    m_ptShip = CFloatPoint();
    m_ptShipPrev = CFloatPoint();
    m_ShipTracker.m_nShipDrawn = 0;
    m_nDoubleGpsMarks = 0;
    {
        // Navigation: everything but the "always" switches goes back to its default.
        const int prevAlways = m_Navigation.m_bPreviewAlways, alertAlways = m_Navigation.m_bAlertAlways;
        m_Navigation = PointNavigation();
        m_Navigation.m_bPreviewAlways = prevAlways;
        m_Navigation.m_bAlertAlways = alertAlways;
    }

    // A fresh background object.
    if (m_pDxfDraw) {
        m_pDxfDraw->Destroy();
        delete m_pDxfDraw;
        m_pDxfDraw = nullptr;
    }
    // The flags described the object just deleted, so they restart at zero and gain one bit for
    // making the new object and another only if Create succeeds. LoadViewSettings then hands them
    // to the ini reader as its starting value.
    m_nDisplayFlags = 0;
    m_strBackgroundDxf.Empty();
    m_pDxfDraw = new CDxfDraw();
    m_nDisplayFlags |= kDxfObjectMade;
    if (m_pDxfDraw->Create()) m_nDisplayFlags |= kDxfCreated;
    ++m_nBackgroundStamp;

    m_bBackupAuto = 0;
    m_nBackupTime = 5;
    m_bDefaultShip = 0;

    // With no ini file this returns at once and the defaults above stay in force.
    LoadViewSettings(theApp.m_strIniFile);

    // The ship is rebuilt only after the settings are read, because m_bDefaultShip decides between
    // the built-in hull and the ship file.
    delete m_pShip;
    m_pShip = m_bDefaultShip ? new ShipModel() : new ShipModel(theApp.m_strShipFile);
    // The ship file is created empty at the first start: an outline that draws nothing would
    // leave the boat invisible, so the built-in hull stands in until a boat is chosen.
    if (m_pShip->m_Shape.IsEmpty()) m_pShip->SetDefault();

    // Needs the background object made above together with the path and flags that
    // LoadViewSettings may just have replaced.
    LoadBackgroundMap(m_strBackgroundDxf, m_nDisplayFlags);

    // A new ShipModel is built without the view's colour and line width, so they are handed over
    // after every replacement of the model.
    m_pShip->m_crColor = m_crShip;
    m_pShip->m_nWidth = m_nShipLineWidth;
    m_pCurGraph = nullptr;
}

// Reads the ini file into a temporary ViewSettings and copies the result into the view. An empty
// path or a missing file changes nothing. Just the four members filled before LoadSettings carry
// the view's earlier values in; the others are overwritten with whatever ViewSettings holds
// afterwards.
void CBrelmontView::LoadViewSettings(CString iniPath) {
    if (iniPath.IsEmpty() || !PathFileExists(iniPath)) return;
    ViewSettings vs;
    // Flags with a text other than "1" or "0" keep the view's value.
    vs.m_bGrid = m_bShowGrid;
    vs.m_bRuler = m_bShowRuler;
    vs.m_bOutline = m_bShowBorder;
    vs.m_nDxfState = m_nDisplayFlags;
    // The navigation settings go in by pointer, so they are not among the values copied back
    // below.
    vs.LoadSettings(iniPath, &m_Navigation);

    m_crBackground = vs.m_crBackground;
    m_crRuler = vs.m_crRuler;
    m_crGrid = vs.m_crGrid;
    m_bShowRuler = vs.m_bRuler;
    m_bShowGrid = vs.m_bGrid;
    m_nGridSpace = vs.m_nGridSpace;
    m_crDefLine = vs.m_crLine;
    m_nDefLineWidth = static_cast<short>(vs.m_nLineWidth);
    m_nDefLineStyle = static_cast<short>(vs.m_nLineStyle);
    m_crDefPoint = vs.m_crPoint;
    m_nDefPointSize = vs.m_nPointSize;
    m_crDefText = vs.m_crFont;
    m_nDefTextHeight = static_cast<short>(vs.m_nFontSize);
    m_strDefTextFont = vs.m_strFontFace;
    m_crBorder = vs.m_crOutline;
    m_bShowBorder = vs.m_bOutline;
    m_nWorkMode = vs.m_nWorkMode;
    m_nShipSizeMode = static_cast<short>(vs.m_nShipMode);
    m_nScreenMode = static_cast<short>(vs.m_nScreenMode);
    m_nShipLineWidth = vs.m_nShipWidth;
    m_crShip = vs.m_crShip;
    m_nSpeedInterval = vs.m_nSpeedSeconds;
    m_nSpeedUnit = vs.m_nSpeedUnit;
    m_dHeadingDistance = vs.m_dCourseStep;
    m_bCoordOnPan = vs.m_bShiftDialog;
    m_bBackupAuto = vs.m_bBackupAuto;
    m_nBackupTime = vs.m_nBackupTime;
    m_strBackgroundDxf = vs.m_strDxfPath;
    m_nDisplayFlags = vs.m_nDxfState;
    m_bDefaultShip = vs.m_bDefaultShip;
    m_bShowDoubleGps = vs.m_bDoubleGpsView;
}

// ---- Mapping --------------------------------------------------------------------------------

void CBrelmontView::GetMapWindow(MapWindow* out) const {
    if (!out) return;
    // A print map window, when set, wins over the document's, so whatever maps through this method
    // follows it. Without a document the caller gets the initial window, so a non-null out is
    // filled on every path.
    if (m_pPrintMapWindow) *out = *m_pPrintMapWindow;
    else if (CBrelmontDoc* doc = GetDocument()) doc->GetMapWindow(out);
    else *out = MakeInitialMapWindow(nullptr);
}

int CBrelmontView::GetFixNumber() const { return g_nFixNumber; }

// Refits the changed copy to the current client size before storing it. It neither repaints nor
// moves the background; the caller has to do both afterwards.
void CBrelmontView::ApplyMapWindow(MapWindow mw) {
    CRect client;
    GetClientRect(&client);
    mw = FitMapWindowToClient(mw, client.Width(), client.Height());
    if (CBrelmontDoc* doc = GetDocument()) doc->SetMapWindow(mw);
}

void CBrelmontView::ShowCursorPosition(CPoint pt) {
    double x = 0.0, y = 0.0;
    // ScreenToWorld gives north first and east second, so the x shown in the status bar is the
    // north value.
    ScreenToWorld(pt.x, pt.y, &x, &y);
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) frame->SetStatusXY(x, y);
}

void CBrelmontView::ShowDistance(CPoint from, CPoint to) {
    double n1 = 0.0, e1 = 0.0, n2 = 0.0, e2 = 0.0;
    ScreenToWorld(from.x, from.y, &n1, &e1);
    ScreenToWorld(to.x, to.y, &n2, &e2);
    // Plane distance in world units: 3 to the north and 4 to the east give 5. The azimuth runs
    // from the first point to the second.
    const double distance = std::sqrt((n2 - n1) * (n2 - n1) + (e2 - e1) * (e2 - e1));
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->SetStatusDistance(distance, Azimuth(n1, e1, n2, e2));
}

void CBrelmontView::SwapValues(double& a, double& b) {
    const double t = a;
    a = b;
    b = t;
}

void CBrelmontView::SwapXY(CFloatPoint& p) { SwapValues(p.x, p.y); }

void CBrelmontView::ExportGraphsText(FILE* fp) {
    if (CBrelmontDoc* doc = GetDocument()) doc->ExportGraphsText(fp);
}

// ---- Zoom and pan ---------------------------------------------------------------------------

void CBrelmontView::ZoomAboutPoint(double zoom, CPoint client) {
    MapWindow mw;
    GetMapWindow(&mw);
    // The fixed point is passed as offsets from the lower left corner. Client y grows downwards,
    // hence the subtraction from the bottom: in a rectangle of 800 by 600 starting at 0,0, the
    // point (200, 150) becomes (200, 450).
    mw = ZoomMapAboutPoint(mw, zoom, client.x - mw.rcClient.left, mw.rcClient.bottom - client.y);
    ApplyMapWindow(mw);
    // Screen positions worked out under the old map window no longer hold, so the tracker's mark
    // is reset along with the change.
    m_ShipTracker.m_nShipDrawn = 0;
    // Comes after ApplyMapWindow so that the background is aligned to the new window and not to
    // the old one.
    SyncBackgroundZoom(m_pDxfDraw);
    Invalidate(FALSE);
}

void CBrelmontView::ZoomAboutCentre(double zoom) {
    MapWindow mw;
    GetMapWindow(&mw);
    const RECT& rc = mw.rcClient;
    // The y value is measured up from the bottom because ZoomAboutPoint turns it round again. With
    // a height of 601 the half is 300, y becomes 301, and ZoomAboutPoint gets back exactly 300.
    ZoomAboutPoint(zoom, CPoint(rc.left + (rc.right - rc.left) / 2, rc.bottom - (rc.bottom - rc.top) / 2));
}

// The order argument tells how the four numbers are read: 0 means east, north, east, north, and
// another value means north, east, north, east. The smaller corner must come first. When
// FitMapToRect refuses the rectangle the map window stays as it was. Background and repaint are
// left to the caller.
void CBrelmontView::ZoomToRect(double a, double b, double c, double d, int order) {
    double minN = a, minE = b, maxN = c, maxE = d;
    if (order == 0) {
        minE = a;
        minN = b;
        maxE = c;
        maxN = d;
    }
    CRect client;
    GetClientRect(&client);
    MapWindow mw;
    GetMapWindow(&mw);
    if (!FitMapToRect(mw, minN, minE, maxN, maxE, client.Width(), client.Height())) return;
    ApplyMapWindow(mw);
    m_ShipTracker.m_nShipDrawn = 0;
}

void CBrelmontView::OnViewRefresh() {
    m_ShipTracker.m_nShipDrawn = 0;
    Invalidate(FALSE);
}

void CBrelmontView::OnZoomIn() {
    MapWindow mw;
    GetMapWindow(&mw);
    // Zooming out divides by the same factor, so one step in and one step out cancel: 3 becomes
    // 4.5 and then 3 again.
    ZoomAboutCentre(mw.dZoom * 1.5);
}

void CBrelmontView::OnZoomOut() {
    MapWindow mw;
    GetMapWindow(&mw);
    ZoomAboutCentre(mw.dZoom / 1.5);
}

// Ends editing by sending the edit command as the menu would. SendMessage returns after the
// command has been handled, so callers can set m_nTool straight afterwards without it being
// overwritten.
void CBrelmontView::LeaveEditTool() {
    if (m_nTool == kToolEdit) SendMessage(WM_COMMAND, kIdEditChart, 0);
}

void CBrelmontView::OnZoomWindow() {
    LeaveEditTool();
    m_bZoomWindowSwitch = !m_bZoomWindowSwitch;
    if (m_bZoomWindowSwitch) {
        m_nTool = kToolZoomWindow;
    } else {
        m_nTool = kToolNone;
        m_nToolStep = 0;
    }
    // Drops a drag in progress, so a rectangle begins only with the next button press.
    m_bDragging = 0;
}

// Pans in one of two ways. With m_bCoordOnPan off the command toggles the mouse tool; with it on,
// a dialog asks for a shift that is applied once, and no tool stays active.
void CBrelmontView::OnViewPan() {
    LeaveEditTool();
    if (!m_bCoordOnPan) {
        m_bPanSwitch = !m_bPanSwitch;
        if (m_bPanSwitch) {
            m_nTool = kToolPan;
        } else {
            m_nTool = kToolNone;
            m_nToolStep = 0;
        }
        m_bDragging = 0;
        return;
    }
    // The mouse tool may still be active from before the option was turned on, so it is ended,
    // together with its switch, before the dialog opens.
    if (m_nTool == kToolPan) {
        m_nTool = kToolNone;
        m_nToolStep = 0;
        m_bPanSwitch = !m_bPanSwitch;
    }
    CPosXyDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    MapWindow mw;
    GetMapWindow(&mw);
    // The shift is taken off the window's minimum, so the chart content moves by the amount
    // entered: a DX of 10 lowers dMinY by 10, and objects appear 10 units further along that axis.
    // Text that is not a number counts as 0, which means no shift.
    mw.dMinY -= std::atof(dlg.m_strDX);
    mw.dMinX -= std::atof(dlg.m_strDY);
    ApplyMapWindow(mw);
    SyncBackgroundZoom(m_pDxfDraw);
    OnViewRefresh();
}

void CBrelmontView::OnZoomExtent() {
    CBrelmontDoc* doc = GetDocument();
    if (!doc) return;
    // While the mouse is captured Windows sends no WM_SETCURSOR, so OnSetCursor cannot put a tool
    // cursor over the hourglass.
    SetCapture();
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    double minN = 1e20, minE = 1e20, maxN = -1e20, maxE = -1e20;
    const BOOL objects = doc->GetGraphExtent(&minN, &minE, &maxN, &maxE);
    // With no objects the inverted start values may come back untouched, and the swap then yields
    // -1e20 to 1e20. That is why the result of GetGraphExtent, and not the numbers, decides below
    // whether they count.
    if (minN > maxN) SwapValues(minN, maxN);
    if (minE > maxE) SwapValues(minE, maxE);
    BOOL usedDxf = FALSE;
    if (IsBackgroundShown()) {
        tag_REALRECT bound{};
        if (m_pDxfDraw->GetZoomBound(&bound)) {
            if (objects) {
                // Joins both extents: objects from 100 to 200 and a drawing from 50 to 150 give 50
                // to 200. Without objects the drawing's bounds replace the start values
                // altogether.
                minN = std::min(minN, bound.dBottom);
                maxN = std::max(maxN, bound.dTop);
                minE = std::min(minE, bound.dLeft);
                maxE = std::max(maxE, bound.dRight);
            } else {
                minN = bound.dBottom;
                maxN = bound.dTop;
                minE = bound.dLeft;
                maxE = bound.dRight;
            }
            usedDxf = TRUE;
        }
    }
    ::SetCursor(old ? old : ::LoadCursor(nullptr, IDC_ARROW));
    // Must come before the early returns below, or the view would go on holding the mouse.
    ReleaseCapture();
    if (!objects && !usedDxf) return;
    // Stops only when both spans are zero, as for a single point. A line running exactly north or
    // east has one zero span and still goes on to ZoomToRect.
    if (maxN - minN == 0.0 && maxE - minE == 0.0) return;
    ZoomToRect(minE, minN, maxE, maxN, 0);
    if (usedDxf) SyncBackgroundZoom(m_pDxfDraw);
    OnViewRefresh();
}

void CBrelmontView::OnViewGrid() {
    m_bShowGrid = !m_bShowGrid;
    OnViewRefresh();
}

void CBrelmontView::OnViewRuler() {
    m_bShowRuler = !m_bShowRuler;
    OnViewRefresh();
}

void CBrelmontView::OnViewBorder() {
    m_bShowBorder = !m_bShowBorder;
    OnViewRefresh();
}

void CBrelmontView::OnShowBoat() {
    LeaveEditTool();
    // The same two work modes enable the command in OnUpdateShowBoat; the two tests have to be
    // changed together.
    if (m_nWorkMode != 1 && m_nWorkMode != 3) return;
    if (!m_live.PositionKnown()) return;  // no fix yet: no ship to show
    MapWindow mw;
    GetMapWindow(&mw);
    // The leading colons pick the global function over a class member of that name. It works on
    // the copy, so when it returns false the copy is dropped and nothing is redrawn.
    if (!::KeepShipInView(mw, m_ptShip.x, m_ptShip.y, 2)) return;
    ApplyMapWindow(mw);
    SyncBackgroundZoom(m_pDxfDraw);
    OnViewRefresh();
}

// The check mark follows m_nTool and not the toggle switch, so it goes out as soon as another tool
// takes over.
void CBrelmontView::OnUpdateZoomWindow(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nTool == kToolZoomWindow); }
void CBrelmontView::OnUpdateViewPan(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nTool == kToolPan); }
void CBrelmontView::OnUpdateViewGrid(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bShowGrid ? 1 : 0); }
void CBrelmontView::OnUpdateViewRuler(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bShowRuler ? 1 : 0); }
void CBrelmontView::OnUpdateViewBorder(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bShowBorder ? 1 : 0); }
void CBrelmontView::OnUpdateZoomMap(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bShowBorder); }
void CBrelmontView::OnUpdateShowBoat(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nWorkMode == 1 || m_nWorkMode == 3); }
// The map deployment waits for drawing mode and the map border (its handler does nothing).
void CBrelmontView::OnUpdateLinesMap(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nWorkMode == 2 && m_bShowBorder); }

// ---- Window messages ------------------------------------------------------------------------

// The chart paints every pixel itself (off screen, copied in one step); the erase only shows the
// document's background colour until then.
BOOL CBrelmontView::OnEraseBkgnd(CDC* pDC) {
    CRect box;
    pDC->GetClipBox(&box);
    CBrush brush(GetDocument() ? GetDocument()->m_crBack : 0x808080);
    CBrush* old = pDC->SelectObject(&brush);
    pDC->PatBlt(box.left, box.top, box.Width(), box.Height(), PATCOPY);
    // A GDI object must not be deleted while it is selected, so the old brush goes back in before
    // the local one is destroyed.
    pDC->SelectObject(old);
    return TRUE;
}

void CBrelmontView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // Size messages can arrive while no document is attached, and then there is no map window to
    // refit.
    if (!GetDocument()) return;
    MapWindow mw;
    GetMapWindow(&mw);
    // The copy goes back unaltered on purpose: ApplyMapWindow refits it to the new client size.
    ApplyMapWindow(mw);
    m_ShipTracker.m_nShipDrawn = 0;
    ResyncBackgroundIfShown();
}

BOOL CBrelmontView::OnSetCursor(CWnd*, UINT, UINT) {
    HCURSOR cursor = nullptr;
    // The tool picks the cursor; for the editing tool, case 4, the step picks it in turn. A new
    // tool without a case here gets the arrow.
    switch (m_nTool) {
    case 0: cursor = m_nToolStep == 10 ? ProgramCursor(kCursorArea) : ::LoadCursor(nullptr, IDC_ARROW); break;
    case 1:
    case 10: cursor = ::LoadCursor(nullptr, IDC_CROSS); break;
    case 2: cursor = ProgramCursor(kCursorPoint); break;
    case 3: cursor = ProgramCursor(kCursorLabel); break;
    case 4:
        switch (m_nToolStep) {
        case 2: cursor = ProgramCursor(kCursorInsert); break;
        case 3: cursor = ProgramCursor(kCursorMove); break;
        case 4:
        case 5:
        case 6: cursor = ProgramCursor(kCursorDelete); break;
        case 7: cursor = ProgramCursor(kCursorProperty); break;
        default: cursor = ProgramCursor(kCursorEdit); break;
        }
        break;
    case 5: cursor = ProgramCursor(kCursorPan); break;
    case 6: cursor = ProgramCursor(kCursorZoomWindow); break;
    case 11: cursor = ProgramCursor(kCursorArea); break;
    default: cursor = ::LoadCursor(nullptr, IDC_ARROW); break;
    }
    ::SetCursor(cursor);
    // TRUE ends the handling here; the base class would set the window class cursor over the one
    // just chosen.
    return TRUE;
}

BOOL CBrelmontView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    CPoint client = pt;
    // The wheel message gives screen coordinates, unlike the button messages. A copy is converted
    // because the base class below expects pt unchanged.
    ScreenToClient(&client);
    MapWindow mw;
    GetMapWindow(&mw);
    // Only the sign of zDelta counts, so a delta of 120 and one of 240 both zoom by a single step
    // of 1.5.
    ZoomAboutPoint(zDelta > 0 ? mw.dZoom * 1.5 : mw.dZoom / 1.5, client);
    return CView::OnMouseWheel(nFlags, zDelta, pt);
}

void CBrelmontView::OnLButtonDown(UINT nFlags, CPoint point) {
    OnToolLButtonDown(nFlags, point);  // chart tools
    if (m_nTool == kToolPan || m_nTool == kToolZoomWindow) {
        // m_ptDown stays as the anchor of the drag, while m_ptLast follows the end last drawn.
        // Both start at the same place, so the first wipe in OnMouseMove covers an empty shape.
        m_ptDown = point;
        m_ptLast = point;
        m_bDragging = 1;
    }
    CView::OnLButtonDown(nFlags, point);
}

void CBrelmontView::OnMouseMove(UINT nFlags, CPoint point) {
    ShowCursorPosition(point);
    OnToolMouseMove(nFlags, point);  // chart tools
    // The button state is tested as well, because a button let go outside the window may send no
    // message to this view.
    if (m_bDragging == 1 && (nFlags & MK_LBUTTON)) {
        if (m_nTool == kToolPan) {
            // The first call repeats the line already on the screen to wipe it, and the second
            // draws the new one. m_ptLast must therefore hold exactly the end drawn last.
            DrawRubberLine(m_ptDown, m_ptLast);
            DrawRubberLine(m_ptDown, point);
            m_ptLast = point;
        } else if (m_nTool == kToolZoomWindow) {
            DrawRubberRect(m_ptDown, m_ptLast);
            DrawRubberRect(m_ptDown, point);
            m_ptLast = point;
        }
    }
    CView::OnMouseMove(nFlags, point);
}

void CBrelmontView::OnLButtonUp(UINT nFlags, CPoint point) {
    OnToolLButtonUp(nFlags, point);  // chart tools
    if (m_nTool == kToolPan && m_bDragging == 1) {
        MapWindow mw;
        GetMapWindow(&mw);
        // The chart stays put during the drag and moves once, by the whole pixel distance: pressed
        // at (100, 100) and released at (160, 80) passes 60 and -20.
        ApplyMapWindow(PanMapWindow(mw, point.x - m_ptDown.x, point.y - m_ptDown.y));
        ResyncBackgroundIfShown();
        OnViewRefresh();
        m_bDragging = 0;
    } else if (m_nTool == kToolZoomWindow && m_bDragging == 1) {
        double n1 = 0.0, e1 = 0.0, n2 = 0.0, e2 = 0.0;
        ScreenToWorld(m_ptDown.x, m_ptDown.y, &n1, &e1);
        ScreenToWorld(point.x, point.y, &n2, &e2);
        // The rectangle may be dragged in any direction, and ZoomToRect takes the first corner as
        // the smaller one, so the values are sorted here.
        if (n1 > n2) SwapValues(n1, n2);
        if (e1 > e2) SwapValues(e1, e2);
        ZoomToRect(n1, e1, n2, e2, 1);
        ResyncBackgroundIfShown();
        OnViewRefresh();
        m_bDragging = 0;
    }
    CView::OnLButtonUp(nFlags, point);
}

void CBrelmontView::ResyncBackgroundIfShown() {
    if (IsBackgroundShown()) SyncBackgroundZoom(m_pDxfDraw);
}

// ---- Settings, boat shape and axis commands ------------------------------------------------

void CBrelmontView::OnSelectBoatShape() {
    CSelShipDlg dlg(this);
    dlg.m_bUseDefault = m_bDefaultShip;
    if (dlg.DoModal() != IDOK) return;
    m_bDefaultShip = dlg.m_bUseDefault;
    if (dlg.m_strPath.IsEmpty()) return;
    delete m_pShip;
    if (m_bDefaultShip) {
        m_pShip = new ShipModel();
    } else {
        m_pShip = new ShipModel(dlg.m_strPath);
        // The chosen shape is copied to the program's own ship file, which LoadProjectDisplay
        // reads when the built-in hull is not selected.
        CopyShipFile(dlg.m_strPath, theApp.m_strShipFile);
    }
    m_pShip->m_crColor = m_crShip;
    m_pShip->m_nWidth = m_nShipLineWidth;
    m_ShipTracker.m_nShipDrawn = 0;
}

// Adds the axis and, when more lines are asked for, cross lines at equal spacing along it. The
// lines go straight into the document's array, and the document is marked modified once at the
// end.
void CBrelmontView::OnAddAxis() {
    CBrelmontDoc* doc = GetDocument();
    if (!doc) return;
    CAxesDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    const double x1 = dlg.m_dFromX, y1 = dlg.m_dFromY, x2 = dlg.m_dToX, y2 = dlg.m_dToY;
    const double d = dlg.m_dSpace, w = dlg.m_dDistance;
    const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    const double azimuth = Azimuth(x1, y1, x2, y2);
    // The azimuth counts from x towards y, so cosine goes with x and sine with y. An axis from (0,
    // 0) to (0, 100) has azimuth 90; an angle of 90 makes the cross lines point to 180, towards
    // smaller x.
    const double a = azimuth * M_PI / 180.0, b = (azimuth + dlg.m_dAngle) * M_PI / 180.0;

    auto newLine = [&](double px, double py, double ex, double ey, int kind, const CString& name) {
        auto* line = new CPline(m_crDefLine, m_nDefLineWidth, m_nDefLineStyle);
        m_pCurGraph = line;
        doc->m_arrPline.Add(line);
        line->m_arrVertex.Add(CFloatPoint(px, py, 0));
        line->m_arrVertex.Add(CFloatPoint(ex, ey, 0));
        line->m_strName = name;
        line->m_bShowName = TRUE;
        line->m_nKind = kind;
    };
    auto suffix = [&](int station, double px, double py, double ex, double ey) {
        CString text;
        if (dlg.m_bNameRule && dlg.m_nNameRule >= 1 && dlg.m_nNameRule <= 4) {
            // The first entry is a filler, so rules 1 to 4 pick the start x, start y, end x and
            // end y directly. The range test above keeps the index inside the array.
            const double values[] = {0.0, px, py, ex, ey};
            const double v = values[dlg.m_nNameRule];
            // The cast cuts the decimals off and does not round: 1234.9 gives "_1234".
            if (dlg.m_bInteger) text.Format("_%ld", static_cast<long>(v));
            else text.Format("_%.3lf", v);
        } else {
            text.Format("_%d", station);
        }
        return dlg.m_strName + text;
    };

    newLine(x1, y1, x2, y2, CPline::kAxis, dlg.m_strName);
    if (dlg.m_bMore && d > 0.0) {
        // The spacing was tested to be above zero, so the division holds. A length of 100 with a
        // spacing of 30 gives n = 3 and stations at 0, 30, 60 and 90.
        const int n = static_cast<int>(length / d);
        for (int i = 0; i <= n && i * d <= length; ++i) {
            const double px = x1 + std::cos(a) * i * d, py = y1 + std::sin(a) * i * d;
            const double ex = px + std::cos(b) * w, ey = py + std::sin(b) * w;
            newLine(px, py, ex, ey, CPline::kPlanned, suffix(i + dlg.m_nCDP, px, py, ex, ey));
        }
        // Closes the axis with a line at its end point when the last station falls short of it.
        // Spacing 30 on 100 stops at 90, so one more follows, numbered after the last; spacing 25
        // reaches 100 and needs none.
        if (n * d < length) {
            const double ex = x2 + std::cos(b) * w, ey = y2 + std::sin(b) * w;
            newLine(x2, y2, ex, ey, 3, suffix(n + 1 + dlg.m_nCDP, x2, y2, ex, ey));
        }
    }
    m_pCurGraph = nullptr;
    doc->SetModifiedFlag(TRUE);
}

void CBrelmontView::OnGeneralSettings() {
    CPropertySheetWithLogoDlg sheet(kIdsSystemSettings, this);
    sheet.SetLogoText("Quorvane");
    CGlobalNormalPage page;
    page.m_nLineColor = static_cast<int>(m_crDefLine);
    page.m_nLineWidth = m_nDefLineWidth;
    page.m_nLineStyle = m_nDefLineStyle;
    page.m_nPointColor = static_cast<int>(m_crDefPoint);
    page.m_nPointSize = m_nDefPointSize;
    page.m_nFontColor = static_cast<int>(m_crDefText);
    page.m_nFontSize = m_nDefTextHeight;
    page.m_strFontFace = m_strDefTextFont;
    sheet.AddPage(&page);
    // OK and Apply take the page's values alike; Apply leaves the sheet open.
    const auto take = [&] {
        m_crDefLine = static_cast<COLORREF>(page.m_nLineColor);
        m_nDefLineWidth = static_cast<short>(page.m_nLineWidth);
        m_nDefLineStyle = static_cast<short>(page.m_nLineStyle);
        m_crDefPoint = static_cast<COLORREF>(page.m_nPointColor);
        m_nDefPointSize = page.m_nPointSize;
        m_crDefText = static_cast<COLORREF>(page.m_nFontColor);
        m_nDefTextHeight = static_cast<short>(page.m_nFontSize);
        m_strDefTextFont = page.m_strFontFace;
    };
    // The lambda refers to the local page, which outlives the sheet because DoModal returns before
    // this method ends. OK after Apply runs it again, which does no harm as it just assigns.
    sheet.m_fnApplied = take;
    if (sheet.DoModal() == IDOK) take();
}

void CBrelmontView::OnDisplaySettings() {
    CPropertySheetWithLogoDlg sheet(kIdsSystemSettings, this);
    sheet.SetLogoText("Quorvane");
    CGlobalDisplayPage page;
    page.m_bGrid = m_bShowGrid;
    page.m_bRuler = m_bShowRuler;
    page.m_nGColor = static_cast<int>(m_crGrid);
    page.m_dSpace = m_nGridSpace;
    page.m_nRColor = static_cast<int>(m_crRuler);
    page.m_bOutline = m_bShowBorder;
    page.m_nBColor = static_cast<int>(m_crBackground);
    page.m_nOColor = static_cast<int>(m_crBorder);
    sheet.AddPage(&page);
    const auto take = [&] {
        m_bShowGrid = page.m_bGrid;
        m_bShowRuler = page.m_bRuler;
        m_crGrid = static_cast<COLORREF>(page.m_nGColor);
        // The page holds the spacing as a double but the view as an int, so decimals are cut off:
        // 12.7 becomes 12.
        m_nGridSpace = static_cast<int>(page.m_dSpace);
        m_crRuler = static_cast<COLORREF>(page.m_nRColor);
        m_bShowBorder = page.m_bOutline;
        m_crBackground = static_cast<COLORREF>(page.m_nBColor);
        m_crBorder = static_cast<COLORREF>(page.m_nOColor);
    };
    // Apply shows the chart with the new display at once, the sheet still open.
    sheet.m_fnApplied = [&] {
        take();
        OnViewRefresh();
    };
    if (sheet.DoModal() == IDOK) take();
}
