/*
 * Parses a trimmed text as one number and writes the result only on success, so a caller's preset
 * value survives a failure.
 */
#include "NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool ReadWholeNumber(const CString& text, double& value) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    char* end = nullptr;
    // strtod never clears errno, so an older ERANGE would reject a good number.
    errno = 0;
    const double v = std::strtod(t.GetString(), &end);
    if (end == t.GetString() || *end || errno == ERANGE || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ReadWholeInteger(const CString& text, long long& value) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(t.GetString(), &end, 10);
    // "12.5" stops at the point and is refused, not cut to 12.
    if (end == t.GetString() || *end || errno == ERANGE) return false;
    value = v;
    return true;
}
