// CNumEdit: an edit box for numbers, angles, stations, slopes and percentages, shown in the format
// its value kind selects and reformatted when it loses the focus.
#pragma once

#include "PlatformUi.h"

class CNumEdit : public CEdit {
public:
    CNumEdit() = default;

    // How the value is shown and read (1 angle, 2 station, 3 and 4 slope ratios, 5 percent, 6 three
    // decimals, 7 whole number, 8 degrees-minutes-seconds, 9 one decimal, 10 free text, 11
    // latitude, 12 longitude, 13 and 16 angles of 6 and 13 decimals, 14 and 15 long decimals).
    int m_nValueKind = 0;

    void SetValue(double value);
    void SetValue3(double value);
    void SetValue(int value);
    double GetValue() const;

    double dGetValue() const;
    static double dGetValue(CString text);
    double dGetValueR() const;
    static double dGetValueR(CString text);
    double dGetValueRatio1() const;
    static double dGetValueRatio1(CString text);
    double dGetValueRatio2() const;
    static double dGetValueRatio2(CString text);
    double dGetValuePercent() const;
    static double dGetValuePercent(CString text);

    void vSetValueRad(double rad);
    void vSetValueRad6(double rad);
    void vSetValueRad13(double rad);
    void vSetValueLatitude(double rad);
    void vSetValueLongitude(double rad);
    void vSetValueRadInt(double rad);

    double dGetValueAll() const;
    void vSetDoubleVal(double value);

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CString Text() const;
};
