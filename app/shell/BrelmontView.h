// The chart view of the project document: the chart drawn off screen (background colour, grid,
// ruler, DXF background, chart objects, scan line, navigation circles), the ship and the rubber
// bands drawn over it with inverting pens, zoom and pan of the map window, printing.
#pragma once

#include "ChartCommands.h"
#include "ChartViewBase.h"
#include "FloatPoint.h"
#include "LiveSurvey.h"
#include "PlatformUi.h"
#include "RealTimeProcessor.h"
#include "SurveyModes.h"

#include <memory>
#include "PointNavigation.h"
#include "ShipTracker.h"
#include "XYDlg.h"

class CBrelmontDoc;
class CDxfDraw;
class CPline;
class ShipModel;

// Bits of CBrelmontView::m_nDisplayFlags (the DXF background).
constexpr int kDxfObjectMade = 0x01;
constexpr int kDxfLoaded = 0x08;
constexpr int kDxfShown = 0x10;
constexpr int kDxfCreated = 0x20;

// Posted to the view: shows the background report held back until the main window is shown.
constexpr UINT WM_BACKGROUND_REPORT = WM_USER + 103;

// The chart tools (CChartTools, through CChartCommands) carry the view's tool state, mouse state
// machine and drawing and editing commands; CChartViewBase comes with them.
class CBrelmontView : public CView, public CChartCommands {
    DECLARE_DYNCREATE(CBrelmontView)
public:
    CBrelmontView();
    ~CBrelmontView() override;

    CBrelmontDoc* GetDocument() const;

    // ---- Set-up --------------------------------------------------------------------------
    void OnInitialUpdate() override;
    // Prepares the view for a project: map window, background object, settings, ship outline.
    void LoadProjectDisplay();
    // Reads the view's settings from the main settings file (when it exists).
    void LoadViewSettings(CString iniPath);

    // ---- Screen and print drawing ----------------------------------------------------------
    void OnDraw(CDC* pDC) override;
    void DrawScreen(CDC* pDC, RECT rect);
    // The chart objects fitted to the printable area of a printing context.
    void DrawPrint(CDC* pDC, RECT rect);
    void DrawGrid(CDC* pDC);
    void DrawRuler(CDC* pDC);
    static void DrawRangeCircle(CDC* pDC, CBrelmontView* pView, double x, double y, double z, double radius,
                                short penStyle, COLORREF colour);
    void DrawDoubleGpsMarks(CDC* pDC);

    // ---- DXF background ----------------------------------------------------------------------
    void LoadBackgroundMap(CString path, int flags);
    // Forgets the loaded drawing (another path is to be loaded).
    void UnloadBackgroundMap();
    // Hands the current map window to the background object.
    void SyncBackgroundZoom(CDxfDraw* pDxf);
    // Tells the user once when the background cannot be read or is incomplete; at the start, once
    // the main window is shown.
    void ReportBackgroundLoad(const CString& path);
    afx_msg LRESULT OnBackgroundReport(WPARAM, LPARAM);
    // The object exists, a path is set and the map is loaded and shown.
    BOOL IsBackgroundShown() const;

    // ---- Mapping -------------------------------------------------------------------------------
    void GetMapWindow(MapWindow* out) const override;
    CWnd* GetChartWnd() override { return this; }
    int GetFixNumber() const override;
    // The one way the view stores a changed map window: fitted to the current client area.
    void ApplyMapWindow(MapWindow mw);
    // The survey point under a client point, in the status bar.
    void ShowCursorPosition(CPoint pt);
    // Distance and azimuth between two client points, in the status bar.
    void ShowDistance(CPoint from, CPoint to);
    static void SwapValues(double& a, double& b);
    static void SwapXY(CFloatPoint& p);
    void ExportGraphsText(FILE* fp);

    // ---- Zoom and pan --------------------------------------------------------------------------
    // The world point under the client point stays on its pixel.
    void ZoomAboutPoint(double zoom, CPoint client);
    void ZoomAboutCentre(double zoom);
    // order 1: min north, min east, max north, max east; order 0: min east, min north, max east,
    // max north.
    void ZoomToRect(double a, double b, double c, double d, int order);
    // Repaints the whole chart without erasing.
    void OnViewRefresh();

    // ---- Drawing over the painted chart (inverting pens, no repaint) ---------------------------
    // One ship update: erases the symbol where it was drawn last, draws it at pos turned by the
    // heading, with the navigation line and the double-GPS marks. Repaints only when the boat
    // entered or left a navigation circle.
    void UpdateShip(CFloatPoint pos, double heading);
    // Appends a vertex to a track line and draws the new segment.
    void ExtendTrack(CPline* line, double x, double y, double z);
    // Rubber bands between two client points, R2_NOTXORPEN: drawing one twice removes it.
    void DrawRubberLine(CPoint from, CPoint to, COLORREF colour = 0xFF0000);
    void DrawRubberRect(CPoint from, CPoint to);

    // ---- Printing ------------------------------------------------------------------------------
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- Display settings (section "Global Setting") -------------------------------------------
    BOOL m_bShowGrid = 1;
    BOOL m_bShowRuler = 1;
    COLORREF m_crGrid = 0x808080;
    int m_nGridSpace = 50;
    COLORREF m_crBackground = 0xFFFFFF;
    COLORREF m_crRuler = 0;
    BOOL m_bShowBorder = 1;
    COLORREF m_crBorder = 0;
    BOOL m_bCoordOnPan = 0;  // "VMove": the shift command asks for an offset


    // The defaults of new chart objects (m_crDefLine, ...), the mouse capture flag and the
    // double-GPS view flag (m_bShowDoubleGps) are the chart tools' members.

    // ---- Ship and live display -----------------------------------------------------------------
    short m_nScreenMode = 0;     // 0: the chart follows the ship
    short m_nShipSizeMode = 0;   // 0 actual size, 1 screen size, 2 fixed size
    int m_nShipLineWidth = 1;
    COLORREF m_crShip = 0x0000FF;
    BOOL m_bDefaultShip = 0;
    ShipModel* m_pShip = nullptr;  // owned
    // Moves the ship symbol; its m_nShipDrawn counts the symbols on screen since the last full
    // repaint (0: nothing to erase).
    ShipTracker m_ShipTracker;
    CFloatPoint m_ptShip;
    CFloatPoint m_ptShipPrev;
    int m_nDoubleGpsMarks = 0;   // double-GPS mark drawings since the last repaint
    CPoint m_ptGpsMarks[4];      // where they were drawn: antenna 1 and 2, position, tracking point

    // ---- Point navigation (circles drawn with the chart) ---------------------------------------
    PointNavigation m_Navigation;

    // ---- Background map ------------------------------------------------------------------------
    CString m_strBackgroundDxf;
    int m_nDisplayFlags = 0;         // kDxf... bits
    CDxfDraw* m_pDxfDraw = nullptr;  // owned
    CString m_strBackgroundReport;   // the last background report (its text)
    CString m_strPendingReport;      // a report waiting for the main window to be shown

    // ---- Keyed coordinates: a hidden child dialog made at the first update -------------------
    CXYDlg m_dlgXY;

    // ---- Tool switches of the display commands -------------------------------------------------
    BOOL m_bPanSwitch = FALSE;
    BOOL m_bZoomWindowSwitch = FALSE;

    // ---- Settings kept for the other parts of the view -----------------------------------------
    int m_nSpeedInterval = 5;
    int m_nSpeedUnit = 1;
    double m_dHeadingDistance = 0.01;
    BOOL m_bBackupAuto = 0;
    int m_nBackupTime = 5;

    // ---- chart tools: command routing to the tools (BrelmontViewTools.cpp)
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    // ---- chart tools: what the tools need of the view and the document (BrelmontViewTools.cpp)
    ChartObjectArrays GetChartObjects() override;
    void MarkDocumentModified() override;
    void MarkDocumentEdited() override;
    void PurgeDeletedGraphs() override;
    void DrawChartObjects(CDC* pDC) override;
    void ShowStatusDistance(double distance, double azimuth) override;
    void OnManualFixKey() override;
    void KeepPositionInView() override;
    BOOL GetOtherSettings(OtherSettings* out) override;
    void ApplyOtherSettings(const OtherSettings& in) override;
    CXYDlg* GetKeyedPointDialog() override { return m_dlgXY.GetSafeHwnd() ? &m_dlgXY : nullptr; }
    // ---- chart tools: mouse and key messages forwarded to the tools (BrelmontViewTools.cpp)
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnZoomWindow();
    afx_msg void OnZoomExtent();
    afx_msg void OnViewPan();
    afx_msg void OnViewGrid();
    afx_msg void OnViewRuler();
    afx_msg void OnViewBorder();
    afx_msg void OnShowBoat();
    afx_msg void OnSelectBoatShape();
    afx_msg void OnAddAxis();
    afx_msg void OnGeneralSettings();
    afx_msg void OnDisplaySettings();
    afx_msg void OnUpdateZoomWindow(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewPan(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewGrid(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewRuler(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewBorder(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomMap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateShowBoat(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLinesMap(CCmdUI* pCmdUI);

    // Leaves the edit tool when it is on, through the Edit toggle (the tool commands end editing
    // first).
    void LeaveEditTool();

    // ------------------------------------------------------------------ live survey
    // The device records, the view's timers (demo step, output sentence, backup), demo mode and
    // its keys, recording and the navigation commands: BrelmontViewUpdate.cpp. The work is done
    // by LiveSurvey and the processors; these members connect them to the window.
public:
    // Connects the live survey to the view and the document; at the end of the first update.
    void InitLiveSurvey();
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL ProcessSecondGps(CString sentence, int work) { return m_live.ProcessSecondGps(sentence, work); }
    void DemoStep() { m_live.DemoStep(); }
    void RecordFix() { m_live.RecordFix(); }
    void UpdateTrackLine(int mode, CFloatPoint point) { m_live.UpdateTrackLine(mode, point); }
    // Re-centres the chart on the point when it nears the edge (modes 0 to 2).
    void KeepShipInView(const CFloatPoint& point, int mode);
    // The output sentence on the main frame's output port, when that port is open and enabled.
    void SendOutputSentence();

    RealTimeProcessor m_processor;
    SurveyModes m_modes{*this};
    LiveSurvey m_live{*this, m_modes, m_processor};
    std::unique_ptr<NavTrackSink> m_pTrackSink;  // the document's track for the position processor

protected:
    // The view's display settings that the live survey follows (screen mode, backup).
    void SyncLiveSettings();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMeasureMode();
    afx_msg void OnDrawMode();
    afx_msg void OnDemoMode();
    afx_msg void OnStartRecord();
    afx_msg void OnPauseRecord();
    afx_msg void OnStopRecord();
    afx_msg void OnFastSwitchLane();
    afx_msg void OnRecordsLimitation();
    afx_msg void OnPointNavigation();
    afx_msg void OnStopNavigation();
    afx_msg void OnShowNavInfo();
    afx_msg void OnNavInfoSettings();
    afx_msg void OnControlHeading();
    afx_msg void OnDepthChart();
    afx_msg void OnSkyPlot();
    afx_msg void OnUpdateLiveCommand(CCmdUI* pCmdUI);
    // ------------------------------------------------------------------ end of live survey

    DECLARE_MESSAGE_MAP()

private:
    // The printing context's map window while a page is drawn; null on screen.
    const MapWindow* m_pPrintMapWindow = nullptr;
    // Grid, ruler and background map of the last repaint, reused while nothing they show changed.
    struct BackgroundKey {
        MapWindow mw;
        int width = 0, height = 0;
        COLORREF crBackground = 0, crGrid = 0, crRuler = 0;
        BOOL grid = 0, ruler = 0;
        int gridSpace = 0;
        bool dxf = false;
        int stamp = 0;
        bool operator==(const BackgroundKey& o) const;
    };
    CBitmap m_bmpBackground;
    BackgroundKey* m_pBackgroundKey = nullptr;
    int m_nBackgroundStamp = 0;  // bumped when the background map changes

    void DrawBackgroundLayers(CDC* pDC, RECT rect);
    static void DrawGpsMarksAt(CDC* pDC, const CPoint marks[4]);
    void ResyncBackgroundIfShown();
};

// The message-map entries of the live survey's commands and timers (BrelmontViewUpdate.cpp).
#define LIVE_SURVEY_MESSAGE_ENTRIES                                                        \
    ON_WM_TIMER()                                                                          \
    ON_COMMAND(kIdModeMeasure, &CBrelmontView::OnMeasureMode)                              \
    ON_COMMAND(kIdModeDraw, &CBrelmontView::OnDrawMode)                                    \
    ON_COMMAND(kIdModeDemo, &CBrelmontView::OnDemoMode)                                    \
    ON_COMMAND(kIdStartRecord, &CBrelmontView::OnStartRecord)                              \
    ON_COMMAND(kIdRecordPause, &CBrelmontView::OnPauseRecord)                              \
    ON_COMMAND(kIdStopRecord, &CBrelmontView::OnStopRecord)                                \
    ON_COMMAND(kIdFastSwitchLane, &CBrelmontView::OnFastSwitchLane)                        \
    ON_COMMAND(kIdRecordsLimitation, &CBrelmontView::OnRecordsLimitation)                  \
    ON_COMMAND(kIdPointNavigation, &CBrelmontView::OnPointNavigation)                      \
    ON_COMMAND(kIdStopNavigation, &CBrelmontView::OnStopNavigation)                        \
    ON_COMMAND(kIdShowNavInfo, &CBrelmontView::OnShowNavInfo)                              \
    ON_COMMAND(kIdNavInfoSettings, &CBrelmontView::OnNavInfoSettings)                      \
    ON_COMMAND(kIdControlHeading, &CBrelmontView::OnControlHeading)                        \
    ON_COMMAND(kIdDepthChart, &CBrelmontView::OnDepthChart)                                \
    ON_COMMAND(kIdSkyPlot, &CBrelmontView::OnSkyPlot)                                      \
    ON_UPDATE_COMMAND_UI_RANGE(kIdModeMeasure, kIdStopRecord, &CBrelmontView::OnUpdateLiveCommand) \
    ON_UPDATE_COMMAND_UI(kIdFastSwitchLane, &CBrelmontView::OnUpdateLiveCommand)          \
    ON_UPDATE_COMMAND_UI(kIdPointNavigation, &CBrelmontView::OnUpdateLiveCommand)         \
    ON_UPDATE_COMMAND_UI(kIdStopNavigation, &CBrelmontView::OnUpdateLiveCommand)          \
    ON_UPDATE_COMMAND_UI(kIdShowNavInfo, &CBrelmontView::OnUpdateLiveCommand)             \
    ON_UPDATE_COMMAND_UI(kIdNavInfoSettings, &CBrelmontView::OnUpdateLiveCommand)
