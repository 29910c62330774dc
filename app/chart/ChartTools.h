// The chart view's mouse tools: the tool and sub-state machine with its clicks, rubber bands,
// context menus and keys; digitising designed lines, survey points and labels; moving, deleting
// and editing objects and vertices; the distance and area tools; regional line deployment; and
// the commands that choose a tool or edit the objects under the last right click.
//
// The chart view derives from this beside its window class, so these members are the view's own
// (CBrelmontView::OnDrawFinish, CBrelmontView::m_bNameAfterFinish, ...). The view forwards its
// mouse and key messages to the On...Tool handlers and its command routing to OnToolCmdMsg.
#pragma once

#include "ChartViewBase.h"
#include "LineDeployment.h"
#include "Pline.h"
#include "PlatformUi.h"
#include "SurveyPoint.h"
#include "Text.h"

#include <functional>

class CXYDlg;

// Command ids of the tools (menus, tool bars and the context menus 234).
enum ChartToolCommand : UINT {
    ID_TOOL_LINE_CMD = 32799,
    ID_TOOL_POINT_CMD = 32800,
    ID_TOOL_LABEL_CMD = 32801,
    ID_TOOL_NONE_CMD = 32811,
    ID_LINES_MAP_CMD = 32804,
    ID_LINES_REGION_CMD = 32805,
    ID_CALC_DISTANCE_CMD = 32907,
    ID_CALC_AREA_CMD = 32908,
    ID_EDIT_CHART_CMD = 32806,
    ID_EDIT_CANCEL_CMD = 33195,
    ID_EDIT_ADDPOINT_CMD = 32809,
    ID_EDIT_MOVEPOINT_CMD = 32840,
    ID_EDIT_DELPOINT_CMD = 32977,
    ID_EDIT_DELLINE_CMD = 32978,
    ID_EDIT_DELALL_CMD = 32810,
    ID_CHART_PROPERTY_CMD = 33055,
    ID_EDIT_UNDO_DELETE_CMD = 33230,
    ID_CONTEXT_DELETE_CMD = 33204,
    ID_CONTEXT_CLOSE_CMD = 33201,
    ID_CONTEXT_OPEN_CMD = 33203,
    ID_CONTEXT_SHOW_NAME_CMD = 33213,
    ID_CONTEXT_HIDE_NAME_CMD = 33214,
    ID_CONTEXT_SHOW_NUMBER_CMD = 33215,
    ID_CONTEXT_HIDE_NUMBER_CMD = 33216,
    ID_ALL_SHOW_NAME_CMD = 33167,
    ID_ALL_HIDE_NAME_CMD = 33184,
    ID_ALL_SHOW_NUMBER_CMD = 33166,
    ID_ALL_HIDE_NUMBER_CMD = 33185,
    ID_SHOW_POINTNUM_CMD = 33383,
    ID_HIDE_POINTNUM_CMD = 33385,
    ID_WITHDRAW_POINT_CMD = 33154,
    ID_SHOW_XY_CMD = 33176,
    ID_COPY_XY_CMD = 33175,
    ID_NAME_AFTER_FINISH_CMD = 33180,
    ID_DRAW_FINISH_CMD = 33153,
    ID_DRAW_NEXT_LINE_CMD = 33155,
    ID_DRAW_CLOSURE_CMD = 33190,
    ID_EDIT_PROPERTY_CMD = 33191,
    ID_INTEGRAL_SHIFT_CMD = 33199,
    ID_SINGLE_POINT_SHIFT_CMD = 33198,
    ID_RENAME_CMD = 33194,
    ID_SHOW_SCAN_LINE_CMD = 33239,
    ID_BATCH_LABELS_CMD = 33083,
    ID_BATCH_POINTS_CMD = 33087,
    ID_BATCH_LINES_CMD = 33086,
};

// The document's object arrays and its lists of objects deleted while the edit tool is on.
struct ChartObjectArrays {
    CTypedPtrArray<CObArray, CPline*>* lines = nullptr;
    CTypedPtrArray<CObArray, CSurveyPoint*>* points = nullptr;
    CTypedPtrArray<CObArray, CText*>* texts = nullptr;
    CTypedPtrArray<CObArray, CPline*>* delLines = nullptr;
    CTypedPtrArray<CObArray, CSurveyPoint*>* delPoints = nullptr;
    CTypedPtrArray<CObArray, CText*>* delTexts = nullptr;
};

class CChartTools : public CChartViewBase, public CLineDeployment {
public:
    CChartTools();
    ~CChartTools() override;

    // ---- message handlers the view forwards (client pixels)
    void OnToolLButtonDown(UINT nFlags, CPoint point);
    void OnToolLButtonUp(UINT nFlags, CPoint point);
    void OnToolMouseMove(UINT nFlags, CPoint point);
    void OnToolRButtonDown(UINT nFlags, CPoint point);
    void OnToolKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A double click ends the line being drawn, with the naming step.
    void OnToolLButtonDblClk(UINT nFlags, CPoint point);
    // WM_XY_ENTER_POINT: lParam points to the typed client POINT; wParam 0 OK, 1 "Next point".
    LRESULT OnXYEnterPoint(WPARAM wParam, LPARAM lParam);
    // Commands and their update handlers of this class; TRUE when the id is one of them. With
    // handler information asked for, a command is only looked up, not run.
    BOOL OnToolCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo = nullptr);
    // Redraws the rubber band of the gesture in progress after the chart was painted, so that
    // the next mouse move erases exactly what is on the screen.
    void DrawToolOverlay(CDC* pDC);
    // Ends the gesture in progress (Esc, a tool change): drops a line of fewer than two vertices,
    // releases the mouse and repaints. TRUE when there was one.
    BOOL CancelToolGesture();

    // ---- ending a designed line
    void OnDrawFinish();
    void OnDrawNextLine();
    void OnDrawClosure();
    void OnWithdrawLastPoint();

    // ---- choosing a tool
    void OnToolLine();
    void OnToolPoint();
    void OnToolLabel();
    void OnToolNone();
    void OnLinesRegion();
    void OnLinesMap();
    void OnCalcDistance();
    void OnCalcArea();
    void OnEditChart();
    void OnEditSubState(UINT nID);
    void OnUndoDelete();
    void OnShowXY();
    // The chart position of the last right click to the clipboard as "north,east".
    void OnCopyXY();
    void OnNameAfterFinish();

    // ---- objects under the last right click, and all objects
    void OnContextDelete();
    void OnContextClosure(BOOL closed);
    void OnContextShowName(BOOL show);
    void OnContextShowNumber(BOOL show);
    void OnAllShowName(BOOL show, BOOL dropCurrent);
    void OnAllShowNumber(BOOL show, BOOL dropCurrent);
    void OnEditProperty();
    void OnIntegralShift();
    void OnSinglePointShift();
    void OnRename();
    void OnShowScanLine();
    void OnBatchEditLabels();
    void OnBatchEditPoints();
    void OnBatchEditLines();

    // ---- state (m_bDragging of the base is the click count, m_ptLast the moving end of the
    // rubber band)
    int m_bMouseCaptured = 0;
    int m_bNameAfterFinish = 0;
    int m_bEditDeleted = 0;  // deletions since the edit tool was switched on can be restored
    CPoint m_ptRButton;
    COLORREF m_crDefLine = 0;
    short m_nDefLineWidth = 1;
    short m_nDefLineStyle = 0;
    COLORREF m_crDefPoint = 0x0000FF;
    int m_nDefPointSize = 8;
    COLORREF m_crDefText = 0xFF0000;
    short m_nDefTextHeight = 16;
    CString m_strDefTextFont = "宋体";
    double m_dDemoHeading = 0.0;  // degrees
    double m_dDemoSpeed = 4.0;    // metres per second
    // Remembered default of the batch point dialog's "Save this settings as default".
    int m_bSavePointDefault = 0;

    // On/off switches of the toggling commands; the switch, not the state, decides.
    BOOL m_bEditSwitch = FALSE;
    BOOL m_bAddPointSwitch = FALSE;
    BOOL m_bMovePointSwitch = FALSE;
    BOOL m_bDelPointSwitch = FALSE;
    BOOL m_bDelLineSwitch = FALSE;
    BOOL m_bDelAllSwitch = FALSE;
    BOOL m_bPropertySwitch = FALSE;

    CXYDlg* m_pXYDlg = nullptr;

    // The label tool's last parameters, for the lifetime of the program.
    struct LabelParams {
        bool filled = false;
        double x = 0.0, y = 0.0, height = 0.0, width = 0.0, space = 0.0, charAngle = 0.0, angle = 0.0;
        int colour = 0;
        CString face;
        CString text;
    };
    static LabelParams s_LabelParams;

protected:
    // ---- what the view provides
    virtual ChartObjectArrays GetChartObjects() = 0;
    // The class library's modified flag only.
    virtual void MarkDocumentModified() = 0;
    // The modified flag with the "*" on the main window title.
    virtual void MarkDocumentEdited() = 0;
    virtual void PurgeDeletedGraphs() = 0;
    virtual void DrawChartObjects(CDC* pDC) = 0;
    // Distance and azimuth pane of the status bar.
    virtual void ShowStatusDistance(double distance, double azimuth) { (void)distance, (void)azimuth; }
    // The keys of measurement and demo mode that act elsewhere: Space (manual fix), F5 (the chart
    // to the live position).
    virtual void OnManualFixKey() {}
    virtual void KeepPositionInView() {}
    // The view's keyed-point dialog when it has made one; otherwise the tools make their own.
    virtual CXYDlg* GetKeyedPointDialog() { return nullptr; }
    // Name of the survey line being recorded.
    virtual CString GetRecordedLineName() const { return CString(); }

    // CLineDeployment
    CTypedPtrArray<CObArray, CPline*>* GetDeployTarget() override { return GetChartObjects().lines; }
    void GetDeployPen(COLORREF* colour, short* width, short* style) const override;
    void OnLinesDeployed() override;

private:
    BOOL UpdateToolCommandUI(CCmdUI* pCmdUI);
    BOOL DispatchToolCommand(UINT nID, bool run);
    void ReleaseToolCapture();
    void SendCommand(UINT nID);
    // Leaves the edit tool through its toggle when it is on.
    void LeaveEditTool();
    void ChooseTool(int tool, int step);
    void ShowXYDialog();
    // The keyed-point dialog when it exists as a window; null otherwise.
    CXYDlg* XYDialog();
    BOOL EndLineCommon(BOOL nameIt);
    // Objects flagged deleted are skipped unless told otherwise.
    void ShowProperties(CDC* pDC, CGraph* graph);
    BOOL AskName(CString* name);
    void DrawRubberRect(CDC* pDC, CPoint a, CPoint b);
    void DrawRubberLine(CDC* pDC, CPoint a, CPoint b);
    void DeployAtClick(CPoint point);
    void DeleteAllOfKind(CDC* pDC, CPoint point);
    bool Stop() const { return m_bClickTaken || m_bRedrawCurrent; }
    // The last right click in logical coordinates.
    CPoint RightClickLogicalPoint();
    // The objects under the last right click (a line by its segments at the screen point, points
    // and labels at its logical point lp), each given to the function until one takes the click.
    void ForLinesAtRightClick(const ChartObjectArrays& objects, const std::function<void(CPline*)>& f);
    void ForPointsAtRightClick(const ChartObjectArrays& objects, CPoint lp,
                               const std::function<void(CSurveyPoint*)>& f);
    void ForTextsAtRightClick(const ChartObjectArrays& objects, CPoint lp, const std::function<void(CText*)>& f);
    // Asks for a shift in the move dialog under the caption and moves the line's vertex by it (the
    // whole line for -1).
    void MoveByDialog(CPline* line, UINT captionId, int vertex);
};
