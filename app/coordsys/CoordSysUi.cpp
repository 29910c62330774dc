/*
 * Shared helpers for the coordinate-system pages: wizard buttons, showing and hiding controls, and
 * the ellipsoid list box. The list box carries each ellipsoid's id as item data, and that id, not
 * the row, leads back to the entry in the array. Changing the array does not save it; that is left
 * to the page.
 */
#include "CoordSysUi.h"

namespace {
constexpr DWORD kWizardStyles = PSH_WIZARD | PSH_WIZARD97_OLD;
}

bool IsWizardPage(const CPropertyPage* page) {
    auto* sheet = dynamic_cast<CPropertySheet*>(page->GetParent());
    return sheet && (sheet->m_psh.dwFlags & kWizardStyles) != 0;
}

void PostWizardButtons(CPropertyPage* page, DWORD buttons) {
    // Posted rather than sent, so the sheet handles it after the page's activation has returned.
    if (CWnd* sheet = page->GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, buttons);
}

void ShowDlgItems(CWnd* dialog, std::initializer_list<int> ids, bool show) {
    for (int id : ids)
        if (CWnd* item = dialog->GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CString FormatValue(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

void FillEllipseList(CListBox& box, const CEllipseList& list) {
    box.ResetContent();
    for (const ellipse& e : list) {
        // The position returned by AddString is used for the item data, since a sorted list box
        // need not put the entry last.
        const int at = box.AddString(e.strName);
        box.SetItemData(at, static_cast<DWORD_PTR>(e.nID));
    }
}

void SelectEllipse(CListBox& box, const CString& name) {
    // FindStringExact ignores case and gives -1 when nothing matches, which SetCurSel takes as
    // clearing the selection.
    box.SetCurSel(name.IsEmpty() ? -1 : box.FindStringExact(-1, name));
}

bool AddEllipse(CEllipseList& list, const CString& name, double a, double f) {
    const int id = NextFreeEllipseId(list);
    // No free id means the list is full and stays unchanged.
    if (id < 0) return false;
    ellipse e;
    e.nID = id;
    e.strName = name;
    e.dA = a;
    e.dF = f;
    list.Add(e);
    return true;
}

void DeleteSelectedEllipse(CListBox& box, CEllipseList& list) {
    const int sel = box.GetCurSel();
    if (sel < 0) return;
    const int id = static_cast<int>(box.GetItemData(sel));
    ellipse entry;
    if (FindEllipse(list, id, entry)) {
        CString text;
        // Ids from 0 up to, but not including, kFirstUserEllipseId are the built-in ellipsoids.
        if (id >= 0 && id < kFirstUserEllipseId) {
            text.Format("Can't delete default ellipse [%s]!\n", entry.strName.GetString());
            AfxMessageBox(text, MB_OK);
        } else {
            text.Format("Are you sure to delete the ellipse [%s]?\n", entry.strName.GetString());
            if (AfxMessageBox(text, MB_YESNO) == IDYES) RemoveEllipse(list, id);
        }
    }
    FillEllipseList(box, list);
}

// Every Earth ellipsoid in use has its semi-major axis between 6376 and 6379 km and its inverse
// flattening between 293 and 301; the limits leave room around them.
void DDV_EllipseAxis(CDataExchange* pDX, double a) { DDV_MinMaxDouble(pDX, a, 6.35e6, 6.4e6); }
// The value is the inverse flattening: 298.3 passes, while 29.83, 2983 or the flattening itself,
// about 0.00335, is refused.
void DDV_EllipseFlattening(CDataExchange* pDX, double f) { DDV_MinMaxDouble(pDX, f, 290.0, 310.0); }

void ReportFileError(const CException& error) { AfxMessageBox(error.Describe(), MB_OK | MB_ICONEXCLAMATION); }
