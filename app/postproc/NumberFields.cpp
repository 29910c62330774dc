/*
 * Moves dialog fields to and from members through local copies. A failed check throws out of the
 * function, so the assignment to the member at its end is reached only with an accepted value.
 */
#include "NumberFields.h"

#include "DepthRecordText.h"
#include "PostMessages.h"
#include "TideStationFile.h"
#include "resource.h"


void DDX_TextInRange(CDataExchange* pDX, int nIDC, int& value, int lo, int hi) {
    int v = value;
    DDX_Text(pDX, nIDC, v);
    DDV_MinMaxInt(pDX, v, lo, hi);
    value = v;
}

void DDX_TextInRange(CDataExchange* pDX, int nIDC, double& value, double lo, double hi) {
    double v = value;
    DDX_Text(pDX, nIDC, v);
    DDV_MinMaxDouble(pDX, v, lo, hi);
    value = v;
}

void DDX_RealText(CDataExchange* pDX, int nIDC, CString& text, double lo, double hi, bool allowEmpty) {
    CString typed = text;
    DDX_Text(pDX, nIDC, typed);
    // When the dialog is being filled, the text is already in the control and there is nothing to
    // check.
    if (!pDX->m_bSaveAndValidate) return;
    CString trimmed = typed;
    trimmed.Trim();
    if (!(allowEmpty && trimmed.IsEmpty())) {
        double v = 0.0;
        DDX_Text(pDX, nIDC, v);  // refuses what does not read as a number
        DDV_MinMaxDouble(pDX, v, lo, hi);
    }
    text = trimmed;  // the value checked, without the blanks typed around it
}

void DDX_IntegerText(CDataExchange* pDX, int nIDC, CString& text, int lo, int hi) {
    CString typed = text;
    DDX_Text(pDX, nIDC, typed);
    if (!pDX->m_bSaveAndValidate) return;
    int v = 0;
    // Reads the same control a second time, now as a number, only to have it checked; the member
    // gets the text.
    DDX_Text(pDX, nIDC, v);
    DDV_MinMaxInt(pDX, v, lo, hi);
    text = typed.Trim();
}

void DDX_TimeOfDayText(CDataExchange* pDX, int nIDC, CString& text) {
    CString typed = text;
    DDX_Text(pDX, nIDC, typed);
    if (!pDX->m_bSaveAndValidate) return;
    typed.Trim();  // blanks around a time are left out, as around a number
    int minutes = 0;
    // RefuseField does not return, so the member keeps its old text. The minutes are not used
    // further.
    if (!ReadTimeOfDay(typed, minutes)) RefuseField(pDX, PostText(IDS_FIELD_TIME_HHMM));
    text = typed;
}

CellRule TimeOfDayCell() {
    // An empty result means that the cell is accepted; otherwise the result is the message to
    // show.
    return [](const CString& text) { return IsTimeOfDayText(text) ? CString() : PostText(IDS_FIELD_TIME_HHMMSS); };
}

CellRule MonthDayYearCell() {
    return [](const CString& text) { return IsMonthDayYearText(text) ? CString() : PostText(IDS_FIELD_DATE_MDY); };
}

void RefuseField(CDataExchange* pDX, const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    // Fail throws, so the message has to be shown before it.
    pDX->Fail();
}
