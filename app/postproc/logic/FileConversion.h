// Line-by-line conversions of text files: the common conversion (up to three columns changed by
// arithmetic) and the special conversion (one segment of every line rewritten or filtered).
#pragma once

#include "PostFileLines.h"

// The arithmetic operators of both conversions, in the order of their lists.
enum ConversionOperator { OpNone = -1, OpAdd = 0, OpSubtract = 1, OpMultiply = 2, OpDivide = 3 };

// One arithmetic operation on a value text: a value holding ":" (a time or an angle) stays; a value
// holding "." is a real number and the result is "%.4f"; any other value is an integer (its leading
// digits) and the result "%d", the quotient truncated towards zero. The operand is read in the
// value's form. Division by zero leaves the value as it was.
CString ApplyOperator(const CString& value, int op, const CString& operand);

// ---------------------------------------------------------------- common conversion
// One operation row of the common conversion: a 1-based column (0 when none is chosen) and two
// operators with their operands (OpNone when not chosen).
struct PlusOperationRow {
    int column = 0;
    int op[2] = {OpNone, OpNone};
    CString operand[2];
};
constexpr int kPlusRowCount = 3;

// One line through the three rows: for each row with a column, every row naming that column
// contributes its operations to that column's value, and the line is rebuilt around the new value
// (padded with empty fields when the line is shorter).
CString ConvertPlusLine(const CString& line, const PlusOperationRow rows[kPlusRowCount]);
// The whole file, every line; progress 0..100 by input position. Nothing is written when the input
// cannot be read, the output cannot be written or names the input itself (the outcome says which).
postfile::FileOutcome ConvertPlusFile(const char* input, const char* output,
                                      const PlusOperationRow rows[kPlusRowCount],
                                      const postfile::Progress& progress = nullptr);

// ---------------------------------------------------------------- special conversion
enum SpecialOperator { SpeReplace = 4, SpeAppend = 5, SpePrefix = 6, SpeFilter = 7 };
// The text that marks a line to be left out.
extern const char kDropMarker[];

// Operators 0-3 as ApplyOperator; 4 replaces the value by the parameter, 5 appends it, 6 puts it
// in front; 7 filters: the parameter's first character (">", "<", "=") compares the value with the
// threshold that follows it and gives the drop marker when the comparison holds.
CString ApplySpecialOperator(const CString& value, int op, const CString& parameter);
// TRUE for a filter parameter: ">", "<" or "=" followed by a number.
BOOL IsFilterParameter(const CString& parameter);

struct SpecialConversion {
    int markMode = 0;     // 0 by marker texts, 1 by 1-based byte positions
    CString startMark;
    CString endMark;
    int op = OpNone;
    CString parameter;
    int startLine = 1;    // first line (from 1) that is written
};
// One line converted (without line end); the drop marker when the line is to be left out.
CString ConvertSpecialLine(const CString& line, const SpecialConversion& how);
// Lines before the start line and dropped lines are counted as left out.
postfile::FileOutcome ConvertSpecialFile(const char* input, const char* output, const SpecialConversion& how,
                                         const postfile::Progress& progress = nullptr);
