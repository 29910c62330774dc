// The chart view of the main program: grey while no project is open.
#pragma once

#include "ChartViewBase.h"
#include "PlatformUi.h"

class CBrelmontDoc;

class CBrelmontView : public CView, public CChartViewBase {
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

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
