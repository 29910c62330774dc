// The print frame a dialog opens to print or preview its own pages: the print steps reach the
// owner as messages, and the frame gives the main window back when it ends.
#include "PrintFrame.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plain window takes the place of the owner dialog. It notes each print message in the order of
// arrival, so a test can compare the whole course of a job with a list of words.
class COwnerDlg : public CWnd {
public:
    std::vector<std::string> steps;
    afx_msg LRESULT OnPage(WPARAM w, LPARAM l) {
        auto* dc = reinterpret_cast<CDC*>(w);
        auto* info = reinterpret_cast<CPrintInfo*>(l);
        steps.push_back("page " + std::to_string(info->m_nCurPage));
        // Half the width and half the height make a quarter of the drawing area. Starting from
        // m_rectDraw and not from zero keeps the block on the page wherever that area lies.
        CRect r = info->m_rectDraw;
        dc->FillSolidRect(r.left, r.top, r.Width() / 2, r.Height() / 2, RGB(0, 0, 255));
        return 0;
    }
    afx_msg LRESULT OnBegin(WPARAM w, LPARAM l) {
        // A missing context is noted as a different word, so the comparison with "begin" fails
        // instead of passing unseen.
        steps.push_back(w ? "begin" : "begin without a context");
        // The two pages that the tests count are set here.
        reinterpret_cast<CPrintInfo*>(l)->SetMaxPage(2);
        return 0;
    }
    afx_msg LRESULT OnEnd(WPARAM, LPARAM) {
        steps.push_back("end");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerDlg, CWnd)
    ON_MESSAGE(WM_MY_PRINT, &COwnerDlg::OnPage)
    ON_MESSAGE(WM_BEGIN_PRINTING, &COwnerDlg::OnBegin)
    ON_MESSAGE(WM_END_PRINTING, &COwnerDlg::OnEnd)
END_MESSAGE_MAP()

int BluePixels(const platform::Image& img) {
    int n = 0;
    // Near blue counts as well, since scaling a page can blend its colours: RGB(70, 70, 210) is
    // counted and RGB(90, 90, 210) is not.
    for (COLORREF c : img.Pixels())
        if (GetBValue(c) > 200 && GetRValue(c) < 80 && GetGValue(c) < 80) ++n;
    return n;
}

// The frame takes over the application's main window, so the fixture puts a window of its own
// there first and can tell whether that one is given back.
class PrintFrameTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    COwnerDlg m_owner;
    CWnd m_main;
    CWnd* m_savedMain = nullptr;

    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "Printout", WS_POPUP | WS_CAPTION, 10, 10, 200, 100, nullptr, nullptr));
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "Main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        m_savedMain = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = &m_main;
    }
    void TearDown() override {
        // The application object outlives the test, so it gets its former main window back before
        // m_main is destroyed.
        AfxGetApp()->m_pMainWnd = m_savedMain;
        m_owner.DestroyWindow();
        m_main.DestroyWindow();
    }

    // As the owner dialog opens it: the preview with the dialog as parent, printing without.
    CPrintFrame* Open(CWnd* parent) {
        // The frame is never deleted here, because a CFrameWnd deletes itself once its window is
        // destroyed.
        auto* frame = new CPrintFrame;
        frame->m_pOwnerDlg = &m_owner;
        // The check stands before Create, so it is the constructor that takes over the main
        // window.
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, frame);
        if (!frame->Create(nullptr, "Printout", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, parent)) return nullptr;
        return frame;
    }
};

TEST_F(PrintFrameTest, PreviewRendersTheOwnersPagesAndEndsWithThePreview) {
    CPrintFrame* frame = Open(&m_owner);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_pView, nullptr);
    EXPECT_EQ(frame->m_pView->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(frame->m_pView->m_bCloseAfterPrinting, 1);
    // The handle is kept because the frame object may be gone after closing, and IsWindow can
    // still be asked about a handle.
    HWND frameHandle = frame->m_hWnd;

    frame->m_pView->PrintPreview();
    CView* preview = frame->GetActiveView();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview, static_cast<CView*>(frame->m_pView));
    // Starting the preview clears the flag that was 1 after Create, so drawing the preview pages
    // does not close the frame.
    EXPECT_EQ(frame->m_pView->m_bCloseAfterPrinting, 0);
    ASSERT_EQ(platform::test::PreviewPageCount(preview), 2);
    for (int page = 1; page <= 2; ++page) {
        // The limit is a twentieth of the image, well under the quarter drawn, which leaves room
        // for margins. An image of 200 by 100 would need more than 1000 blue pixels.
        platform::Image img = platform::test::CapturePreviewPage(preview, page);
        ASSERT_FALSE(img.IsNull());
        // The owner's block covers a quarter of the page.
        EXPECT_GT(BluePixels(img), img.Width() * img.Height() / 20) << page;
    }
    // Only the first three steps are fixed, as a preview may draw a page more than once.
    ASSERT_GE(m_owner.steps.size(), 3u);
    EXPECT_EQ(m_owner.steps[0], "begin");
    EXPECT_EQ(m_owner.steps[1], "page 1");
    EXPECT_EQ(m_owner.steps[2], "page 2");

    // Closing the frame as a user would does nothing; the preview's close ends it.
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frameHandle));
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, frame);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    // Pumping lets whatever the close command posted finish before the handle is tested.
    platform::test::Pump();
    EXPECT_FALSE(::IsWindow(frameHandle));
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, &m_main);
    EXPECT_EQ(m_owner.steps.back(), "end");
}

TEST_F(PrintFrameTest, DirectPrintingPrintsEveryPageAndClosesTheFrame) {
    std::string pdf = m_dir.file("printout.pdf");
    // The answer has to wait in the queue before PrintDirect opens the print dialog. It sends the
    // job to a file in the temporary folder.
    platform::test::QueuePrintDialogAnswer("file:" + pdf);
    CPrintFrame* frame = Open(nullptr);
    ASSERT_NE(frame, nullptr);
    HWND frameHandle = frame->m_hWnd;
    frame->m_pView->PrintDirect();
    platform::test::Pump();
    // Unlike the preview, a direct job is compared in full, so a page printed twice would fail.
    EXPECT_EQ(m_owner.steps, (std::vector<std::string>{"begin", "page 1", "page 2", "end"}));
    EXPECT_FALSE(::IsWindow(frameHandle));
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, &m_main);
    std::string bytes = testing_support::ReadBytes(pdf);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
}

TEST_F(PrintFrameTest, ACancelledPrintDialogClosesTheFrameWithoutAJob) {
    platform::test::QueuePrintDialogCancel();
    CPrintFrame* frame = Open(nullptr);
    ASSERT_NE(frame, nullptr);
    HWND frameHandle = frame->m_hWnd;
    frame->m_pView->PrintDirect();
    platform::test::Pump();
    // With no job started the owner hears neither a begin nor an end, yet the frame still closes
    // and gives the main window back.
    EXPECT_TRUE(m_owner.steps.empty());
    EXPECT_FALSE(::IsWindow(frameHandle));
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, &m_main);
}

}  // namespace
