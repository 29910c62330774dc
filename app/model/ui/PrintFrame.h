// A frame with one view that a dialog opens to print or preview its own drawing: the view hands
// the class library's print steps to the owner dialog as window messages.
#pragma once

#include "PlatformUi.h"

// Sent to the owner dialog with wParam = the printer or preview CDC*, lParam = the job's CPrintInfo*.
constexpr UINT WM_MY_PRINT = WM_USER + 1003;        // draw one page
constexpr UINT WM_BEGIN_PRINTING = WM_USER + 1004;  // the job begins
constexpr UINT WM_END_PRINTING = WM_USER + 1005;    // the job ends

class CPrintView;

class CPrintFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CPrintFrame)
public:
    // Takes the application's main window over until the frame is destroyed.
    CPrintFrame();
    ~CPrintFrame() override;

    CPrintView* m_pView = nullptr;
    CWnd* m_pOwnerDlg = nullptr;  // receives the print messages
    CWnd* m_pSavedMainWnd = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

class CPrintView : public CView {
    DECLARE_DYNCREATE(CPrintView)
public:
    CPrintView();
    ~CPrintView() override;

    int m_bCloseAfterPrinting = 1;

    // Minimises the frame and prints through the print dialog; the frame closes after the job.
    void PrintDirect();
    // Maximises the frame and shows the print preview; the frame closes with the preview.
    void PrintPreview();

    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;

protected:
    CPrintFrame* Frame() const;
    void SendToOwner(UINT message, CDC* pDC, CPrintInfo* pInfo);
    DECLARE_MESSAGE_MAP()
};
