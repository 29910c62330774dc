// The coordinate library: a table of named points in a grid, kept in a library file (*.klb),
// converted between grid and WGS-84 coordinates, imported from and exported to comma-separated
// text, and worked on with the azimuth-distance calculation and the single-point operations.
#pragma once

#include "CoordLibTable.h"
#include "Bars.h"
#include "GridCtrl.h"
#include "PlatformUi.h"
#include "resource.h"

class CCoorLibDlg : public CDialog {
public:
    explicit CCoorLibDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_COORLIB };
    enum {
        IDC_GRID_FRAME = 1450,
        IDC_GRID = 2000,
        IDC_LIB_ADD = 1015,
        IDC_LIB_DELETE = 1133,
        IDC_LIB_UP = 1134,
        IDC_LIB_DOWN = 1135,
        IDC_LIB_CLEAR = 1146,
        IDC_MODE_GRID = 1065,
        IDC_MODE_LATLON = 1066,
    };

    CGridCtrl m_Grid;
    CToolBar m_wndToolBar;
    CMenu m_menu;
    CString m_strLibPath;
    int m_nMode = 0;  // 0 grid, 1 latitude and longitude
    int m_bModified = 0;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The grid's data rows as a table, and back (row numbers rewritten).
    CoordLibTable GetTable() const;
    void SetTable(const CoordLibTable& table);
    // The data row of the grid's focus cell; 0 without one.
    int CurrentRow() const;
    // Switches the table to the mode, converting every row; nothing when it is the mode already.
    // FALSE, after the refusal, when a cell holds no coordinate of the present mode.
    BOOL ConvertTableMode(int mode);
    // Writes the library to its path (a table in latitude/longitude mode is made grid first);
    // FALSE after the file error was shown.
    BOOL SaveLibrary();
    // Reads a library file into the grid; FALSE after the file error was shown.
    BOOL LoadLibrary(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void CreateGrid();
    void SetHeaders();
    void ShowCaption();
    // The save question of New, Open and Exit; false when the user cancels, or answers Yes and
    // the library is not saved (no name given, or the file error): the points stay.
    bool AskToSave(bool allowCancel);
    // Save; a library without a file name asks for one first. FALSE when nothing was written.
    BOOL SaveOrAskName();
    // Save As: a name asked for, then written. FALSE when cancelled or not written.
    BOOL SaveUnderNewName();
    void ImportText(bool csv);
    void ExportText(bool csv);

    afx_msg void OnNew();
    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnNoAction();
    afx_msg void OnImportTxt();
    afx_msg void OnExportTxt();
    afx_msg void OnImportCsv();
    afx_msg void OnExportCsv();
    afx_msg void OnSinglePoint();
    afx_msg void OnCalculateCoordinates();
    afx_msg void OnAddRow();
    afx_msg void OnDeleteRow();
    afx_msg void OnRowUp();
    afx_msg void OnRowDown();
    afx_msg void OnClearAll();
    afx_msg void OnModeGrid();
    afx_msg void OnModeLatLon();
    afx_msg void OnGridEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
