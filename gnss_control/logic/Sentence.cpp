/*
 * Finds a sentence's fields by rescanning the stored text on each call, and builds the numeric
 * readers on top of Field.
 */
#include "Sentence.h"

#include <cstdlib>

namespace {
bool IsSeparator(char c) { return c == ',' || c == '*'; }
}

CString CSentence::Field(int n) const {
    const char* s = m_strSentence.GetString();
    int len = m_strSentence.GetLength();
    if (n < 0 || len < 1) return CString();
    int i = 1;
    for (int k = 0; k < n; ++k) {
        while (i < len && !IsSeparator(s[i])) ++i;
        // Running out of text before the n-th separator means the field does not exist.
        if (i >= len) return CString();
        ++i;
    }
    int end = i;
    while (end < len && !IsSeparator(s[end]) && s[end] != '\r' && s[end] != '\n') ++end;
    return CString(s + i, end - i);
}

WORD CSentence::GetNumberOfDataFields() const {
    int len = m_strSentence.GetLength();
    if (len < 2) return 0;
    WORD n = 0;
    for (int i = 0; i < len && m_strSentence[i] != '*'; ++i)
        if (m_strSentence[i] == ',') ++n;
    return n;
}

int CSentence::Integer(int n) const {
    // Where long has 64 bits, strtol can exceed an int, so the value is clamped; blank text gives
    // 0.
    long v = std::strtol(Field(n), nullptr, 10);
    if (v > 2147483647L) return 2147483647;
    if (v < -2147483647L - 1) return -2147483647 - 1;
    return static_cast<int>(v);
}

double CSentence::Double(int n) const { return std::atof(Field(n)); }
