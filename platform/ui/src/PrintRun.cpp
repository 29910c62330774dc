// Printing a view and previewing its pages: the print run the class library makes of the view's
// printing steps, and the preview window that takes the view's place in its frame.
#include "PrintPrivate.h"

#include "App.h"
#include "LayerTexts.h"
#include "MessageBox.h"
#include "TestHarness.h"
#include "WndState.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QWidget>

using namespace platform::ui;

namespace {

// Prints a view's pages, or shows them in a preview that stands in for the view in its frame. Both
// start with OnPreparePrinting, which has to leave a printer context in the CPrintInfo, the work
// DoPreparePrinting does. OnFilePrint then runs the pages between StartDoc and EndDoc, while
// OnFilePrintPreview hides the view and the frame's bars and hands the CPrintInfo to a
// CPreviewView. That window replays the view's OnPrepareDC and OnPrint into the preview widget's
// painter through DrawThrough, and ClosePreview puts the view and bars back. The functions at the
// end let tests look at the preview.
constexpr int kButtonBarHeight = 32;

// The last page number the runs try when a view does not say how many it has.
constexpr UINT kPageLimit = 9999;

// Only the text before the first newline is used: "Next\nShow the next page" gives "Next". A
// missing text, or one that starts with a newline, gives the fallback.
CString PreviewCaption(UINT id, const char* fallback) {
    CString s = platform::AfxText(id);
    int nl = s.Find('\n');
    if (nl >= 0) s = s.Left(nl);
    return s.IsEmpty() ? CString(fallback) : s;
}

}  // namespace

// ------------------------------------------------------------------ preparing

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (!pInfo) return FALSE;
    CWinApp* app = AfxGetApp();
    CPrintDialog* pd = pInfo->m_pPD;
    // Preview and direct printing take the default printer without asking, and a context that is
    // already present is reused. The dialog appears only for a direct print with no usable
    // default.
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        if (!pd->m_pd.hDC) {
            if (!pd->GetDefaults()) {
                if (pInfo->m_bPreview) {
                    // Without any printer a preview still shows the pages, on a PDF page.
                    pd->m_strPrinter = "file:";
                    pd->CreatePrinterDC();
                } else if (!app || app->DoPrintDialog(pd) != IDOK) {
                    return FALSE;
                }
            }
            // GetDefaults can succeed without making a context, when the flags do not ask for one,
            // and so can an accepted dialog. This is the second attempt for those cases.
            if (!pd->m_pd.hDC && !pd->CreatePrinterDC()) return FALSE;
        }
        pd->m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
        pd->m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    } else {
        // Set before the dialog here, so that a range chosen by the user overwrites it, while an
        // answer of all pages leaves the whole range in place.
        pd->m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
        pd->m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
        // The application gets the chance to run the dialog its own way; without one the dialog
        // runs directly.
        int r = app ? app->DoPrintDialog(pd) : static_cast<int>(pd->DoModal());
        if (r != IDOK) return FALSE;
    }
    if (!pd->m_pd.hDC) return FALSE;
    if (app) pInfo->m_nNumPreviewPages = app->m_nNumPreviewPages;
    return TRUE;
}

// ------------------------------------------------------------------ printing

void CView::OnFilePrint() {
    CPrintInfo info;
    const MSG* msg = LastDispatchedMessage();
    // The same handler serves both print commands, so the id in the message being dispatched tells
    // whether to skip the dialog.
    if (msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT) info.m_bDirect = TRUE;
    // The handle is kept because the view may be destroyed during the run; afterwards it can be
    // tested without touching the object.
    HWND self = m_hWnd;
    if (!OnPreparePrinting(&info)) return;
    HDC hdc = info.m_pPD->m_pd.hDC;
    if (!hdc) return;
    CDC* dc = CDC::FromHandle(hdc);
    OnBeginPrinting(dc, &info);

    CWnd* main = AfxGetMainWnd();
    // Remembers whether this run disabled the main window, so that one which was already disabled
    // stays so.
    bool mainWasEnabled = main && main->IsWindow() && main->IsWindowEnabled();
    if (mainWasEnabled) main->EnableWindow(FALSE);
    auto restore = [&] {
        if (mainWasEnabled && main->IsWindow()) main->EnableWindow(TRUE);
    };

    CString title;
    // The job is named after the document, or after the frame's caption when there is no document
    // or its title is empty.
    if (CDocument* doc = GetDocument()) title = doc->GetTitle();
    if (title.IsEmpty())
        if (CFrameWnd* f = GetParentFrame()) f->GetWindowText(title);
    DOCINFO docInfo{static_cast<int>(sizeof(DOCINFO)), title, nullptr, nullptr, 0};
    if (::StartDoc(hdc, &docInfo) == SP_ERROR) {
        // OnBeginPrinting has run, so OnEndPrinting must follow here as well. The main window is
        // enabled again before the message box opens.
        restore();
        OnEndPrinting(dc, &info);
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }

    UINT endPage = info.GetToPage(), startPage = info.GetFromPage();
    // Both ends are brought into the view's page range: with pages 1 to 5, a request for 1 to
    // 65535 prints 1 to 5. The clamp requires the minimum not to exceed the maximum.
    endPage = std::clamp(endPage, info.GetMinPage(), info.GetMaxPage());
    startPage = std::clamp(startPage, info.GetMinPage(), info.GetMaxPage());
    // A start above the end prints backwards: 5 to 2 gives 5, 4, 3, 2. The step of -1 is added as
    // an unsigned value, which wraps round to a subtraction of one.
    int step = endPage >= startPage ? 1 : -1;
    bool error = false;
    UINT printed = 0;
    // The loop has no condition of its own. It ends when the view clears m_bContinuePrinting,
    // after the end page, on an error, or after kPageLimit pages.
    for (info.m_nCurPage = startPage;; info.m_nCurPage += static_cast<UINT>(step)) {
        // Asked before StartPage, so a view that finds it has no more pages can stop the run
        // without leaving a blank sheet.
        OnPrepareDC(dc, &info);
        if (!info.m_bContinuePrinting) break;
        info.m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        // The rectangle is the full page in device units, then converted with the mapping the view
        // has just set, so it has to come after OnPrepareDC.
        dc->DPtoLP(&info.m_rectDraw);
        if (::StartPage(hdc) < 0) {
            error = true;
            break;
        }
        // Called a second time for the opened page. A view's OnPrepareDC therefore has to set its
        // mapping outright, because offsets added to the earlier state would count twice.
        OnPrepareDC(dc, &info);
        OnPrint(dc, &info);
        if (::EndPage(hdc) < 0) {
            error = true;
            break;
        }
        if (info.m_nCurPage == endPage || ++printed >= kPageLimit) break;
    }
    // After an error the document is aborted, so a partial job is not finished as if it were
    // complete.
    if (!error) ::EndDoc(hdc);
    else ::AbortDoc(hdc);
    restore();
    // The view may have been destroyed by its own printing steps (a print frame closes itself).
    if (::IsWindow(self)) OnEndPrinting(dc, &info);
}

// ------------------------------------------------------------------ preview

void CView::OnFilePrintPreview() {
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return;
    // On the heap because it outlives this function. It belongs to this function until the
    // CPreviewView is constructed, and the preview's destructor deletes it from then on.
    auto* info = new CPrintInfo;
    info->m_bPreview = TRUE;
    HWND self = m_hWnd;
    if (!OnPreparePrinting(info) || !info->m_pPD->m_pd.hDC) {
        delete info;
        return;
    }
    // Preparing runs the view's own code, which may have destroyed the window, so the handle is
    // tested before any member is used.
    if (!::IsWindow(self)) {
        delete info;
        return;
    }
    auto* preview = new CPreviewView(this, info);
    preview->m_pFrame = frame;
    // The old id is saved for ClosePreview. The preview takes AFX_IDW_PANE_FIRST, the id by which
    // the frame finds its main pane, so the view must give it up first.
    preview->m_nOrigViewId = static_cast<UINT>(GetDlgCtrlID());
    // The view and the frame's bars step aside while the preview is shown.
    SetDlgCtrlID(static_cast<int>(AFX_IDW_PANE_LAST));
    ShowWindow(SW_HIDE);
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
        // Only bars visible now are remembered, so closing the preview does not show one the user
        // had hidden.
        if (bar->IsDockBar() || !bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE)) continue;
        preview->m_hiddenBars.push_back(bar);
    }
    for (CControlBar* bar : preview->m_hiddenBars) frame->ShowControlBar(bar, FALSE, FALSE);
    CRect client;
    frame->GetClientRect(&client);
    if (!preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, AFX_IDW_PANE_FIRST, nullptr)) {
        // The preview object is gone with its window; the view comes back.
        SetDlgCtrlID(static_cast<int>(AFX_IDW_PANE_FIRST));
        ShowWindow(SW_SHOW);
        delete info;
        return;
    }
    frame->SetActiveView(preview, FALSE);
    frame->RecalcLayout();
    // Must come before Open, which already makes the view draw its pages.
    OnBeginPrinting(CDC::FromHandle(info->m_pPD->m_pd.hDC), info);
    preview->Open();
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView) {
    // OnEndPrinting goes first because ClosePreview destroys the preview, and pInfo with it.
    OnEndPrinting(pDC, pInfo);
    if (pView) pView->ClosePreview();
}

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_WM_SIZE()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView(CView* pPrintView, CPrintInfo* pInfo) : m_pPrintView(pPrintView), m_pPreviewInfo(pInfo) {}

CPreviewView::~CPreviewView() {
    // This also deletes the dialog and the printer context, through CPrintInfo's destructor.
    delete m_pPreviewInfo;
    m_pPreviewInfo = nullptr;
}

BOOL CPreviewView::Open() {
    WndState* st = m_pState;
    if (!st || !st->widget) return FALSE;
    QWidget* host = st->widget;
    HDC hdc = m_pPreviewInfo->m_pPD->m_pd.hDC;
    PrinterJob* job = JobOfDC(hdc);
    if (!job) return FALSE;

    auto* bar = new QWidget(host);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    // The handlers below capture the handle, not this, so a signal that arrives late does not
    // reach a deleted object.
    HWND self = m_hWnd;
    auto add = [&](UINT id, const char* fallback) {
        auto* b = new QPushButton(QString::fromUtf8(PreviewCaption(id, fallback).GetString()), bar);
        // Posted, not sent: the close command destroys the button, which must not happen while its
        // own click is still being handled.
        QObject::connect(b, &QPushButton::clicked, [self, id] { ::PostMessage(self, WM_COMMAND, id, 0); });
        layout->addWidget(b);
    };
    add(AFX_ID_PREVIEW_PRINT, LayerText("打印(&P)...", "&Print..."));
    add(AFX_ID_PREVIEW_NEXT, LayerText("下一页(&N)", "&Next Page"));
    add(AFX_ID_PREVIEW_PREV, LayerText("上一页(&V)", "Pre&v Page"));
    add(AFX_ID_PREVIEW_ZOOMIN, LayerText("放大(&I)", "Zoom &In"));
    add(AFX_ID_PREVIEW_ZOOMOUT, LayerText("缩小(&O)", "Zoom &Out"));
    add(AFX_ID_PREVIEW_CLOSE, LayerText("关闭(&C)", "&Close"));
    layout->addStretch(1);
    m_buttons = bar;

    // The preview draws on the job's own printer, so pages measure as they will print.
    auto* preview = new QPrintPreviewWidget(job->printer.get(), host);
    preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview->setZoomMode(QPrintPreviewWidget::FitInView);
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, [self](QPrinter* printer) {
        if (auto* v = dynamic_cast<CPreviewView*>(CWnd::FromHandle(self))) v->RenderPages(printer);
    });
    m_preview = preview;
    CRect c;
    GetClientRect(&c);
    // Called by hand because the sizing done when the window was created came before the buttons
    // and the page widget existed.
    OnSize(SIZE_RESTORED, c.Width(), c.Height());
    bar->show();
    preview->show();
    // Makes the widget emit paintRequested, which runs RenderPages; until then there are no pages
    // to show.
    preview->updatePreview();
    return TRUE;
}

void CPreviewView::RenderPages(QPrinter* printer) {
    if (!m_pPreviewInfo || !m_pPrintView) return;
    HDC hdc = m_pPreviewInfo->m_pPD->m_pd.hDC;
    QPainter painter;
    if (!painter.begin(printer)) return;
    // The view keeps drawing on its printer context, but the output now goes to the widget's
    // painter. No document is started on the job.
    DrawThrough(hdc, &painter);
    CDC* dc = CDC::FromHandle(hdc);
    CPrintInfo* info = m_pPreviewInfo;
    // A former rendering may have ended with the view clearing this flag, and the widget can ask
    // for the pages again at any time.
    info->m_bContinuePrinting = TRUE;
    UINT count = 0;
    // The maximum is read again for each page, so a view that learns its page count while
    // preparing can still shorten the run.
    for (UINT page = info->GetMinPage(); page <= info->GetMaxPage() && count < kPageLimit; ++page) {
        info->m_nCurPage = page;
        m_pPrintView->OnPrepareDC(dc, info);
        if (!info->m_bContinuePrinting) break;
        // The break comes after the view has agreed to go on, which avoids an empty last page. The
        // first page needs none, as begin() has opened it.
        if (count > 0) printer->newPage();
        info->m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        dc->DPtoLP(&info->m_rectDraw);
        m_pPrintView->OnPrepareDC(dc, info);
        m_pPrintView->OnPrint(dc, info);
        ++count;
        // Page numbers are kept in 16 bits in the dialog data, so the run does not go past 0xFFFF
        // even if the maximum is higher.
        if (page == 0xFFFF) break;
    }
    // The painter is local, so it is ended and the context is turned back to the job's painter
    // before this function returns.
    painter.end();
    DrawThrough(hdc, nullptr);
}

int CPreviewView::PageCount() const { return m_preview ? m_preview->pageCount() : 0; }

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    if (m_buttons) m_buttons->setGeometry(0, 0, cx, kButtonBarHeight);
    // The pages get what the button strip leaves: a height of 600 gives 568, and one of 20 gives
    // 0. Both pointers are null until Open has run.
    if (m_preview) m_preview->setGeometry(0, kButtonBarHeight, cx, std::max(0, cy - kButtonBarHeight));
}

BOOL CPreviewView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // The preview's own handlers come first, then the document of the previewed view. That view
    // itself is not asked.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CDocument* doc = m_pPrintView ? m_pPrintView->GetDocument() : nullptr;
    return doc ? doc->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

void CPreviewView::OnPreviewClose() {
    // The print view ends the preview; this window is gone afterwards.
    CDC* dc = CDC::FromHandle(m_pPreviewInfo->m_pPD->m_pd.hDC);
    m_pPrintView->OnEndPrintPreview(dc, m_pPreviewInfo, CPoint(0, 0), this);
}

void CPreviewView::OnPreviewPrint() {
    // Read before closing, because OnPreviewClose destroys this object and no member may be used
    // after it.
    HWND view = m_pPrintView ? m_pPrintView->m_hWnd : nullptr;
    OnPreviewClose();
    // The previewed view prints, through its own frame's route. A view that went with its frame
    // when the preview closed (a print frame) prints nothing: another window's drawing is not
    // what was previewed.
    CView* orig = dynamic_cast<CView*>(CWnd::FromHandle(view));
    if (!orig) return;
    if (CFrameWnd* frame = orig->GetParentFrame()) frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    else orig->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage() {
    // The bounds are left to the widget, which ignores a page number below 1 or past the last one.
    if (m_preview) m_preview->setCurrentPage(m_preview->currentPage() + 1);
}
void CPreviewView::OnPrevPage() {
    if (m_preview) m_preview->setCurrentPage(m_preview->currentPage() - 1);
}
void CPreviewView::OnZoomIn() {
    if (m_preview) m_preview->zoomIn();
}
void CPreviewView::OnZoomOut() {
    if (m_preview) m_preview->zoomOut();
}

void CPreviewView::ClosePreview() {
    // Everything needed later is copied to locals, since DestroyWindow deletes this object.
    CFrameWnd* frame = m_pFrame;
    CView* orig = m_pPrintView;
    std::vector<CControlBar*> bars = m_hiddenBars;
    UINT origId = m_nOrigViewId;
    HWND frameHandle = frame ? frame->m_hWnd : nullptr;
    DestroyWindow();  // this object ends here
    // The frame may have gone along with the preview, and then there is nothing to restore.
    if (!::IsWindow(frameHandle)) return;
    if (orig && orig->IsWindow()) {
        orig->SetDlgCtrlID(static_cast<int>(origId));
        orig->ShowWindow(SW_SHOW);
    }
    // A bar may have been destroyed in the meantime. Looking for its pointer in the frame's list
    // first avoids touching such a bar.
    for (CControlBar* bar : bars)
        if (frame->m_listControlBars.Find(bar) && bar->m_hWnd) frame->ShowControlBar(bar, TRUE, FALSE);
    frame->SetActiveView(orig && orig->IsWindow() ? orig : nullptr, FALSE);
    frame->RecalcLayout();
    // The keys go to the view again.
    if (orig && orig->IsWindow()) orig->OnActivateView(TRUE, orig, orig);
}

// ------------------------------------------------------------------ harness

namespace platform::test {

int PreviewPageCount(CWnd* preview) {
    auto* v = dynamic_cast<CPreviewView*>(preview);
    if (!v) return 0;
    // Lets pending events run, so that the count reflects a finished rendering.
    Pump();
    return v->PageCount();
}

std::vector<CString> PreviewButtons(CWnd* preview) {
    auto* v = dynamic_cast<CPreviewView*>(preview);
    std::vector<CString> out;
    if (!v || !v->m_buttons) return out;
    for (QPushButton* b : v->m_buttons->findChildren<QPushButton*>()) out.emplace_back(b->text().toUtf8().constData());
    return out;
}

platform::Image CapturePreviewPage(CWnd* preview, int page) {
    auto* v = dynamic_cast<CPreviewView*>(preview);
    if (!v || !v->m_preview) return platform::Image();
    // Pages count from 1. Fitting the page in view puts all of it in the picture, and the pump
    // lets both changes take effect before the grab.
    v->m_preview->setCurrentPage(page);
    v->m_preview->fitInView();
    Pump();
    QImage img = v->m_preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    platform::Image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QRgb p = img.pixel(x, y);
            // The channels are repacked because the two formats order them differently: QRgb keeps
            // red in the high byte, RGB() in the low one.
            out.SetPixel(x, y, RGB(qRed(p), qGreen(p), qBlue(p)));
        }
    return out;
}

}  // namespace platform::test
