/*
 * Lets the user pick a position or depth file and prints or previews its lines. The dialog is no
 * view, so each run opens a temporary frame whose view drives the framework's printing and sends
 * the begin, page and end steps back to the dialog as messages. The begin step measures the font
 * and fills the page layout, which the page steps then use; the end step restores the device
 * context and drops the font. The frame stands in as the application's main window until it is
 * destroyed.
 */
#include "DealPrintDlg.h"

#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "PostFileLines.h"

namespace {

// The frame and view that carry a print run or preview for the dialog: the view hands the print
// steps to the dialog as messages; the frame is the application's main window while it exists
// and goes away after direct printing, a cancelled print dialog or the end of the preview.
constexpr UINT WM_DESTROY_PRINT_FRAME = WM_APP + 1;

class CFilePrintView : public CView {
    DECLARE_DYNCREATE(CFilePrintView)
public:
    // Set by CFilePrintFrame::Open before a run starts; without a live owner window the print
    // steps are dropped.
    CWnd* m_pOwner = nullptr;
    // Zero during a preview, where OnEndPrintPreview closes the frame instead of OnEndPrinting.
    int m_bCloseAfterPrinting = 1;

    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        // A refused preparation, such as a cancelled print dialog, gets no end step, so the frame
        // has to be closed here.
        if (DoPreparePrinting(pInfo)) return TRUE;
        CloseFrame();
        return FALSE;
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override { Forward(WM_BEGIN_PRINT, pDC, pInfo); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override { Forward(WM_PRINT_PAGE, pDC, pInfo); }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        Forward(WM_END_PRINT, pDC, pInfo);
        if (m_bCloseAfterPrinting) CloseFrame();
    }
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override {
        // The base class finishes the preview first, while the view and its frame still exist.
        CView::OnEndPrintPreview(pDC, pInfo, point, pView);
        CloseFrame();
    }

    void PrintDirect() {
        GetParentFrame()->ShowWindow(SW_MINIMIZE);
        // Must be set before OnFilePrint, because OnEndPrinting reads it during that call.
        m_bCloseAfterPrinting = 1;
        OnFilePrint();
    }
    void PrintPreview() {
        GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
        m_bCloseAfterPrinting = 0;
        OnFilePrintPreview();
    }

private:
    void Forward(UINT message, CDC* pDC, CPrintInfo* pInfo) {
        // Sent rather than posted: the pointers are valid only during the call, and the page count
        // the dialog puts into pInfo must be there when the framework goes on.
        if (m_pOwner && m_pOwner->GetSafeHwnd())
            m_pOwner->SendMessage(message, reinterpret_cast<WPARAM>(pDC), reinterpret_cast<LPARAM>(pInfo));
    }
    // Posted: the print run still has this view on its stack.
    void CloseFrame() {
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_DESTROY_PRINT_FRAME);
    }
};
IMPLEMENT_DYNCREATE(CFilePrintView, CView)

class CFilePrintFrame : public CFrameWnd {
public:
    CFilePrintFrame() {
        // The previous main window is remembered before this frame takes its place, so RestoreMain
        // can put it back.
        m_pSavedMain = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
        if (AfxGetApp()) AfxGetApp()->m_pMainWnd = this;
    }
    CFilePrintView* m_pView = nullptr;

    // A frame titled as given whose view reports to the owner; null when it cannot be made.
    static CFilePrintFrame* Open(CWnd* pOwner, const char* title, CWnd* pParent) {
        auto* frame = new CFilePrintFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CFilePrintView);
        if (!frame->Create(nullptr, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                               WS_MAXIMIZEBOX,
                           CRect(0, 0, 0, 0), pParent, nullptr, 0, &context)) {
            // Puts the main window back before the delete, or the application would keep a pointer
            // to a freed frame.
            frame->RestoreMain();
            delete frame;
            return nullptr;
        }
        frame->m_pView = static_cast<CFilePrintView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
        if (!frame->m_pView) {
            // No delete here: destroying the window runs OnDestroy, which restores the main
            // window, and a CFrameWnd frees itself after its window is gone.
            frame->DestroyWindow();
            return nullptr;
        }
        frame->m_pView->m_pOwner = pOwner;
        frame->SetActiveView(frame->m_pView);
        return frame;
    }

protected:
    void RestoreMain() {
        // Acts only while this frame is still the main window, so a repeated call does nothing and
        // a main window set since then is kept.
        if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) AfxGetApp()->m_pMainWnd = m_pSavedMain;
    }
    afx_msg void OnDestroy() {
        CFrameWnd::OnDestroy();
        RestoreMain();
    }
    // Only the print steps close the frame.
    afx_msg void OnClose() {}
    afx_msg LRESULT OnDestroyPrintFrame(WPARAM, LPARAM) {
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pSavedMain = nullptr;
};
BEGIN_MESSAGE_MAP(CFilePrintFrame, CFrameWnd)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_DESTROY_PRINT_FRAME, &CFilePrintFrame::OnDestroyPrintFrame)
END_MESSAGE_MAP()

}  // namespace

CDealPrintDlg::CDealPrintDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Covers a run that began but never reached EndPrint; after a normal end the pointer is already
// null.
CDealPrintDlg::~CDealPrintDlg() { delete m_pMeasureFont; }

void CDealPrintDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PRINT_PATH, m_strPath);
    DDX_Text(pDX, IDC_PRINT_INFO, m_strInfo);
}

BEGIN_MESSAGE_MAP(CDealPrintDlg, CDialog)
    ON_BN_CLICKED(IDC_PRINT_BROWSE, &CDealPrintDlg::OnBrowse)
    ON_BN_CLICKED(IDC_PRINT_PRINT, &CDealPrintDlg::OnPrintButton)
    ON_BN_CLICKED(IDC_PRINT_PREVIEW, &CDealPrintDlg::OnPreviewButton)
    ON_MESSAGE(WM_BEGIN_PRINT, &CDealPrintDlg::OnBeginPrint)
    ON_MESSAGE(WM_PRINT_PAGE, &CDealPrintDlg::OnPrintPage)
    ON_MESSAGE(WM_END_PRINT, &CDealPrintDlg::OnEndPrint)
END_MESSAGE_MAP()

BOOL CDealPrintDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_nMode == PrintPositionFile ? "定位文件打印" : "水深采样文件打印");
    return TRUE;
}

// Reads into a local list and moves it over only on success, so a failed read keeps the previous
// lines together with their count.
BOOL CDealPrintDlg::ReadLines(const CString& path) {
    std::vector<CString> lines;
    if (!postfile::ReadTextLines(path, lines)) return FALSE;
    m_lines = std::move(lines);
    m_nLines = static_cast<int>(m_lines.size());
    return TRUE;
}

void CDealPrintDlg::OnBrowse() {
    // Fetches the fields first, so the UpdateData(FALSE) at the end does not put back older texts.
    // A cancelled file dialog leaves everything as it was.
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    theApp.GetFileFilter(m_nMode == PrintPositionFile ? 1 : 2), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    m_strInfo = FileInformationText(m_strPath);
    ReadLines(m_strPath);
    UpdateData(FALSE);
}

BOOL CDealPrintDlg::CheckPath() {
    // Takes over the field's current text before testing it.
    UpdateData(TRUE);
    if (!m_strPath.IsEmpty()) return TRUE;
    MessageBoxById(m_hWnd, m_nMode == PrintPositionFile ? IDS_CHOOSE_POSITION_FILE : IDS_CHOOSE_DEPTH_FILE, MB_OK);
    return FALSE;
}

BOOL CDealPrintDlg::BeginPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (!pDC || !pInfo) return FALSE;
    // MM_TEXT comes before the measuring: one logical unit is then one device pixel, so the line
    // height is in the same unit as HORZRES and VERTRES. The old mode is kept for EndPrint.
    m_nSavedMapMode = pDC->SetMapMode(MM_TEXT);
    if (!m_pMeasureFont) {
        m_pMeasureFont = new CFont;
        m_pMeasureFont->CreatePointFont(120, "FixedSys", pDC);
    }
    CFont* old = pDC->SelectObject(m_pMeasureFont);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // The font is selected out again at once, since EndPrint deletes it and a font must not be
    // deleted while selected.
    pDC->SelectObject(old);
    m_layout.mode = m_nMode;
    m_layout.deviceWidth = pDC->GetDeviceCaps(HORZRES);
    m_layout.deviceHeight = pDC->GetDeviceCaps(VERTRES);
    // Height plus external leading, so 16 and 2 give 18; the floor of 1 keeps a font reporting
    // zero from giving lines without height.
    m_layout.lineHeight = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
    pInfo->SetMaxPage(m_layout.PageCount(m_nLines));
    pInfo->m_nCurPage = pInfo->GetMinPage() ? pInfo->GetMinPage() : 1;
    return TRUE;
}

// Relies on the layout filled by BeginPrint and on the maximum page set there.
void CDealPrintDlg::PrintPage(CDC* pDC, CPrintInfo* pInfo) {
    if (!pDC || !pInfo) return;
    DrawFilePrintPage(pDC, m_layout, m_lines, static_cast<int>(pInfo->m_nCurPage),
                      static_cast<int>(pInfo->GetMaxPage()));
}

void CDealPrintDlg::EndPrint(CDC* pDC) {
    if (pDC) pDC->SetMapMode(m_nSavedMapMode);
    // The font was sized for this run's device; clearing the pointer makes the next BeginPrint
    // create one for its own.
    delete m_pMeasureFont;
    m_pMeasureFont = nullptr;
}

LRESULT CDealPrintDlg::OnBeginPrint(WPARAM wParam, LPARAM lParam) {
    return BeginPrint(reinterpret_cast<CDC*>(wParam), reinterpret_cast<CPrintInfo*>(lParam)) ? 1 : 0;
}

LRESULT CDealPrintDlg::OnPrintPage(WPARAM wParam, LPARAM lParam) {
    PrintPage(reinterpret_cast<CDC*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
    return 1;
}

LRESULT CDealPrintDlg::OnEndPrint(WPARAM wParam, LPARAM) {
    EndPrint(reinterpret_cast<CDC*>(wParam));
    return 1;
}

void CDealPrintDlg::OnPrintButton() {
    if (!CheckPath()) return;
    // The frame is not deleted here: it goes away through the message its view posts at the end of
    // the run.
    if (CFilePrintFrame* frame = CFilePrintFrame::Open(this, "Pellory", nullptr)) frame->m_pView->PrintDirect();
}

void CDealPrintDlg::OnPreviewButton() {
    if (!CheckPath()) return;
    if (CFilePrintFrame* frame = CFilePrintFrame::Open(this, "Ambrel Printer", this)) frame->m_pView->PrintPreview();
}
