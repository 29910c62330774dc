// The grid control: its table in a dialog from a template and over a page's frame, editing in
// place by keys, focus and selection by keys and mouse, sorting, sizing, scrolling and its look.
#include "GridCtrl.h"
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::test::DialogDriver;

// IDD_GRID holds the grid as a template control of class MFCGridCtrl. The page and the frame
// dialog have a black-framed static, 1450, instead, and their OnInitDialog makes the grid over it
// or inside it. The three dialog numbers are repeated in the constructors of the dialog and page
// classes below and have to stay in step with them.
const char* kGridScript = R"RC(
#define IDD_GRID        320
#define IDD_GRID_PAGE   321
#define IDD_GRID_FRAME  322

IDD_GRID DIALOGEX 0, 0, 270, 170
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "表格"
FONT 9, "宋体"
BEGIN
    CONTROL         "",2000,"MFCGridCtrl",WS_TABSTOP | WS_BORDER,7,7,200,150
    DEFPUSHBUTTON   "确定",IDOK,215,7,45,14
    PUSHBUTTON      "取消",IDCANCEL,215,25,45,14
END

IDD_GRID_FRAME DIALOGEX 0, 0, 220, 140
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "坐标库"
FONT 9, "宋体"
BEGIN
    CONTROL         "",1450,"Static",SS_BLACKFRAME,7,7,150,110
    LTEXT           "标签",1451,7,120,60,10
    DEFPUSHBUTTON   "确定",IDOK,165,7,45,14
END

IDD_GRID_PAGE DIALOGEX 0, 0, 220, 140
STYLE DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION
CAPTION "参数"
FONT 9, "宋体"
BEGIN
    CONTROL         "",1450,"Static",SS_BLACKFRAME,7,7,150,110
    PUSHBUTTON      "增加",1015,165,7,45,14
END
)RC";

void RegisterGridResources() {
    static platform::ResourceFile file{"grid.rc", reinterpret_cast<const unsigned char*>(kGridScript),
                                       std::strlen(kGridScript)};
    static platform::ResourceFileSet set{&file, 1};
    platform::RegisterProgramResources(nullptr);
    platform::RegisterProgramResources(&set);
    AfxSetResourceHandle(nullptr);
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        RegisterGridResources();
    }
    void TearDown() override {
        // Messages still waiting are pumped before the count is read. Each script has to see its
        // own dialog closed; one left open fails the test.
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
};

// A copy of one edit notification, taken because the GV_DISPINFO belongs to the sender and the
// tests look at the data after the handler has returned. Equality lets a whole vector of them be
// compared at once.
struct EditRecord {
    int row;
    int col;
    CString text;
    bool operator==(const EditRecord& o) const { return row == o.row && col == o.col && text == o.text; }
};

// A dialog that owns a grid and writes down what the grid tells it. DoDataExchange ties the
// template's control 2000 to m_grid, the message map sends its three notifications to the
// handlers, and the handlers fill the vectors that the tests compare. The grid's table outlives
// the window, so a test may read it after DoModal has returned.
class CGridDlg : public CDialog {
public:
    CGridDlg() : CDialog(320) {}
    CGridCtrl m_grid;
    std::vector<EditRecord> begins, ends;
    std::vector<CCellID> selections;
    CString refusedText;  // an end-edit text this owner refuses
    int cancels = 0, oks = 0;

    void OnOK() override {
        ++oks;
        CDialog::OnOK();
    }
    void OnCancel() override {
        ++cancels;
        CDialog::OnCancel();
    }

    // The first exchange, made by CDialog::OnInitDialog, ties m_grid to the window the template
    // created, so a script finds the grid ready.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_GridControl(pDX, 2000, m_grid);
    }
    afx_msg void OnBeginEdit(NMHDR* hdr, LRESULT* result) {
        auto* info = reinterpret_cast<GV_DISPINFO*>(hdr);
        begins.push_back({info->item.row, info->item.col, info->item.strText});
        *result = 0;
    }
    afx_msg void OnEndEdit(NMHDR* hdr, LRESULT* result) {
        auto* info = reinterpret_cast<GV_DISPINFO*>(hdr);
        // Recorded before the verdict, so a refused text shows up in ends as well. A result of -1
        // makes the grid keep the old text, 0 accepts the new one.
        ends.push_back({info->item.row, info->item.col, info->item.strText});
        *result = (!refusedText.IsEmpty() && info->item.strText == refusedText) ? -1 : 0;
    }
    afx_msg void OnSelChanged(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NM_GRIDVIEW*>(hdr);
        selections.emplace_back(nm->iRow, nm->iColumn);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CGridDlg, CDialog)
    ON_NOTIFY(GVN_BEGINLABELEDIT, 2000, &CGridDlg::OnBeginEdit)
    ON_NOTIFY(GVN_ENDLABELEDIT, 2000, &CGridDlg::OnEndEdit)
    ON_NOTIFY(GVN_SELCHANGED, 2000, &CGridDlg::OnSelChanged)
END_MESSAGE_MAP()

// A header row and rows of numbered texts "r<row>c<col>".
void FillTable(CGridCtrl& g, int rows, int cols, int fixedCols = 0) {
    // The sizes come first because a fixed count larger than the table would enlarge it, and
    // because SetItemText refuses cells that do not exist yet.
    g.SetColumnCount(cols);
    g.SetRowCount(rows);
    g.SetFixedRowCount(1);
    g.SetFixedColumnCount(fixedCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            CString s;
            if (r == 0) s.Format("head%d", c);
            else s.Format("r%dc%d", r, c);
            g.SetItemText(r, c, s);
        }
}

// Gives a point in screen coordinates for the middle of a cell, clear of the header dividers where
// a press starts a resize; dx and dy shift it. A cell with no rectangle fails the test, but
// through EXPECT, because ASSERT cannot be used in a function that returns a value.
POINT CellPoint(CGridCtrl& g, int row, int col, int dx = 0, int dy = 0) {
    CRect rc;
    EXPECT_TRUE(g.GetCellRect(row, col, &rc)) << row << "," << col;
    return platform::test::ClientPoint(&g, (rc.left + rc.right) / 2 + dx, (rc.top + rc.bottom) / 2 + dy);
}

std::vector<std::string> Column(const CGridCtrl& g, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < g.GetRowCount(); ++r) out.push_back(g.GetItemText(r, col).str());
    return out;
}

// ------------------------------------------------------------------ the table

TEST_F(GridTest, TemplateControlBecomesTheGridAndHoldsItsTable) {
    CGridDlg dlg;
    // The script is queued before DoModal, which does not return until the dialog closes, and runs
    // while the dialog is open. It may capture dlg by reference, since dlg outlives the DoModal
    // call.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = dlg.m_grid;
        ASSERT_EQ(d.Item(2000), &g);
        g.SetRowCount(1);
        g.SetFixedRowCount(1);
        g.SetColumnCount(2);
        g.SetRowResize(FALSE);
        g.SetItemText(0, 0, "  水深(米)  ");
        g.SetItemFormat(0, 0, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
        // Without a row number InsertRow appends; row 0 is the header, so the returned index
        // equals i. The keys 5 * i - 5 run 0, 5, 10, 15, 20.
        for (int i = 1; i <= 5; ++i) {
            CString key;
            key.Format("%d", 5 * i - 5);
            EXPECT_EQ(g.InsertRow(key), i);
            CString corr;
            corr.Format("%.2f", static_cast<double>(i));
            g.SetItemText(i, 1, corr);
        }
        EXPECT_EQ(g.GetRowCount(), 6);
        EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"  水深(米)  ", "0", "5", "10", "15", "20"}));
        EXPECT_EQ(g.GetItemFormat(0, 0), static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_WORDBREAK));

        // Before a row, at the end, and refusals out of range.
        EXPECT_EQ(g.InsertRow(" ", 2), 2);
        // A number equal to the row count still means the end, here row 7; 99 lies past it and
        // gives -1.
        EXPECT_EQ(g.InsertRow("end", g.GetRowCount()), 7);
        EXPECT_EQ(g.InsertRow("x", 99), -1);
        EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"  水深(米)  ", "0", " ", "5", "10", "15", "20", "end"}));
        EXPECT_EQ(g.GetItemText(2, 1), "");
        EXPECT_FALSE(g.DeleteRow(8));
        EXPECT_FALSE(g.DeleteRow(-1));
        EXPECT_FALSE(g.SetItemText(8, 0, "no"));
        EXPECT_EQ(g.GetCell(8, 0), nullptr);
        EXPECT_EQ(g.GetItemText(8, 0), "");

        EXPECT_TRUE(g.DeleteRow(2));
        // The rows below have closed up after the first deletion, so "end" is now row 6, not 7.
        EXPECT_TRUE(g.DeleteRow(6));
        EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"", "1.00", "2.00", "3.00", "4.00", "5.00"}));

        GV_ITEM item;
        item.row = 3;
        item.col = 1;
        item.mask = GVIF_TEXT | GVIF_FORMAT;
        item.strText = "9.5";
        item.nFormat = DT_RIGHT | DT_SINGLELINE;
        EXPECT_TRUE(g.SetItem(&item));
        // The mask says which fields count: SetItem writes the text and format, and GetItem fills
        // the same two in a fresh item.
        GV_ITEM back;
        back.row = 3;
        back.col = 1;
        back.mask = GVIF_TEXT | GVIF_FORMAT;
        EXPECT_TRUE(g.GetItem(&back));
        EXPECT_EQ(back.strText, "9.5");
        EXPECT_EQ(back.nFormat, static_cast<UINT>(DT_RIGHT | DT_SINGLELINE));

        EXPECT_TRUE(g.DeleteNonFixedRows());
        EXPECT_EQ(g.GetRowCount(), 1);
        EXPECT_EQ(g.GetItemText(0, 0), "  水深(米)  ");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_grid.GetSafeHwnd(), nullptr);
}

// The grid object is used without a window here: the table does not need one. The fixed part
// cannot be larger than the table, and whichever count is set last wins, so the other follows it
// up or down.
TEST_F(GridTest, CountsKeepTheFixedPartWithinTheTable) {
    CGridCtrl g(5, 4, 1, 1);
    EXPECT_EQ(g.GetRowCount(), 5);
    EXPECT_EQ(g.GetColumnCount(), 4);
    g.SetItemText(0, 3, "h3");
    EXPECT_TRUE(g.SetFixedRowCount(7));  // more fixed rows than rows: the rows follow
    EXPECT_EQ(g.GetRowCount(), 7);
    EXPECT_TRUE(g.SetRowCount(2));  // fewer rows than fixed rows: the fixed rows follow
    EXPECT_EQ(g.GetFixedRowCount(), 2);
    EXPECT_TRUE(g.SetColumnCount(0));
    EXPECT_EQ(g.GetFixedColumnCount(), 0);
    EXPECT_TRUE(g.SetColumnCount(4));
    EXPECT_EQ(g.GetItemText(0, 3), "");  // cells of a removed column do not come back
    EXPECT_FALSE(g.SetRowCount(-1));
    EXPECT_FALSE(g.SetFixedColumnCount(-2));
    EXPECT_TRUE(g.DeleteAllItems());
    EXPECT_EQ(g.GetRowCount() + g.GetColumnCount() + g.GetFixedRowCount() + g.GetFixedColumnCount(), 0);
}

// Follows one focus cell through insertions and deletions. Of rows 0 to 3 the last has the focus:
// a row put in above makes it 4, deleting row 4 leaves 3 as the last, deleting row 1 shifts it to
// 2, and when just the header is left the focus is invalid instead of landing on the header.
TEST_F(GridTest, FocusCellStaysWithItsRowAndNeverPointsPastTheTable) {
    CGridCtrl g(4, 2, 1, 0);
    g.SetFocusCell(3, 1);
    EXPECT_EQ(g.InsertRow("new", 1), 1);
    EXPECT_EQ(g.GetFocusCell(), CCellID(4, 1));  // still on the same data
    EXPECT_TRUE(g.DeleteRow(4));                 // the focused last row goes: the focus moves up
    EXPECT_EQ(g.GetFocusCell(), CCellID(3, 1));
    EXPECT_TRUE(g.DeleteRow(1));  // a row above goes: the focus moves with its row
    EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));
    EXPECT_TRUE(g.DeleteRow(2));
    EXPECT_TRUE(g.DeleteRow(1));  // no data row is left: no focus cell
    EXPECT_FALSE(g.GetFocusCell().IsValid());
    g.SetRowCount(3);
    g.SetFocusCell(2, 0);
    // Shrinking to 2 rows cuts off row 2, so the focus is pulled back to the last row, 1, in the
    // same column.
    g.SetRowCount(2);
    EXPECT_EQ(g.GetFocusCell(), CCellID(1, 0));
    EXPECT_EQ(g.SetFocusCell(9, 9), CCellID(1, 0));  // outside the table: refused
    EXPECT_EQ(g.GetFocusCell(), CCellID(1, 0));
}

// ------------------------------------------------------------------ sorting

int CompareByLength(LPARAM a, LPARAM b, LPARAM data) {
    ++*reinterpret_cast<int*>(data);
    // The two values are cell pointers, not rows or texts. The sign of the difference gives the
    // order, and 0 for equal lengths leaves the rows as they stood.
    return reinterpret_cast<CGridCell*>(a)->GetText().GetLength() -
           reinterpret_cast<CGridCell*>(b)->GetText().GetLength();
}

// Answers -1, 0 or 1 with no regard to its arguments, so it is no ordering at all. std::sort has
// undefined behaviour with such a comparison; the grid's sort must still come to an end with the
// rows intact.
int CompareAtRandom(LPARAM, LPARAM, LPARAM) { return std::rand() % 3 - 1; }

TEST_F(GridTest, RowsSortByAColumnWithTheCallersComparison) {
    CGridCtrl g(1, 2, 1, 0);
    g.SetItemText(0, 0, "Depth(M)");
    const char* keys[] = {"10", "5", "20", "2.5", "abc", "5"};
    const char* corr[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i) {
        // The letter in column 1 marks the row, so the two rows with key 5 can be told apart as b
        // and f.
        int r = g.InsertRow(keys[i]);
        g.SetItemText(r, 1, corr[i]);
    }
    EXPECT_TRUE(g.SortItems(CGridCtrl::pfnCellNumericCompare, 0, TRUE));
    // Numbers, not texts; no number counts as 0; equal keys keep their order; rows move whole.
    EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"Depth(M)", "abc", "2.5", "5", "5", "10", "20"}));
    EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"", "e", "d", "b", "f", "a", "c"}));

    int calls = 0;
    // Longest first. The three-character keys abc and 2.5 stay in the order the previous sort
    // left, so descending is not simply ascending reversed.
    EXPECT_TRUE(g.SortItems(CompareByLength, 0, FALSE, reinterpret_cast<LPARAM>(&calls)));
    EXPECT_GT(calls, 0);
    EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"Depth(M)", "abc", "2.5", "10", "20", "5", "5"}));

    // The rows stand as e, d, a, c, b, f; sorting 1 to 3 gives a, d, e and leaves c, b, f alone.
    EXPECT_TRUE(g.SortItems(CGridCtrl::pfnCellTextCompare, 1, TRUE, 0, 1, 3));  // rows 1 to 3 only
    EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"", "a", "d", "e", "c", "b", "f"}));

    EXPECT_FALSE(g.SortItems(CGridCtrl::pfnCellNumericCompare, 2, TRUE));
    EXPECT_FALSE(g.SortItems(nullptr, 0, TRUE));
    EXPECT_FALSE(g.SortItems(CGridCtrl::pfnCellNumericCompare, 0, TRUE, 0, 1, 7));

    // A comparison that contradicts itself reorders, but loses and duplicates nothing.
    CGridCtrl big(1, 1, 1, 0);
    std::multiset<std::string> before;
    for (int i = 0; i < 300; ++i) {
        CString s;
        s.Format("%d", i);
        big.InsertRow(s);
        before.insert(s.str());
    }
    std::srand(7);
    EXPECT_TRUE(big.SortItems(CompareAtRandom, 0, TRUE));
    std::vector<std::string> after = Column(big, 0);
    // Order is of no interest here, so the texts are compared as a multiset, which would still
    // show a lost or doubled row; begin() + 1 skips the header.
    EXPECT_EQ(std::multiset<std::string>(after.begin() + 1, after.end()), before);
}

// Gives the same answers as pfnCellNumericCompare but has another address, so SortItems cannot
// recognise the grid's own comparison and has to call this one.
int NumericCompareThroughCaller(LPARAM a, LPARAM b, LPARAM data) { return CGridCtrl::pfnCellNumericCompare(a, b, data); }

TEST_F(GridTest, TheNumericSortOrdersAsItsComparisonDoes) {
    // Numbers, texts that are no numbers, NaN, infinities, signed zeros and duplicates: the sort
    // with the grid's own numeric comparison gives the order that comparison gives through a caller.
    const char* keys[] = {"3", "nan", "-1e3", "abc", "inf", "0", "-0", "2.50", "2.5", "-inf", "1e-3", "nan", "7x", "", "3"};
    for (BOOL ascending : {TRUE, FALSE}) {
        CGridCtrl own(1, 2, 1, 0), other(1, 2, 1, 0);
        for (int i = 0; i < 200; ++i) {
            CString tag;
            tag.Format("%d", i);
            for (CGridCtrl* g : {&own, &other}) {
                // 7 and 15 have no common factor, so the index 0, 7, 14, 6 and so on visits all 15
                // keys before repeating: 200 rows hold each key 13 or 14 times, well mixed.
                int r = g->InsertRow(keys[(i * 7) % 15]);
                g->SetItemText(r, 1, tag);
            }
        }
        EXPECT_TRUE(own.SortItems(CGridCtrl::pfnCellNumericCompare, 0, ascending));
        EXPECT_TRUE(other.SortItems(NumericCompareThroughCaller, 0, ascending));
        // The tags are compared, not the keys, so rows with equal keys, such as 2.50 and 2.5, must
        // also come out in the same order.
        EXPECT_EQ(Column(own, 1), Column(other, 1)) << (ascending ? "ascending" : "descending");
    }
}

// ------------------------------------------------------------------ editing in place

TEST_F(GridTest, TypedKeysEditACellAndTheOwnerHearsTheNewText) {
    CGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = dlg.m_grid;
        FillTable(g, 5, 3);
        platform::test::MouseClick(CellPoint(g, 1, 1));
        EXPECT_EQ(g.GetFocusCell(), CCellID(1, 1));
        EXPECT_FALSE(g.IsEditing());

        platform::test::TypeText("12.5");
        EXPECT_TRUE(g.IsEditing());
        ASSERT_EQ(dlg.begins.size(), 1u);
        EXPECT_EQ(dlg.begins[0], (EditRecord{1, 1, "r1c1"}));
        platform::test::KeyPress(VK_RETURN);  // ends the edit, not the dialog
        EXPECT_FALSE(g.IsEditing());
        EXPECT_EQ(g.GetItemText(1, 1), "12.5");
        EXPECT_EQ(dlg.oks, 0);
        EXPECT_EQ(dlg.ends, (std::vector<EditRecord>{{1, 1, "12.5"}}));
        EXPECT_TRUE(g.GetModified(1, 1));
        EXPECT_FALSE(g.GetModified(2, 1));
        EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));  // Enter moves down
        EXPECT_EQ(CWnd::GetFocus(), &g);

        // Typed with the focus on (2, 1), where Enter left it. Escape drops the text and sends no
        // end notification, so ends stays at one entry.
        platform::test::TypeText("99");
        platform::test::KeyPress(VK_ESCAPE);  // cancels the edit, not the dialog
        EXPECT_FALSE(g.IsEditing());
        EXPECT_EQ(dlg.cancels, 0);
        EXPECT_EQ(g.GetItemText(2, 1), "r2c1");
        EXPECT_EQ(dlg.ends.size(), 1u);
        EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));

        platform::test::TypeText("7");
        platform::test::KeyPress(VK_TAB);  // commits and moves right
        EXPECT_EQ(g.GetItemText(2, 1), "7");
        EXPECT_EQ(g.GetFocusCell(), CCellID(2, 2));

        dlg.refusedText = "bad";
        platform::test::TypeText("bad");
        // The refusal affects the text alone: the edit still closes and the focus moves on to (3,
        // 2).
        platform::test::KeyPress(VK_RETURN);
        EXPECT_EQ(dlg.ends.back(), (EditRecord{2, 2, "bad"}));
        EXPECT_EQ(g.GetItemText(2, 2), "r2c2");  // the owner refused it
        EXPECT_FALSE(g.GetModified(2, 2));

        // F2 edits the text there; the first key typed replaces it.
        EXPECT_EQ(g.GetFocusCell(), CCellID(3, 2));
        platform::test::KeyPress(VK_F2);
        ASSERT_TRUE(g.IsEditing());
        CString shown;
        g.GetInPlaceEdit()->GetWindowText(shown);
        EXPECT_EQ(shown, "r3c2");
        platform::test::TypeText("x");
        // An arrow key also commits the edit and then moves the focus, here back up to (2, 2).
        platform::test::KeyPress(VK_UP);
        EXPECT_EQ(g.GetItemText(3, 2), "x");
        EXPECT_EQ(g.GetFocusCell(), CCellID(2, 2));

        // An edit in progress is kept when the user clicks elsewhere.
        platform::test::TypeText("kept");
        platform::test::MouseClick(CellPoint(g, 4, 0));
        EXPECT_FALSE(g.IsEditing());
        EXPECT_EQ(g.GetItemText(2, 2), "kept");
        EXPECT_EQ(g.GetFocusCell(), CCellID(4, 0));

        platform::test::TypeText("水深");  // the first character begins the edit as UTF-8 text
        platform::test::KeyPress(VK_RETURN);
        EXPECT_EQ(g.GetItemText(4, 0), "水深");
        EXPECT_EQ(g.GetFocusCell(), CCellID(4, 0));  // the last row: Enter stays

        // Read-only cells, header cells and a grid that is not editable take no edit.
        g.SetItemState(4, 0, GVIS_READONLY);
        platform::test::TypeText("z");
        EXPECT_FALSE(g.IsEditing());
        EXPECT_FALSE(g.EditCell(0, 1));
        g.SetEditable(FALSE);
        EXPECT_FALSE(g.EditCell(1, 1));
        EXPECT_EQ(g.GetItemText(4, 0), "水深");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Nothing but closing the dialog ends this edit, so the grid has to commit the text before its
// window goes; the value is then read from the table that remains in the grid object.
TEST_F(GridTest, ClosingTheDialogDuringAnEditKeepsTheTypedText) {
    CGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        FillTable(dlg.m_grid, 3, 2);
        platform::test::MouseClick(CellPoint(dlg.m_grid, 2, 1));
        platform::test::TypeText("4.75");
        ASSERT_TRUE(dlg.m_grid.IsEditing());
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_grid.GetItemText(2, 1), "4.75");
}

// ------------------------------------------------------------------ focus, selection, sizes

TEST_F(GridTest, KeysMoveTheFocusCellAndTheOwnerHearsOfIt) {
    CGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = dlg.m_grid;
        FillTable(g, 4, 4, 1);
        platform::test::MouseClick(CellPoint(g, 1, 1));
        // The click itself reported a selection, which would otherwise head the list checked
        // below.
        dlg.selections.clear();
        platform::test::KeyPress(VK_DOWN);
        platform::test::KeyPress(VK_RIGHT);
        EXPECT_EQ(g.GetFocusCell(), CCellID(2, 2));
        EXPECT_EQ(dlg.selections, (std::vector<CCellID>{CCellID(2, 1), CCellID(2, 2)}));
        for (int i = 0; i < 3; ++i) platform::test::KeyPress(VK_UP);  // never into the header row
        EXPECT_EQ(g.GetFocusCell(), CCellID(1, 2));
        platform::test::KeyPress(VK_HOME);  // nor into the fixed column
        EXPECT_EQ(g.GetFocusCell(), CCellID(1, 1));
        platform::test::KeyPress(VK_END);
        EXPECT_EQ(g.GetFocusCell(), CCellID(1, 3));
        EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 3, 1, 3));

        // A click on the focus cell, or a double click on any cell, begins an edit.
        platform::test::MouseClick(CellPoint(g, 1, 3));
        EXPECT_TRUE(g.IsEditing());
        platform::test::KeyPress(VK_ESCAPE);
        // This cell has no focus yet, so the double click both moves the focus and opens the edit.
        platform::test::MouseDoubleClick(CellPoint(g, 3, 2));
        EXPECT_TRUE(g.IsEditing());
        EXPECT_EQ(g.GetFocusCell(), CCellID(3, 2));
        platform::test::KeyPress(VK_ESCAPE);
        EXPECT_EQ(dlg.cancels, 0);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(GridTest, MouseSelectsCellsRowsAndColumns) {
    CGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = dlg.m_grid;
        FillTable(g, 5, 4, 1);
        // A drag from (1, 1) to (3, 2) selects 3 x 2 = 6 cells, while the focus stays where the
        // button went down. MK_LBUTTON in the move tells the grid that the button is held.
        platform::test::MouseDown(CellPoint(g, 1, 1));
        platform::test::MouseMove(CellPoint(g, 3, 2), MK_LBUTTON);
        platform::test::MouseUp(CellPoint(g, 3, 2));
        EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 1, 3, 2));
        EXPECT_EQ(g.GetFocusCell(), CCellID(1, 1));
        EXPECT_EQ(g.GetSelectedCount(), 6);
        EXPECT_TRUE(g.GetItemState(2, 2) & GVIS_SELECTED);

        platform::test::MouseClick(CellPoint(g, 4, 0));  // a row header
        // A row header cannot take the focus, so it goes to the first data column, and the
        // selection covers the data columns 1 to 3.
        EXPECT_EQ(g.GetFocusCell(), CCellID(4, 1));
        EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(4, 1, 4, 3));
        platform::test::MouseClick(CellPoint(g, 0, 2));  // a column header
        // A column header changes the focus column and keeps its row, so (4, 1) becomes (4, 2).
        EXPECT_EQ(g.GetFocusCell(), CCellID(4, 2));
        EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 2, 4, 2));

        g.EnableSelection(FALSE);
        platform::test::MouseClick(CellPoint(g, 2, 3));
        EXPECT_EQ(g.GetFocusCell(), CCellID(2, 3));
        EXPECT_FALSE(g.GetSelectedCellRange().IsValid());
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(GridTest, AutoSizedColumnsFitTheirWidestText) {
    CGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = dlg.m_grid;
        g.SetColumnCount(3);
        g.SetRowCount(3);
        g.SetFixedRowCount(1);
        g.SetItemText(0, 0, "  改正数(米)  ");
        g.SetItemText(1, 0, "1");
        g.SetItemText(0, 1, "N");
        g.SetItemText(2, 1, "a much longer data text");
        g.SetItemText(0, 2, "two\nlines of header");
        g.AutoSizeColumns();

        CClientDC dc(nullptr);
        // The expected widths are measured in the dialog's font, which has to be selected first
        // because text extents depend on it; the old one goes back before the DC is destroyed.
        CFont* old = dc.SelectObject(d.Dialog()->GetFont());
        int header = dc.GetTextExtent(CString("  改正数(米)  ")).cx;
        int data = dc.GetTextExtent(CString("a much longer data text")).cx;
        // This header has two lines, so its width is that of the longer line, not of both
        // together.
        int line = dc.GetTextExtent(CString("lines of header")).cx;
        dc.SelectObject(old);
        // Wide enough for the text and its margins, and not much more.
        EXPECT_GE(g.GetColumnWidth(0), header + 6);
        EXPECT_LE(g.GetColumnWidth(0), header + 16);
        EXPECT_GE(g.GetColumnWidth(1), data + 6);
        EXPECT_LE(g.GetColumnWidth(1), data + 16);
        EXPECT_GE(g.GetColumnWidth(2), line + 6);
        EXPECT_LE(g.GetColumnWidth(2), line + 16);

        EXPECT_TRUE(g.SetColumnWidth(0, 100));
        EXPECT_TRUE(g.SetRowHeight(0, 20));
        EXPECT_EQ(g.GetColumnWidth(0), 100);
        EXPECT_EQ(g.GetRowHeight(0), 20);
        EXPECT_FALSE(g.SetColumnWidth(3, 50));
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(GridTest, DraggingHeaderDividersResizesOnlyWhatIsAllowed) {
    CGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = dlg.m_grid;
        FillTable(g, 4, 3, 1);
        g.SetColumnWidth(1, 60);
        g.SetRowHeight(2, 20);
        // Taken before the first drag and still right after it: the row header lies in column 0,
        // left of the column that grows.
        CRect head, rowHead;
        ASSERT_TRUE(g.GetCellRect(0, 1, &head));
        ASSERT_TRUE(g.GetCellRect(2, 0, &rowHead));

        // The press is one pixel inside the right edge and the release 29 outside, a move of 30,
        // so 60 becomes 90.
        POINT from = platform::test::ClientPoint(&g, head.right - 1, head.top + 5);
        POINT to = platform::test::ClientPoint(&g, head.right + 29, head.top + 5);
        platform::test::MouseDown(from);
        platform::test::MouseMove(to, MK_LBUTTON);
        platform::test::MouseUp(to);
        EXPECT_EQ(g.GetColumnWidth(1), 90);

        g.SetRowResize(FALSE);
        // The same two points serve twice. With row sizing off the height stays 20, so the divider
        // has not moved; with it on, the move from -1 to +15 adds 16 and gives 36.
        from = platform::test::ClientPoint(&g, rowHead.left + 5, rowHead.bottom - 1);
        to = platform::test::ClientPoint(&g, rowHead.left + 5, rowHead.bottom + 15);
        platform::test::MouseDown(from);
        platform::test::MouseMove(to, MK_LBUTTON);
        platform::test::MouseUp(to);
        EXPECT_EQ(g.GetRowHeight(2), 20);
        g.SetRowResize(TRUE);
        platform::test::MouseDown(from);
        platform::test::MouseMove(to, MK_LBUTTON);
        platform::test::MouseUp(to);
        EXPECT_EQ(g.GetRowHeight(2), 36);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(GridTest, ALongTableScrollsToKeepTheFocusCellInSight) {
    CGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = dlg.m_grid;
        FillTable(g, 101, 3);
        platform::test::MouseClick(CellPoint(g, 1, 1));
        for (int i = 0; i < 3; ++i) platform::test::KeyPress(VK_NEXT);
        CCellID f = g.GetFocusCell();
        EXPECT_GT(f.row, 10);
        EXPECT_TRUE(g.IsCellVisible(f.row, f.col));
        EXPECT_FALSE(g.IsCellVisible(1, 1));
        EXPECT_TRUE(g.IsCellVisible(0, 1));  // the header row stays
        EXPECT_TRUE(g.EnsureVisible(100, 2));
        EXPECT_TRUE(g.IsCellVisible(100, 2));
        // Row 1 is out of sight now, so the point is taken from the first data row in view. One
        // wheel notch is 120 and a positive turn scrolls up; 40 notches are enough to reach the
        // top again.
        platform::test::MouseWheel(CellPoint(g, g.GetTopleftNonFixedCell().row, 1), 120 * 40);
        EXPECT_TRUE(g.IsCellVisible(1, 1));
        EXPECT_EQ(g.GetCellFromPt(CPoint(-5, -5)), CCellID());
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// ------------------------------------------------------------------ the look

bool IsDark(COLORREF c) { return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110; }

// Counts the dark pixels of a cell rectangle, whose right and bottom edges are outside. The limit
// of 110 in each channel lets in black text and its darker blended edges but leaves out the header
// face (212, 208, 200), the shadow edge (128) and the grid lines (192), so a count above 0 means
// text or a focus frame.
int DarkPixels(const platform::Image& img, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (IsDark(img.Pixel(x, y))) ++n;
    return n;
}

TEST_F(GridTest, CapturedGridShowsShadedHeadersGridLinesTextAndTheFocusCell) {
    CGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver&) {
        CGridCtrl& g = dlg.m_grid;
        g.SetColumnCount(3);
        g.SetRowCount(4);
        g.SetFixedRowCount(1);
        g.SetFixedColumnCount(1);
        for (int c = 0; c < 3; ++c) {
            g.SetColumnWidth(c, 70);
            g.SetItemFormat(0, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        for (int r = 0; r < 4; ++r) g.SetRowHeight(r, 24);
        g.SetItemText(0, 1, "日期");
        g.SetItemText(1, 1, "888");
        g.SetFocusCell(2, 2);
        platform::Image img = platform::test::CaptureWindow(&g);
        ASSERT_FALSE(img.IsNull());

        CRect head, data, empty, focus, rowHead;
        ASSERT_TRUE(g.GetCellRect(0, 1, &head));
        ASSERT_TRUE(g.GetCellRect(1, 1, &data));
        ASSERT_TRUE(g.GetCellRect(1, 2, &empty));
        ASSERT_TRUE(g.GetCellRect(2, 2, &focus));
        ASSERT_TRUE(g.GetCellRect(2, 0, &rowHead));
        const COLORREF face = GetSysColor(COLOR_BTNFACE), white = RGB(255, 255, 255);
        EXPECT_EQ(img.Pixel(head.left + 3, head.top + 3), face);
        EXPECT_EQ(img.Pixel(rowHead.left + 3, rowHead.top + 3), face);
        EXPECT_EQ(img.Pixel(head.left, head.top), GetSysColor(COLOR_BTNHIGHLIGHT));        // raised edge
        EXPECT_EQ(img.Pixel(head.right - 1, head.bottom - 1), GetSysColor(COLOR_BTNSHADOW));
        EXPECT_GT(DarkPixels(img, head), 0);   // the header's text
        EXPECT_GT(DarkPixels(img, data), 0);   // the cell's text
        // This cell lies right above the focus cell, so the count also shows that the focus frame
        // does not run over into it.
        EXPECT_EQ(DarkPixels(img, empty), 0);  // nothing in an empty cell
        EXPECT_EQ(img.Pixel(empty.left + 5, empty.top + 5), white);
        EXPECT_EQ(img.Pixel(empty.right - 1, empty.top + 5), RGB(192, 192, 192));  // grid lines
        EXPECT_EQ(img.Pixel(empty.left + 5, empty.bottom - 1), RGB(192, 192, 192));
        EXPECT_TRUE(IsDark(img.Pixel(focus.left, focus.top + 5)));  // the focus cell's frame
        EXPECT_EQ(img.Pixel(focus.left + 5, focus.top + 5), white);

        // The pixel that was white is probed again. A captured picture does not follow later
        // drawing, so a new one is needed.
        g.SetSelectedRange(1, 2, 1, 2);
        img = platform::test::CaptureWindow(&g);
        EXPECT_EQ(img.Pixel(empty.left + 5, empty.top + 5), GetSysColor(COLOR_HIGHLIGHT));
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// ------------------------------------------------------------------ a grid made over a page's frame

class CTablePage : public CPropertyPage {
public:
    CTablePage() : CPropertyPage(321) {}
    CGridCtrl m_grid;
    // With these counters a test can tell whether Enter or Escape went to the sheet instead of the
    // grid's edit.
    int cancelQueries = 0;
    int applies = 0;
    BOOL OnQueryCancel() override {
        ++cancelQueries;
        return CPropertyPage::OnQueryCancel();
    }
    BOOL OnApply() override {
        ++applies;
        return CPropertyPage::OnApply();
    }
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        CRect rect;
        GetDlgItem(1450)->GetWindowRect(&rect);
        // Create takes coordinates of the parent, the page, while GetWindowRect gives screen ones;
        // without this step the grid would be off by the page's position on the screen.
        ScreenToClient(&rect);
        m_grid.Create(rect, this, 2000, 0x50810000);
        FillTable(m_grid, 6, 2);
        m_grid.AutoSizeColumns();
        return TRUE;
    }
};

// Enter and Escape normally belong to the sheet. The grid has to take them while an edit is open
// and give them up when none is: the first two presses leave the page's counters at 0, and the
// last Escape cancels the sheet, which is also how this script closes it.
TEST_F(GridTest, GridMadeOverAFrameOfASheetPageKeepsEnterAndEscapeWhileEditing) {
    CTablePage page;
    CPropertySheet sheet("参数");
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = page.m_grid;
        ASSERT_NE(g.GetSafeHwnd(), nullptr);
        EXPECT_EQ(page.GetDlgItem(2000), &g);
        EXPECT_TRUE(g.GetStyle() & WS_BORDER);
        CRect frame, grid;
        page.GetDlgItem(1450)->GetWindowRect(&frame);
        g.GetWindowRect(&grid);
        EXPECT_EQ(grid, frame);

        platform::test::MouseClick(CellPoint(g, 2, 1));
        EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));
        EXPECT_EQ(CWnd::GetFocus(), &g);
        platform::test::TypeText("0.35");
        EXPECT_TRUE(g.IsEditing());
        platform::test::KeyPress(VK_RETURN);
        EXPECT_EQ(g.GetItemText(2, 1), "0.35");
        EXPECT_EQ(page.applies, 0);
        platform::test::TypeText("1");
        platform::test::KeyPress(VK_ESCAPE);
        EXPECT_EQ(page.cancelQueries, 0);
        EXPECT_EQ(g.GetItemText(3, 1), "r3c1");
        platform::test::KeyPress(VK_ESCAPE);  // with no edit open Escape is the sheet's again
        EXPECT_EQ(page.cancelQueries, 1);
        (void)d;
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
}

// The grid as a child of the frame itself, filling it.
class CFrameGridDlg : public CDialog {
public:
    CFrameGridDlg() : CDialog(322) {}
    CGridCtrl m_grid;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CWnd* frame = GetDlgItem(1450);
        CRect rect;
        // The client rectangle is already in the coordinates of the frame, which is the grid's
        // parent here, so it needs no conversion as on the page above.
        frame->GetClientRect(&rect);
        m_grid.Create(rect, frame, 2000, 0x50810000);
        FillTable(m_grid, 4, 5, 1);
        return TRUE;
    }
};

TEST_F(GridTest, GridMadeInsideAFrameTakesClicksAndKeys) {
    CFrameGridDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& g = dlg.m_grid;
        EXPECT_EQ(g.GetParent(), d.Item(1450));
        // A static lets points through to the window beneath, as the label checked below does, but
        // that must not hide the grid lying inside one.
        EXPECT_EQ(CWnd::WindowFromPoint(CellPoint(g, 2, 3)), &g);
        platform::test::MouseClick(CellPoint(g, 2, 3));
        EXPECT_EQ(g.GetFocusCell(), CCellID(2, 3));
        platform::test::TypeText("A1");
        platform::test::KeyPress(VK_RETURN);
        EXPECT_EQ(g.GetItemText(2, 3), "A1");
        // Enter ended the edit and did not press the default button, so the dialog is still open.
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        // A plain static lets the point through to the window beneath.
        EXPECT_EQ(CWnd::WindowFromPoint(platform::test::ClientPoint(d.Item(1451), 3, 3)), d.Dialog());
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
