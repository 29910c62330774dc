/*
 * Turns complete OEM4 binary frames into packed records by copying bytes from fixed offsets behind
 * the header, and writes a GGA sentence from what is stored. The version, position, DOP and range
 * decoders all overwrite the shared m_Header, so the sentence takes its time from whichever ran
 * last, while position and HDOP come from their own latest records. The reference station and
 * pass-through decoders fill only the caller's record and leave the members alone.
 */
#include "NOEM4Format.h"

#include "CurrentSystem.h"
#include "GgaText.h"
#include "TextUtils.h"

#include <cstring>

namespace {
// Equals sizeof(OEM4_HEADER), so one copy of this size fills m_Header exactly and the body starts
// at this offset.
const int kHeader = 28;

// The body length the header declares; the recogniser has checked that many bytes are present.
int DeclaredLength(const BYTE* frame) { return frame[8] | (frame[9] << 8); }
}  // namespace

void CNOEM4Format::vSetZero() {
    std::memset(&m_Header, 0, sizeof m_Header);
    std::memset(&m_Version, 0, sizeof m_Version);
    std::memset(&m_BestPos, 0, sizeof m_BestPos);
    std::memset(&m_Dop, 0, sizeof m_Dop);
}

void CNOEM4Format::vProcessVerData(const BYTE* frame) {
    if (!frame) return;
    std::memcpy(&m_Header, frame, kHeader);
    // The body has 4 bytes ahead of the version record, so at least 112 are needed; a shorter
    // frame has still replaced m_Header.
    if (DeclaredLength(frame) < 4 + static_cast<int>(sizeof m_Version)) return;
    std::memcpy(&m_Version, frame + kHeader + 4, sizeof m_Version);
}

void CNOEM4Format::vProcessBestposb(const BYTE* frame) {
    if (!frame) return;
    std::memcpy(&m_Header, frame, kHeader);
    if (m_Header.uMessageType & 0x80) return;  // a command response, not a log
    if (DeclaredLength(frame) < static_cast<int>(sizeof m_BestPos)) return;
    std::memcpy(&m_BestPos, frame + kHeader, sizeof m_BestPos);
    // Scaling in place does not build up, because the copy above restores the raw values for each
    // frame.
    m_BestPos.fLatitudeSigma = static_cast<float>(m_BestPos.fLatitudeSigma * 0.6);
    m_BestPos.fLongitudeSigma = static_cast<float>(m_BestPos.fLongitudeSigma * 0.6);
    m_BestPos.fHeightSigma = static_cast<float>(m_BestPos.fHeightSigma * 0.6);
    m_BestPos.dHeight -= dGetHerror();
}

void CNOEM4Format::vProcessPsrDOPb(const BYTE* frame) {
    if (!frame) return;
    std::memcpy(&m_Header, frame, kHeader);
    if (DeclaredLength(frame) < static_cast<int>(sizeof m_Dop)) return;
    std::memcpy(&m_Dop, frame + kHeader, sizeof m_Dop);
}

void CNOEM4Format::vProcessRefStationb(const BYTE* frame, REFSTATIONB_DATA* out) {
    if (!frame || !out) return;
    // The padding is not on the wire: 69 bytes are required, a body of at least 41.
    if (kHeader + DeclaredLength(frame) < static_cast<int>(offsetof(REFSTATIONB_DATA, uPadding))) return;
    std::memset(out, 0, sizeof *out);
    std::memcpy(out, frame, offsetof(REFSTATIONB_DATA, uPadding));
}

void CNOEM4Format::vProcessPasscom2b(const BYTE* frame, PASSCOMB_LOG* out) {
    if (!frame || !out) return;
    // The passed-through data are as long as the log is; the rest of the record stays zero.
    size_t n = static_cast<size_t>(kHeader + DeclaredLength(frame));
    // A body over 84 bytes is cut to the record's 112 bytes.
    if (n > sizeof *out) n = sizeof *out;
    std::memset(out, 0, sizeof *out);
    std::memcpy(out, frame, n);
}

void CNOEM4Format::vProcessRangeB(const BYTE* frame, ULONG* count, RANGEB_DATA* out, ULONG maxRecords) {
    if (!frame) return;
    std::memcpy(&m_Header, frame, kHeader);
    if (!count) return;
    *count = 0;
    int length = DeclaredLength(frame);
    if (length < 4) return;
    ULONG announced;
    std::memcpy(&announced, frame + kHeader, 4);
    // Whole 44-byte records that fit: a length of 136 gives 3, so an announced 5 is cut to 3.
    ULONG present = static_cast<ULONG>((length - 4) / 44);
    ULONG n = announced < present ? announced : present;
    if (n > maxRecords) n = maxRecords;
    // Without an output array the count stays 0.
    if (!out) return;
    for (ULONG i = 0; i < n; ++i) {
        const BYTE* p = frame + kHeader + 4 + 44 * i;
        RANGEB_DATA& r = out[i];
        // Copied field by field because RANGEB_DATA is not packed: alignment may move dPseudorange
        // away from wire offset 4.
        std::memcpy(&r.wPrn, p + 0, 2);
        std::memcpy(&r.wGlonassFrequency, p + 2, 2);
        std::memcpy(&r.dPseudorange, p + 4, 8);
        std::memcpy(&r.fPseudorangeSigma, p + 12, 4);
        std::memcpy(&r.dCarrierPhase, p + 16, 8);
        std::memcpy(&r.fCarrierPhaseSigma, p + 24, 4);
        std::memcpy(&r.fDoppler, p + 28, 4);
        std::memcpy(&r.fCNo, p + 32, 4);
        std::memcpy(&r.fLockTime, p + 36, 4);
        std::memcpy(&r.dwTrackingStatus, p + 40, 4);
    }
    *count = n;
}

CString CNOEM4Format::strGetGPGGA() const {
    const double kDegToRad = 0.017453292519943295;
    CString s("$GPGGA,");
    // Integer division drops the fraction: 345678 ms becomes 345 s.
    s += gnss_detail::GgaTime(m_Header.wWeek, static_cast<double>(m_Header.dwMilliseconds / 1000));
    s += strGetLat(m_BestPos.dLatitude * kDegToRad, 1);
    s += strGetLon(m_BestPos.dLongitude * kDegToRad, 1);
    // Selects the GGA quality digit: type 50 gives 4, type 32 gives 5, an unlisted type such as 16
    // gives 1.
    switch (m_BestPos.dwPositionType) {
        case 17: case 32: case 33: case 34: s += "5,"; break;
        case 48: case 49: case 50: s += "4,"; break;
        default: s += "1,"; break;
    }
    CString part;
    part.Format("%02d,%.1f,%.3f,M,%.2f,M,0,", m_BestPos.uUsed, static_cast<double>(m_Dop.fHdop), m_BestPos.dHeight,
                static_cast<double>(m_BestPos.fUndulation));
    s += part;
    return gnss_detail::FinishSentence(s);
}
