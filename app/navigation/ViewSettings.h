// The chart view's settings from the main settings file, read at the view's first update and at
// every project reset. Values the rest of the program shares go into their globals (sounder
// format, heading control, record limit and rule, trace, navigation panel); the rest stays here.
#pragma once

#include "PlatformCore.h"

class RealTimeProcessor;
struct PointNavigation;

extern int g_nTrace;  // record the second measuring point's route (double GPS)

// Automatic naming of survey lines at the start of recording.
struct LineNaming {
    int nAuto = 0;
    CString strHead;
    CString strTail;
    int nNumber = 0;
    int nStep = 0;
    int nOption = 0;
};

constexpr int kDxfStateShown = 0x10;  // bit of m_nDxfState: the DXF background is to be shown

struct ViewSettings {
    // "Global Setting"
    COLORREF m_crBackground = 16777215;
    COLORREF m_crRuler = 0;
    COLORREF m_crGrid = 8421504;
    int m_bRuler = 1;
    int m_bGrid = 1;
    int m_nGridSpace = 50;
    COLORREF m_crLine = 0;
    int m_nLineWidth = 1;
    int m_nLineStyle = 0;
    COLORREF m_crPoint = 255;
    int m_nPointSize = 5;
    COLORREF m_crFont = 16711680;
    int m_nFontSize = 14;
    CString m_strFontFace = "宋体";
    COLORREF m_crOutline = 0;
    int m_bOutline = 1;
    int m_nWorkMode = 0;
    int m_nShipMode = 0;    // 0 real size, 1 screen size, 2 fixed size
    int m_nScreenMode = 0;  // 0 automatic keep-in-view, 1 manual, 2 follow the mouse
    int m_nShipWidth = 1;
    COLORREF m_crShip = 255;
    int m_nSpeedSeconds = 5;
    int m_nSpeedUnit = 1;
    double m_dCourseStep = 3.0;
    int m_bShiftDialog = 0;
    int m_bBackupAuto = 0;
    int m_nBackupTime = 5;
    CString m_strDxfPath;
    int m_nDxfState = 0;

    // "RecFmt Setting"
    int m_nRecFormat = 0;
    int m_nDepFormat = 0;

    // "Ship Setting"
    int m_bDefaultShip = 0;  // "DShip": the built-in hull instead of "Keelmark.dat"

    LineNaming m_Naming;  // "Sury Setting"

    // "Trace Setting"
    int m_bTrace = 0;
    double m_dTraceX = 0.0;
    double m_dTraceY = 0.0;

    int m_bDoubleGpsView = 0;  // "Active" of "MGps Setting"

    // Reads every section the view uses from iniPath when the file exists; a missing file leaves
    // all values as they are. Navigation values go into nav when given.
    void LoadSettings(CString iniPath, PointNavigation* nav);
    // The speed and course settings of the record processor.
    void ApplyTo(RealTimeProcessor& processor) const;
};
