// The drawing exchange dialogs driven through the harness: DXF choice, text export, the column
// mapping of a text import with its preview, and the depth file import settings.
#include "DrawExportDlg.h"
#include "DrawImportDlg.h"
#include "DrawNavDepDlg.h"
#include "DrawTransDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::CommonDialogKind;
using platform::test::DialogDriver;
using postproc_test::DialogTest;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Drives four dialogs by scripts that run inside DoModal, then compares the members they leave
// behind, the files on disk and the harness's record of message boxes and file dialogs. Some tests
// call DoModal on a dialog object; others go through RunImageInteraction, which shows the DXF
// choice, carries out the export or import and returns the choice, or -1 after a Cancel. A script
// and its queued answers must be in place before the call that uses them. The harness's records
// grow until Reset, so tests that count entries call it between their phases.
class DrawExchangeDlgTest : public DialogTest {};

TEST_F(DrawExchangeDlgTest, DxfChoiceNeedsAPathAndBrowsesByTheChoice) {
    CDrawTransDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_DRAWTRANS_KIND),
                  (std::vector<CString>{"1.转换成AutoCad文件(*.dxf)", "2.从AutoCad文件(*.dxf)读入"}));
        EXPECT_EQ(d.ComboIndex(IDC_DRAWTRANS_KIND), 0);
        d.Ok();  // no path: the message, and the dialog stays
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        platform::test::QueueFileDialogAnswer(File("a.dxf"));
        d.Click(IDC_DRAWTRANS_BROWSE);
        // The choice decides which file dialog Browse opens: index 0 gives a save dialog, index 1
        // an open dialog. The second answer also replaces the path left by the first.
        d.SelectComboIndex(IDC_DRAWTRANS_KIND, 1);
        platform::test::QueueFileDialogAnswer(File("b.dxf"));
        d.Click(IDC_DRAWTRANS_BROWSE);
        EXPECT_EQ(d.Text(IDC_DRAWTRANS_PATH), CString(File("b.dxf").c_str()));
        d.Ok();
    });
    // Neither DXF file is ever created, and OK still closes the dialog: this dialog only hands
    // back a choice and a path, and an import path is not checked for existence here.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nChoice, CDrawTransDlg::kImport);
    EXPECT_EQ(dlg.m_strPath, CString(File("b.dxf").c_str()));
    // Just the OK without a path raised a message; the second OK, with b.dxf in the field, raised
    // none.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"请选择保存路径"}));
    const auto& dialogs = platform::test::CommonDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].kind, CommonDialogKind::FileSave);
    EXPECT_EQ(dialogs[1].kind, CommonDialogKind::FileOpen);
    EXPECT_EQ(dialogs[1].defaultExt, CString("dxf"));
    EXPECT_EQ(dialogs[1].filter, CString("dxf Files(*.dxf)|*.dxf|All Files(*.*)|*.*||"));
}

TEST_F(DrawExchangeDlgTest, ImageInteractionExportsAndImportsThroughTheDialog) {
    CSurveyPoint point;
    point.m_dX = 10;
    point.m_dY = 20;
    ChartObjectRefs refs;
    // The references are plain pointers to objects owned by the test, so the point has to outlive
    // each call that receives them.
    refs.points = {&point};
    ImportedChartObjects imported;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SetText(IDC_DRAWTRANS_PATH, File("out.dxf").c_str());
        d.Ok();
    });
    EXPECT_EQ(RunImageInteraction(nullptr, refs, imported), CDrawTransDlg::kExport);
    // The axes are swapped in the file: group 10 carries m_dY (20) and group 20 carries m_dX (10).
    EXPECT_NE(ReadBytes(File("out.dxf")).find("POINT\r\n8\r\npoint\r\n10\r\n20.000000\r\n20\r\n10.000000"),
              std::string::npos);

    // The section has no name and the point no layer or height, yet the point is imported; the
    // next group 0 ends it.
    WriteBytes(File("in.dxf"), "  0\r\nSECTION\r\n  0\r\nPOINT\r\n 10\r\n1\r\n 20\r\n2\r\n  0\r\nENDSEC\r\n");
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_DRAWTRANS_KIND, 1);
        d.SetText(IDC_DRAWTRANS_PATH, File("in.dxf").c_str());
        d.Ok();
    });
    EXPECT_EQ(RunImageInteraction(nullptr, refs, imported), CDrawTransDlg::kImport);
    ASSERT_EQ(imported.points.size(), 1u);
    // The swap applies on reading too: group 20 holds 2 and becomes m_dX.
    EXPECT_DOUBLE_EQ(imported.points[0]->m_dX, 2);

    platform::test::QueueDialogScript([&](DialogDriver& d) { d.Cancel(); });
    // The value -1 equals neither kExport nor kImport, so a caller can tell a Cancel from both
    // actions.
    EXPECT_EQ(RunImageInteraction(nullptr, refs, imported), -1);
}

TEST_F(DrawExchangeDlgTest, AnExistingDrawingIsReplacedOnlyAfterAYes) {
    CSurveyPoint point;
    ChartObjectRefs refs;
    refs.points = {&point};
    ImportedChartObjects imported;
    // A drawing without objects: whatever the export writes for its one point must differ from
    // these bytes, which lets the later comparisons detect a replacement.
    const std::string drawing = "  0\r\nSECTION\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    WriteBytes(File("old.dxf"), drawing);
    // Typed: the question, No keeps the dialog and the file, then Cancel.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SetText(IDC_DRAWTRANS_PATH, File("old.dxf").c_str());
        // The answer is queued before OK because the question appears inside that call.
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Ok();
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.Cancel();
    });
    EXPECT_EQ(RunImageInteraction(nullptr, refs, imported), -1);
    EXPECT_EQ(ReadBytes(File("old.dxf")), drawing);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    // The question names the file, so its text must contain the full path.
    EXPECT_NE(platform::test::MessageBoxes()[0].text.Find(File("old.dxf").c_str()), -1);

    // Chosen with Browse: the file dialog's own question is the only one.
    platform::test::Reset();
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(File("old.dxf"));
        // This Yes answers the overwrite question of the file dialog. If OK asked again for the
        // same path, the count below would be three instead of two.
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Click(IDC_DRAWTRANS_BROWSE);
        d.Ok();
    });
    EXPECT_EQ(RunImageInteraction(nullptr, refs, imported), CDrawTransDlg::kExport);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);  // and the export's summary
    EXPECT_NE(platform::test::MessageBoxes()[1].text.Find("1 个对象"), -1);
    EXPECT_NE(ReadBytes(File("old.dxf")), drawing);

    // Typed again with a Yes: replaced; an import never asks.
    platform::test::Reset();
    // The previous phase replaced the file, so the old bytes are put back before the typed path is
    // tried again.
    WriteBytes(File("old.dxf"), drawing);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SetText(IDC_DRAWTRANS_PATH, File("old.dxf").c_str());
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Ok();
    });
    EXPECT_EQ(RunImageInteraction(nullptr, refs, imported), CDrawTransDlg::kExport);
    EXPECT_NE(ReadBytes(File("old.dxf")), drawing);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_DRAWTRANS_KIND, 1);
        // The path now holds the drawing exported a moment ago, with one point in it, which is why
        // the import's summary reports one object.
        d.SetText(IDC_DRAWTRANS_PATH, File("old.dxf").c_str());
        d.Ok();
    });
    EXPECT_EQ(RunImageInteraction(nullptr, refs, imported), CDrawTransDlg::kImport);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 3u);  // the question, the export's and the import's summaries
    EXPECT_NE(platform::test::MessageBoxes()[2].text.Find("导入 1 个对象"), -1);
}

TEST_F(DrawExchangeDlgTest, ExportWritesTheObjectsWhateverTheOption) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        // The loop runs the whole dialog twice; clearing the records lets each pass expect exactly
        // one file dialog and look at its own first message.
        platform::test::Reset();
        CDrawExportDlg dlg;
        // The dialog opens the file and passes it to this callback, which supplies the content.
        // The test can therefore tell the text of the objects from anything the dialog might add.
        dlg.m_writeObjects = [](FILE* fp) { std::fputs("[Line]\r\n", fp); };
        // The old text has 28 bytes and the new one 8, so a file that was not emptied on opening
        // would show leftovers at its end.
        WriteBytes(File("out.txt"), "old contents that are longer");
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            EXPECT_TRUE(d.IsVisible(IDC_DRAWEXP_CATEGORY));
            EXPECT_TRUE(d.IsVisible(IDC_DRAWEXP_CATEGORY_LABEL));
            d.SelectComboIndex(IDC_DRAWEXP_OPTION, option);
            // The category and its label belong to option 0 alone; they are visible when the
            // dialog opens and vanish for option 1.
            EXPECT_EQ(d.IsVisible(IDC_DRAWEXP_CATEGORY), option == 0);
            EXPECT_EQ(d.IsVisible(IDC_DRAWEXP_CATEGORY_LABEL), option == 0);
            // No path has been chosen yet, so this OK gives the message and leaves the dialog open
            // for the second try.
            d.Ok();
            EXPECT_TRUE(d.Dialog()->IsWindowVisible());
            platform::test::QueueFileDialogAnswer(File("out.txt"));
            d.Click(IDC_DRAWEXP_BROWSE);
            d.Ok();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(ReadBytes(File("out.txt")), "[Line]\r\n");
        // The empty path's message; the file dialog's overwrite prompt follows it.
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().front(), "请选择导出文件的路径！");
        ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
        EXPECT_EQ(platform::test::CommonDialogs()[0].defaultExt, CString("txt"));
        EXPECT_EQ(platform::test::CommonDialogs()[0].filter, theApp.GetFileFilter(7));
    }
}

TEST_F(DrawExchangeDlgTest, ImportPreviewsTheFileAndFollowsFormatAndType) {
    std::string text = "\xcb\xae\xc9\xee,1.5,2.5\r\n";  // the first name in the Chinese code page
    for (int i = 2; i <= 1000; ++i) text += "p" + std::to_string(i) + "," + std::to_string(i) + ",9,extra\r\n";
    WriteBytes(File("points.txt"), text);
    CDrawImportDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* list = static_cast<CListCtrl*>(d.Item(IDC_DRAWIMP_LIST));
        ASSERT_NE(list, nullptr);
        // Before a file is opened the list shows five rows of instructions; opening one replaces
        // them with the preview.
        EXPECT_EQ(list->GetItemCount(), 5);
        EXPECT_EQ(list->GetItemText(1, 0), CString("1."));
        EXPECT_EQ(list->GetItemText(0, 1), CString("操作说明"));
        EXPECT_EQ(d.Text(IDC_DRAWIMP_START), CString("1"));
        EXPECT_EQ(d.Text(IDC_DRAWIMP_NAMELABEL), CString("名字"));

        platform::test::QueueFileDialogAnswer(File("points.txt"));
        d.Click(IDC_DRAWIMP_OPEN);
        for (int id : {IDC_DRAWIMP_XCOL, IDC_DRAWIMP_YCOL, IDC_DRAWIMP_NAMECOL, IDC_DRAWIMP_MARKCOL})
            EXPECT_EQ(d.ComboItems(id), (std::vector<CString>{"1", "2", "3"})) << id;
        // The preview stops at 400 of the 1000 lines. Its four header columns are the line number
        // and the three values, so "extra" has no column.
        EXPECT_EQ(list->GetItemCount(), 400);
        EXPECT_EQ(list->GetHeaderCtrl()->GetItemCount(), 4);
        // The bytes CB AE C9 EE were converted from the Chinese code page to the text compared
        // here.
        EXPECT_EQ(list->GetItemText(0, 1), CString("水深"));
        EXPECT_EQ(list->GetItemText(0, 2), CString("1.5"));
        EXPECT_EQ(list->GetItemText(399, 0), CString("400"));
        EXPECT_EQ(list->GetItemText(399, 3), CString("9"));

        // Format 3 relabels the coordinate fields as B and L and shows the angle form ddmmss.ss.
        d.SelectComboIndex(IDC_DRAWIMP_FORMAT, 3);
        EXPECT_EQ(d.Text(IDC_DRAWIMP_XLABEL), CString("B"));
        EXPECT_EQ(d.Text(IDC_DRAWIMP_YLABEL), CString("L"));
        EXPECT_EQ(d.Text(IDC_DRAWIMP_FORM), CString("ddmmss.ss"));
        EXPECT_TRUE(d.IsEnabled(IDC_DRAWIMP_MARKCOL));
        // The mark column is enabled for type 0 only. Type 2 also renames the name label, and
        // going to type 1 must bring the usual label back.
        d.SelectComboIndex(IDC_DRAWIMP_TYPE, 2);
        EXPECT_FALSE(d.IsEnabled(IDC_DRAWIMP_MARKCOL));
        EXPECT_EQ(d.Text(IDC_DRAWIMP_NAMELABEL), CString("文本"));
        d.SelectComboIndex(IDC_DRAWIMP_TYPE, 1);
        EXPECT_FALSE(d.IsEnabled(IDC_DRAWIMP_MARKCOL));
        EXPECT_EQ(d.Text(IDC_DRAWIMP_NAMELABEL), CString("名字"));
        d.SelectComboIndex(IDC_DRAWIMP_XCOL, 1);
        d.SelectComboIndex(IDC_DRAWIMP_YCOL, 2);
        d.SelectComboIndex(IDC_DRAWIMP_NAMECOL, 0);
        d.SetSpinPos(IDC_DRAWIMP_SPIN, 2);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPath, CString(File("points.txt").c_str()));
    // The start line counts from 1, as the spin shows it, while the columns below are combo
    // indexes counted from 0: index 1 is the choice labelled "2".
    EXPECT_EQ(dlg.m_nStartLine, 2);
    EXPECT_EQ(dlg.m_nFormat, 3);
    EXPECT_EQ(dlg.m_nObjectType, 1);
    EXPECT_EQ(dlg.m_nXColumn, 1);
    EXPECT_EQ(dlg.m_nYColumn, 2);
    EXPECT_EQ(dlg.m_nNameColumn, 0);
}

TEST_F(DrawExchangeDlgTest, DepthFileImportSettingsComeBackOnOk) {
    CDrawNavDepDlg dlg;
    // Values set before DoModal become the initial selections, as the decimals and type checks in
    // the script show.
    dlg.m_nDecimals = 1;
    dlg.m_nFileType = 0;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboIndex(IDC_NAVDEP_FONTSIZE), 4);  // "16"
        EXPECT_EQ(d.ComboIndex(IDC_NAVDEP_DECIMALS), 1);
        EXPECT_EQ(d.ComboIndex(IDC_NAVDEP_TYPE), 0);
        EXPECT_TRUE(d.IsChecked(IDC_NAVDEP_STYLE0));
        EXPECT_EQ(d.Text(IDC_NAVDEP_THRESHOLD), CString("0.0"));
        for (int id : {IDC_NAVDEP_STYLE0, IDC_NAVDEP_STYLE1, IDC_NAVDEP_STYLE2})
            EXPECT_NE(static_cast<CButton*>(d.Item(id))->GetBitmap(), nullptr) << id;
        // The font size comes back as the number in the list (24), not as its index, whereas the
        // decimals and the file type come back as the index chosen.
        d.SelectComboString(IDC_NAVDEP_FONTSIZE, "24");
        d.SelectComboIndex(IDC_NAVDEP_DECIMALS, 3);
        d.SelectComboIndex(IDC_NAVDEP_TYPE, 1);
        d.Click(IDC_NAVDEP_STYLE2);
        static_cast<CColorPicker*>(d.Item(IDC_NAVDEP_HIGHCOLOR))->SetColor(RGB(1, 2, 3));
        // Pending messages are processed here so that the colour change has reached the dialog
        // before OK.
        platform::test::Pump();
        d.SetText(IDC_NAVDEP_THRESHOLD, "5.5");
        platform::test::QueueFileDialogAnswer(File("depth.dxf"));
        d.Click(IDC_NAVDEP_BROWSE);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The low colour was not touched by the script, so this is the dialog's own default, while the
    // high colour is the one picked.
    EXPECT_EQ(dlg.m_crLow, RGB(255, 0, 0));
    EXPECT_EQ(dlg.m_crHigh, RGB(1, 2, 3));
    EXPECT_EQ(dlg.m_nFontSize, 24);
    EXPECT_EQ(dlg.m_nDecimals, 3);
    EXPECT_EQ(dlg.m_nFileType, 1);
    EXPECT_EQ(dlg.m_nStyle, 2);
    // The threshold is handed back as the text typed, without conversion to a number.
    EXPECT_EQ(dlg.m_strThreshold, CString("5.5"));
    EXPECT_EQ(dlg.m_strPath, CString(File("depth.dxf").c_str()));
    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    // The dialog allows several files, but a single answer comes back as one plain path.
    EXPECT_TRUE(platform::test::CommonDialogs()[0].flags & OFN_ALLOWMULTISELECT);
    EXPECT_EQ(platform::test::CommonDialogs()[0].filter, theApp.GetFileFilter(7));
}

}  // namespace
