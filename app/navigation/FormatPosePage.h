// Attitude sensor sentence page of the "Data format settings" sheet: header, end code,
// multiplicator, and for heading, roll and pitch the initial letter, position, length and
// deviation, all as texts.
#pragma once

#include "PlatformUi.h"
#include "PoseParam.h"

class CFormatPosePage : public CPropertyPage {
public:
    CFormatPosePage();

    CString m_strHeader = "$";
    CString m_strTail = "13";
    CString m_strMult = "1";
    CString m_strHeadingLetter = "C", m_strHeadingStart = "2", m_strHeadingLength = "4", m_strHeadingDev = "0.00";
    CString m_strRollLetter = "R", m_strRollStart = "2", m_strRollLength = "4", m_strRollDev = "0.00";
    CString m_strPitchLetter = "P", m_strPitchStart = "2", m_strPitchLength = "4", m_strPitchDev = "0.00";

    // The frame's conversions: integers "%d", deviations "%.4f"; back with atoi and atof.
    void FromPoseParam(const PoseParam& param);
    void ToPoseParam(PoseParam& param) const;

    void DoDataExchange(CDataExchange* pDX) override;
};
