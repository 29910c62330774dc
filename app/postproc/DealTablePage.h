// The shared body of the two correction-table pages: a two-column grid of key and correction,
// loaded from and saved to one section of the parameter file, with row buttons.
#pragma once

#include "FieldChecks.h"
#include "GridCtrl.h"
#include "PlatformUi.h"
#include "PostProcessParamFile.h"
#include "resource.h"

#include <vector>

class CDealTablePage : public CPropertyPage {
public:
    static constexpr UINT kGridId = 2000;

    CGridCtrl m_Grid;

    void CreateTableGrid();
    void InitTableGrid();
    void LoadTable(const CString& parFile);
    void SaveTable(const CString& parFile);
    // The data rows as they stand in the grid, and the grid's data rows replaced.
    std::vector<CorrectionRow> GetTableRows() const;
    void SetTableRows(const std::vector<CorrectionRow>& rows);
    const char* Section() const { return m_section; }

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    CDealTablePage(UINT nIDTemplate, const char* section, BOOL waterline);
    int FocusRow() const;
    // Every data cell a number the corrections can use; otherwise the first other cell gets the
    // focus, its row and column are named in a message and the result is FALSE.
    BOOL CheckTableRows();
    BOOL FocusRowEditable() const;
    std::vector<CellRule> ColumnRules() const;

    afx_msg void OnAddRow();
    afx_msg void OnInsertRow();
    afx_msg void OnDeleteRow();
    afx_msg void OnClearRows();
    afx_msg void OnEndEditCell(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    const char* m_section;
    BOOL m_bWaterline;
};
