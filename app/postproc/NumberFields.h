// Number fields of the post-processing dialogs: the class library's exchange and range checks
// (its parse and range messages in the program's language), with the member left as it was when
// the field is refused. The text forms keep the text as typed, without the blanks around it, for
// members that hold texts.
#pragma once

#include "FieldChecks.h"
#include "PlatformUi.h"

// An integer / a real number within [lo, hi].
void DDX_TextInRange(CDataExchange* pDX, int nIDC, int& value, int lo, int hi);
void DDX_TextInRange(CDataExchange* pDX, int nIDC, double& value, double lo, double hi);
// A text that must read as a real number within [lo, hi]; an empty text passes when allowEmpty.
void DDX_RealText(CDataExchange* pDX, int nIDC, CString& text, double lo, double hi, bool allowEmpty = false);
// A text that must read as an integer within [lo, hi].
void DDX_IntegerText(CDataExchange* pDX, int nIDC, CString& text, int lo, int hi);
// A time of day "hh:mm" from 00:00 to 24:00 (the tide station's times).
void DDX_TimeOfDayText(CDataExchange* pDX, int nIDC, CString& text);

// Table cells of the fix lines and positioning files: a time of day "hh:mm:ss" and a date
// "mm-dd-yyyy", refused with what the field takes.
CellRule TimeOfDayCell();
CellRule MonthDayYearCell();

// The refusal of a field that the exchange has just read (focus back to it, the exchange ends).
[[noreturn]] void RefuseField(CDataExchange* pDX, const CString& message);
