/*
 * Edits the path of the DXF map and its show flag, and writes both to the main settings file on
 * Apply. Typing, browsing and the check box only change the page and offer Apply; nothing reaches
 * the file before OnApply.
 */
#include "GlobalBackgroundPage.h"

#include "FileFilterTable.h"
#include "GlobalSettingsIni.h"
#include "ProjectFileDialog.h"
#include "resource.h"

using namespace global_settings;

namespace {
// Number of the filter that OnBrowse requests from the file filter table.
constexpr int kDxfFilter = 11;
}

BEGIN_MESSAGE_MAP(CGlobalBackgroundPage, CPropertyPage)
    ON_BN_CLICKED(IDC_GLOBAL_BROWSE, &CGlobalBackgroundPage::OnBrowse)
    ON_BN_CLICKED(IDC_GLOBAL_DXFSHOW, &CGlobalBackgroundPage::OnDxfShow)
    ON_EN_CHANGE(IDC_GLOBAL_PATH, &CGlobalBackgroundPage::OnChanged)
END_MESSAGE_MAP()

CGlobalBackgroundPage::CGlobalBackgroundPage() : CPropertyPage(IDD_GLOBAL_BACKGROUND) {}

void CGlobalBackgroundPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GLOBAL_PATH, m_strDxfPath);
    DDX_Check(pDX, IDC_GLOBAL_DXFSHOW, m_bDxfShow);
}

BOOL CGlobalBackgroundPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The only unit; it is not stored.
    if (auto* unit = static_cast<CComboBox*>(GetDlgItem(IDC_GLOBAL_UNIT))) {
        unit->AddString("米");
        unit->SetCurSel(0);
    }
    SetModified(FALSE);  // filling the controls changed nothing
    return TRUE;
}

BOOL CGlobalBackgroundPage::OnApply() {
    // A failed exchange returns FALSE, which keeps the property sheet open.
    if (!UpdateData(TRUE)) return FALSE;
    const CString ini = ExistingMainIni();
    // With no settings file to write to, the values are skipped and Apply still succeeds.
    if (!ini.IsEmpty()) {
        WriteText(ini, "DxfPath", m_strDxfPath);
        WriteInt(ini, "DxfShow", m_bDxfShow);
    }
    return CPropertyPage::OnApply();
}

void CGlobalBackgroundPage::OnBrowse() {
    // Fetches the controls first, since UpdateData(FALSE) below rewrites them all from the
    // members. Cancelling the file dialog leaves the page as it was.
    if (!UpdateData(TRUE)) return;
    const CString filter = FileFilterTable().GetFilter(kDxfFilter);
    CProjectFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    if (dlg.DoModal() != IDOK) return;
    m_strDxfPath = dlg.GetPathName();
    // Putting a different path into the edit box raises its change message, so OnChanged offers
    // Apply without a call here.
    UpdateData(FALSE);
}

void CGlobalBackgroundPage::OnDxfShow() {
    m_bDxfShow = !m_bDxfShow;
    SetModified();
}

// A change offers Apply.
void CGlobalBackgroundPage::OnChanged() { SetModified(); }
