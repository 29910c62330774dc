// The chart view of the main program: grey while no project is open.
#pragma once

#include "ChartCommands.h"
#include "ChartViewBase.h"
#include "PlatformUi.h"

class CBrelmontDoc;

// The chart tools (CChartTools, through CChartCommands) carry the view's tool state, mouse state
// machine and drawing and editing commands; CChartViewBase comes with them.
class CBrelmontView : public CView, public CChartCommands {
    DECLARE_DYNCREATE(CBrelmontView)
public:
    CBrelmontView();
    ~CBrelmontView() override;

    CBrelmontDoc* GetDocument() const;

    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;

    // CChartViewBase
    void GetMapWindow(MapWindow* out) const override;
    CWnd* GetChartWnd() override { return this; }
    int GetFixNumber() const override { return 0; }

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
    // ---- chart tools: mouse and key messages forwarded to the tools (BrelmontViewTools.cpp)
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
