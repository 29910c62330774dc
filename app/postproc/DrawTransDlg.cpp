/*
 * Exchanges chart objects with DXF drawings: the dialog asks for direction and path, and
 * RunImageInteraction then does the import or export and tells the result. OnOK lets the dialog
 * close only with a path, and for an export only once replacing an existing file is agreed. The
 * summary functions turn the import and export reports into one message, and IncompleteDrawingNote
 * adds a warning about a drawing that was not read whole.
 */
#include "DrawTransDlg.h"

#include "AppUtilities.h"
#include "PostMessages.h"
#include "ProjectFileDialog.h"
#include "resource.h"

CDrawTransDlg::CDrawTransDlg(CWnd* pParent) : CDialog(IDD_DRAW_TRANS, pParent) {}

BEGIN_MESSAGE_MAP(CDrawTransDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_DRAWTRANS_KIND, &CDrawTransDlg::OnSelchangeKind)
    ON_CBN_CLOSEUP(IDC_DRAWTRANS_KIND, &CDrawTransDlg::OnCloseupKind)
    ON_BN_CLICKED(IDC_DRAWTRANS_BROWSE, &CDrawTransDlg::OnBrowse)
END_MESSAGE_MAP()

void CDrawTransDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_DRAWTRANS_KIND, m_nChoice);
    DDX_Text(pDX, IDC_DRAWTRANS_PATH, m_strPath);
}

// The path field has the focus from the start and again once a choice is made in the list, so that
// what is typed next lands in it (typed into the closed list, it went nowhere).
BOOL CDrawTransDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* path = GetDlgItem(IDC_DRAWTRANS_PATH)) {
        GotoDlgCtrl(path);
        // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
        // default control.
        return FALSE;
    }
    return TRUE;
}

void CDrawTransDlg::OnSelchangeKind() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DRAWTRANS_KIND))) {
        const int sel = combo->GetCurSel();
        // Other indexes, such as -1 for no selection, leave the choice as it was.
        if (sel == kExport || sel == kImport) m_nChoice = sel;
    }
    // The arrow keys can change the selection without opening the list, and then no close-up
    // message follows to move the focus.
    OnCloseupKind();
}

// The list closed, a choice made or the same one kept.
void CDrawTransDlg::OnCloseupKind() {
    if (CWnd* path = GetDlgItem(IDC_DRAWTRANS_PATH)) GotoDlgCtrl(path);
}

void CDrawTransDlg::OnBrowse() {
    UpdateData(TRUE);
    // The first argument makes this an open dialog for an import and a save dialog for an export.
    CProjectFileDialog dlg(m_nChoice == kImport, "dxf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "dxf Files(*.dxf)|*.dxf|All Files(*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    // Only the save dialog asks about replacing. A path picked for import clears the confirmation,
    // so switching to export afterwards still leads to the question.
    m_strConfirmedPath = m_nChoice == kExport ? m_strPath : CString();
    UpdateData(FALSE);
}

bool CDrawTransDlg::ConfirmReplace() {
    // An import replaces no file, and a path confirmed in the save dialog needs no second
    // question.
    if (m_nChoice != kExport || m_strPath == m_strConfirmedPath) return true;
    return AskReplaceFiles(m_hWnd, OutputsThatReplace({m_strPath}));
}

void CDrawTransDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_strPath.IsEmpty()) {
        MessageBoxById(m_hWnd, m_nChoice == kImport ? IDS_DXF_SELECT_IMPORT : IDS_SELECT_SAVE_PATH, MB_OK);
        // Puts the focus back into the empty field so that the path can be typed at once.
        if (CWnd* path = GetDlgItem(IDC_DRAWTRANS_PATH)) GotoDlgCtrl(path);
        return;
    }
    if (!ConfirmReplace()) return;  // the dialog stays for another name
    EndDialog(IDOK);
}

namespace {

CString Formatted(UINT id, const CString& path) {
    CString text;
    // The resource text must hold exactly one string placeholder, for the path.
    text.Format(LoadResString(id), path.GetString());
    return text;
}

void Tell(CWnd* parent, const CString& text, UINT icon) {
    ::MessageBox(parent ? parent->GetSafeHwnd() : nullptr, text, "Altmere", MB_OK | icon);
}

// What an import took and left, and whether the drawing was incomplete.
CString ImportSummary(const CString& path, const ImportedChartObjects& imported, const DxfImportReport& report) {
    CString text;
    // The short message is used only if nothing was skipped either. With 0 objects taken and 3
    // skipped, the counts are shown and the skipped line follows.
    if (imported.Count() == 0 && report.skipped == 0) {
        text = Formatted(IDS_DXF_IMPORT_NONE, path);
    } else {
        // The arguments must keep the order of the placeholders in the resource text. The sizes
        // are cast because a variable argument list does not convert them to int.
        text.Format(LoadResString(IDS_DXF_IMPORTED), path.GetString(), static_cast<int>(imported.Count()),
                    static_cast<int>(imported.lines.size()), static_cast<int>(imported.points.size()),
                    static_cast<int>(imported.texts.size()));
        if (report.skipped > 0) {
            CString skipped;
            skipped.Format(LoadResString(IDS_DXF_IMPORT_SKIPPED), report.skipped);
            text += "\n" + skipped;
        }
    }
    const CString note = IncompleteDrawingNote(path, report.cut, report.damaged);
    if (!note.IsEmpty()) text += "\n\n" + note;
    return text;
}

// What an export wrote, or that it wrote nothing, and the lines it left out.
CString ExportSummary(const CString& path, const DxfExportReport& report) {
    CString text;
    if (report.Written() == 0) {
        text = Formatted(IDS_DXF_EXPORT_NONE, path);
    } else {
        text.Format(LoadResString(IDS_DXF_EXPORTED), path.GetString(), report.Written(), report.lines, report.points,
                    report.texts);
    }
    // Added after either text, so an export that wrote nothing because its lines were too short
    // still says why.
    if (report.shortLines > 0) {
        CString left;
        left.Format(LoadResString(IDS_DXF_EXPORT_SHORT_LINES), report.shortLines);
        text += "\n" + left;
    }
    return text;
}

}  // namespace

CString IncompleteDrawingNote(const CString& path, bool cut, bool damaged) {
    // A drawing that is both cut and damaged gets only the note about the cut.
    if (cut) return Formatted(IDS_DXF_CUT, path);
    if (damaged) return Formatted(IDS_DXF_DAMAGED, path);
    return CString();
}

int RunImageInteraction(CWnd* pParent, const ChartObjectRefs& objects, ImportedChartObjects& imported) {
    CDrawTransDlg dlg(pParent);
    // Cancelling returns -1 and leaves imported untouched.
    if (dlg.DoModal() != IDOK) return -1;
    if (dlg.m_nChoice == CDrawTransDlg::kImport) {
        DxfImportReport report;
        if (!ImportChartObjectsDxf(dlg.m_strPath, imported, &report)) {
            Tell(pParent, Formatted(IDS_DXF_CANNOT_OPEN, dlg.m_strPath), MB_ICONEXCLAMATION);
        } else if (!report.dxf) {
            // The file could be opened but was not recognised as DXF, so this is told apart from a
            // path that cannot be opened.
            Tell(pParent, Formatted(IDS_DXF_NOT_DXF, dlg.m_strPath), MB_ICONEXCLAMATION);
        } else {
            // A cut or damaged drawing still gets its summary, but with the warning icon.
            const bool whole = !report.cut && !report.damaged;
            Tell(pParent, ImportSummary(dlg.m_strPath, imported, report), whole ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
        }
    } else {
        DxfExportReport report;
        if (!ExportChartObjectsDxf(dlg.m_strPath, objects, &report))
            Tell(pParent, Formatted(IDS_DXF_EXPORT_FAIL, dlg.m_strPath), MB_ICONEXCLAMATION);
        else
            Tell(pParent, ExportSummary(dlg.m_strPath, report),
                 report.Written() > 0 && report.shortLines == 0 ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    }
    // The direction is returned even if the file operation failed; the user has been told by then,
    // so the caller must not take it as a sign of success.
    return dlg.m_nChoice;
}
