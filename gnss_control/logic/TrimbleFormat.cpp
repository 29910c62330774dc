/*
 * Turns receiver replies into plain members: fixed-size packets are copied whole, GENOUT packets
 * are walked record by record, and two text replies are cut into fields. Multi-byte numbers are
 * converted on arrival, so readers of the members need no byte swapping. Members keep their values
 * between packets, so one packet may rely on what an earlier one left. strGetGPGGA draws on both
 * vProcessGenout (time, position, HDOP) and vProcessRecstat1 (satellite count), so both should
 * have run before it.
 */
#include "TrimbleFormat.h"

#include "ByteOrder.h"
#include "Convert.h"
#include "EcefToGeodetic.h"
#include "GgaText.h"
#include "TextUtils.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
float BigFloat(const BYTE* p) { return bGetSingle(p, 1); }
double BigDouble(const BYTE* p) { return bGetDouble(p, 1); }

// A negative length trusts the terminating NUL; otherwise the text ends at length or at an earlier
// NUL, so "AB", NUL, "CD" with length 5 gives "AB".
std::string TextOf(const char* text, int length) {
    if (!text) return std::string();
    if (length < 0) return std::string(text);
    size_t n = 0;
    while (n < static_cast<size_t>(length) && text[n]) ++n;
    return std::string(text, n);
}

CString Trimmed(const std::string& s, size_t from, size_t count) {
    // substr throws when its start lies beyond the end, so a short reply has to be caught here; a
    // count that runs over the end is simply clipped.
    if (from >= s.size()) return CString();
    CString t(s.substr(from, count));
    t.Trim(' ');
    return t;
}

// Empty parts are kept: "a;;b" gives "a", "" and "b". The result has at least one part even for an
// empty text, which is why bParse may use parts[0] unchecked.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

// Items first..last (1-based) of a comma list go to out[0..]; the rest after the last's comma to
// the final slot.
void Items(const std::string& part, int first, int last, CString* out, int slots) {
    for (int i = 0; i < slots; ++i) out[i].Empty();
    std::vector<std::string> items = Split(part, ',');
    // With first 2, last 4 and 4 slots, "v,1,2,3,a,b" puts "1", "2", "3" in slots 0 to 2 and "a,b"
    // in slot 3. Missing items stay empty.
    int k = 0;
    for (int item = first; item <= last && k < slots - 1; ++item, ++k)
        if (static_cast<size_t>(item - 1) < items.size()) out[k] = items[static_cast<size_t>(item - 1)].c_str();
    // The rest after the comma that ends item `last`.
    size_t pos = 0;
    for (int c = 0; c < last && pos != std::string::npos; ++c) {
        pos = part.find(',', pos);
        if (pos != std::string::npos) ++pos;
    }
    if (pos != std::string::npos && pos <= part.size()) out[slots - 1] = part.substr(pos).c_str();
}
}  // namespace

// ------------------------------------------------------------------ CTrimRSerial

BOOL CTrimRSerial::bParse(const char* text, int length) {
    // The fields adjoin, each start being the previous start plus its count (16 + 5 = 21), 45
    // characters in all. Change both tables together.
    static const size_t kStart[9] = {0, 8, 16, 21, 26, 31, 39, 41, 43};
    static const size_t kCount[9] = {8, 8, 5, 5, 5, 8, 2, 2, 2};
    std::string s = TextOf(text, length);
    for (int i = 0; i < 9; ++i) m_strText[i] = Trimmed(s, kStart[i], kCount[i]);
    return TRUE;
}

// ------------------------------------------------------------------ CTrimBreakRet

BOOL CTrimBreakRet::bParse(const char* text, int length) {
    std::string s = TextOf(text, length);
    std::vector<std::string> parts = Split(s, ';');
    std::string model = parts[0];
    size_t comma = model.find(',');
    m_strModel = (comma == std::string::npos ? model : model.substr(comma + 1)).c_str();

    Items(parts.size() > 1 ? parts[1] : std::string(), 2, 7, m_strPort, 7);
    // The reply counts ports from 0 and the member from 1, so "0" becomes "1". Only the first
    // character is changed, and an empty text has none to change.
    if (!m_strPort[0].IsEmpty()) m_strPort[0].SetAt(0, static_cast<char>(m_strPort[0][0] + 1));
    Items(parts.size() > 2 ? parts[2] : std::string(), 2, 4, m_strVersion, 4);
    return TRUE;
}

// ------------------------------------------------------------------ CTrimbleFormat

CTrimbleFormat::CTrimbleFormat() {
    std::memset(m_dwSvData, 0, sizeof m_dwSvData);
    std::memset(&m_PosTime, 0, sizeof m_PosTime);
    m_fPdop = m_fHdop = m_fVdop = m_fTdop = 0;
    std::memset(&m_Sigma, 0, sizeof m_Sigma);
    m_uSvCount = 0;
    std::memset(m_Status, 0, sizeof m_Status);
    std::memset(m_Options, 0, sizeof m_Options);
}

void CTrimbleFormat::vProcessRecstat1(const BYTE* data, int length) {
    if (!data || length < static_cast<int>(sizeof m_Status)) return;
    std::memcpy(m_Status, data, sizeof m_Status);
}

void CTrimbleFormat::vProcessRetopt(const BYTE* data, int length) {
    if (!data || length < static_cast<int>(sizeof m_Options)) return;
    std::memcpy(m_Options, data, sizeof m_Options);
    // These three two-byte fields are rewritten in place in host order. The other bytes stay as
    // received.
    for (int at : {2, 4, 28}) {
        WORD v = static_cast<WORD>(bGetShort(m_Options + at, 1));
        std::memcpy(m_Options + at, &v, 2);
    }
}

void CTrimbleFormat::vProcessRetsvdata(const BYTE* data, int length) {
    if (!data || length < static_cast<int>(sizeof m_dwSvData)) return;
    for (int i = 0; i < 12; ++i) m_dwSvData[i] = bGetULong(data + 4 * i, 1);
}

// Characters '1' and '2' give 1 * 10 + 2 = 12.
int CTrimbleFormat::nGetStatusSatellites() const { return (m_Status[2] - '0') * 10 + (m_Status[3] - '0'); }

void CTrimbleFormat::vProcessGenout(const BYTE* data, UINT frameLength) {
    // The subtraction below is unsigned and would wrap to a huge length for a frame shorter than
    // 6.
    if (!data || frameLength < 6) return;
    const UINT length = frameLength - 6;
    bool haveVector = false;
    XYZ vector;
    UINT at = 3;  // transmission number, page index, maximum page index
    while (at < length) {
        if (at + 2 > length) break;
        BYTE type = data[at];
        UINT n = data[at + 1];
        const BYTE* body = data + at + 2;
        // Each record is a type byte, a length byte n and n body bytes, so a 16-byte body moves on
        // by 18. Records already decoded from this packet stay in force.
        if (at + 2 + n > length) break;  // a record running past the packet is dropped
        switch (type) {
            case 1:
                if (n == 10) {
                    // The copy brings in the single-byte fields; the two multi-byte ones are then
                    // overwritten with converted values.
                    std::memcpy(&m_PosTime, body, 10);
                    m_PosTime.dwMilliseconds = bGetULong(body, 1);
                    m_PosTime.wWeek = static_cast<WORD>(bGetShort(body + 4, 1));
                }
                break;
            case 3:
                if (n == 24) m_Pos = XYZ(BigDouble(body), BigDouble(body + 8), BigDouble(body + 16));
                break;
            case 6:
                if (n == 24) {
                    vector = XYZ(BigDouble(body), BigDouble(body + 8), BigDouble(body + 16));
                    haveVector = true;
                }
                break;
            case 9:
                if (n == 16) {
                    m_fPdop = BigFloat(body);
                    m_fHdop = BigFloat(body + 4);
                    m_fVdop = BigFloat(body + 8);
                    m_fTdop = BigFloat(body + 12);
                }
                break;
            case 12:
                if (n == 38) {
                    float f[9];
                    for (int i = 0; i < 9; ++i) f[i] = BigFloat(body + 4 * i);
                    m_Sigma.fRms = f[0];
                    m_Sigma.fSigmaEast = f[1];
                    m_Sigma.fSigmaNorth = f[2];
                    m_Sigma.fCovEastNorth = f[3];
                    m_Sigma.fSigmaUp = f[4];
                    m_Sigma.fSemiMajor = f[5];
                    m_Sigma.fSemiMinor = f[6];
                    m_Sigma.fOrientation = f[7];
                    m_Sigma.fUnitVariance = f[8];
                    m_Sigma.wEpochs = static_cast<WORD>(bGetShort(body + 36, 1));
                    // Flags 7 and 15 are the ones strGetGPGGA reports as quality 4. They come from
                    // the latest record 1, so that record must precede this one in the packet to
                    // apply to it. East and north shrink by 2/7 (0.07 becomes 0.02), up by 2/5;
                    // covariance and ellipse stay unscaled.
                    if (m_PosTime.uFlags2 == 7 || m_PosTime.uFlags2 == 15) {
                        m_Sigma.fSigmaEast = static_cast<float>(m_Sigma.fSigmaEast * 0.2857142857142857);
                        m_Sigma.fSigmaNorth = static_cast<float>(m_Sigma.fSigmaNorth * 0.2857142857142857);
                        m_Sigma.fSigmaUp = static_cast<float>(m_Sigma.fSigmaUp * 0.4);
                    }
                }
                break;
            case 14: {
                // Cleared before any check, so a record without satellites empties the list. The
                // breaks below leave only the switch, and the walk goes on with the next record.
                m_SvArray.RemoveAll();
                if (n < 1) break;
                signed char count = static_cast<signed char>(body[0]);
                if (count <= 0) break;
                m_uSvCount = static_cast<BYTE>(count);
                // A count of 5 in a body of 33 bytes gives (33 - 1) / 8 = 4 records, so 4 are
                // read.
                UINT present = (n - 1) / 8;  // only records inside the body are read
                UINT records = static_cast<UINT>(count) < present ? static_cast<UINT>(count) : present;
                for (UINT i = 0; i < records; ++i) {
                    GSOF_SV sv;
                    std::memcpy(&sv, body + 1 + 8 * i, sizeof sv);
                    sv.wAzimuth = static_cast<WORD>(bGetShort(body + 1 + 8 * i + 4, 1));
                    // Entries with no PRN or no L1 signal are skipped, so the list can be shorter
                    // than m_uSvCount.
                    if (sv.uPrn != 0 && sv.uL1Snr != 0) m_SvArray.Add(sv);
                }
                break;
            }
            default:
                break;
        }
        at += 2 + n;
    }
    // Worked out after the walk, so records 3 and 6 may come in either order. The vector is
    // subtracted from the position to get the base; without a vector in this packet the base is
    // reset, not kept.
    m_BasePos = haveVector ? m_Pos - vector : XYZ();
}

CString CTrimbleFormat::strGetGPGGA() const {
    CConvert convert;
    BLH blh;
    gnss_detail::XyzToBlh(convert, m_Pos.X, m_Pos.Y, m_Pos.Z, blh);
    const double B = blh.B, L = blh.L, H = blh.H;
    CString s("$GPGGA,");
    // Integer division drops the fraction: 345678900 ms becomes 345678 s.
    s += gnss_detail::GgaTime(m_PosTime.wWeek, static_cast<double>(m_PosTime.dwMilliseconds / 1000));
    s += strGetLat(B, 1);
    s += strGetLon(L, 1);
    // GGA quality: 2 is differential, 5 float RTK, 4 fixed RTK and 1 a plain fix, which is also
    // used for any unlisted flag value.
    switch (m_PosTime.uFlags2) {
        case 1: s += "2,"; break;
        case 3: s += "5,"; break;
        case 7: case 15: s += "4,"; break;
        default: s += "1,"; break;
    }
    CString part;
    part.Format("%02d,%.1f,%.3f,M,%.2f,M,0,", nGetStatusSatellites(), static_cast<double>(m_fHdop), H, 1.0);
    s += part;
    return gnss_detail::FinishSentence(s);
}
