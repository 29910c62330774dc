/*
 * Keeps a named local coordinate system as raw fields and moves it between memory and its stored
 * forms: the "[DATUM]" text record, that record followed by a shared shift, a labelled report and
 * the binary archive. A load into an existing object fills a scratch CDatum and assigns it only
 * when every read has succeeded, so a failed load leaves the old system whole. Each writer and its
 * reader depend on the same order of values and must change together. GetSystemParameters and
 * SevenOf turn the stored units into those the conversion code works with.
 */
#include "Datum.h"

#include "CurrentSystem.h"
#include "DmsText.h"
#include "GeoMath.h"
#include "MyObArray.h"
#include "RecordText.h"
#include "StdioFileEx.h"

#include <cmath>

using namespace record_text;

// The schema number goes into the archive with the class. Serialize does not look at it, so
// another order or set of values would need a new number and a branch on the stored one.
IMPLEMENT_SERIAL(CDatum, CObject, VERSIONABLE_SCHEMA | 1)

CDatum::CDatum()
    : m_strName("Unknown"),
      m_dA(6378137.0),
      m_dF(298.2572235634),
      m_dN0(0.0),
      m_dE0(500000.0),
      m_dM(1.0),
      m_dMapHigh(0.0),
      m_strBm("0"),
      m_strB0("0"),
      m_strL0("123"),
      m_uSevenPar(0),
      m_dDx(0.0), m_dDy(0.0), m_dDz(0.0),
      m_dEx(0.0), m_dEy(0.0), m_dEz(0.0),
      m_dK(0.0),
      m_bHorAdj(0),
      m_dOrgx(0.0), m_dOrgy(0.0), m_dTransx(0.0), m_dTransy(0.0),
      m_dCa(0.0),
      m_dCk(1.0),
      m_bVerAdj(0),
      m_dA0(0.0), m_dA1(0.0), m_dA2(0.0), m_dX0(0.0), m_dY0(0.0) {}

// Works out the record without changing the object. The stored inverse flattening becomes the
// flattening, 298.2572 giving 0.00335281, and the angle texts are parsed anew on each call. With a
// plane height of 1000 m and a plane latitude of 0 the added length is 1000 / sqrt(1 - 0.00669438)
// = 1003.364, so the enlarged axis is 6379140.364.
SYSTEM_PARAMETERS CDatum::GetSystemParameters(int withCorrections) const {
    SYSTEM_PARAMETERS s;
    s.dA = m_dA;
    s.dF = 1.0 / m_dF;
    s.dK = m_dM;
    s.dFalseNorth = m_dN0;
    s.dFalseEast = m_dE0;
    LATITUDE lat;
    LONGITUDE lon;
    s.dB0 = lat.dGet(m_strB0);
    s.dL0 = lon.dGet(m_strL0);
    const double Bm = lat.dGet(m_strBm);
    const double e2 = geodesy_math::Eccentricity2(s.dF);
    const double sinBm = std::sin(Bm);
    // a enlarged by the projection-plane height over the Gaussian mean radius at Bm.
    s.dAProj = m_dA + m_dMapHigh * (1.0 - e2 * sinBm * sinBm) / std::sqrt(1.0 - e2);
    if (withCorrections) {
        s.uSevenPar = m_uSevenPar;
        s.dDx = m_dDx;
        s.dDy = m_dDy;
        s.dDz = m_dDz;
        // Rotations leave in radians, one arc-second being about 4.848e-6, while the scale stays
        // in parts per million and the plane rotation in degrees.
        s.dRx = m_dEx * geodesy_math::kArcSecToRad;
        s.dRy = m_dEy * geodesy_math::kArcSecToRad;
        s.dRz = m_dEz * geodesy_math::kArcSecToRad;
        s.dM = m_dK;
        s.bHorAdj = m_bHorAdj;
        s.dOrgx = m_dOrgx;
        s.dOrgy = m_dOrgy;
        s.dTransx = m_dTransx;
        s.dTransy = m_dTransy;
        s.dCa = m_dCa;
        s.dCk = m_dCk;
        s.bVerAdj = m_bVerAdj;
        s.dA0 = m_dA0;
        s.dA1 = m_dA1;
        s.dA2 = m_dA2;
        s.dX0 = m_dX0;
        s.dY0 = m_dY0;
    }
    return s;
}

// Stores the values unconverted, so the rotations must come in arc-seconds and the scale in parts
// per million.
void CDatum::vSetSevenPar(BYTE mode, double dX, double dY, double dZ, double rX, double rY, double rZ,
                          double scale) {
    m_uSevenPar = mode;
    m_dDx = dX;
    m_dDy = dY;
    m_dDz = dZ;
    m_dEx = rX;
    m_dEy = rY;
    m_dEz = rZ;
    m_dK = scale;
}

// Takes the rotation in radians but keeps degrees, so 0.01 becomes 0.5729578; passing in a value
// read from m_dCa would convert it twice.
void CDatum::vSetFourParamter1(int flag, double x0, double y0, double tx, double ty, double rotation,
                               double scale) {
    m_bHorAdj = flag;
    m_dOrgx = x0;
    m_dOrgy = y0;
    m_dTransx = tx;
    m_dTransy = ty;
    m_dCa = rotation * geodesy_math::kRadToDeg;
    m_dCk = scale;
}

void CDatum::vSetNihePar(NIHE_DATA nihe) {
    m_dA0 = nihe.dA0;
    m_dA1 = nihe.dA1;
    m_dA2 = nihe.dA2;
    m_dX0 = nihe.dX0;
    m_dY0 = nihe.dY0;
    m_bVerAdj = 1;
}

void CDatum::vClearNihePar() {
    m_dA0 = m_dA1 = m_dA2 = m_dX0 = m_dY0 = 0.0;
    m_bVerAdj = 0;
}

// Turns the seven-parameter shift round in place and leaves the plane and height adjustments
// alone. With mode 0 nothing is touched. The scale needs the reciprocal, not a sign change: 10 ppm
// becomes (1 / 1.00001 - 1) * 1e6 = -9.9999 ppm.
void CDatum::Inverse() {
    if (m_uSevenPar == 0) return;
    m_dDx = -m_dDx;
    m_dDy = -m_dDy;
    m_dDz = -m_dDz;
    m_dEx = -m_dEx;
    m_dEy = -m_dEy;
    m_dEz = -m_dEz;
    // The field is in parts per million, as every conversion reads it.
    m_dK = (1.0 / (1.0 + m_dK * 1e-6) - 1.0) * 1e6;
}

// ------------------------------------------------------------------ the "[DATUM]" record

std::string CDatum::RecordText() const {
    // The marker is followed by 30 lines, written whatever the mode and the two flags say, because
    // bGetFromFile goes by line order and has no labels to find its place by.
    std::string out = "[DATUM]\n";
    Append(out, "%s\n", FitRecordText(m_strName).GetString());
    // Ten decimals keep the ellipsoid and the scale as entered (1/f 298.2572235634, k 0.99999875).
    Append(out, "%.10lf\n", m_dA);
    Append(out, "%.10lf\n", m_dF);
    Append(out, "%.10lf\n", m_dM);
    Append(out, "%lf %s\n", m_dMapHigh, FitRecordText(m_strBm, kMaxRecordText - 20).GetString());
    Append(out, "%s\n", FitRecordText(m_strB0).GetString());
    Append(out, "%s\n", FitRecordText(m_strL0).GetString());
    Append(out, "%lf\n", m_dN0);
    Append(out, "%lf\n", m_dE0);
    Append(out, "%d\n", m_uSevenPar);
    for (double v : {m_dDx, m_dDy, m_dDz, m_dEx, m_dEy, m_dEz, m_dK}) Append(out, "%.20lf\n", v);
    Append(out, "%d\n", m_bHorAdj);
    for (double v : {m_dOrgx, m_dOrgy, m_dTransx, m_dTransy, m_dCa, m_dCk}) Append(out, "%.20lf\n", v);
    Append(out, "%d\n", m_bVerAdj);
    for (double v : {m_dA0, m_dA1, m_dA2, m_dX0, m_dY0}) Append(out, "%.20lf\n", v);
    return out;
}

void CDatum::WriteToFile(std::FILE* file) const {
    if (file) std::fputs(RecordText().c_str(), file);
}

namespace {

// Reads one value per line and remembers the first failure: once m_ok is false, Next reads no
// more, so later calls return false and leave their targets alone. bGetFromFile can therefore
// issue all its reads and test ok() once.
class RecordReader {
public:
    explicit RecordReader(std::FILE* file) : m_file(file) {}
    bool Text(CString& value) {
        std::string line;
        if (!Next(line)) return false;
        value = CString(line);
        return true;
    }
    bool Number(double& value) {
        std::string line;
        if (!Next(line)) return false;
        if (!ParseDouble(line, value)) return m_ok = false;
        return true;
    }
    bool Int(int& value) {
        std::string line;
        long v = 0;
        if (!Next(line)) return false;
        if (!ParseInt(line, v)) return m_ok = false;
        value = static_cast<int>(v);
        return true;
    }
    // "height text": the number, then the first word after it.
    bool HeightAndLatitude(double& height, CString& latitude) {
        std::string line;
        if (!Next(line)) return false;
        const char* s = line.c_str();
        char* end = nullptr;
        height = std::strtod(s, &end);
        // strtod leaves end at the start when it finds no number. A missing word after the number
        // is not an error and hands an empty text to the filter below. From "12.5 30 x" the height
        // is 12.5 and the word is 30.
        if (end == s) return m_ok = false;
        while (*end == ' ' || *end == '\t') ++end;
        const char* word = end;
        while (*end && *end != ' ' && *end != '\t') ++end;
        // The projection-plane latitude keeps only the characters of an angle text.
        latitude = dms_text::KeepLatitudeCharacters(std::string(word, static_cast<size_t>(end - word)));
        return true;
    }
    bool ok() const { return m_ok; }

private:
    bool Next(std::string& line) {
        if (!m_ok) return false;
        if (!ReadLine(m_file, line)) return m_ok = false;
        return true;
    }
    std::FILE* m_file;
    bool m_ok = true;
};

}  // namespace

// Expects the file to stand just after the marker and reads the lines in the order RecordText
// writes them. On success the file stands at the line after the record, which bGetFromFileOcx and
// bGetDatumArray rely on.
BOOL CDatum::bGetFromFile(std::FILE* file) {
    if (!file) return FALSE;
    RecordReader r(file);
    CDatum d(*this);
    int mode = 0;
    r.Text(d.m_strName);
    r.Number(d.m_dA);
    r.Number(d.m_dF);
    r.Number(d.m_dM);
    r.HeightAndLatitude(d.m_dMapHigh, d.m_strBm);
    r.Text(d.m_strB0);
    r.Text(d.m_strL0);
    r.Number(d.m_dN0);
    r.Number(d.m_dE0);
    r.Int(mode);
    for (double* v : {&d.m_dDx, &d.m_dDy, &d.m_dDz, &d.m_dEx, &d.m_dEy, &d.m_dEz, &d.m_dK}) r.Number(*v);
    r.Int(d.m_bHorAdj);
    for (double* v : {&d.m_dOrgx, &d.m_dOrgy, &d.m_dTransx, &d.m_dTransy, &d.m_dCa, &d.m_dCk}) r.Number(*v);
    r.Int(d.m_bVerAdj);
    for (double* v : {&d.m_dA0, &d.m_dA1, &d.m_dA2, &d.m_dX0, &d.m_dY0}) r.Number(*v);
    if (!r.ok()) return FALSE;
    d.m_uSevenPar = static_cast<BYTE>(mode & 0xFF);
    *this = d;
    return TRUE;
}

void CDatum::vWrite2FileOcx(CString path) const {
    std::string out = RecordText();
    const XYH shift = GetShiftPar();
    Append(out, "%.4f\n%.4f\n%.4f\n", shift.x, shift.y, shift.h);
    out += "[END]\n";
    WriteTextFile(path, out);
}

// Needs the record and all three shift lines; the [END] line is not looked at. The shift is not a
// member of this object, and SetShiftPar is called only at the very end, so a file that breaks off
// alters neither the object nor the shift.
BOOL CDatum::bGetFromFileOcx(CString path) {
    std::FILE* file = OpenForReading(path);
    if (!file) return FALSE;
    BOOL ok = FALSE;
    CDatum d(*this);
    if (SkipToMarker(file, "[DATUM]") && d.bGetFromFile(file)) {
        double shift[3];
        std::string line;
        ok = TRUE;
        for (double& v : shift)
            if (!ReadLine(file, line) || !ParseDouble(line, v)) ok = FALSE;
        if (ok) {
            *this = d;
            SetShiftPar(shift[0], shift[1], shift[2]);
        }
    }
    std::fclose(file);
    return ok;
}

// Empties the list before the file is opened, so a missing file returns FALSE with the old entries
// gone. A file without a marker gives TRUE and adds nothing. Each datum is made on the heap and
// its pointer goes to the list; only a record that fails is deleted here.
BOOL CDatum::bGetDatumArray(CString folder, CMyObArray* list) {
    if (!list) return FALSE;
    list->vRemoveAll();
    std::FILE* file = OpenForReading(folder + "\\" + "Datum.ini");
    if (!file) return FALSE;
    BOOL ok = TRUE;
    if (SkipToMarker(file, "[DATUM]")) {
        for (;;) {
            CDatum* datum = new CDatum;
            if (!datum->bGetFromFile(file)) {
                delete datum;  // a record cut short: the ones before it stay
                ok = FALSE;
                break;
            }
            list->Add(datum);
            std::string line;
            // The line after a record must hold the next marker; a blank line, other text or the
            // end of the file finishes the list without an error.
            if (!ReadLine(file, line) || line.find("[DATUM]") == std::string::npos) break;
        }
    }
    std::fclose(file);
    return ok;
}

// ------------------------------------------------------------------------ labelled report

void CDatum::vWriteFile(CStdioFileEx& file) const {
    LabelWriter w(file);
    w.Label("Datum version:", "Datum version:");
    w.Value("%d", 1);
    w.Label("Datum name:", "坐标系名:");
    w.Text(m_strName);
    // The ellipsoid keeps ten decimals so that a report read back gives the same ellipsoid.
    w.Label("Semi-major axis:", "半长轴(米):");
    w.Value("%.10f", m_dA);
    w.Label("Flattening:", "扁率:");
    w.Value("%.10f", m_dF);
    w.Label("False north:", "假北(米):");
    w.Value("%.3f", m_dN0);
    w.Label("False east:", "假东(米):");
    w.Value("%.3f", m_dE0);
    w.Label("Origin latitude:", "纬度原点:");
    w.Text(m_strB0);
    w.Label("Central meridian:", "中央子午线:");
    w.Text(m_strL0);
    w.Label("Project latitude:", "投影面平均纬度:");
    w.Text(m_strBm);
    w.Label("Project height:", "投影高度(米):");
    w.Value("%.3f", m_dMapHigh);
    w.Label("Transform parameter:", "基准转换参数:");
    w.Value("%d", m_uSevenPar);
    // The mode decides the length of this section: 0 writes no values, 1 writes the three
    // translations, and 2 or more writes all seven.
    if (m_uSevenPar > 0) {
        w.Label("X translation:", "X轴平移量(米):");
        w.Value("%.3f", m_dDx);
        w.Label("Y translation:", "Y轴平移量(米):");
        w.Value("%.3f", m_dDy);
        w.Label("Z translation:", "Z轴平移量(米):");
        w.Value("%.3f", m_dDz);
    }
    if (m_uSevenPar > 1) {
        w.Label("X rotation:", "X轴旋转量(弧度):");
        w.Value("%.20f", m_dEx);
        w.Label("Y rotation:", "Y轴旋转量(弧度):");
        w.Value("%.20f", m_dEy);
        w.Label("Z rotation:", "Z轴旋转量(弧度):");
        w.Value("%.20f", m_dEz);
        w.Label("Scale factor:", "比例因子:");
        w.Value("%.20f", m_dK);
    }
    w.Label("Horizontal adjustment:", "水平平差参数:");
    w.Value("%d", m_bHorAdj);
    if (m_bHorAdj) {
        w.Label("Origin north:", "北原点(米):");
        w.Value("%.10f", m_dOrgx);
        w.Label("Origin east:", "东原点(米):");
        w.Value("%.10f", m_dOrgy);
        w.Label("Translation north:", "北平移量(米):");
        w.Value("%.10f", m_dTransx);
        w.Label("Translation east:", "东平移量(米):");
        w.Value("%.10f", m_dTransy);
        w.Label("Rotation:", "旋转(弧度):");
        w.Value("%.20f", m_dCa);
        w.Label("Scale factor:", "比例因子:");
        w.Value("%.20f", m_dCk);
    }
    w.Label("Vertical adjustment:", "垂直平差参数:");
    w.Value("%d", m_bVerAdj);
    // The order here is origin, slopes, constant, unlike the archive and the text record, which
    // begin with the constant.
    if (m_bVerAdj) {
        w.Label("Origin north:", "北原点(米):");
        w.Value("%.10f", m_dX0);
        w.Label("Origin east:", "东原点(米):");
        w.Value("%.10f", m_dY0);
        w.Label("Slope north(ppm):", "北斜坡(ppm):");
        w.Value("%.10f", m_dA1);
        w.Label("Slope east(ppm):", "东斜坡(ppm):");
        w.Value("%.20f", m_dA2);
        w.Label("Constant adjustment(m):", "平差常数(米):");
        w.Value("%.10f", m_dA0);
    }
}

BOOL CDatum::bReadFile(CStdioFileEx& file) {
    LabelReader r(file);
    // Starting from a copy keeps the values a report leaves out: with mode 1, for example, the
    // rotations and the scale stay as they were.
    CDatum d(*this);
    // The reader's first failure sticks, so the reads can simply follow one another.
    r.Version();
    r.Skip();
    r.Text(d.m_strName);
    r.Skip();
    r.Double(d.m_dA);
    r.Skip();
    r.Double(d.m_dF);
    r.Skip();
    r.Double(d.m_dN0);
    r.Skip();
    r.Double(d.m_dE0);
    r.Skip();
    r.Text(d.m_strB0);
    r.Skip();
    r.Text(d.m_strL0);
    r.Skip();
    r.Text(d.m_strBm);
    r.Skip();
    r.Double(d.m_dMapHigh);
    r.Skip();
    r.Byte(d.m_uSevenPar);
    if (r.ok() && d.m_uSevenPar > 0)
        for (double* v : {&d.m_dDx, &d.m_dDy, &d.m_dDz}) {
            r.Skip();
            r.Double(*v);
        }
    if (r.ok() && d.m_uSevenPar > 1)
        for (double* v : {&d.m_dEx, &d.m_dEy, &d.m_dEz, &d.m_dK}) {
            r.Skip();
            r.Double(*v);
        }
    r.Skip();
    r.Int(d.m_bHorAdj);
    if (r.ok() && d.m_bHorAdj)
        for (double* v : {&d.m_dOrgx, &d.m_dOrgy, &d.m_dTransx, &d.m_dTransy, &d.m_dCa, &d.m_dCk}) {
            r.Skip();
            r.Double(*v);
        }
    r.Skip();
    r.Int(d.m_bVerAdj);
    if (r.ok() && d.m_bVerAdj)
        for (double* v : {&d.m_dX0, &d.m_dY0, &d.m_dA1, &d.m_dA2, &d.m_dA0}) {
            r.Skip();
            r.Double(*v);
        }
    if (!r.ok()) return FALSE;
    *this = d;
    return TRUE;
}

// ------------------------------------------------------------------------------- archive

void CDatum::Serialize(CArchive& ar) {
    // Both branches list the same 31 values in one order, which differs from the text record: here
    // the false origin comes before the scale. The flags do not shorten the list, so loading needs
    // no conditions.
    if (ar.IsStoring()) {
        ar << m_strName << m_dA << m_dF << m_dN0 << m_dE0 << m_dM << m_dMapHigh << m_strBm << m_strB0
           << m_strL0 << m_uSevenPar << m_dDx << m_dDy << m_dDz << m_dEx << m_dEy << m_dEz << m_dK
           << m_bHorAdj << m_dOrgx << m_dOrgy << m_dTransx << m_dTransy << m_dCa << m_dCk << m_bVerAdj
           << m_dA0 << m_dA1 << m_dA2 << m_dX0 << m_dY0;
    } else {
        CDatum d;  // a short archive throws before anything is changed
        ar >> d.m_strName >> d.m_dA >> d.m_dF >> d.m_dN0 >> d.m_dE0 >> d.m_dM >> d.m_dMapHigh >>
            d.m_strBm >> d.m_strB0 >> d.m_strL0 >> d.m_uSevenPar >> d.m_dDx >> d.m_dDy >> d.m_dDz >>
            d.m_dEx >> d.m_dEy >> d.m_dEz >> d.m_dK >> d.m_bHorAdj >> d.m_dOrgx >> d.m_dOrgy >>
            d.m_dTransx >> d.m_dTransy >> d.m_dCa >> d.m_dCk >> d.m_bVerAdj >> d.m_dA0 >> d.m_dA1 >>
            d.m_dA2 >> d.m_dX0 >> d.m_dY0;
        *this = d;
    }
}

// --------------------------------------------------- the seven parameters of a parameter set

namespace {

geodesy_math::SevenPar SevenOf(const CDatum& d) {
    const double s = geodesy_math::kArcSecToRad;
    return {d.m_uSevenPar, d.m_dDx, d.m_dDy, d.m_dDz, d.m_dEx * s, d.m_dEy * s, d.m_dEz * s, d.m_dK};
}

}  // namespace

// Works with the datum's own shift parameters, rotations converted by SevenOf, and reports FALSE
// when SevenForward does. InConvert runs the same parameters through SevenInverse, so
// CDatum::Inverse must not be called first.
BOOL XYZ::bConvert(CDatum& datum) {
    return geodesy_math::SevenForward(SevenOf(datum), X, Y, Z) ? TRUE : FALSE;
}

void XYZ::InConvert(CDatum& datum) { geodesy_math::SevenInverse(SevenOf(datum), X, Y, Z); }
