/*
 * Fills a CDatumParam from one of two sources. ImportResultFile loads the text into a list of
 * lines, looks for block headers and hands each parameter block to ReadBlock, which draws the
 * values through a BlockReader and converts their units; the search then resumes where that reader
 * stopped. ParamFromProject copies the project globals instead, without conversion. The order of
 * the reads in ReadBlock is the file format itself, so a read added, dropped or moved shifts every
 * value after it.
 */
#include "ParamImport.h"

#include "ProjectCoordinates.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

bool IsBlockHeader(const CString& line) { return line.Find('[') >= 0 && line.Find(']') >= 0; }

// The value lines of one block, read pair by pair from just after its header pair.
class BlockReader {
public:
    BlockReader(const std::vector<CString>& lines, size_t first) : m_lines(lines), m_next(first) {}
    // The value line of the next pair; false when the file ends first.
    bool Value(CString& value) {
        // A label without its value line counts as the end too: with 10 lines and m_next at 9, 9 +
        // 1 >= 10. Moving m_next to the end also stops the search loop of ImportResultFile.
        if (m_next + 1 >= m_lines.size()) {
            m_next = m_lines.size();
            return false;
        }
        value = m_lines[m_next + 1];
        m_next += 2;
        return true;
    }
    bool Double(double& value) {
        CString text;
        if (!Value(text)) return false;
        value = std::atof(text);
        return true;
    }
    bool Int(int& value) {
        CString text;
        if (!Value(text)) return false;
        value = std::atoi(text);
        return true;
    }
    size_t Next() const { return m_next; }

private:
    const std::vector<CString>& m_lines;
    size_t m_next;
};

// One block into the set; stops where the file ends.
void ReadBlock(BlockReader& in, CDatumParam& param) {
    // Values go straight into the set: a block cut short keeps what was read so far, and a section
    // skipped by its kind or flag leaves the former values.
    CDatum& d = param.m_datum;
    CString text;
    if (!in.Value(text)) return;
    d.m_strName = text;
    if (!in.Double(d.m_dA) || !in.Double(d.m_dF) || !in.Double(d.m_dN0) || !in.Double(d.m_dE0)) return;
    if (!in.Value(d.m_strB0) || !in.Value(d.m_strL0) || !in.Value(d.m_strBm)) return;
    if (!in.Double(d.m_dMapHigh) || !in.Int(param.m_nTransType)) return;
    if (param.m_nTransType > 0 && (!in.Double(d.m_dDx) || !in.Double(d.m_dDy) || !in.Double(d.m_dDz))) return;
    // Kind 1 brings three translations; from 2 on, three rotations and a scale follow them.
    if (param.m_nTransType > 1) {
        double seconds[3] = {};
        for (double& s : seconds)
            if (!in.Double(s)) return;
        // Seconds of arc to radians, 648000 being 180 * 3600: 1 second gives about 4.848e-6.
        d.m_dEx = seconds[0] * kPi / 648000.0;
        d.m_dEy = seconds[1] * kPi / 648000.0;
        d.m_dEz = seconds[2] * kPi / 648000.0;
        double ppm = 0.0;
        if (!in.Double(ppm)) return;
        d.m_dK = ppm * 1e-6;
    }
    if (!in.Int(param.m_bHorAdj)) return;
    if (param.m_bHorAdj != 0) {
        CDatumParam::HorAdj& hor = param.m_Hor;
        double degrees = 0.0, ppm = 0.0;
        if (!in.Double(hor.dOrgx) || !in.Double(hor.dOrgy) || !in.Double(hor.dTransx) || !in.Double(hor.dTransy) ||
            !in.Double(degrees))
            return;
        hor.dCa = degrees * kPi / 180.0;
        if (!in.Double(ppm)) return;
        hor.dCk = ppm * 1e-6;
    }
    if (!in.Int(param.m_bVerAdj)) return;
    if (param.m_bVerAdj != 0) {
        CDatumParam::VerAdj& ver = param.m_Ver;
        if (!in.Double(ver.dX0) || !in.Double(ver.dY0) || !in.Double(ver.dA1) || !in.Double(ver.dA2)) return;
        in.Double(ver.dA0);
    }
}

}  // namespace

void SetParamName(CDatumParam& param, const CString& name) {
    std::string text(name.GetString());
    const size_t limit = sizeof param.m_szName - 1;
    if (text.size() > limit) {
        // text[cut] is the first byte dropped. With 254 ASCII bytes and then a three-byte
        // character, text[255] is a continuation byte, so cut steps back to 254 and the whole
        // character goes.
        size_t cut = limit;
        // Back to the start of a character, so no half character is kept.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    std::memset(param.m_szName, 0, sizeof param.m_szName);
    std::memcpy(param.m_szName, text.data(), text.size());
}

CDatumParam ParamFromProject(const CString& name) {
    CDatumParam param;
    SetParamName(param, name);
    param.m_datum = g_ProjectDatum;
    param.m_nTransType = g_nDatumTransType;
    param.m_bHorAdj = g_bFourParam;
    param.m_bVerAdj = g_bElevFit;
    param.m_Hor.dOrgx = g_FourParam.dX0;
    param.m_Hor.dOrgy = g_FourParam.dY0;
    param.m_Hor.dTransx = g_FourParam.dDx;
    param.m_Hor.dTransy = g_FourParam.dDy;
    param.m_Hor.dCa = g_FourParam.dAngle;
    param.m_Hor.dCk = g_FourParam.dK;
    param.m_Ver.dX0 = g_ElevFit.dX0;
    param.m_Ver.dY0 = g_ElevFit.dY0;
    param.m_Ver.dA1 = g_ElevFit.dA1;
    param.m_Ver.dA2 = g_ElevFit.dA2;
    param.m_Ver.dA0 = g_ElevFit.dA0;
    return param;
}

BOOL ImportResultFile(const CString& path, CDatumParam& param) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    std::vector<CString> lines;
    CString line;
    while (file.ReadString(line)) {
        // The controller software writes GBK on Chinese systems.
        lines.emplace_back(platform::TextFromEitherCodePage(std::string(line.GetString())));
    }
    file.Close();

    size_t i = 0;
    while (i < lines.size()) {
        if (!IsBlockHeader(lines[i]) || i + 1 >= lines.size()) {
            ++i;
            continue;
        }
        if (std::atoi(lines[i + 1]) != 16) {
            i += 2;  // a header that opens no parameter block goes with its next line
            continue;
        }
        // The header line and the 16 are the block's first pair.
        BlockReader in(lines, i + 2);
        ReadBlock(in, param);
        // At least i + 2, so the loop advances even when the block had no values. Brackets inside
        // a value the block consumed are not taken for a header.
        i = in.Next();
    }
    return TRUE;
}
