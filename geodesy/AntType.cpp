/*
 * Keeps an antenna's name, offsets and height together while moving them between memory and three
 * stored forms. The "[ANTENNA]" text record carries just the name and offsets, whereas the
 * labelled report and the archive also carry the measuring point and a height. The readers gather
 * values in locals or a temporary object and assign them last, so a failed read leaves the object
 * as it was. The list functions reuse the text record and match antennas by name.
 */
#include "AntType.h"

#include "MyObArray.h"
#include "RecordText.h"
#include "StdioFileEx.h"

#include <cmath>

using namespace record_text;

IMPLEMENT_SERIAL(CAntType, CObject, VERSIONABLE_SCHEMA | 1)

CAntType g_Antenna;

CAntType::CAntType() { vInit(); }

void CAntType::vInit() {
    m_strName = "UNKNOWN";
    m_uMeasureTo = CENTER;
    m_fPhaseHeight = 0.0f;
    m_fOffset[0] = m_fOffset[1] = m_fOffset[2] = 0.0f;
}

BOOL CAntType::operator!=(const CAntType& other) const {
    if (m_strName != other.m_strName || m_uMeasureTo != other.m_uMeasureTo) return TRUE;
    if (std::fabs(m_fPhaseHeight - other.m_fPhaseHeight) >= 0.001) return TRUE;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(m_fOffset[i] - other.m_fOffset[i]) >= 0.001) return TRUE;
    return FALSE;
}

// Inverse of vSetAntHeight: a phase-centre height of 1.580 with a bottom offset of 0.080 gives
// 1.500. An index above 2 counts as offset 0, which keeps the array access in range.
double CAntType::dGetAntHeight() const {
    const double offset = m_uMeasureTo < 3 ? m_fOffset[m_uMeasureTo] : 0.0;
    return m_fPhaseHeight - offset;
}

// Uses the offsets in force now, so they must be in place before the call; changing them later
// changes what dGetAntHeight returns.
void CAntType::vSetAntHeight(double measured, int index) {
    if (index < 0 || index > 2) return;  // only the three reference points exist
    m_uMeasureTo = static_cast<BYTE>(index);
    m_fPhaseHeight = static_cast<float>(measured + m_fOffset[index]);
}

// ------------------------------------------------------------------ the "[ANTENNA]" record

std::string CAntType::RecordText() const {
    std::string out = "[ANTENNA]\n";
    Append(out, "%s\n", FitRecordText(m_strName).GetString());
    for (float offset : m_fOffset) Append(out, "%.3f\n", offset);
    return out;
}

void CAntType::WriteToFile(std::FILE* file) const {
    if (file) std::fputs(RecordText().c_str(), file);
}

BOOL CAntType::bGetFromFile(std::FILE* file) {
    std::string name, line;
    if (!ReadLine(file, name)) return FALSE;
    // The order is bottom, top, centre, as RecordText writes them; the members change only after
    // all four lines have been read.
    float offsets[3];
    for (float& offset : offsets) {
        double v = 0.0;
        if (!ReadLine(file, line) || !ParseDouble(line, v)) return FALSE;
        offset = static_cast<float>(v);
    }
    m_strName = CString(name);
    for (int i = 0; i < 3; ++i) m_fOffset[i] = offsets[i];
    return TRUE;
}

void CAntType::vWrite2FileOcx(CString path) const {
    WriteTextFile(path, RecordText() + "[END]\n");
}

BOOL CAntType::bGetFromFileOcx(CString path) {
    std::FILE* file = OpenForReading(path);
    if (!file) return FALSE;
    BOOL ok = FALSE;
    if (SkipToMarker(file, "[ANTENNA]")) ok = bGetFromFile(file);
    std::fclose(file);
    return ok;
}

// The list is emptied before the file is opened, so a failed open returns FALSE with the old
// entries gone. A file without a marker gives TRUE and adds no entries.
BOOL CAntType::bGetAntArray(CString path, CMyObArray* list) {
    if (!list) return FALSE;
    list->vRemoveAll();
    std::FILE* file = OpenForReading(path);
    if (!file) return FALSE;
    BOOL ok = TRUE;
    if (SkipToMarker(file, "[ANTENNA]")) {
        for (;;) {
            CAntType* antenna = new CAntType;
            if (!antenna->bGetFromFile(file)) {
                delete antenna;  // a record cut short: the ones before it stay
                ok = FALSE;
                break;
            }
            list->Add(antenna);
            std::string line;
            // bGetFromFile starts after the marker, so the next marker is consumed here; "[END]"
            // or the end of the file stops the loop.
            if (!ReadLine(file, line) || line.find("[ANTENNA]") == std::string::npos) break;
        }
    }
    std::fclose(file);
    return ok;
}

// Entries of another class are skipped by the cast, and a null list still produces a file holding
// just "[END]".
void CAntType::vWriteAntArray2File(CString path, CMyObArray* list) {
    std::string out;
    if (list)
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            if (const auto* antenna = dynamic_cast<const CAntType*>(list->GetAt(i))) out += antenna->RecordText();
    out += "[END]\n";
    WriteTextFile(path, out);
}

// TRUE means a copy was added; updating an entry of the same name returns FALSE, as does a null
// list.
BOOL CAntType::bAddOneAntType(CAntType& antenna, CMyObArray* list) {
    if (!list) return FALSE;
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
        auto* known = dynamic_cast<CAntType*>(list->GetAt(i));
        if (known && known->m_strName == antenna.m_strName) {
            known->m_uMeasureTo = antenna.m_uMeasureTo;
            known->m_fPhaseHeight = antenna.m_fPhaseHeight;
            for (int k = 0; k < 3; ++k) known->m_fOffset[k] = antenna.m_fOffset[k];
            return FALSE;
        }
    }
    list->Add(new CAntType(antenna));
    return TRUE;
}

// ------------------------------------------------------------------------ labelled report

void CAntType::vWriteFile(CStdioFileEx& file) const {
    // bReadFile takes these values by position, so both must keep the same order.
    LabelWriter w(file);
    w.Label("Antenna parameter version:", "Antenna parameter version:");
    w.Value("%d", 1);
    w.Label("Antenna type", "天线类型");
    w.Text(m_strName);
    w.Label("Distance from bottom to phase center:", "天线底部到相位中心的距离:");
    w.Value("%.3f", m_fOffset[BOTTOM]);
    w.Label("Distance from top to phase center:", "天线顶部到相位中心的距离:");
    w.Value("%.3f", m_fOffset[TOP]);
    w.Label("Distance from center to phase center:", "天线中部到相位中心的距离:");
    w.Value("%.3f", m_fOffset[CENTER]);
    w.Label("Measure to:", "测量到天线的部位:");
    w.Value("%d", m_uMeasureTo);
    w.Label("Measure height:", "测量到的天线高:");
    w.Value("%.3f", dGetAntHeight());
}

BOOL CAntType::bReadFile(CStdioFileEx& file) {
    LabelReader r(file);
    CAntType read(*this);
    double measured = 0.0;
    int index = 0;
    // The reader's first failure sticks, so the reads can simply follow one another.
    r.Version();
    r.Skip();
    r.Text(read.m_strName);
    for (float& offset : read.m_fOffset) {
        r.Skip();
        r.Float(offset);
    }
    r.Skip();
    r.Int(index);
    r.Skip();
    r.Double(measured);
    // Without the range test vSetAntHeight would ignore a bad index, and the old height would be
    // assigned along with the new offsets.
    if (!r.ok() || index < 0 || index > 2) return FALSE;
    // The report holds the measured height, so the phase-centre height is rebuilt from the offsets
    // just read.
    read.vSetAntHeight(measured, index);
    *this = read;
    return TRUE;
}

// ------------------------------------------------------------------------------- archive

void CAntType::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_uMeasureTo << m_fPhaseHeight << m_fOffset[0] << m_fOffset[1] << m_fOffset[2];
    } else {
        CAntType read;
        ar >> read.m_strName >> read.m_uMeasureTo >> read.m_fPhaseHeight >> read.m_fOffset[0] >>
            read.m_fOffset[1] >> read.m_fOffset[2];
        if (read.m_uMeasureTo > 2) throw CArchiveException(CArchiveException::genericException);
        *this = read;
    }
}
