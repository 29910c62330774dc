/*
 * Edits an attitude sentence description as texts. The caller loads the page from a PoseParam, the
 * dialog exchange checks the typed numbers, and the caller then converts the texts back. The three
 * quantities share one pair of helpers and one field layout, so a change to the layout touches
 * both.
 */
#include "FormatPosePage.h"

#include "resource.h"

#include <cstdlib>

namespace {
CString Int(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}
// Four decimals are kept, so a deviation of 1.23456 comes back from the page as 1.2346.
CString Dev(double value) {
    CString text;
    text.Format("%.4f", value);
    return text;
}
void ToTexts(const PoseParam::Item& item, CString& letter, CString& start, CString& length, CString& dev) {
    letter = item.strLetter;
    start = Int(item.nStart);
    length = Int(item.nLength);
    dev = Dev(item.dDeviation);
}
// atoi and atof give 0 for text that does not start with a number, so the range checks in
// DoDataExchange should have passed before this runs.
void FromTexts(PoseParam::Item& item, const CString& letter, const CString& start, const CString& length,
               const CString& dev) {
    item.strLetter = letter;
    item.nStart = std::atoi(start);
    item.nLength = std::atoi(length);
    item.dDeviation = std::atof(dev);
}
}  // namespace

CFormatPosePage::CFormatPosePage() : CPropertyPage(IDD_FORMAT_POSE) {}

void CFormatPosePage::FromPoseParam(const PoseParam& p) {
    m_strHeader = p.strHeader;
    m_strTail = Int(p.nTail);
    m_strMult = Int(p.nMult);
    ToTexts(p.heading, m_strHeadingLetter, m_strHeadingStart, m_strHeadingLength, m_strHeadingDev);
    ToTexts(p.roll, m_strRollLetter, m_strRollStart, m_strRollLength, m_strRollDev);
    ToTexts(p.pitch, m_strPitchLetter, m_strPitchStart, m_strPitchLength, m_strPitchDev);
}

void CFormatPosePage::ToPoseParam(PoseParam& p) const {
    p.strHeader = m_strHeader;
    p.nTail = std::atoi(m_strTail);
    p.nMult = std::atoi(m_strMult);
    FromTexts(p.heading, m_strHeadingLetter, m_strHeadingStart, m_strHeadingLength, m_strHeadingDev);
    FromTexts(p.roll, m_strRollLetter, m_strRollStart, m_strRollLength, m_strRollDev);
    FromTexts(p.pitch, m_strPitchLetter, m_strPitchStart, m_strPitchLength, m_strPitchDev);
}

void CFormatPosePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_POSE_HEADER, m_strHeader);
    DDX_Text(pDX, IDC_POSE_TAIL, m_strTail);
    DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_strTail), 0, 255);  // a character code
    DDX_Text(pDX, IDC_POSE_MULT, m_strMult);
    DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_strMult), 1, 1000000);  // up to six decimal places
    // The order must match the control ids, which run consecutively from IDC_POSE_FIELD_FIRST.
    CString* fields[] = {&m_strHeadingLetter, &m_strHeadingStart, &m_strHeadingLength, &m_strHeadingDev,
                         &m_strRollLetter,    &m_strRollStart,    &m_strRollLength,    &m_strRollDev,
                         &m_strPitchLetter,   &m_strPitchStart,   &m_strPitchLength,   &m_strPitchDev};
    // Per quantity: letter, start, length (character positions) and deviation.
    for (int i = 0; i < 12; ++i) {
        DDX_Text(pDX, IDC_POSE_FIELD_FIRST + i, *fields[i]);
        // The remainder picks the kind of field: i = 5 gives 1, the roll start, and i = 11 gives
        // 3, the pitch deviation. Letters, with remainder 0, have no check.
        if (i % 4 == 1 || i % 4 == 2) DDV_MinMaxInt(pDX, DDV_Integer(pDX, *fields[i]), 0, 255);
        if (i % 4 == 3) DDV_MinMaxDouble(pDX, DDV_Number(pDX, *fields[i]), -360.0, 360.0);  // a deviation in degrees
    }
}
