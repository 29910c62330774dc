/*
 * Collects a new project's name, folder, operator, comments and time. The constructor proposes a
 * name made from the current time and a folder under the program's own; the exchange refuses names
 * that cannot be file names, and OnApply refuses an empty name or folder.
 */
#include "TaskNewPage.h"

#include "AppUtilities.h"
#include "DialogCheckIds.h"

#include <cstring>

namespace {
constexpr UINT PSM_QUERYSIBLINGS = WM_USER + 108;

bool EndsInSeparator(const CString& path) {
    // An empty path has no last character, so the index below would be -1.
    if (path.IsEmpty()) return false;
    const char last = path[path.GetLength() - 1];
    return last == '/' || last == '\\';
}

// The project's name is its file's and folder's name: it must be one a file can have here and on
// the platform its files are shared with.
bool IsFileName(const CString& name) {
    // An empty name passes this test; OnApply is what refuses it.
    if (name == "." || name == "..") return false;
    // The cast keeps bytes from 0x80 up out of the control-character test: as a signed char 0xC4
    // would be -60, below 0x20, and names in national characters would be refused.
    for (const char* p = name; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || std::strchr("\\/:*?\"<>|", *p)) return false;
    return true;
}
}  // namespace

BEGIN_MESSAGE_MAP(CTaskNewPage, CPropertyPage)
    ON_BN_CLICKED(IDC_SELECT_TIME, &CTaskNewPage::OnSelectTime)
    ON_BN_CLICKED(IDC_BROWSE, &CTaskNewPage::OnBrowse)
    ON_MESSAGE(PSM_QUERYSIBLINGS, &CTaskNewPage::OnQuerySiblings)
END_MESSAGE_MAP()

CTaskNewPage::CTaskNewPage() : CPropertyPage(IDD), m_Time(CTime::GetCurrentTime()) {
    m_strProjectName = ProjectNameOfTime(m_Time);
    // The program folder ends in its separator already.
    m_strSavePath = GetProgramDir() + "Project/";
}

CString CTaskNewPage::ProjectNameOfTime(const CTime& time) {
    CString name;
    // Every part is padded with zeros, so 5 March 2024, 09:07:02 gives 20240305090702 and such
    // names sort by time.
    name.Format("%.4d%.2d%.2d%.2d%.2d%.2d", time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(),
                time.GetMinute(), time.GetSecond());
    return name;
}

void CTaskNewPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROJECT_NAME, m_strProjectName);
    // Checked only when reading the controls, not when filling them. Fail leaves the exchange by
    // an exception, so the message has to come before it.
    if (pDX->m_bSaveAndValidate && !IsFileName(m_strProjectName)) {
        MessageBoxById(m_hWnd, IDS_NAME_HAS_BAD_CHARS, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    DDX_Text(pDX, IDC_SAVE_PATH, m_strSavePath);
    DDX_Text(pDX, IDC_OPERATOR, m_strOperator);
    DDX_Text(pDX, IDC_COMMENTS, m_strComments);
    DDX_DateTimeCtrl(pDX, IDC_TIME, m_Time);
    DDX_Check(pDX, IDC_SELECT_TIME, m_bSelectTime);
}

void CTaskNewPage::EnableTimePicker() {
    if (CWnd* picker = GetDlgItem(IDC_TIME)) picker->EnableWindow(m_bSelectTime ? TRUE : FALSE);
}

BOOL CTaskNewPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableTimePicker();
    UpdateData(FALSE);
    return TRUE;
}

void CTaskNewPage::OnSelectTime() {
    // The check box must be read first, because EnableTimePicker goes by the member.
    UpdateData(TRUE);
    EnableTimePicker();
}

void CTaskNewPage::OnBrowse() {
    UpdateData(TRUE);
    const CString folder = BrowseForFolder(m_hWnd);
    // An empty result leaves the earlier folder in place.
    if (!folder.IsEmpty()) {
        m_strFolder = folder;
        m_strSavePath = folder;
        if (!EndsInSeparator(m_strSavePath)) m_strSavePath += "/";
    }
    UpdateData(FALSE);
}

BOOL CTaskNewPage::OnApply() {
    // Returning FALSE refuses the apply, so the sheet stays open for the user to fill in the
    // field.
    if (m_strProjectName.IsEmpty()) {
        MessageBoxById(m_hWnd, IDS_PROJECT_NAME_EMPTY, MB_OK);
        return FALSE;
    }
    if (m_strSavePath.IsEmpty()) {
        MessageBoxById(m_hWnd, IDS_PROJECT_DIR_EMPTY, MB_OK);
        return FALSE;
    }
    return CPropertyPage::OnApply();
}

// Zero lets the property sheet pass the query on to the next page; any other value would stop it
// here.
LRESULT CTaskNewPage::OnQuerySiblings(WPARAM, LPARAM) { return 0; }
