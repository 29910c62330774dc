/*
 * Refuses typed numbers and angles that do not parse or lie out of range, in two ways. Dialog
 * fields run through the class library's data exchange, where a refusal is thrown and Exchange
 * turns it into FALSE. Table cells go through CellRule functions, which return the prompt to show,
 * or an empty string for a text that is taken. The grid functions pick the rule by column and show
 * a refusal with its row and header. Both ways read angles with ReadAngleDegrees and bound them
 * with AngleLimit.
 */
#include "FieldChecks.h"

#include "NumberText.h"
#include "resource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

CString Prompt(UINT id) {
    CString text;
    AfxFormatString1(text, id, nullptr);
    return text;
}

CString RangePrompt(UINT id, const CString& lo, const CString& hi) {
    CString text;
    AfxFormatString2(text, id, lo, hi);
    return text;
}

CString RealText(double v) {
    CString text;
    // Up to 15 significant digits without trailing zeros, so a limit of 90.0 appears in the prompt
    // as "90".
    text.Format("%.*g", DBL_DIG, v);
    return text;
}

}  // namespace

double DDV_Angle(CDataExchange* pDX, const CString& text, AngleKind kind) {
    if (!pDX->m_bSaveAndValidate) return 0.0;
    double degrees = 0.0;
    if (!ReadAngleDegrees(text, kind, degrees)) {
        AfxMessageBox(Prompt(AFX_IDP_PARSE_REAL), MB_ICONEXCLAMATION, AFX_IDP_PARSE_REAL);
        // Fail leaves by an exception, so the range check below does not run on an angle that
        // could not be read. It puts the focus on the control of the last DDX call, which is why
        // DDX_Text for this field must come directly before.
        pDX->Fail();
    }
    DDV_MinMaxDouble(pDX, degrees, -AngleLimit(kind), AngleLimit(kind));
    return degrees;
}

namespace {

// Runs the checks as the dialog's exchange would; FALSE once one refused.
template <typename Checks>
BOOL Exchange(CWnd* dialog, Checks checks) {
    // TRUE selects the saving direction: the DDX calls read the controls instead of filling them.
    CDataExchange dx(dialog, TRUE);
    try {
        checks(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL CheckNumberFields(CWnd* dialog, std::initializer_list<int> ids) {
    return Exchange(dialog, [&](CDataExchange* pDX) {
        for (int id : ids) {
            double value = 0.0;
            // The value is thrown away; the call is made for its parsing, which refuses a text
            // that is no number and so ends the loop at the first bad field.
            DDX_Text(pDX, id, value);
        }
    });
}

BOOL CheckNumberField(CWnd* dialog, int id, double lo, double hi) {
    return Exchange(dialog, [&](CDataExchange* pDX) {
        double value = 0.0;
        DDX_Text(pDX, id, value);
        DDV_MinMaxDouble(pDX, value, lo, hi);
    });
}

BOOL CheckAngleFields(CWnd* dialog, std::initializer_list<AngleField> fields) {
    return Exchange(dialog, [&](CDataExchange* pDX) {
        for (const AngleField& field : fields) {
            CString text;
            DDX_Text(pDX, field.id, text);
            DDV_Angle(pDX, text, field.kind);
        }
    });
}

CString NumberRefusal(const CString& text, double lo, double hi) {
    double v = 0.0;
    if (!ReadWholeNumber(text, v)) return Prompt(AFX_IDP_PARSE_REAL);
    // Both limits are themselves allowed. With lo 0 and hi 10, "10" is taken and "12" gets the
    // range prompt with "0" and "10".
    if (v < lo || v > hi) return RangePrompt(AFX_IDP_PARSE_REAL_RANGE, RealText(lo), RealText(hi));
    return CString();
}

CString IntegerRefusal(const CString& text, long long lo, long long hi) {
    long long v = 0;
    if (!ReadWholeInteger(text, v)) return Prompt(AFX_IDP_PARSE_INT);
    if (v < lo || v > hi) {
        CString a, b;
        a.Format("%lld", lo);
        b.Format("%lld", hi);
        return RangePrompt(AFX_IDP_PARSE_INT_RANGE, a, b);
    }
    return CString();
}

CString AngleRefusal(const CString& text, AngleKind kind) {
    double degrees = 0.0;
    if (!ReadAngleDegrees(text, kind, degrees)) return Prompt(AFX_IDP_PARSE_REAL);
    const double limit = AngleLimit(kind);
    if (std::fabs(degrees) > limit) return RangePrompt(AFX_IDP_PARSE_REAL_RANGE, RealText(-limit), RealText(limit));
    return CString();
}

CellRule AnyTextCell() {
    return [](const CString&) { return CString(); };
}

CellRule NumberCell(double lo, double hi) {
    // The limits are captured by value because the rule outlives this call.
    return [lo, hi](const CString& text) { return NumberRefusal(text, lo, hi); };
}

CellRule IntegerCell(long long lo, long long hi) {
    return [lo, hi](const CString& text) { return IntegerRefusal(text, lo, hi); };
}

CellRule AngleCell(AngleKind kind) {
    return [kind](const CString& text) { return AngleRefusal(text, kind); };
}

CellRule OptionalCell(CellRule rule) {
    // Blanks are trimmed from a copy for the test; a text that is not blank reaches the rule
    // unchanged.
    return [rule](const CString& text) { return CString(text).Trim().IsEmpty() ? CString() : rule(text); };
}

CString CellRefusalText(int row, const CString& header, const CString& refusal) {
    CString line;
    line.Format("%d", row);
    CString name = header;
    name.Trim();
    CString message;
    message.LoadString(IDS_FIELD_TABLE_CELL);
    message.Replace("%1", line);
    message.Replace("%2", name);
    // The refusal goes in last, so a percent sign inside it is not taken for a placeholder.
    message.Replace("%3", refusal);
    return message;
}

void RefuseGridCell(CGridCtrl& grid, int row, int col, const CString& refusal) {
    grid.SetFocusCell(row, col);
    grid.EnsureVisible(row, col);
    // Grid rows count the fixed ones from 0, the message counts data rows from 1: with one fixed
    // row, grid row 3 is shown as 3 - 1 + 1 = 3.
    AfxMessageBox(CellRefusalText(row - grid.GetFixedRowCount() + 1, grid.GetItemText(0, col), refusal), MB_ICONEXCLAMATION);
}

BOOL CheckGridCells(CGridCtrl& grid, const std::vector<CellRule>& rules) {
    const int columns = std::min(grid.GetColumnCount(), static_cast<int>(rules.size()));
    for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r)
        for (int c = 0; c < columns; ++c) {
            // An empty rule leaves its column unchecked, just as a column beyond the rules is.
            if (!rules[static_cast<size_t>(c)]) continue;
            const CString refusal = rules[static_cast<size_t>(c)](grid.GetItemText(r, c));
            if (refusal.IsEmpty()) continue;
            RefuseGridCell(grid, r, c, refusal);
            return FALSE;
        }
    return TRUE;
}

void TrimEditedCell(CGridCtrl& grid, NMHDR* pNotify) {
    const auto* info = reinterpret_cast<const GV_DISPINFO*>(pNotify);
    if (!info) return;
    CString text = grid.GetItemText(info->item.row, info->item.col);
    // Trim changes text itself, so the comparison is between the trimmed and the stored text, and
    // the cell is written only when they differ.
    if (text.Trim() != grid.GetItemText(info->item.row, info->item.col)) grid.SetItemText(info->item.row, info->item.col, text);
}

BOOL CheckEditedCell(CGridCtrl& grid, NMHDR* pNotify, LRESULT* pResult, const std::vector<CellRule>& rules) {
    *pResult = 0;
    const auto* info = reinterpret_cast<const GV_DISPINFO*>(pNotify);
    if (!info) return TRUE;
    const int col = info->item.col;
    if (col < 0 || col >= static_cast<int>(rules.size()) || !rules[static_cast<size_t>(col)]) return TRUE;
    // The rule gets the new text from the notification, since the cell keeps its former text if
    // the edit is refused.
    const CString refusal = rules[static_cast<size_t>(col)](info->item.strText);
    if (refusal.IsEmpty()) return TRUE;
    RefuseGridCell(grid, info->item.row, col, refusal);
    *pResult = -1;
    return FALSE;
}
