/*
 * Decodes binary frames whose byte 3 declares the data length and whose data start at byte 4. The
 * handlers check with Holds that the declared data reach the last offset they need, then copy
 * values out with Take. Message 20 supplies the time, position and mode from which strGetGPGGA
 * later builds its sentence.
 */
#include "CMCFormat.h"

#include "GgaText.h"
#include "GpsTime.h"
#include "TextUtils.h"

#include <cstring>
#include <string>

namespace {
// True when the frame's declared data reach through frame offset last.
bool Holds(const BYTE* frame, int last) { return frame && 4 + static_cast<int>(frame[3]) > last; }

bool IsAlnum(BYTE c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

LONG WholeSeconds(double s) { return (s > -2147483648.0 && s < 2147483647.0) ? static_cast<LONG>(s) : 0; }

// Copies through memcpy because the fields sit at unaligned offsets. Bytes are taken in the
// machine's own order, and the caller must have checked the length.
template <class T>
T Take(const BYTE* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}  // namespace

void CCMCFormat::vProcress20Dat(const BYTE* frame) {
    // 71 is the highest offset read below, so one test covers the whole message, which needs at
    // least 68 data bytes.
    if (!Holds(frame, 71)) return;
    int hour = frame[4] & 0x1F;
    int minute = frame[5];
    double seconds = Take<double>(frame + 6);
    int day = frame[14];
    int month = frame[15];
    int year = Take<WORD>(frame + 16);
    int week = 0;
    double sow = 0;
    ymdhms_to_gps(year, month, day, hour, minute, seconds, &week, &sow);
    m_lWeek = week;
    m_dSeconds = sow;
    m_Pos = BLH(Take<double>(frame + 18), Take<double>(frame + 26), Take<float>(frame + 34));
    m_fHPrecision = Take<float>(frame + 58);
    m_fVPrecision = Take<float>(frame + 62);
    // The wire value is in tenths: 15 becomes 1.5.
    m_fDop = static_cast<float>(Take<WORD>(frame + 66) * 0.1);
    m_fDop2 = static_cast<float>(Take<WORD>(frame + 68) * 0.1);
    // Byte 70 is shared: the low five bits are the mode, and bit 0x20 goes to m_dwFlag.
    m_uNavMode = frame[70] & 0x1F;
    m_dwFlag = frame[70] & 0x20;
    m_uSatsUsed = frame[71] & 0x0F;
}

void CCMCFormat::vProcess30Dat(const BYTE* frame) {
    if (Holds(frame, 4)) m_u30 = frame[4] & 0x0F;
}

void CCMCFormat::vProcess33Dat(const BYTE* frame) {
    if (Holds(frame, 4)) m_u33 = frame[4] & 0x0F;
}

void CCMCFormat::vProcess45Dat(const BYTE* frame) {
    // Tested apart from the identifier, so a shorter message can still update m_n45.
    if (Holds(frame, 31) && IsAlnum(frame[30]) && IsAlnum(frame[31]))
        m_n45 = (frame[30] - '0') * 10 + (frame[31] - '0');
    if (!Holds(frame, 76)) return;
    m_strId.Empty();
    if (IsAlnum(frame[73]) && IsAlnum(frame[74]) && IsAlnum(frame[75]) && IsAlnum(frame[76])) {
        // The text ends at offset 85, at the last declared byte or at a NUL, whichever comes
        // first. With 78 data bytes the limit is 4 + 78 - 1 = 81.
        int last = Holds(frame, 85) ? 85 : 4 + frame[3] - 1;
        std::string id;
        for (int i = 73; i <= last && frame[i]; ++i) id += static_cast<char>(frame[i]);
        m_strId = CString(id);
    } else {
        // Four bytes that are not all alphanumeric are shown as one hexadecimal number, padded
        // with spaces to eight places.
        m_strId.Format("%8X", Take<DWORD>(frame + 73));
    }
}

void CCMCFormat::vProcess49Dat(const BYTE* frame) {
    // The factor is a hundredth of a degree in radians: 500 gives about 0.0873, or 5 degrees.
    if (Holds(frame, 24)) m_fEleMask = static_cast<float>(Take<WORD>(frame + 23) * 0.00017453292519943296);
}

void CCMCFormat::vProcess75Dat(const BYTE* frame) {
    if (Holds(frame, 12)) m_u75 = frame[12];
}

CString CCMCFormat::strGetGPGGA() const {
    CString s("$GPGGA,");
    // Whole seconds keep the two-decimal format from rounding 59.996 up to 60.00.
    s += gnss_detail::GgaTime(m_lWeek, static_cast<double>(WholeSeconds(m_dSeconds)));
    s += strGetLat(m_Pos.B, 1);
    s += strGetLon(m_Pos.L, 1);
    s += (m_uNavMode == 4 || m_uNavMode == 5) ? "5," : "1,";
    CString part;
    part.Format("%02d,%.1f,%.3f,M,%.2f,M,0,", m_uSatsUsed, static_cast<double>(m_fDop), m_Pos.H, 0.0);
    s += part;
    // The checksum covers all the text before it, so this has to be the last step.
    return gnss_detail::FinishSentence(s);
}
