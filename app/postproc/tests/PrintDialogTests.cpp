// The file printing dialog: choosing the file, its description, and printing or previewing it
// through a print frame that reports each step back to the dialog.
#include "DealDialogTestSupport.h"
#include "DealPrintDlg.h"

namespace {

using platform::test::DialogDriver;

// Drives the print dialog through queued scripts and checks what comes out: message boxes, the
// application's main window, captured preview pages and the bytes of a PDF. A script runs while
// DoModal blocks, so it is queued first, and the answer for a file or print dialog is queued
// before the click that opens it. During a preview the print frame stands in as m_pMainWnd, so the
// tests watch that pointer to see the frame come and go. The last test skips the dialog and draws
// a page straight into an image.
class PrintDialog : public DealDialogTest {
protected:
    // A positioning file long enough for several printed pages.
    std::string LongPositionFile() {
        // This header line plus 200 rows makes the 201 lines the preview test expects in m_nLines.
        std::string text = "Harbour,2021-03-15,L07,3456000.0,512000.0\r\n";
        for (int i = 1; i <= 200; ++i)
            text += std::to_string(i) + ",08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30\r\n";
        return File("line.pos", text);
    }
    static int DarkPixels(const platform::Image& img) {
        int n = 0;
        for (COLORREF c : img.Pixels())
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++n;
        return n;
    }
    // Counts page objects in the raw bytes. The search text is also the start of the page tree's
    // "/Type /Pages", so 12 characters are compared to leave that node out: one tree node and
    // three pages give 3.
    static int PdfPages(const std::string& bytes) {
        int n = 0;
        for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
            if (bytes.compare(at, 12, "/Type /Pages") != 0) ++n;
        return n;
    }
};

TEST_F(PrintDialog, WithoutAFileNothingIsPrintedAndTheModeSaysWhichFileIsMissing) {
    // Two modes with two clicks each give the four message boxes counted below: 0 and 1 from the
    // positioning mode, 2 and 3 from the depth mode.
    for (int mode : {PrintPositionFile, PrintDepthFile}) {
        CDealPrintDlg dlg;
        dlg.m_nMode = mode;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            CString title;
            d.Dialog()->GetWindowText(title);
            EXPECT_EQ(title, mode == PrintPositionFile ? "定位文件打印" : "水深采样文件打印");
            d.Click(IDC_PRINT_PRINT);
            d.Click(IDC_PRINT_PREVIEW);
            d.Cancel();
        });
        dlg.DoModal();
    }
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "请选择定位文件");
    EXPECT_EQ(boxes[3].text, "请选择水深文件");
    EXPECT_TRUE(platform::test::CommonDialogs().empty());  // no print dialog was shown
}

TEST_F(PrintDialog, PreviewShowsThePagesAndClosingItRemovesTheFrame) {
    const std::string path = LongPositionFile();
    CWnd* mainBefore = AfxGetApp()->m_pMainWnd;
    CDealPrintDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(path);
        d.Click(IDC_PRINT_BROWSE);
        EXPECT_EQ(d.Text(IDC_PRINT_PATH), path.c_str());
        EXPECT_EQ(d.Text(IDC_PRINT_INFO).Find("文件名称   :   line.pos\r\n"), 0);
        EXPECT_EQ(dlg.m_nLines, 201);

        d.Click(IDC_PRINT_PREVIEW);
        auto* frame = dynamic_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        CString title;
        frame->GetWindowText(title);
        EXPECT_EQ(title, "Ambrel Printer");
        CView* preview = frame->GetActiveView();
        ASSERT_NE(preview, nullptr);
        const int pages = platform::test::PreviewPageCount(preview);
        EXPECT_GT(pages, 1);
        EXPECT_EQ(pages, dlg.m_layout.PageCount(dlg.m_nLines));
        platform::Image first = platform::test::CapturePreviewPage(preview, 1);
        platform::Image second = platform::test::CapturePreviewPage(preview, 2);
        ASSERT_FALSE(first.IsNull());
        EXPECT_GT(DarkPixels(first), 500);  // the ruled table and its rows
        EXPECT_NE(first, second);           // only the first page has the title box

        // The frame's close box does nothing; the preview's own close ends it.
        frame->SendMessage(WM_CLOSE);
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, frame);
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        // Pending messages must run before the main window is compared. The frame and preview
        // pointers are not used after this, since closing may have destroyed them.
        platform::test::Pump();
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, mainBefore);
        d.Cancel();
    });
    dlg.DoModal();
}

TEST_F(PrintDialog, ClosingTheDialogDuringThePreviewTakesThePreviewWithIt) {
    const std::string path = LongPositionFile();
    CWnd* mainBefore = AfxGetApp()->m_pMainWnd;
    // A handle can still be tested with IsWindow after the dialog object is destroyed at the end
    // of the block; a frame pointer could dangle by then.
    HWND frameWnd = nullptr;
    {
        CDealPrintDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            platform::test::QueueFileDialogAnswer(path);
            d.Click(IDC_PRINT_BROWSE);
            d.Click(IDC_PRINT_PREVIEW);
            // Without this check a preview that failed to open would put the old main window's
            // handle in frameWnd, and the test would judge the wrong window.
            ASSERT_NE(AfxGetApp()->m_pMainWnd, mainBefore);
            frameWnd = AfxGetApp()->m_pMainWnd->GetSafeHwnd();
            // The maximised preview covers the dialog's buttons: the dialog is closed by its command.
            d.Dialog()->SendMessage(WM_COMMAND, IDCANCEL);
        });
        dlg.DoModal();
    }
    platform::test::Pump();
    EXPECT_FALSE(::IsWindow(frameWnd));
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, mainBefore);
}

TEST_F(PrintDialog, PrintingWritesEveryPageAndACancelledPrintDialogPrintsNothing) {
    const std::string path = LongPositionFile();
    const std::string pdf = tmp.file("out.pdf");
    CWnd* mainBefore = AfxGetApp()->m_pMainWnd;
    CDealPrintDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(path);
        d.Click(IDC_PRINT_BROWSE);

        // The cancelled attempt comes first, while the PDF does not exist yet, so its absence
        // shows that nothing was printed. The second attempt shows that the same dialog can still
        // print afterwards.
        platform::test::QueuePrintDialogCancel();
        d.Click(IDC_PRINT_PRINT);
        platform::test::Pump();
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, mainBefore);
        EXPECT_FALSE(PathFileExists(pdf.c_str()));

        platform::test::QueuePrintDialogAnswer("file:" + pdf);
        d.Click(IDC_PRINT_PRINT);
        platform::test::Pump();
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, mainBefore);
        d.Cancel();
    });
    dlg.DoModal();
    const std::string bytes = testing_support::ReadBytes(pdf);
    ASSERT_EQ(bytes.substr(0, 4), "%PDF");
    EXPECT_GT(PdfPages(bytes), 1);
    EXPECT_EQ(PdfPages(bytes), dlg.m_layout.PageCount(dlg.m_nLines));
}

}  // namespace

// The page header's file kind and the page number follow the language; the table does not change.
TEST_F(PrintDialog, ThePageHeaderAndFooterFollowTheLanguage) {
    std::vector<CString> lines{"Harbour,2021-03-15,L07,3456000.0,512000.0"};
    for (int i = 1; i <= 20; ++i) lines.push_back("1,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30");
    // Draws the same lines with the same layout on a white ground, with language 0 for Chinese and
    // 1 for English, so that a differing pixel comes from the language.
    auto page = [&](int language) {
        theApp.m_nLanguage = language;
        platform::ImageDC dc(1200, 1600);
        dc.FillSolidRect(CRect(0, 0, 1200, 1600), RGB(255, 255, 255));
        FilePrintLayout layout;
        layout.deviceWidth = 1200;
        layout.deviceHeight = 1600;
        layout.lineHeight = 40;
        DrawFilePrintPage(&dc, layout, lines, 1, 3);
        return dc.Capture();
    };
    const platform::Image chinese = page(0), english = page(1);
    // Counts differing pixels from row y0 up to but not including y1, so the bands 0-300, 300-1350
    // and 1350-1600 cover the 1600 rows with none counted twice.
    auto differ = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 1200; ++x) n += chinese.Pixel(x, y) != english.Pixel(x, y);
        return n;
    };
    EXPECT_GT(differ(0, 300), 0);      // the header above the top margin
    EXPECT_EQ(differ(300, 1350), 0);   // the table
    EXPECT_GT(differ(1350, 1600), 0);  // the footer below the bottom margin
}
