/*
 * Converts text files line by line, either by arithmetic on comma-separated columns or by
 * rewriting or filtering one segment of each line. Both file conversions run through ConvertLines,
 * which reads the whole input, hands each numbered line to a converter, gathers the kept lines and
 * commits them at the end. The line converters depend only on their arguments. A filtered line
 * travels back as the drop marker text, which the file conversion recognises and counts as
 * dropped.
 */
#include "FileConversion.h"

#include "CommaField.h"
#include "NumberText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// atoi without its undefined overflow: the leading integer, clamped to 32 bits.
long long LeadingInteger(const CString& text) {
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);
    // Clamping both operands to 32 bits keeps the sum, difference and product inside 64 bits: the
    // largest product is 2^62.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return v;
}

// Every field of a line; every comma counts, so no field is lost when a line begins with one.
int FieldCountOf(const CString& line) {
    int n = 1;
    for (int i = 0; i < line.GetLength(); ++i)
        if (line[i] == ',') ++n;
    return std::max(n, CountCommaFields(line));
}

}  // namespace

const char kDropMarker[] = "#####################";

// The value alone decides the arithmetic: "5" plus "0.5" stays "5" because the operand is read as
// 0, while "5.0" plus "0.5" gives "5.5000". An integer quotient drops its fraction, so "-7"
// divided by "2" gives "-3". An empty value counts as 0.
CString ApplyOperator(const CString& value, int op, const CString& operand) {
    if (op < OpAdd || op > OpDivide || value.Find(':') >= 0) return value;
    CString result;
    if (value.Find('.') >= 0) {
        double v = std::atof(value), p = std::atof(operand), r = v;
        switch (op) {
            case OpAdd: r = v + p; break;
            case OpSubtract: r = v - p; break;
            case OpMultiply: r = v * p; break;
            default:
                if (p == 0.0) return value;
                r = v / p;
                break;
        }
        result.Format("%.4f", r);
        return result;
    }
    long long v = LeadingInteger(value), p = LeadingInteger(operand), r = v;
    switch (op) {
        case OpAdd: r = v + p; break;
        case OpSubtract: r = v - p; break;
        case OpMultiply: r = v * p; break;
        default:
            if (p == 0) return value;
            r = v / p;
            break;
    }
    result.Format("%lld", r);
    return result;
}

CString ConvertPlusLine(const CString& line, const PlusOperationRow rows[kPlusRowCount]) {
    CString current = line;
    for (int r = 0; r < kPlusRowCount; ++r) {
        int c = rows[r].column;
        if (c < 1) continue;
        // Counted on the current text, since an earlier row may already have lengthened the line.
        int n = FieldCountOf(current);
        CString value = GetCommaField(current, c - 1);
        for (int s = 0; s < kPlusRowCount; ++s) {
            if (rows[s].column != c) continue;
            for (int k = 0; k < 2; ++k)
                if (rows[s].op[k] != OpNone) value = ApplyOperator(value, rows[s].op[k], rows[s].operand[k]);
        }
        CString rebuilt;
        // Fields before the column are copied with their commas, missing ones as empty: "a,b" with
        // 5 added in column 4 becomes "a,b,,5".
        for (int i = 0; i <= c - 2; ++i) rebuilt += GetCommaField(current, i) + ",";
        rebuilt += value;
        for (int i = c; i <= n - 1; ++i) rebuilt += "," + GetCommaField(current, i);
        current = rebuilt;
    }
    return current;
}

namespace {

// The converter gets the line number, from 1 and counted over all input lines, and returns false
// to leave a line out. An input fault returns before any output is prepared.
template <typename Convert>
postfile::FileOutcome ConvertLines(const char* input, const char* output, const postfile::Progress& progress,
                                   Convert convert) {
    using postfile::FileFault;
    using postfile::FileOutcome;
    std::vector<postfile::TextLine> lines;
    ULONGLONG length = 0;
    const FileFault fault = postfile::ReadJobInput(input, output, lines, &length);
    if (fault != FileFault::None) return FileOutcome::Failed(fault);
    if (progress) progress(0);
    FileOutcome done;
    postfile::TextWriter out;
    int number = 0;
    for (const postfile::TextLine& l : lines) {
        CString converted;
        if (convert(++number, l.text, converted))
            out.WriteLine(converted);
        else
            ++done.dropped;
        // The length check guards the division.
        if (progress && length > 0) progress(static_cast<int>(l.end * 100 / length));
    }
    // The output is committed only after the last line has been converted, and the final 100 is
    // reported only if that succeeds.
    if (!out.Commit(output)) return FileOutcome::Failed(FileFault::CannotWrite);
    if (progress) progress(100);
    done.lines = out.LineCount();
    return done;
}

}  // namespace

postfile::FileOutcome ConvertPlusFile(const char* input, const char* output,
                                      const PlusOperationRow rows[kPlusRowCount], const postfile::Progress& progress) {
    return ConvertLines(input, output, progress, [&](int, const CString& line, CString& converted) {
        converted = ConvertPlusLine(line, rows);
        return true;
    });
}

CString ApplySpecialOperator(const CString& value, int op, const CString& parameter) {
    switch (op) {
        case SpeReplace: return parameter;
        case SpeAppend: return value + parameter;
        case SpePrefix: return parameter + value;
        // The comparisons are strict: ">10" drops "12.5" but keeps "10". Equality is numeric, so
        // "=2.5" drops "2.50". A value without a leading number reads as 0, and an unknown
        // comparison character keeps the value.
        case SpeFilter: {
            if (parameter.IsEmpty()) return value;
            char cmp = parameter[0];
            double threshold = std::atof(parameter.Mid(1));
            double v = std::atof(value);
            bool drop = (cmp == '>' && v > threshold) || (cmp == '<' && v < threshold) ||
                        (cmp == '=' && v == threshold);
            return drop ? CString(kDropMarker) : value;
        }
        default: return ApplyOperator(value, op, parameter);
    }
}

BOOL IsFilterParameter(const CString& parameter) {
    double threshold = 0.0;
    return parameter.GetLength() > 1 && CString("<>=").Find(parameter[0]) >= 0 &&
           ReadWholeNumber(parameter.Mid(1), threshold);
}

CString ConvertSpecialLine(const CString& line, const SpecialConversion& how) {
    CString prefix, segment, remainder;
    if (how.markMode == 1) {
        int n = line.GetLength();
        // Both ends are inclusive: positions 3 to 5 of "ABCDEFG" give "AB", "CDE" and "FG".
        // Positions beyond the line are pulled back to its last character.
        int u = std::min(std::atoi(how.startMark), n);
        int v = std::min(std::atoi(how.endMark), n);
        u = std::max(u, 1);  // positions count from 1
        // Covers an empty line and an end before the start; the operator, a filter included, is
        // not applied.
        if (v < u) return line;
        prefix = line.Left(u - 1);
        segment = line.Mid(u - 1, v - u + 1);
        remainder = line.Mid(v);
    } else {
        // With "[" and "]", "a[12]b" splits into "a[", "12" and "]b". If the start mark is empty
        // or not found, the segment begins at the start of the line.
        int after = 0;
        if (!how.startMark.IsEmpty()) {
            int s = line.Find(how.startMark);
            if (s >= 0) {
                prefix = line.Left(s + 1);
                after = s + 1;
            }
        }
        segment = line.Mid(after);
        // The end mark is sought only after the start mark, so the same character can serve as
        // both.
        if (!how.endMark.IsEmpty()) {
            int e = segment.Find(how.endMark);
            if (e >= 0) {
                remainder = segment.Mid(e);
                segment = segment.Left(e);
            } else {
                // Without the end mark the segment is empty and the rest of the line is kept
                // behind it, so appending "X" puts "X" in front of that rest.
                remainder = segment;
                segment.Empty();
            }
        }
    }
    CString value = how.op == OpNone ? segment : ApplySpecialOperator(segment, how.op, how.parameter);
    // The marker is returned without prefix and remainder, because ConvertSpecialFile compares the
    // whole result with it.
    if (value == kDropMarker) return CString(kDropMarker);
    return prefix + value + remainder;
}

postfile::FileOutcome ConvertSpecialFile(const char* input, const char* output, const SpecialConversion& how,
                                         const postfile::Progress& progress) {
    return ConvertLines(input, output, progress, [&](int number, const CString& line, CString& converted) {
        if (number < how.startLine) return false;
        converted = ConvertSpecialLine(line, how);
        return converted != kDropMarker;
    });
}
