/*
 * Loads the main settings file into three places: the members of ViewSettings, the PointNavigation
 * given by the caller, and a number of globals, among them g_SoundParam, the heading settings and
 * the recording limits. IniReader turns each key into text, a number or a flag, with a default for
 * a missing key. ApplyTo is a separate step that hands the speed and course settings to the
 * processor, so it has to follow LoadSettings for loaded values to arrive there.
 */
#include "ViewSettings.h"

#include "PointNavigation.h"
#include "RealTimeProcessor.h"
#include "RealTimeState.h"
#include "RecordSet.h"
#include "SoundParam.h"

#include <cstdlib>

// Starts at the same 1 that LoadSettings gives it for a missing "Trace" key, so a missing file and
// a missing key agree.
int g_nTrace = 1;

namespace {

// Keeps only the path of one ini file; every reading asks for the key anew.
class IniReader {
public:
    explicit IniReader(const CString& path) : m_path(path) {}

    CString Text(const char* section, const char* key, const char* def) const {
        char buf[260] = {};
        GetPrivateProfileString(section, key, def, buf, sizeof buf, m_path);
        return CString(buf);
    }
    // The default serves a missing key only. A key that is present without a number reads as 0:
    // "Space=abc" gives 0, not 50.
    int Int(const char* section, const char* key, const char* def) const {
        return std::atoi(Text(section, key, def));
    }
    double Real(const char* section, const char* key, const char* def) const {
        return std::atof(Text(section, key, def));
    }
    // "1"/"0" keys: any other text leaves the flag as it was.
    void Flag(const char* section, const char* key, const char* def, int& flag) const {
        const CString v = Text(section, key, def);
        if (v == "1") flag = 1;
        else if (v == "0") flag = 0;
    }

private:
    CString m_path;
};

}  // namespace

void ViewSettings::LoadSettings(CString iniPath, PointNavigation* nav) {
    // Without the file nothing is touched: members, nav and globals keep their values.
    if (!PathFileExists(iniPath)) return;
    const IniReader ini(iniPath);

    const char* g = "Global Setting";
    m_crBackground = static_cast<COLORREF>(ini.Int(g, "BColor", "16777215"));
    m_crRuler = static_cast<COLORREF>(ini.Int(g, "RColor", "0"));
    m_crGrid = static_cast<COLORREF>(ini.Int(g, "GColor", "8421504"));
    ini.Flag(g, "Ruler", "1", m_bRuler);
    ini.Flag(g, "Grid", "1", m_bGrid);
    m_nGridSpace = ini.Int(g, "Space", "50");
    m_crLine = static_cast<COLORREF>(ini.Int(g, "LineColor", "0"));
    m_nLineWidth = ini.Int(g, "LineWidth", "1");
    m_nLineStyle = ini.Int(g, "LineStyle", "0");
    m_crPoint = static_cast<COLORREF>(ini.Int(g, "PointColor", "255"));
    m_nPointSize = ini.Int(g, "PointSize", "5");
    m_crFont = static_cast<COLORREF>(ini.Int(g, "FontColor", "16711680"));
    m_nFontSize = ini.Int(g, "FontSize", "14");
    m_strFontFace = ini.Text(g, "FontFace", "宋体");
    m_crOutline = static_cast<COLORREF>(ini.Int(g, "OColor", "0"));
    ini.Flag(g, "Outline", "1", m_bOutline);
    // The key SurveyModes::SaveWorkMode writes; the default 0 is its kNoMode.
    m_nWorkMode = ini.Int(g, "Work", "0");
    m_nShipMode = ini.Int(g, "Ship", "0");
    m_nScreenMode = ini.Int(g, "Screen", "0");
    m_nShipWidth = ini.Int(g, "ShipWidth", "1");
    m_crShip = static_cast<COLORREF>(ini.Int(g, "ShipColor", "255"));
    m_nSpeedSeconds = ini.Int(g, "VFreq", "5");
    m_nSpeedUnit = ini.Int(g, "VUnits", "1");
    m_dCourseStep = ini.Real(g, "CFreq", "3");
    m_bShiftDialog = ini.Int(g, "VMove", "0");
    m_bBackupAuto = ini.Int(g, "BackupAuto", "0");
    m_nBackupTime = ini.Int(g, "BackupTime", "5");
    m_strDxfPath = ini.Text(g, "DxfPath", "");
    // Showing is one bit of m_nDxfState, so only that bit is set or cleared and the others survive
    // the loading. Any number but 1 clears it.
    if (ini.Int(g, "DxfShow", "0") == 1) m_nDxfState |= kDxfStateShown;
    else m_nDxfState &= ~kDxfStateShown;

    const char* n = "Nav Setting";
    // Takes the values when the caller has no navigation, so the reading below needs no null
    // tests; the font and distance unit globals are set either way.
    PointNavigation unused;
    PointNavigation& nv = nav ? *nav : unused;
    nv.m_crLine = static_cast<COLORREF>(ini.Int(n, "NLineColor", "65280"));
    nv.m_nLineStyle = ini.Int(n, "NLineStyle", "2");
    nv.m_crPreview = static_cast<COLORREF>(ini.Int(n, "NPrevColor", "16711680"));
    nv.m_nPreviewStyle = ini.Int(n, "NPrevStyle", "2");
    nv.m_crAlert = static_cast<COLORREF>(ini.Int(n, "NAlertColor", "255"));
    nv.m_nAlertStyle = ini.Int(n, "NAlertStyle", "2");
    nv.m_dPreviewRadius = ini.Real(n, "NPrevValue", "150.00");
    nv.m_dAlertRadius = ini.Real(n, "NAlertValue", "100.00");
    ini.Flag(n, "NShowLine", "1", nv.m_bShowLine);
    ini.Flag(n, "NPrevAlways", "1", nv.m_bPreviewAlways);
    ini.Flag(n, "NAlertAlways", "1", nv.m_bAlertAlways);
    ini.Flag(n, "NShowInfo", "1", nv.m_bShowInfo);
    nv.m_dTargetX = ini.Real(n, "NSetXValue", "0.0");
    nv.m_dTargetY = ini.Real(n, "NSetYValue", "0.0");
    g_nNavFontColor = static_cast<COLORREF>(ini.Int(n, "NFontColor", "0"));
    g_nNavFontSize = ini.Int(n, "NFontSize", "20");
    g_nNavDistUnit = ini.Int(n, "NDistUnit", "0");

    m_nRecFormat = ini.Int("RecFmt Setting", "Rec Format", "0");
    m_nDepFormat = ini.Int("RecFmt Setting", "Dep Format", "0");

    const char* d = "DatFmt Setting";
    g_SoundParam.nEnable = ini.Int(d, "DevEnable", "0");
    g_SoundParam.strName = ini.Text(d, "DevName", "");
    g_SoundParam.strHead = ini.Text(d, "DevHead", "");
    // A user format written by hand without its layout keys reads the format's own defaults; a
    // multiplier of 0 would make every depth 0.
    g_SoundParam.nTail = ini.Int(d, "DevTail", "13");
    g_SoundParam.nBegin = ini.Int(d, "DevBegin", "2");
    g_SoundParam.nEnd = ini.Int(d, "DevEnd", "5");
    g_SoundParam.dMult = ini.Real(d, "DevMult", "1.0");
    g_SoundParam.strError = ini.Text(d, "DevError", "");
    g_SoundParam.nErrPos = ini.Int(d, "DevErrPos", "0");
    g_SoundParam.nErrAnd = ini.Int(d, "DevErrAnd", "0");
    g_SoundParam.dWrap = ini.Real(d, "DevWrap", "0");
    // Derived from the device name at each load by an exact, case-sensitive comparison, so a name
    // spelled differently leaves dual frequency off.
    g_bDualFreq = g_SoundParam.strName == "Tarvel-W61" ? 1 : 0;

    const char* s = "Ship Setting";
    g_nHeadingMode = ini.Int(s, "CType", "0");
    g_dManualHeading = ini.Real(s, "Angle", "0");
    g_bHeadingCorr = ini.Int(s, "HCheck", "0");
    g_dHeadingCorr = ini.Real(s, "HValue", "0");
    m_bDefaultShip = ini.Int(s, "DShip", "0");

    const char* y = "Sury Setting";
    // CSuryNameDlg writes these keys on OK; a key renamed there must be renamed here.
    m_Naming.nAuto = ini.Int(y, "Auto", "0");
    m_Naming.strHead = ini.Text(y, "Head", "");
    m_Naming.strTail = ini.Text(y, "Tail", "");
    m_Naming.nNumber = ini.Int(y, "Numb", "0");
    m_Naming.nStep = ini.Int(y, "Step", "0");
    m_Naming.nOption = ini.Int(y, "Opti", "0");

    // Kept in the same section as the device format. 1 is the widest limit
    // SurveyModes::PassesFixGate knows; text without a number reads as 0, which that gate refuses
    // for every fix.
    g_nRecLimit = ini.Int(d, "GPSLimit", "1");

    // The view's flag and g_nTrace take different defaults for a missing key.
    m_bTrace = ini.Int("Trace Setting", "Trace", "0");
    g_nTrace = m_bTrace;
    m_dTraceX = ini.Real("Trace Setting", "TraceX", "0");
    m_dTraceY = ini.Real("Trace Setting", "TraceY", "0");
    // With the key missing, m_bTrace is 0 and g_nTrace ends as 1; with "Trace=0" both are 0. This
    // reading has to follow the assignment above, which would otherwise replace it.
    g_nTrace = ini.Int("Trace Setting", "Trace", "1");

    m_bDoubleGpsView = ini.Int("MGps Setting", "Active", "0");

    g_nRecType = ini.Int("Record Setting", "Rec Type", "0");
    // The record dialog's defaults: one fix a second, one every five metres.
    g_nRecTime = ini.Int("Record Setting", "Rec Time", "1");
    g_dRecDis = ini.Real("Record Setting", "Rec Dis", "5");
}

// Copies the values, so a later change here reaches the processor only at the next call.
void ViewSettings::ApplyTo(RealTimeProcessor& processor) const {
    processor.m_nSpeedSeconds = m_nSpeedSeconds;
    processor.m_nSpeedUnit = m_nSpeedUnit;
    processor.m_dCourseStep = m_dCourseStep;
}
