// Small pieces the coordinate-system pages and dialogs share.
#pragma once

#include "EllipseList.h"
#include "FieldChecks.h"
#include "PlatformUi.h"

#include <initializer_list>

// A page is in wizard mode when its sheet has a wizard style (PSH_WIZARD or the older
// wizard-97 bit).
bool IsWizardPage(const CPropertyPage* page);
// Posts the wizard buttons to the page's sheet.
void PostWizardButtons(CPropertyPage* page, DWORD buttons);
// Shows or hides the dialog's controls of the given ids.
void ShowDlgItems(CWnd* dialog, std::initializer_list<int> ids, bool show);
// "%lf" and other one-value texts.
CString FormatValue(const char* format, double value);

// The ellipsoid list in a list box: each entry's name with its id as item data.
void FillEllipseList(CListBox& box, const CEllipseList& list);
// Highlights the list entry of that name (the current ellipsoid); none when it is not listed.
void SelectEllipse(CListBox& box, const CString& name);
// Add of the ellipsoid list: an entry with the next free user id; false when all are used.
bool AddEllipse(CEllipseList& list, const CString& name, double a, double f);
// Delete of the ellipsoid list for the list box's selection: built-in ids are refused with a
// message, others removed after the user agrees; the list box is refilled in both cases.
void DeleteSelectedEllipse(CListBox& box, CEllipseList& list);
// Refusals of a typed ellipsoid: a semi-major axis (m) and an inverse flattening outside what
// any earth ellipsoid has, such as a lost or doubled digit.
void DDV_EllipseAxis(CDataExchange* pDX, double a);
void DDV_EllipseFlattening(CDataExchange* pDX, double f);

// The class library's standard error box for a file or archive error.
void ReportFileError(const CException& error);
