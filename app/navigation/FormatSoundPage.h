// Echo-sounder format page of the "Data format settings" sheet: the list of formats of
// "Orlith.dev" (the first fourteen cannot be deleted) and the fields of the chosen one. OK writes
// the list back and the fields to section "DatFmt Setting". The page always switches the user
// format on.
#pragma once

#include "PlatformUi.h"
#include "SoundParam.h"

class CFormatSoundPage : public CPropertyPage {
public:
    CFormatSoundPage();

    int m_bUseFormat = 1;
    CString m_strName;
    CString m_strHead;
    CString m_strTail = "13";  // as typed
    int m_nBegin = 2;
    int m_nEnd = 5;
    double m_dMult = 1.0;
    double m_dWrap = 0.0;
    int m_nErrPos = 0;
    int m_nErrAnd = 0;
    CString m_strError;  // "1" position marker, "E" error character
    CList<SoundParam> m_listFormats;

    // The frame's conversions to and from the active format.
    void FromSoundParam(const SoundParam& param);
    void ToSoundParam(SoundParam& param) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void FillList();
    void ShowErrorKind();
    afx_msg void OnSelchangeList();
    afx_msg void OnSelchangeErrorKind();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()
};

// List positions up to this one hold the delivered formats, which stay.
constexpr int kLastFixedSoundFormat = 13;
