// The coordinate parameter manager on a real datum file: its wizard over the shared pages, the
// list order, reuse, deletion with the save question, import, and the refusals.
#include "AppUtilities.h"
#include "CoorMgrDlg.h"
#include "CoorMgrFirstPage.h"
#include "CoordSysUiTest.h"
#include "ParamImport.h"
#include "ProjectCoordinates.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskLocalPage.h"
#include "TaskProjPage.h"

#include <cmath>
#include <cstring>

namespace {

using platform::test::DialogDriver;

// Drives the modal coordinate manager and the windows it opens through queued scripts and answers,
// then compares the dialog's members, the message texts and sometimes the datum file with what is
// expected. Scripts are used in the order they were queued: the manager's comes first, and a
// wizard or import dialog opened by one of its clicks takes the next. DoModal starts it all, so
// everything must be queued before that call, and the checks after it see the final state. Sets
// written to the temporary datum file beforehand are the manager's starting list.
constexpr double kPi = 3.141592653589793;
// Holds the summary of the chosen set and, after a click on Help, the help text.
constexpr int kSummary = CCoorMgrDlg::IDC_PARAM_INFO;

// Only the name and the axis are set; the other fields keep the defaults of CDatumParam. Different
// axes under one name let a test tell which set it got back.
CDatumParam Named(const char* name, double a = 6378245.0) {
    CDatumParam set;
    SetParamName(set, name);
    set.m_datum.m_dA = a;
    return set;
}

// The first set given lands at index 0 of the file and so at the bottom of the manager's list. The
// function has to stay void, because ASSERT_TRUE leaves it without a return value.
void WriteSets(const char* path, std::initializer_list<CDatumParam> sets) {
    CDatumParamArray array;
    for (const CDatumParam& s : sets) array.Add(s);
    ASSERT_TRUE(WriteDatumFile(path, array));
}

// Walks the wizard from the first page to the last, changing one field on each page.
void FillWizard(DialogDriver& wizard, CPropertySheet& sheet, const char* name) {
    // Lets messages still waiting for the new sheet run before the first field is filled.
    platform::test::Pump();
    wizard.SetText(CCoorMgrFirstPage::IDC_PARAM_NAME, name);
    wizard.SetText(CCoorMgrFirstPage::IDC_ELLIPSE_NAME, "Krassovsky");
    wizard.SetText(CCoorMgrFirstPage::IDC_ELLIPSE_A, "6378245");
    wizard.Click(ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    wizard.SetText(CTaskProjPage::IDC_PROJ_L0, "117");
    wizard.SetText(CTaskProjPage::IDC_PROJ_E0, "500000");
    wizard.Click(ID_WIZNEXT);
    wizard.SelectComboIndex(CTaskConvPage::IDC_CONV_TYPE, 1);
    wizard.SetText(CTaskConvPage::IDC_CONV_DX, "12.5");
    wizard.Click(ID_WIZNEXT);
    wizard.Click(CTaskLocalPage::IDC_LOCAL_ON);
    // Typed in parts per million: 3 is stored as 3e-6, and the -4 of the height page below as
    // -4e-6.
    wizard.SetText(CTaskLocalPage::IDC_LOCAL_SCALE, "3");
    // The digits after the point are minutes and seconds, not a decimal fraction: -0.0001 means
    // minus 0°00′01″, which is -pi / 648000 radians because 180 * 3600 = 648000.
    wizard.SetText(CTaskLocalPage::IDC_LOCAL_ROTATION, "-0.0001");
    wizard.Click(ID_WIZNEXT);
    wizard.Click(CTaskElevPage::IDC_ELEV_ON);
    wizard.SetText(CTaskElevPage::IDC_ELEV_A2, "-4");
    wizard.Click(ID_WIZNEXT);
    // Five accepted Next clicks lead from page 0 to page 5, the last one. The sheet is still open
    // here, so the caller has to end it with Finish or Cancel.
    EXPECT_EQ(sheet.GetActiveIndex(), 5);
}

// Adds only a cast to the shared fixture. Sheet is valid just inside a wizard's script, since the
// static_cast does not check that the dialog really is a property sheet.
class CoorMgrTest : public CoordSysUiTest {
protected:
    // The sheet of the wizard that the manager opens next: the script runs inside it.
    static CPropertySheet* Sheet(DialogDriver& d) { return static_cast<CPropertySheet*>(d.Dialog()); }
};

}  // namespace

// Covers the whole way of a new set: menu, wizard, list, Save button and file. The values read
// back at the end are those FillWizard typed, converted to the stored units.
TEST_F(CoorMgrTest, NewSetsMadeWithTheWizardAreListedNewestFirstAndSaved) {
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        for (int i = 0; i < 3; ++i) {
            d.Click(CCoorMgrDlg::IDC_PARAM_ADD);
            platform::test::Pump();  // the menu's command is posted
        }
        // The list runs against the stored order: A was added first and is saved[0] below, yet it
        // stands in the last row.
        EXPECT_EQ(d.ListItems(CCoorMgrDlg::IDC_PARAM_LIST), (std::vector<CString>{"C", "B", "A"}));
        EXPECT_EQ(dlg.m_bModified, 1);
        d.Click(CCoorMgrDlg::IDC_PARAM_SAVE);
        // Saving clears the flag, so the following OK closes without a save question, and no
        // message box answer is queued for one.
        EXPECT_EQ(dlg.m_bModified, 0);
        d.Ok();
    });
    for (const char* name : {"A", "B", "C"}) {
        platform::test::QueuePopupMenuAnswer(ID_PARAM_NEW);
        // The name is captured by value because the script runs only inside DoModal, after this
        // loop has ended.
        platform::test::QueueDialogScript([name](DialogDriver& w) {
            FillWizard(w, *Sheet(w), name);
            w.Click(ID_WIZFINISH);
        });
    }
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const auto& menus = platform::test::PopupMenus();
    ASSERT_EQ(menus.size(), 3u);
    ASSERT_EQ(menus[0].items.size(), 2u);
    EXPECT_EQ(menus[0].items[0].id, static_cast<UINT>(ID_PARAM_NEW));
    EXPECT_EQ(menus[0].items[1].id, static_cast<UINT>(ID_PARAM_IMPORT));

    CDatumParamArray saved;
    // Reads the file again instead of looking at dlg.m_Params, so that both writing and parsing
    // are covered.
    ASSERT_TRUE(ReadDatumFile(theApp.m_strDatumFile, saved));
    ASSERT_EQ(saved.GetSize(), 3);
    const CDatumParam& a = saved[0];
    EXPECT_STREQ(a.m_szName, "A");
    EXPECT_EQ(a.m_datum.m_strName, "Krassovsky");
    // The typed 117 comes back in the stored form, degrees, minutes and seconds parted by colons
    // with five decimals.
    EXPECT_EQ(a.m_datum.m_strL0, "117:00:00.00000");
    EXPECT_EQ(a.m_datum.m_strBm, a.m_datum.m_strB0);
    EXPECT_DOUBLE_EQ(a.m_datum.m_dE0, 500000.0);
    EXPECT_EQ(a.m_nTransType, 1);
    EXPECT_DOUBLE_EQ(a.m_datum.m_dDx, 12.5);
    EXPECT_EQ(a.m_bHorAdj, 1);
    EXPECT_NEAR(a.m_Hor.dCk, 3e-6, 1e-15);
    EXPECT_NEAR(a.m_Hor.dCa, -1.0 * kPi / 648000.0, 1e-12);  // a negative angle keeps its sign
    EXPECT_EQ(a.m_bVerAdj, 1);
    EXPECT_NEAR(a.m_Ver.dA2, -4e-6, 1e-15);
}

// Two rules in one pass: values the user did not touch must leave the wizard as they entered it,
// and Back discards what was typed on the page being left.
TEST_F(CoorMgrTest, EditingKeepsUntouchedAnglesAndBackDropsThePagesEdits) {
    CDatumParam set = Named("Harbour");
    set.m_nTransType = 2;
    // 2.25 seconds of arc in radians, which the conversion page has to show as 0°00′02.25000″.
    set.m_datum.m_dEz = 2.25 * kPi / 648000.0;
    set.m_datum.m_strL0 = "114:30:00";
    set.m_Hor.dCa = -0.5 * kPi / 648000.0;
    WriteSets(theApp.m_strDatumFile, {set});
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectListIndex(CCoorMgrDlg::IDC_PARAM_LIST, 0);
        d.Click(CCoorMgrDlg::IDC_PARAM_EDIT);
        d.Cancel();
    });
    platform::test::QueueDialogScript([&](DialogDriver& w) {
        platform::test::Pump();
        w.Click(ID_WIZNEXT);
        EXPECT_EQ(w.Text(CTaskProjPage::IDC_PROJ_L0), "114°30′00″");
        w.Click(ID_WIZNEXT);
        EXPECT_EQ(w.ComboIndex(CTaskConvPage::IDC_CONV_TYPE), 2);
        EXPECT_EQ(w.Text(CTaskConvPage::IDC_CONV_EZ), "0°00′02.25000″");
        w.SetText(CTaskConvPage::IDC_CONV_DY, "99");
        // Back leaves the page without storing the 99, and Next enters it again, which fills the
        // field from the set, where the value is still 0.
        w.Click(ID_WIZBACK);
        w.Click(ID_WIZNEXT);
        EXPECT_EQ(w.Text(CTaskConvPage::IDC_CONV_DY), "0.000000");  // reloaded from the set
        // From page 2, three Next clicks reach page 5, where Finish is available.
        for (int i = 0; i < 3; ++i) w.Click(ID_WIZNEXT);
        w.Click(ID_WIZFINISH);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The manager was cancelled, so the result is read from its array in memory; the file is not
    // looked at.
    ASSERT_EQ(dlg.m_Params.GetSize(), 1);
    const CDatumParam& edited = dlg.m_Params[0];
    EXPECT_NEAR(edited.m_datum.m_dEz, set.m_datum.m_dEz, 1e-15);
    EXPECT_NEAR(edited.m_Hor.dCa, set.m_Hor.dCa, 1e-15);
    // An untouched meridian keeps its original text. Had it been written anew like the typed one
    // in the first test, it would carry decimals.
    EXPECT_EQ(edited.m_datum.m_strL0, "114:30:00");
    EXPECT_DOUBLE_EQ(edited.m_datum.m_dDy, 0.0);
}

TEST_F(CoorMgrTest, TheWizardsEllipsoidListHighlightsTheSetsEllipsoid) {
    // The list is read from the program folder, which the fixture points at the temporary
    // directory, so the file has to exist before the wizard opens. Krassovsky is its second row,
    // hence the expected index 1.
    testing_support::WriteBytes(File("ellipse.dat"),
                                "  0,WGS-84,6378137.000,298.257223563\r\n"
                                "  1,Krassovsky,6378245.000,298.300000000\r\n");
    CDatumParam set = Named("Harbour");
    set.m_datum.m_strName = "Krassovsky";
    WriteSets(theApp.m_strDatumFile, {set});
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectListIndex(CCoorMgrDlg::IDC_PARAM_LIST, 0);
        d.Click(CCoorMgrDlg::IDC_PARAM_EDIT);
        d.Cancel();
    });
    platform::test::QueueDialogScript([&](DialogDriver& w) {
        platform::test::Pump();
        EXPECT_EQ(w.ListIndex(CCoorMgrFirstPage::IDC_ELLIPSE_LIST), 1);
        w.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Names with blanks come back from the datum file whole: the list shows the set's full name and
// the wizard finds its ellipsoid in the list again.
TEST_F(CoorMgrTest, NamesWithBlanksSurviveTheDatumFile) {
    // Rows 1 and 2 differ only in their names. A name cut at the blank would read BeiJing and
    // highlight row 1, so the expected index 2 proves that the whole name was compared.
    testing_support::WriteBytes(File("ellipse.dat"),
                                "  0,WGS-84,6378137.000,298.257223563\r\n"
                                "  1,BeiJing,6378245.000,298.300000000\r\n"
                                "  2,BeiJing 1954,6378245.000,298.300000000\r\n");
    CDatumParam set = Named("Lower Bay");
    set.m_datum.m_strName = "BeiJing 1954";
    WriteSets(theApp.m_strDatumFile, {set});
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(CCoorMgrDlg::IDC_PARAM_LIST), (std::vector<CString>{"Lower Bay"}));
        d.SelectListIndex(CCoorMgrDlg::IDC_PARAM_LIST, 0);
        d.Click(CCoorMgrDlg::IDC_PARAM_EDIT);
        d.Cancel();
    });
    platform::test::QueueDialogScript([&](DialogDriver& w) {
        platform::test::Pump();
        EXPECT_EQ(w.Text(CCoorMgrFirstPage::IDC_PARAM_NAME), "Lower Bay");
        EXPECT_EQ(w.Text(CCoorMgrFirstPage::IDC_ELLIPSE_NAME), "BeiJing 1954");
        EXPECT_EQ(w.ListIndex(CCoorMgrFirstPage::IDC_ELLIPSE_LIST), 2);
        w.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The set being made lives only until the wizard ends, while the ellipsoid file is written on the
// way and outlasts Cancel.
TEST_F(CoorMgrTest, ACancelledWizardChangesNoSetButTheFirstPageAlreadySavedTheEllipsoids) {
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorMgrDlg::IDC_PARAM_ADD);
        platform::test::Pump();
        EXPECT_TRUE(d.ListItems(CCoorMgrDlg::IDC_PARAM_LIST).empty());
        d.Ok();
    });
    platform::test::QueuePopupMenuAnswer(ID_PARAM_NEW);
    // Answers the complaint about the empty name. It is the only box expected, so the manager's OK
    // must not ask about saving either.
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueDialogScript([&](DialogDriver& w) {
        platform::test::Pump();
        w.SetText(CCoorMgrFirstPage::IDC_PARAM_NAME, "");
        w.Click(ID_WIZNEXT);  // refused: no name
        EXPECT_EQ(Sheet(w)->GetActiveIndex(), 0);
        w.SetText(CCoorMgrFirstPage::IDC_PARAM_NAME, "X");
        w.Click(ID_WIZNEXT);
        EXPECT_EQ(Sheet(w)->GetActiveIndex(), 1);
        w.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // A cancelled wizard must not mark the list as changed.
    EXPECT_EQ(dlg.m_bModified, 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"参数名称不能为空！"}));
    EXPECT_TRUE(PathFileExists(File("ellipse.dat").c_str()));
}

TEST_F(CoorMgrTest, ReuseNeedsAClickedRowAndHandsOverTheFirstSetOfThatName) {
    // The two sets called Same differ in their axis, 1.0 and 3.0, so the axis handed over shows
    // which one was taken.
    WriteSets(theApp.m_strDatumFile, {Named("Same", 1.0), Named("Other", 2.0), Named("Same", 3.0)});
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(CCoorMgrDlg::IDC_PARAM_LIST), (std::vector<CString>{"Same", "Other", "Same"}));
        d.Click(CCoorMgrDlg::IDC_PARAM_REUSE);  // refused: nothing chosen
        // The refused click must leave the manager open; only the second one, with a row chosen,
        // closes it with IDOK.
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.SelectListIndex(CCoorMgrDlg::IDC_PARAM_LIST, 0);
        EXPECT_EQ(d.Text(kSummary).Find("参数名称:Same\r\n\r\n"), 0);
        d.Click(CCoorMgrDlg::IDC_PARAM_REUSE);
    });
    platform::test::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bReuse, 1);
    // Row 0 is the newest set, whose axis is 3.0, but the set is found by its name from the start
    // of the array, which gives 1.0.
    EXPECT_DOUBLE_EQ(dlg.m_SelParam.m_datum.m_dA, 1.0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"请选择要套用的参数！"}));
}

// The four queued answers match the boxes in this order: nothing selected, deletion declined,
// deletion confirmed, saving declined. Moving a click in the script means moving its answer too.
TEST_F(CoorMgrTest, DeletingAsksAndOkAsksToSaveWhereNoKeepsTheFile) {
    WriteSets(theApp.m_strDatumFile, {Named("A"), Named("B")});
    const std::string before = testing_support::ReadBytes(theApp.m_strDatumFile.GetString());
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorMgrDlg::IDC_PARAM_DELETE);
        // With A and B in the file the rows are B, A, so row 1 is A and B remains after the
        // deletion.
        d.SelectListIndex(CCoorMgrDlg::IDC_PARAM_LIST, 1);
        d.Click(CCoorMgrDlg::IDC_PARAM_DELETE);
        EXPECT_EQ(d.ListItems(CCoorMgrDlg::IDC_PARAM_LIST).size(), 2u);
        d.SelectListIndex(CCoorMgrDlg::IDC_PARAM_LIST, 1);
        d.Click(CCoorMgrDlg::IDC_PARAM_DELETE);
        EXPECT_EQ(d.ListItems(CCoorMgrDlg::IDC_PARAM_LIST), (std::vector<CString>{"B"}));
        d.Click(CCoorMgrDlg::IDC_PARAM_HELP);
        // Left counts bytes: the seven Chinese characters take three bytes each in UTF-8, 21 in
        // all.
        EXPECT_EQ(d.Text(kSummary).Left(21), "坐标管理并套用");
        d.Ok();
    });
    platform::test::QueueMessageBoxAnswer(IDOK);   // nothing selected
    platform::test::QueueMessageBoxAnswer(IDNO);   // keep it after all
    platform::test::QueueMessageBoxAnswer(IDYES);  // now delete
    platform::test::QueueMessageBoxAnswer(IDNO);   // do not save
    // Declining to save still closes the manager with IDOK; only the file stays as it was, byte
    // for byte.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bReuse, 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"请选择要删除的参数！", "确定删除参数？", "确定删除参数？",
                                                    "文件已经被更改，您要保存吗？"}));
    EXPECT_EQ(testing_support::ReadBytes(theApp.m_strDatumFile.GetString()), before);
}

TEST_F(CoorMgrTest, EditWithoutASelectionIsRefused) {
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorMgrDlg::IDC_PARAM_EDIT);
        d.Cancel();
    });
    platform::test::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"请选择要编辑的参数！"}));
    // No wizard may have opened: a dialog without a queued script would be listed here.
    EXPECT_TRUE(platform::test::UnscriptedDialogs().empty());
}

TEST_F(CoorMgrTest, ImportTakesTheProjectOrAResultFileAndRefusesMissingInput) {
    // The project datum and its type are globals that this test changes, so their values are kept
    // here and put back by the last two lines.
    const CDatum savedDatum = g_ProjectDatum;
    const int savedType = g_nDatumTransType;
    g_ProjectDatum.m_strName = "Project ellipsoid";
    g_nDatumTransType = 1;
    // Each key stands on a line of its own with its value on the next, so name gives "From file"
    // and a gives 6378140.
    testing_support::WriteBytes(File("result.rpt"), "[System]\n16\nname\nFrom file\na\n6378140\n");

    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorMgrDlg::IDC_PARAM_ADD);
        platform::test::Pump();
        d.Click(CCoorMgrDlg::IDC_PARAM_ADD);
        platform::test::Pump();
        EXPECT_EQ(d.ListItems(CCoorMgrDlg::IDC_PARAM_LIST), (std::vector<CString>{"Imported", "Template"}));
        d.Cancel();
    });
    platform::test::QueuePopupMenuAnswer(ID_PARAM_IMPORT);
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueDialogScript([&](DialogDriver& i) {
        // The dialog starts with the project as its source, and control 1150 is enabled only after
        // the click on 1066 chooses a file instead.
        EXPECT_EQ(i.ComboIndex(1251), 0);
        EXPECT_FALSE(i.IsEnabled(1150));
        i.Ok();  // refused: no name
        EXPECT_TRUE(i.Dialog()->IsWindowVisible());
        i.SetText(1169, "Template");
        i.Ok();
    });
    platform::test::QueuePopupMenuAnswer(ID_PARAM_IMPORT);
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueFileDialogAnswer(File("result.rpt"));
    platform::test::QueueDialogScript([&](DialogDriver& i) {
        i.Click(1066);
        EXPECT_TRUE(i.IsEnabled(1150));
        i.SetText(1169, "Imported");
        i.Ok();  // refused: no file
        // Opens the file dialog, which takes the queued result.rpt; the OK after it has both a
        // name and a file.
        i.Click(1151);
        i.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"名称不能为空", "请选择要导入的文件"}));
    ASSERT_EQ(dlg.m_Params.GetSize(), 2);
    EXPECT_EQ(dlg.m_Params[0].m_datum.m_strName, "Project ellipsoid");
    EXPECT_EQ(dlg.m_Params[0].m_nTransType, 1);
    EXPECT_EQ(dlg.m_Params[1].m_datum.m_strName, "From file");
    EXPECT_DOUBLE_EQ(dlg.m_Params[1].m_datum.m_dA, 6378140.0);
    const auto& files = platform::test::CommonDialogs();
    // Just one file dialog in two imports: taking the project's parameters asks for no file.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filter, "Rpt文件(*.rpt)|*.rpt|所有文件(*.*)|*.*||");
    EXPECT_EQ(files[0].defaultExt, "rpt");
    g_ProjectDatum = savedDatum;
    g_nDatumTransType = savedType;
}

// The last page has to show values from the earlier pages before Finish is clicked. Cancelling
// there still adds nothing to the array.
TEST_F(CoorMgrTest, TheLastPageShowsTheSetAsTheWizardWillKeepIt) {
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorMgrDlg::IDC_PARAM_ADD);
        platform::test::Pump();
        d.Cancel();
    });
    platform::test::QueuePopupMenuAnswer(ID_PARAM_NEW);
    platform::test::QueueDialogScript([&](DialogDriver& w) {
        FillWizard(w, *Sheet(w), "Summary");
        platform::test::Pump();
        EXPECT_TRUE(w.IsVisible(ID_WIZFINISH));
        const CString text = w.Text(1342);
        EXPECT_NE(text.Find("参数名称:Summary"), -1);
        EXPECT_NE(text.Find("尺度:3.000000"), -1);  // the horizontal scale as typed
        w.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_Params.GetSize(), 0);
}

// Guards against the default meridian changing on its way through text and back, with no field
// edited.
TEST_F(CoorMgrTest, ADefaultSetPassedThroughTheWizardKeepsItsMeridian) {
    CCoorMgrDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorMgrDlg::IDC_PARAM_ADD);
        platform::test::Pump();
        d.Cancel();
    });
    platform::test::QueuePopupMenuAnswer(ID_PARAM_NEW);
    platform::test::QueueDialogScript([&](DialogDriver& w) {
        platform::test::Pump();
        // No name is typed, so the new set must bring one of its own, as an empty name would keep
        // the wizard on page 0.
        w.Click(ID_WIZNEXT);
        EXPECT_EQ(w.Text(CTaskProjPage::IDC_PROJ_L0), "120°00′00″");
        for (int i = 0; i < 4; ++i) w.Click(ID_WIZNEXT);
        w.Click(ID_WIZFINISH);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(dlg.m_Params.GetSize(), 1);
    LONGITUDE meridian;
    EXPECT_NEAR(meridian.dGet(dlg.m_Params[0].m_datum.m_strL0), 120.0 * kPi / 180.0, 1e-12);
    // Compares the computed parameters with those of a fresh CDatum as well, since the text alone
    // could look right.
    EXPECT_NEAR(CDatum().GetSystemParameters().dL0, dlg.m_Params[0].m_datum.GetSystemParameters().dL0, 1e-12);
}

TEST_F(CoorMgrTest, TheWizardHasACaptionOfItsOwn) {
    CCoorMgrDlg dlg;
    // Declared outside the script, which fills it by reference while the wizard is open; it is
    // checked once both dialogs are gone.
    CString caption;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorMgrDlg::IDC_PARAM_ADD);
        platform::test::Pump();
        d.Cancel();
    });
    platform::test::QueuePopupMenuAnswer(ID_PARAM_NEW);
    platform::test::QueueDialogScript([&](DialogDriver& w) {
        w.Dialog()->GetWindowText(caption);
        w.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(caption, "坐标参数向导");
}
