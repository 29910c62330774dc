// Inside printing: the job behind a printer context and the print preview window.
#pragma once

#include "FramePrivate.h"
#include "Files.h"

#include <QPainter>
#include <QPointer>
#include <QPrinter>

#include <memory>

class QPrintPreviewWidget;
class QWidget;

namespace platform::ui {

struct PrinterJob {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;  // active from StartDoc to EndDoc
    CString name;
    int pages = 0;
};

// The job of a printer context; null for other contexts.
PrinterJob* JobOfDC(HDC dc);
// Makes the printer context draw through the painter (a preview's), or its own job's again.
void DrawThrough(HDC dc, QPainter* painter);

}  // namespace platform::ui

// The print preview that takes the place of a view in its frame: the pages as the view prints
// them, with buttons to print, turn pages, zoom and close.
class CPreviewView : public CView {
public:
    CPreviewView(CView* pPrintView, CPrintInfo* pInfo);
    ~CPreviewView() override;

    BOOL Open();
    void OnDraw(CDC*) override {}
    int PageCount() const;
    // Renders the pages on the preview's printer (the toolkit asks for this).
    void RenderPages(QPrinter* printer);

    CView* m_pPrintView;
    CPrintInfo* m_pPreviewInfo;
    CFrameWnd* m_pFrame = nullptr;
    UINT m_nOrigViewId = 0;
    std::vector<CControlBar*> m_hiddenBars;
    QPointer<QPrintPreviewWidget> m_preview;
    QPointer<QWidget> m_buttons;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPreviewClose();
    afx_msg void OnPreviewPrint();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    DECLARE_MESSAGE_MAP()

private:
    void ClosePreview();
    friend class CView;
};
