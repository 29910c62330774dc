// "图形交互": chooses between writing all chart objects to a DXF file and reading the entities of
// a DXF file into the project, and the file's path.
#pragma once

#include "ChartDxfExchange.h"
#include "PlatformUi.h"

class CDrawTransDlg : public CDialog {
public:
    explicit CDrawTransDlg(CWnd* pParent = nullptr);

    enum { kExport = 0, kImport = 1 };

    int m_nChoice = kExport;  // combo 1141
    CString m_strPath;        // edit 1150

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelchangeKind();
    afx_msg void OnCloseupKind();
    // Export over an existing file only after a yes, unless the file dialog just asked.
    bool ConfirmReplace();
    CString m_strConfirmedPath;
    afx_msg void OnBrowse();

    DECLARE_MESSAGE_MAP()
};

// The document's "Image interaction" command: shows the dialog and on OK writes the objects to
// the chosen DXF file or reads its entities into `imported` (the caller appends them, marks the
// document modified when any came and updates its views). The choice run, or -1 on Cancel.
int RunImageInteraction(CWnd* pParent, const ChartObjectRefs& objects, ImportedChartObjects& imported);

// The note that the drawing read from `path` is incomplete, in the program's language: cut short
// or with lines lost or repeated (cut wins); empty when it was read whole.
CString IncompleteDrawingNote(const CString& path, bool cut, bool damaged);
