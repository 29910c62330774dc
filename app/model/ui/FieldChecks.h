// Checks of typed values that change results, shared by the dialogs and the table editors: an
// angle field through the class library's data exchange, and the cells of a table, each refused
// with the class library's prompt in the program's language.
#pragma once

#include "AngleEntry.h"
#include "GridCtrl.h"
#include "PlatformUi.h"

#include <cfloat>
#include <functional>
#include <initializer_list>
#include <vector>

// An angle field's text, checked after its DDX_Text: on saving it must be an angle of the kind
// (ReadAngleDegrees; else "Please enter a number.") within the kind's limit either way (else
// "Please enter a number between -90 and 90." and so on). The degrees are returned (0 while
// loading).
double DDV_Angle(CDataExchange* pDX, const CString& text, AngleKind kind);

// Fields a button reads (outside the dialog's own exchange): FALSE, after the class library's
// refusal with the focus on the first field that holds no number (within [lo, hi]) / no angle
// of the kind, else TRUE.
BOOL CheckNumberFields(CWnd* dialog, std::initializer_list<int> ids);
BOOL CheckNumberField(CWnd* dialog, int id, double lo, double hi);
struct AngleField {
    int id;
    AngleKind kind;
};
BOOL CheckAngleFields(CWnd* dialog, std::initializer_list<AngleField> fields);

// The class library's prompt for a text that is no number (no integer) or lies outside
// [lo, hi]; empty when the text is one within. The whole text counts, blanks around aside.
CString NumberRefusal(const CString& text, double lo = -DBL_MAX, double hi = DBL_MAX);
CString IntegerRefusal(const CString& text, long long lo, long long hi);
// The same for an angle of the kind within its limit.
CString AngleRefusal(const CString& text, AngleKind kind);

// What a table cell must hold: the refusal of a text (empty when it is taken).
using CellRule = std::function<CString(const CString&)>;
CellRule AnyTextCell();
CellRule NumberCell(double lo = -DBL_MAX, double hi = DBL_MAX);
CellRule IntegerCell(long long lo, long long hi);
CellRule AngleCell(AngleKind kind);
// The rule, or nothing at all (a blank cell).
CellRule OptionalCell(CellRule rule);

// "Row n, header: prompt" (n counted from 1), the refusal of a cell of a table or list.
CString CellRefusalText(int row, const CString& header, const CString& refusal);
// The refusal of one cell: the focus goes to it and "Row n, header: prompt" is shown (the row
// counted among the data rows, the header as the column shows it).
void RefuseGridCell(CGridCtrl& grid, int row, int col, const CString& refusal);
// Every data cell against its column's rule (rules[col]; columns beyond the rules are free), row
// by row; the first refused cell is shown as above and FALSE returned.
BOOL CheckGridCells(CGridCtrl& grid, const std::vector<CellRule>& rules);
// An in-place edit that ended (GVN_ENDLABELEDIT): a text its column's rule refuses is shown as
// above and the result set to -1, so that the cell keeps its text from before; TRUE when taken.
BOOL CheckEditedCell(CGridCtrl& grid, NMHDR* pNotify, LRESULT* pResult, const std::vector<CellRule>& rules);
// The taken text of an in-place edit without the blanks around it, as its value is kept: a file
// holds the number that was checked, not the keys around it.
void TrimEditedCell(CGridCtrl& grid, NMHDR* pNotify);
