// CSentence: field access on one whole sentence such as "$GPGSV,3,1,12,...*hh".
#pragma once

#include "PlatformCore.h"

class CSentence {
public:
    CSentence() = default;
    explicit CSentence(const char* sentence) : m_strSentence(sentence) {}
    virtual ~CSentence() = default;

    void SetSentence(const char* sentence) { m_strSentence = sentence; }
    const CString& GetSentence() const { return m_strSentence; }

    virtual double Double(int n) const;
    // Field 0 runs from the second character to the first ',' or '*'; field n follows the n-th
    // ',' or '*'. Fields end at ',', '*', CR, LF or the end; empty when there are fewer separators.
    virtual CString Field(int n) const;
    // The commas before the first '*'.
    virtual WORD GetNumberOfDataFields() const;
    virtual int Integer(int n) const;

private:
    CString m_strSentence;
};
