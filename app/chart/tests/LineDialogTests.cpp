// The line dialogs driven through their real windows: axis, line layout, batch edit and the
// lines manager.
#include "AxesDlg.h"
#include "BrelmontAppBase.h"
#include "EditLineBatDlg.h"
#include "LineParaDlg.h"
#include "PlineManagerDlg.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;
using platform::test::MessageBoxes;
using platform::test::QueueDialogScript;

// The fixture behind the dialog tests: it points the program at a settings file in a temporary
// directory and puts the program's globals back afterwards. DoModal does not return until its
// dialog closes, so a test queues a script first and then opens the dialog. The script works the
// controls while the window is up, and the test then reads the dialog's members or the file.
// Scripts capture the test's locals by reference and must therefore run within that test.
class LineDialogTest : public ::testing::Test {
protected:
    // The path and the language are saved before they are overwritten. The new path names a file
    // that does not exist yet: a test that needs settings writes the file itself.
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        savedIni = theApp.m_strIniFile;
        savedLanguage = theApp.m_nLanguage;
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
        theApp.m_nLanguage = 0;
    }
    // Messages are pumped before the settings path and the language are put back, so whatever they
    // set off still sees the test's values. The check for open dialogs does not end the function
    // when it fails, so the globals are restored in that case too. The line list is shared by the
    // whole program and would otherwise carry its rows into the next test.
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_strIniFile = savedIni;
        theApp.m_nLanguage = savedLanguage;
        g_PlineMgrList.RemoveAll();
    }
    CString Ini(const char* key) {
        char buffer[260] = {};
        GetPrivateProfileString("Axes Setting", key, "<none>", buffer, sizeof buffer, theApp.m_strIniFile);
        return buffer;
    }
    testing_support::TempDir dir;
    CString savedIni;
    int savedLanguage = 0;
};

TEST_F(LineDialogTest, AxisOpensWithTheSettingsDefaultsRefusesAnEmptyNameAndStoresAllKeys) {
    testing_support::WriteBytes(dir.file("Quorvane.ini"), "[Axes Setting]\r\nNRule=3\r\nBNRule=1\r\nSRule=7\r\n");
    CAxesDlg dlg;
    // The first OK is refused for the empty name and leaves the dialog open, so the same script
    // can fill in the fields and press OK again. Ticking the option is what enables the station,
    // spacing and angle fields.
    QueueDialogScript([&](DialogDriver& d) {
        // Keys missing from the section read as a missing file does.
        EXPECT_EQ(d.Text(IDC_CHART_NAME), "");
        EXPECT_EQ(std::atof(d.Text(IDC_AXIS_FROMX)), 0.0);
        EXPECT_EQ(std::atof(d.Text(IDC_AXIS_FROMY)), 0.0);
        EXPECT_EQ(std::atof(d.Text(IDC_AXIS_TOX)), 0.0);
        EXPECT_FALSE(d.IsEnabled(IDC_AXIS_CDP));
        EXPECT_FALSE(d.IsEnabled(IDC_CHART_ANGLE));
        EXPECT_FALSE(d.IsVisible(IDC_AXIS_NRULE));
        EXPECT_FALSE(d.IsVisible(IDC_AXIS_NAMERULE));
        EXPECT_EQ(d.ComboIndex(IDC_AXIS_NRULE), 3);

        d.SetText(IDC_CHART_NAME, "");
        d.Ok();
        // Guards the index below. A failed ASSERT returns from the script alone, not from the
        // test.
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, "请输入轴线名称");

        d.SetText(IDC_CHART_NAME, "A-1");
        d.Click(IDC_CHART_OPTION);
        EXPECT_TRUE(d.IsEnabled(IDC_AXIS_CDP));
        EXPECT_TRUE(d.IsEnabled(IDC_AXIS_DISTANCE));
        d.SetText(IDC_AXIS_FROMX, "100.25");
        d.SetText(IDC_AXIS_TOY, "-3");
        d.SetText(IDC_AXIS_CDP, "12");
        d.SetText(IDC_CHART_SPACE, "20");
        d.SetText(IDC_AXIS_DISTANCE, "150.5");
        d.SetText(IDC_CHART_ANGLE, "90");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "A-1");
    EXPECT_EQ(dlg.m_bMore, 1);
    EXPECT_DOUBLE_EQ(dlg.m_dDistance, 150.5);
    EXPECT_EQ(Ini("Name"), "A-1");
    // Coordinates are written with three decimals whatever was typed, so 100.25 becomes 100.250.
    // The untouched FromY is written as well, as 0.000.
    EXPECT_EQ(Ini("FromX"), "100.250");
    EXPECT_EQ(Ini("FromY"), "0.000");
    EXPECT_EQ(Ini("ToY"), "-3.000");
    EXPECT_EQ(Ini("More"), "1");
    EXPECT_EQ(Ini("CDP"), "12");
    EXPECT_EQ(Ini("Space"), "20.000");
    EXPECT_EQ(Ini("Angle"), "90.000");
    // The hidden naming values go back as they came, even one the list does not hold.
    EXPECT_EQ(Ini("BNRule"), "1");
    EXPECT_EQ(Ini("NRule"), "3");
    EXPECT_EQ(Ini("SRule"), "7");
    EXPECT_EQ(Ini("Integer"), "0");

    CAxesDlg again;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_CHART_NAME), "A-1");
        EXPECT_TRUE(d.IsChecked(IDC_CHART_OPTION));
        EXPECT_TRUE(d.IsEnabled(IDC_AXIS_CDP));
        d.Cancel();
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // This dialog was cancelled, so the value was not taken from its fields: it is the 100.25 that
    // the first dialog stored, loaded when this one opened.
    EXPECT_DOUBLE_EQ(again.m_dFromX, 100.25);
}

TEST_F(LineDialogTest, AxisWithoutTheSettingsFileKeepsItsDefaultsAndStoresNothing) {
    CAxesDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_CHART_NAME), "");
        d.SetText(IDC_CHART_NAME, "B");
        d.SetText(IDC_AXIS_FROMY, "abc");  // refused by the data exchange
        d.Ok();
        // The refusal shows one message and leaves the dialog open. The corrected value then goes
        // through with the second OK.
        EXPECT_EQ(MessageBoxes().size(), 1u);
        d.SetText(IDC_AXIS_FROMY, "7");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_dFromY, 7.0);
    // OK was accepted, yet no file appears. Writing a profile string would create it, so the
    // dialog must leave out the writing when the settings file is missing.
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
}

TEST_F(LineDialogTest, LineLayoutTakesThePresetCaptionAndCountingModeAndEnablesNamingOnDemand) {
    CLineParaDlg dlg;
    dlg.m_strCaption = "区域布线";
    // The counting mode starts at 1 and the list at 0. Mode 2 shows as entry 1, and choosing entry
    // 2 below gives back mode 3.
    dlg.m_nCountMode = 2;
    QueueDialogScript([&](DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "区域布线");
        EXPECT_EQ(d.Text(IDC_CHART_ANGLE), "30.0");
        EXPECT_EQ(d.Text(IDC_CHART_SPACE), "50.0");
        EXPECT_EQ(d.ComboIndex(IDC_NAME_MODE), 1);
        EXPECT_FALSE(d.IsEnabled(IDC_NAME_PREFIX));
        EXPECT_FALSE(d.IsEnabled(IDC_NAME_MODE));
        d.Click(IDC_CHART_OPTION);
        EXPECT_TRUE(d.IsEnabled(IDC_NAME_PREFIX));
        EXPECT_TRUE(d.IsEnabled(IDC_NAME_POSTFIX));
        d.SelectComboIndex(IDC_NAME_MODE, 2);
        d.SetText(IDC_NAME_PREFIX, "L");
        d.SetText(IDC_NAME_START, "100");
        d.SetText(IDC_CHART_SPACE, "25");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bAutoName, 1);
    EXPECT_EQ(dlg.m_nCountMode, 3);
    EXPECT_EQ(dlg.m_strPrefix, "L");
    EXPECT_EQ(dlg.m_strStartNum, "100");
    // The spacing comes back as the text that was typed, not brought into the form of the preset
    // "50.0".
    EXPECT_EQ(dlg.m_strSpace, "25");

    CLineParaDlg plain;
    QueueDialogScript([&](DialogDriver& d) {
        // No mode was preset here, so the list opens without a selection.
        EXPECT_EQ(d.ComboIndex(IDC_NAME_MODE), -1);
        d.Cancel();
    });
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
}

TEST_F(LineDialogTest, BatchEditOffersKindsAndStylesInTheLanguageAndTakesEachChoice) {
    CEditLineBatDlg dlg;
    dlg.m_nKind = 1;
    dlg.m_crColor = RGB(0, 128, 0);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_CHART_KIND), (std::vector<CString>{"计划线", "航迹线", "所有线"}));
        EXPECT_EQ(d.ComboItems(IDC_PEN_STYLE),
                  (std::vector<CString>{"实线", "虚线", "点线", "点划线", "双点划线"}));
        // The three lists map differently. The kind is the list index itself, the width is the
        // index plus one, so entry 7 means 8, and the styles stand in the order of the PS_
        // constants, so entry 3 is PS_DASHDOT.
        EXPECT_EQ(d.ComboIndex(IDC_CHART_KIND), 1);
        EXPECT_EQ(d.ComboIndex(IDC_LINE_WIDTH), 0);
        EXPECT_EQ(d.ComboIndex(IDC_PEN_STYLE), 0);
        d.SelectComboIndex(IDC_LINE_WIDTH, 7);
        d.SelectComboIndex(IDC_PEN_STYLE, 3);
        d.SelectComboIndex(IDC_CHART_KIND, 2);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nWidth, 8);
    EXPECT_EQ(dlg.m_nStyle, PS_DASHDOT);
    EXPECT_EQ(dlg.m_nKind, 2);
    // The colour was not touched in the dialog and has to come back as it was preset.
    EXPECT_EQ(dlg.m_crColor, RGB(0, 128, 0));

    // In English the template comes from the resource library and the lists from the code.
    platform::SetModuleDir(SUITE_BIN_DIR);
    // The module directory is redirected just for this load and set back before the result is
    // checked, so a failed load does not leave it changed.
    HINSTANCE library = LoadLibrary("Ostrelle.dll");
    platform::SetModuleDir(nullptr);
    ASSERT_NE(library, nullptr);
    // Dialog templates are looked up through this handle, so it must be set before the English
    // dialog opens.
    AfxSetResourceHandle(library);
    theApp.m_nLanguage = 1;
    CEditLineBatDlg english;
    QueueDialogScript([&](DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "Edit a batch of lines");
        EXPECT_EQ(d.ComboItems(IDC_CHART_KIND), (std::vector<CString>{"Planned line", "Trochoid", "All line"}));
        EXPECT_EQ(d.ComboItems(IDC_PEN_STYLE)[4], "double dashdotted");
        d.SelectComboIndex(IDC_LINE_WIDTH, 0);
        d.Ok();
    });
    // The result is kept and checked later. An ASSERT at this point would leave the test with the
    // resource handle still set to the library.
    const INT_PTR result = english.DoModal();
    // The handle goes back to the program before the library is freed, or later lookups would use
    // a module that is no longer loaded.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    FreeLibrary(library);
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(english.m_nWidth, 1);
}

TEST_F(LineDialogTest, LinesManagerListsFiltersAndReturnsTheChosenRowRoundedToMillimetres) {
    // Appends to the global list that the dialog reads, so the rows have to be added before it
    // opens. TearDown empties the list.
    auto add = [](int kind, const char* name, int count, double x1, double y1, double x2, double y2) {
        pline_mgr m;
        m.nKind = kind;
        m.strName = name;
        m.nCount = count;
        m.dStartX = x1;
        m.dStartY = y1;
        m.dEndX = x2;
        m.dEndY = y2;
        g_PlineMgrList.AddTail(m);
    };
    // The start of P1 and the end of AX have more than three decimals, so the rounding can be
    // seen: 1.23456 becomes 1.235 and 7.0004 becomes 7.
    add(0, "P1", 2, 1.23456, 2, 3, 4);
    add(1, "T1", 40, 10, 20, 30, 40);
    add(2, "AX", 2, 5, 6, 7.0004, 8);
    add(5, "Q", 3, 0, 0, 0, 0);

    CPlineManagerDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        std::vector<CString> rows = d.ListItems(IDC_CHART_LIST);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], "计划线");
        EXPECT_EQ(rows[1], "轨迹线");
        EXPECT_EQ(rows[2], "轴线");
        EXPECT_EQ(rows[3], "计划线");  // any other kind counts as planned
        auto* list = static_cast<CListCtrl*>(d.Item(IDC_CHART_LIST));
        EXPECT_EQ(list->GetItemText(0, 3), "1.235");
        EXPECT_EQ(list->GetItemText(1, 2), "40");
        LVCOLUMN column{};
        char heading[64] = {};
        // GetColumn fills in what the mask asks for and writes the text to the given buffer, so
        // the mask, the pointer and the length must be set before the call.
        column.mask = LVCF_TEXT;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        list->GetColumn(3, &column);
        EXPECT_STREQ(heading, "起点坐标 X");

        d.Ok();  // nothing chosen
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, "请选择一条线!");

        // Entry 0 shows the whole list and the others show the kind one below their index, so
        // entry 3 picks kind 2.
        d.SelectComboIndex(IDC_CHART_KIND, 3);  // axis lines only
        ASSERT_EQ(d.ListItems(IDC_CHART_LIST).size(), 1u);
        d.SelectComboIndex(IDC_CHART_KIND, 1);  // planned lines only
        // Two rows read as planned in the full list, P1 and Q of kind 5, but this filter leaves
        // one.
        ASSERT_EQ(d.ListItems(IDC_CHART_LIST).size(), 1u);
        // The full list has to be back before row 0 is chosen, since row numbers refer to the rows
        // now shown.
        d.SelectComboIndex(IDC_CHART_KIND, 0);
        d.SelectListIndex(IDC_CHART_LIST, 0);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "P1");
    EXPECT_EQ(dlg.m_nCount, 2);
    // The caller gets the value as the row shows it, 1.235, and not the 1.23456 held in the list.
    EXPECT_DOUBLE_EQ(dlg.m_dStartX, 1.235);
    EXPECT_DOUBLE_EQ(dlg.m_dEndY, 4.0);

    // With several rows selected the last one wins.
    CPlineManagerDlg several;
    QueueDialogScript([&](DialogDriver& d) {
        auto* list = static_cast<CListCtrl*>(d.Item(IDC_CHART_LIST));
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        d.Ok();
    });
    ASSERT_EQ(several.DoModal(), IDOK);
    EXPECT_EQ(several.m_strName, "AX");
    EXPECT_DOUBLE_EQ(several.m_dEndX, 7.0);

    // The resource handle is left alone here, so the English kind names follow from the language
    // number by itself.
    theApp.m_nLanguage = 1;
    CPlineManagerDlg english;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(IDC_CHART_LIST)[1], "Trochoid");
        EXPECT_EQ(d.ListItems(IDC_CHART_LIST)[2], "Axes");
        d.Cancel();
    });
    EXPECT_EQ(english.DoModal(), IDCANCEL);
}

}  // namespace
