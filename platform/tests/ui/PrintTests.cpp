// Printing a view to a printer that writes a PDF file, the print dialog's answers, print preview
// of a view and of a print frame opened by a dialog.
#include "FrameTestApp.h"

#include <gtest/gtest.h>

namespace frame_test {
namespace {

using platform::test::QueuePrintDialogAnswer;
using platform::test::QueuePrintDialogCancel;

// Drives the program's print commands end to end and checks what the views were asked to print,
// which dialogs opened and what reached the PDF. Dialog answers are queued before the command that
// opens the dialog, since the command runs it to its end. A printer named "file:" plus a path
// writes its job there, so page counts can be read back from the bytes. The later tests use a
// small frame, view and owner window, where the view passes its print steps to the owner as
// messages and destroys the frame when the work ends.
int RedPixels(const platform::Image& img) {
    int n = 0;
    for (COLORREF c : img.Pixels())
        if (GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80) ++n;
    return n;
}

// Counts page objects by their type entry in the raw bytes. The search text is also the start of
// "/Type /Pages", the page tree's node, so a match whose 12 characters spell that is left out: a
// two-page file with one tree node gives three matches and the result 2. This works while the page
// objects are stored as plain text.
int PdfPages(const std::string& bytes) {
    int n = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0) ++n;
    return n;
}

// Runs three jobs in turn, full, ranged and direct, where the later ones depend on the printer
// chosen before them.
TEST_F(FrameTest, PrintingToAFilePrinterWritesThePages) {
    std::string out = m_dir.file("chart.pdf");
    QueuePrintDialogAnswer("file:" + out);
    Command(ID_FILE_PRINT);
    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    EXPECT_EQ(platform::test::CommonDialogs()[0].kind, platform::test::CommonDialogKind::Print);
    EXPECT_EQ(View()->printedPages, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin printing", "end printing"}));
    std::string pdf = testing_support::ReadBytes(out);
    // An ASSERT ends the test here, so a missing or nearly empty file is reported as such and not
    // as a wrong header or page count.
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(PdfPages(pdf), 2);

    // The chosen printer is the application's from now on: direct printing asks nothing, and a
    // page range is kept to.
    View()->printedPages.clear();
    std::string again = m_dir.file("again.pdf");
    // The two numbers are the first and last page, so 2, 2 asks for page 2 alone.
    QueuePrintDialogAnswer("file:" + again, 2, 2);
    Command(ID_FILE_PRINT);
    EXPECT_EQ(View()->printedPages, std::vector<UINT>{2});
    View()->printedPages.clear();
    Command(ID_FILE_PRINT_DIRECT);
    // The count stays at the two dialogs of the two Print commands; direct printing added none.
    EXPECT_EQ(platform::test::CommonDialogs().size(), 2u);
    // The range belonged to the one job. The printer is kept but the range is not, so both pages
    // are printed again.
    EXPECT_EQ(View()->printedPages, (std::vector<UINT>{1, 2}));
    // The direct job went to the same path as the ranged one and replaced its file. Had it been
    // appended, the count would be 1 + 2 = 3.
    EXPECT_EQ(PdfPages(testing_support::ReadBytes(again)), 2);
}

// A cancelled job must stop before printing begins, so neither a page nor a begin or end entry may
// appear.
TEST_F(FrameTest, ACancelledPrintDialogPrintsNothing) {
    QueuePrintDialogCancel();
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(View()->printedPages.empty());
    EXPECT_TRUE(Log().empty());
    // Under the test platform an unanswered print dialog is cancelled too.
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(View()->printedPages.empty());
    // Both dialogs are recorded although neither led to a job. The size is asserted first because
    // the next line indexes the second entry.
    ASSERT_EQ(platform::test::CommonDialogs().size(), 2u);
    EXPECT_FALSE(platform::test::CommonDialogs()[1].answered);
}

TEST_F(FrameTest, ThePreviewBarAndTheToolkitsDialogsSpeakTheProgramsLanguage) {
    Frame()->ShowWindow(SW_SHOW);
    // Opens a preview, copies its button texts and closes it again. The texts have to be read
    // before the close, and the pump lets the close finish so that the next call starts from the
    // ordinary view. Calling it twice shows that the language is chosen when a preview opens.
    auto previewButtons = [&] {
        Command(ID_FILE_PRINT_PREVIEW);
        CView* preview = Frame()->GetActiveView();
        std::vector<CString> texts = platform::test::PreviewButtons(preview);
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        platform::test::Pump();
        return texts;
    };
    EXPECT_EQ(previewButtons(),
              (std::vector<CString>{"打印(&P)...", "下一页(&N)", "上一页(&V)", "放大(&I)", "缩小(&O)", "关闭(&C)"}));
    // The toolkit's print and file dialogs, including the texts its own catalogue lacks.
    EXPECT_EQ(platform::test::ToolkitText("QPrintDialog", "Print"), "打印");
    EXPECT_EQ(platform::test::ToolkitText("QFileSystemModel", "Date Modified"), "修改日期");
    EXPECT_EQ(platform::test::ToolkitText("QFileSystemModel", "Size"), "大小");  // the file list's column
    EXPECT_EQ(platform::test::ToolkitText("QAbstractFileIconProvider", "Folder"), "文件夹");

    // Another resource module current (the program's English library): English throughout.
    platform::SetProgramDir((std::string(SUITE_BIN_DIR) + "/").c_str());
    HMODULE library = LoadLibrary("platform_core.dll");
    // Reset before the assertion, because a failed ASSERT returns at once and would leave the
    // directory set for the tests that follow.
    platform::SetProgramDir(nullptr);
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    EXPECT_EQ(previewButtons(),
              (std::vector<CString>{"&Print...", "&Next Page", "Pre&v Page", "Zoom &In", "Zoom &Out", "&Close"}));
    EXPECT_EQ(platform::test::ToolkitText("QPrintDialog", "Print"), "Print");
    EXPECT_EQ(platform::test::ToolkitText("QAbstractFileIconProvider", "Folder"), "Folder");
    EXPECT_EQ(platform::test::ToolkitText("QFileSystemModel", "Size"), "Size");
    // The resource handle is given back before the library is freed, so that the current resource
    // module is not one that has been unloaded.
    AfxSetResourceHandle(nullptr);
    FreeLibrary(library);
    // The Chinese text returns without a restart, so a text already looked up in English must not
    // be kept after the module changes.
    EXPECT_EQ(platform::test::ToolkitText("QAbstractFileIconProvider", "Folder"), "文件夹");
}

TEST_F(FrameTest, PrintPreviewShowsTheViewsPagesInPlaceOfTheView) {
    CTestView* view = View();
    // The frame has to be shown first: a child window counts as visible only while its parents
    // are, and the checks below compare visible with hidden.
    Frame()->ShowWindow(SW_SHOW);
    Command(ID_FILE_PRINT_PREVIEW);
    CView* preview = Frame()->GetActiveView();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview, view);
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_FALSE(Frame()->m_wndToolBar.IsWindowVisible());
    EXPECT_EQ(platform::test::PreviewPageCount(preview), 2);
    EXPECT_EQ(Log().front(), "begin printing");
    // The page shows what the view prints: its red block.
    platform::Image page = platform::test::CapturePreviewPage(preview, 1);
    ASSERT_FALSE(page.IsNull());
    // The bound scales with the page, so it holds at different preview sizes: a 500 x 700 page has
    // 350000 pixels and needs more than 7000 red ones, 2 percent.
    EXPECT_GT(RedPixels(page), page.Width() * page.Height() / 50);
    EXPECT_EQ(RedPixels(platform::test::CaptureWindow(view)), 0);

    // Closing the preview brings the view and the bars back and ends the printing.
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    platform::test::Pump();
    EXPECT_EQ(Frame()->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_TRUE(Frame()->m_wndToolBar.IsWindowVisible());
    // The frame finds its main pane by this id, as GetDescendantWindow does further down, so a
    // view that came back with another id would no longer be laid out as the pane.
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(Log().back(), "end printing");

    // The preview's Print closes it and prints the view's pages.
    std::string out = m_dir.file("from-preview.pdf");
    Command(ID_FILE_PRINT_PREVIEW);
    // Fetched anew, because the earlier pointer belongs to the preview that was closed.
    preview = Frame()->GetActiveView();
    ASSERT_NE(preview, view);
    // Without a queued answer the dialog would count as cancelled and the file would not be
    // written.
    QueuePrintDialogAnswer("file:" + out);
    view->printedPages.clear();  // the preview's own pages
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    platform::test::Pump();
    EXPECT_EQ(Frame()->GetActiveView(), view);
    EXPECT_EQ(view->printedPages, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(PdfPages(testing_support::ReadBytes(out)), 2);
}

// The pattern of a dialog that prints its own drawing: a frame with one view, made by code, whose
// view hands the print steps to the dialog as messages and closes the frame when done.
constexpr UINT WM_PRINT_PAGE = WM_USER + 1003;
// These ids are shared by the view, which sends them, and the owner's message map. They lie above
// WM_USER, where a window class may define its own messages. WPARAM carries the CDC pointer and
// LPARAM the CPrintInfo pointer.
constexpr UINT WM_BEGIN_PRINT = WM_USER + 1004;
constexpr UINT WM_END_PRINT = WM_USER + 1005;

// Stands in for the dialog that does the drawing. It notes the steps in the order they arrive, so
// a test can compare the whole course of a job.
class COwnerWnd : public CWnd {
public:
    std::vector<std::string> steps;
    afx_msg LRESULT OnPage(WPARAM w, LPARAM l) {
        // The pointers can be cast back because SendMessage returns only after the handler has
        // run; with a posted message the objects could be gone by then.
        auto* dc = reinterpret_cast<CDC*>(w);
        auto* info = reinterpret_cast<CPrintInfo*>(l);
        steps.push_back("page " + std::to_string(info->m_nCurPage));
        CRect r = info->m_rectDraw;
        // Half the width and half the height make a quarter of the page: 600 x 800 gives a block
        // of 300 x 400. That leaves plenty of red for the preview check.
        dc->FillSolidRect(r.left, r.top, r.Width() / 2, r.Height() / 2, RGB(255, 0, 0));
        return 1;
    }
    afx_msg LRESULT OnBegin(WPARAM, LPARAM l) {
        steps.push_back("begin");
        // The page limit must be set here, before pages are asked for. It is the reason the
        // preview counts one page and the log holds "page 1" and no second page.
        reinterpret_cast<CPrintInfo*>(l)->SetMaxPage(1);
        return 1;
    }
    afx_msg LRESULT OnEnd(WPARAM, LPARAM) {
        steps.push_back("end");
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
    ON_MESSAGE(WM_PRINT_PAGE, &COwnerWnd::OnPage)
    ON_MESSAGE(WM_BEGIN_PRINT, &COwnerWnd::OnBegin)
    ON_MESSAGE(WM_END_PRINT, &COwnerWnd::OnEnd)
END_MESSAGE_MAP()

class CFramePrintView : public CView {
    // The frame makes its view from the runtime class in the create context, so the class needs
    // dynamic creation and gets its settings after it exists.
    DECLARE_DYNCREATE(CFramePrintView)
public:
    // Not owned. It must be set before printing or preview starts, since the print steps send
    // through it without a null test.
    CWnd* owner = nullptr;
    // Set for direct printing. A preview also runs OnEndPrinting when it closes, and there the
    // frame has to last until OnEndPrintPreview has put the view back, so the flag stays false.
    bool closeAfterPrinting = false;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        if (DoPreparePrinting(pInfo)) return TRUE;
        // The view goes down with its frame, so nothing after this call may touch a member;
        // returning a constant is fine. Because FALSE ends the job here, the owner gets no begin
        // or end message.
        GetParentFrame()->DestroyWindow();  // a cancelled dialog ends the frame
        return FALSE;
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        owner->SendMessage(WM_BEGIN_PRINT, reinterpret_cast<WPARAM>(pDC), reinterpret_cast<LPARAM>(pInfo));
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        owner->SendMessage(WM_PRINT_PAGE, reinterpret_cast<WPARAM>(pDC), reinterpret_cast<LPARAM>(pInfo));
    }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        owner->SendMessage(WM_END_PRINT, reinterpret_cast<WPARAM>(pDC), reinterpret_cast<LPARAM>(pInfo));
        // The owner is told first, as the view may no longer exist once the frame is destroyed.
        // This has to remain the last statement.
        if (closeAfterPrinting) GetParentFrame()->DestroyWindow();
    }
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override {
        // The base class ends the preview and brings the view back, and it needs the frame for
        // that, so the frame is destroyed afterwards.
        CView::OnEndPrintPreview(pDC, pInfo, point, pView);
        GetParentFrame()->DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};
// The map below sends ID_FILE_PRINT to the base class's print, which calls the overrides above.
// The direct printing test starts its job through this command.
IMPLEMENT_DYNCREATE(CFramePrintView, CView)
BEGIN_MESSAGE_MAP(CFramePrintView, CView)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
END_MESSAGE_MAP()

class CPrintFrameWnd : public CFrameWnd {
public:
    // The main window found at construction, put back by OnDestroy. If such frames were nested,
    // they would have to end in reverse order.
    CWnd* savedMain = nullptr;
    CPrintFrameWnd() {
        savedMain = AfxGetApp()->m_pMainWnd;
        // Done in the constructor, so the frame is already the main window while its own window
        // and view are being created.
        AfxGetApp()->m_pMainWnd = this;
    }
    // In MFC the end of the main window ends the program. Putting the old one back while this
    // frame is being destroyed lets the program go on.
    afx_msg void OnDestroy() {
        CFrameWnd::OnDestroy();
        AfxGetApp()->m_pMainWnd = savedMain;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPrintFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(FrameTest, APrintFrameOpenedByADialogPreviewsItsPagesAndGoesAway) {
    COwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_CAPTION, 10, 10, 200, 100, nullptr, nullptr));
    CWnd* main = m_app->m_pMainWnd;
    // Made with new and not deleted here: a frame window deletes itself when its window is
    // destroyed.
    auto* frame = new CPrintFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CFramePrintView);
    ASSERT_TRUE(frame->Create(nullptr, "Ambrel Printer", WS_OVERLAPPEDWINDOW, CRect(0, 0, 0, 0), &owner, nullptr, 0,
                              &context));
    EXPECT_EQ(m_app->m_pMainWnd, frame);
    auto* view = static_cast<CFramePrintView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    // Set before the preview opens, because opening it already sends the begin message.
    view->owner = &owner;
    frame->SetActiveView(view);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    view->OnFilePrintPreview();
    CView* preview = frame->GetActiveView();
    ASSERT_NE(preview, view);
    EXPECT_EQ(platform::test::PreviewPageCount(preview), 1);
    EXPECT_GT(RedPixels(platform::test::CapturePreviewPage(preview, 1)), 100);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    platform::test::Pump();
    // The frame is gone and the program's main window is back.
    EXPECT_EQ(m_app->m_pMainWnd, main);
    // Guards the index below. The test asks for at least three steps and not exactly three, since
    // a preview may draw its page more than once.
    ASSERT_GE(owner.steps.size(), 3u);
    EXPECT_EQ(owner.steps.front(), "begin");
    EXPECT_EQ(owner.steps[1], "page 1");
    EXPECT_EQ(owner.steps.back(), "end");

    // Print in the preview of such a frame ends it too, and prints nothing of the main window.
    frame = new CPrintFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Ambrel Printer", WS_OVERLAPPEDWINDOW, CRect(0, 0, 0, 0), &owner, nullptr, 0,
                              &context));
    view = static_cast<CFramePrintView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    view->owner = &owner;
    frame->SetActiveView(view);
    view->OnFilePrintPreview();
    // The handle is saved because the frame object is gone after the print, while IsWindow can
    // still be asked about a handle.
    HWND frameHandle = frame->m_hWnd;
    frame->GetActiveView()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    platform::test::Pump();
    EXPECT_FALSE(::IsWindow(frameHandle));
    EXPECT_EQ(m_app->m_pMainWnd, main);
    // Closing the preview destroys this frame and puts the program's main window back, so the
    // print request must not end up with that window's view.
    EXPECT_TRUE(View()->printedPages.empty());
    EXPECT_TRUE(platform::test::CommonDialogs().empty());
}

TEST_F(FrameTest, APrintFrameThatPrintsDirectlyEndsWithItsJobOrWithACancelledDialog) {
    COwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_CAPTION, 10, 10, 200, 100, nullptr, nullptr));
    CWnd* main = m_app->m_pMainWnd;
    std::string out = m_dir.file("direct.pdf");
    // The printed round comes first and the cancelled one second. The steps are cleared in each
    // round, so the empty list of the second is its own result.
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "printed");
        owner.steps.clear();
        auto* frame = new CPrintFrameWnd;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CFramePrintView);
        // Direct printing makes the frame without a parent.
        ASSERT_TRUE(frame->Create(nullptr, "Ambrel Printer", WS_OVERLAPPEDWINDOW, CRect(0, 0, 0, 0), nullptr, nullptr,
                                  0, &context));
        auto* view = static_cast<CFramePrintView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
        ASSERT_NE(view, nullptr);
        view->owner = &owner;
        // No preview is involved here, so the end of the job itself has to take the frame away.
        view->closeAfterPrinting = true;
        frame->SetActiveView(view);
        HWND frameHandle = frame->m_hWnd;
        if (cancel) QueuePrintDialogCancel();
        else QueuePrintDialogAnswer("file:" + out);
        frame->ShowWindow(SW_MINIMIZE);
        // The view and its frame are gone when this returns.
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        platform::test::Pump();
        EXPECT_FALSE(::IsWindow(frameHandle));
        EXPECT_EQ(m_app->m_pMainWnd, main);
        // The print dialog is modal and its frame vanishes during the command, so the program's
        // own frame must not be left disabled.
        EXPECT_TRUE(Frame()->IsWindowEnabled());
        if (cancel) {
            EXPECT_TRUE(owner.steps.empty());
        } else {
            // An exact list is possible here: without a preview the single page is drawn once.
            EXPECT_EQ(owner.steps, (std::vector<std::string>{"begin", "page 1", "end"}));
            EXPECT_EQ(PdfPages(testing_support::ReadBytes(out)), 1);
        }
    }
    // One dialog for each of the two rounds.
    EXPECT_EQ(platform::test::CommonDialogs().size(), 2u);
}

TEST_F(FrameTest, PrintSetUpChoosesThePrinterThatDirectPrintingUses) {
    std::string out = m_dir.file("setup.pdf");
    QueuePrintDialogAnswer("file:" + out);
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    // Tells the set-up dialog from the ordinary print dialog.
    EXPECT_NE(platform::test::CommonDialogs()[0].flags & PD_PRINTSETUP, 0u);
    EXPECT_EQ(platform::ApplicationPrinterName(), CString(("file:" + out).c_str()));
    // A cancelled set-up keeps the printer.
    QueuePrintDialogCancel();
    Command(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(platform::ApplicationPrinterName(), CString(("file:" + out).c_str()));

    Command(ID_FILE_PRINT_DIRECT);
    // Both dialogs were set-ups, one accepted and one cancelled; direct printing opened no third.
    EXPECT_EQ(platform::test::CommonDialogs().size(), 2u);
    EXPECT_EQ(View()->printedPages, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(PdfPages(testing_support::ReadBytes(out)), 2);
}

TEST_F(FrameTest, TheShellsPrintCommandPrintsTheFileOnTheNamedPrinter) {
    std::string doc = m_dir.file("shell.tst");
    Doc()->m_name = "shell";
    ASSERT_TRUE(Doc()->OnSaveDocument(doc.c_str()));
    // A new document drops the name, so finding "shell" again below shows that the command line
    // really loaded the saved file.
    Command(ID_FILE_NEW);
    std::string out = m_dir.file("shell.pdf");
    CCommandLineInfo info;
    // The three calls stand for the command line "/pt file printer". The second argument marks a
    // switch and the third the last parameter, so the order decides which text is the file and
    // which the printer.
    info.ParseParam("pt", TRUE, FALSE);
    info.ParseParam(doc.c_str(), FALSE, FALSE);
    info.ParseParam(("file:" + out).c_str(), FALSE, TRUE);
    // The program ends after printing from the shell.
    EXPECT_FALSE(m_app->ProcessShellCommand(info));
    EXPECT_EQ(Doc()->m_name, "shell");
    // The printer came with the command line, so there is nothing to ask.
    EXPECT_TRUE(platform::test::CommonDialogs().empty());
    EXPECT_EQ(PdfPages(testing_support::ReadBytes(out)), 2);
}

}  // namespace
}  // namespace frame_test
