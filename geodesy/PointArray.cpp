/*
 * Keeps one survey point together with its optional stake-out error, antenna and property record,
 * and moves it to and from archives and labelled text. The optional blocks are heap objects owned
 * by the point, with null meaning absent. Two bits of the type byte announce the stake error and
 * the antenna to a reader, while the property record has its own flag. Both readers fill a
 * temporary point and swap it in at the end, so a failed read leaves the target unchanged.
 */
#include "PointArray.h"

#include "AntType.h"
#include "CurrentSystem.h"
#include "RecordText.h"
#include "StdioFileEx.h"

#include <memory>
#include <utility>

using namespace record_text;

// VERSIONABLE_SCHEMA lets Serialize receive objects stored under older numbers instead of MFC
// rejecting them. A higher number here needs a matching branch in the loading code.
IMPLEMENT_SERIAL(CPointArray, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

struct PointTypeText {
    int code;
    const char* chinese;
    const char* english;
    const char* ownEnglish;  // strGetPointTypeEng, where it differs
};

// The codes have a gap after 23, so rows are found by searching and not by index: code 27 sits at
// index 24.
const PointTypeText kPointTypes[] = {
    {0, "地形点", "Topo point", nullptr},
    {1, "放样点", "Asstaked point", nullptr},
    {2, "盘左地形点", "Face1 point", nullptr},
    {3, "盘右地形点", "Face2 point", nullptr},
    {4, "正常键入点", "Normal keyed point", "Keyed point normal"},
    {5, "控制键入点", "Control keyed point", "Keyed point control"},
    {6, "盘左/盘右配对", "Face12 pair", nullptr},
    {7, "校正点", "Calibration point", nullptr},
    {8, "平均旋转角度", "Mean angle", nullptr},
    {9, "计算点", "Cogo point", nullptr},
    {10, "观测控制点", "Observed point", nullptr},
    {11, "快速点", "Rapid point", nullptr},
    {12, "快速静态点", "Fast static point", "Faststatic point"},
    {13, "激光点", "Laser point", nullptr},
    {14, "基准点", "Base point", nullptr},
    {15, "后方交会点", "Resection point", nullptr},
    {16, "检查点", "Check point", nullptr},
    {17, "连续点", "Continuous point", nullptr},
    {18, "偏移点", "Offset point", nullptr},
    {19, "复制的控制点", "Copied control point", nullptr},
    {20, "交点", "Intersection point", nullptr},
    {21, "复制的正常点", "Copied normal point", nullptr},
    {22, "复制的放样点", "Copied asstaked point", nullptr},
    {23, "导线点", "Traverse point", nullptr},
    {27, "文件点", "Comma point", nullptr},
};

// Returns a pointer into the static table, which the caller must not free, or null for an unlisted
// code.
const PointTypeText* FindPointType(int code) {
    for (const auto& t : kPointTypes)
        if (t.code == code) return &t;
    return nullptr;
}

// Reuses an existing block by assignment and allocates one otherwise, so the owner holds at most
// one and its address survives an update.
template <class T>
void Put(T*& block, const T& value) {
    if (!block) block = new T(value);
    else *block = value;
}

template <class T>
void Drop(T*& block) {
    delete block;
    block = nullptr;
}

}  // namespace

// The null pointers matter beyond default construction: the other constructors delegate here, and
// Put, Drop and the destructor rely on them.
CPointArray::CPointArray()
    : m_pStakeError(nullptr), m_pAntenna(nullptr), m_nPropFlag(0), m_pDHProp(nullptr), m_uPointType(4) {}

// pointType is stored whole. Presence bits in it create no blocks; uWritableType and Serialize
// drop such bits when the point is written.
CPointArray::CPointArray(const CGPSPoint& point, BYTE pointType, CString name, CString code) : CPointArray() {
    m_Point = point;
    m_uPointType = pointType;
    m_strName = name;
    m_strCode = code;
}

CPointArray::CPointArray(const CPointArray& other) : CPointArray() { *this = other; }

CPointArray::~CPointArray() {
    delete m_pStakeError;
    delete m_pAntenna;
    delete m_pDHProp;
}

CPointArray& CPointArray::operator=(const CPointArray& o) {
    if (this == &o) return *this;
    m_Point = o.m_Point;
    m_uPointType = o.m_uPointType;
    m_strCode = o.m_strCode;
    m_strName = o.m_strName;
    if (o.m_pStakeError)
        Put(m_pStakeError, *o.m_pStakeError);
    else
        Drop(m_pStakeError);
    if (o.m_pAntenna)
        Put(m_pAntenna, *o.m_pAntenna);
    else
        Drop(m_pAntenna);
    // A property record counts when both its flag and its block are present. The copy's flag is
    // then normalised to 1, and in every other case both are cleared.
    if (o.m_nPropFlag && o.m_pDHProp) {
        Put(m_pDHProp, *o.m_pDHProp);
        m_nPropFlag = 1;
    } else {
        Drop(m_pDHProp);
        m_nPropFlag = 0;
    }
    return *this;
}

// Exchanges ownership without copying any block. After a load the temporary holds the old blocks,
// and its destructor frees them.
void CPointArray::vSwap(CPointArray& o) {
    std::swap(m_pStakeError, o.m_pStakeError);
    std::swap(m_pAntenna, o.m_pAntenna);
    std::swap(m_Point, o.m_Point);
    std::swap(m_strName, o.m_strName);
    std::swap(m_strCode, o.m_strCode);
    std::swap(m_nPropFlag, o.m_nPropFlag);
    std::swap(m_pDHProp, o.m_pDHProp);
    std::swap(m_uPointType, o.m_uPointType);
}

void CPointArray::vSetStakeError(double x, double y, double h) {
    Put(m_pStakeError, XYH(x, y, h));
    m_uPointType |= HAS_STAKE_ERROR;
}

void CPointArray::vSetPtAntenna(CAntType& antenna) {
    m_uPointType |= HAS_ANTENNA;
    Put(m_pAntenna, antenna);
}

// Null is ignored and does not remove an existing record. The type byte has no bit for this block.
void CPointArray::vSetDHProp(stDHProp* prop) {
    if (!prop) return;
    m_nPropFlag = 1;
    Put(m_pDHProp, *prop);
}

CString CPointArray::strGetPointType() const {
    const PointTypeText* t = FindPointType(uGetPointype());
    const bool chinese = nGetLang() == 0;
    if (t) return CString(chinese ? t->chinese : t->english);
    CString text;
    text.Format(chinese ? "未知:%d" : "Unknown:%d", m_uPointType);
    return text;
}

// Prefers the separate wording where the table has one: code 4 reads "Keyed point normal" here but
// "Normal keyed point" in strGetPointType.
CString CPointArray::strGetPointTypeEng() const {
    const PointTypeText* t = FindPointType(uGetPointype());
    if (t) return CString(t->ownEnglish ? t->ownEnglish : t->english);
    CString text;
    text.Format("Unkonwn:%d", m_uPointType);
    return text;
}

// Clears presence bits that have no block behind them, without changing the point: 0xC1 with a
// stake error but no antenna becomes 0x81. It sets no bits, so a block whose bit is off stays out
// of the report.
BYTE CPointArray::uWritableType() const {
    BYTE type = m_uPointType;
    if (!m_pStakeError) type &= static_cast<BYTE>(~HAS_STAKE_ERROR);
    if (!m_pAntenna) type &= static_cast<BYTE>(~HAS_ANTENNA);
    return type;
}

// ------------------------------------------------------------------ archive

void CPointArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The presence bits follow the blocks: a bit without its block would make a reader take
        // the next values for it.
        m_uPointType = static_cast<BYTE>(m_uPointType & ~(HAS_STAKE_ERROR | HAS_ANTENNA));
        if (m_pStakeError) m_uPointType |= HAS_STAKE_ERROR;
        if (m_pAntenna) m_uPointType |= HAS_ANTENNA;
        // This order is the storage format: names, type byte, stake error, point, antenna,
        // property flag, property. The type byte precedes the blocks because the reader uses it to
        // tell which ones follow.
        ar << m_strName << m_strCode << m_uPointType;
        if (m_pStakeError) ar << m_pStakeError->x << m_pStakeError->y << m_pStakeError->h;
        ar.WriteObject(&m_Point);
        if (m_pAntenna) ar.WriteObject(m_pAntenna);
        // A flag without its block is written as 0, so the reader does not expect property values
        // that are not there.
        const int flag = m_pDHProp ? m_nPropFlag : 0;
        ar << flag;
        if (flag) ar << m_pDHProp->m_fValue << m_pDHProp->m_uClass << m_pDHProp->m_strText;
        return;
    }

    // MFC resets the schema number when it is read, so it can be fetched just once for each
    // object.
    UINT schema = ar.GetObjectSchema();
    if (schema == 0xFFFFFFFFu) schema = 3;  // Serialize called directly: the present form
    // Read into a fresh record; a short archive throws and leaves this one as it was.
    CPointArray p;
    // Keeps the present position in case the archive holds a null object for the point.
    p.m_Point = m_Point;
    ar >> p.m_strName >> p.m_strCode >> p.m_uPointType;
    if (p.m_uPointType & HAS_STAKE_ERROR) {
        XYH e;
        ar >> e.x >> e.y >> e.h;
        Put(p.m_pStakeError, e);
    }
    // ReadObject returns a new heap object, so the pointer owns it until its contents have been
    // copied.
    std::unique_ptr<CGPSPoint> point(static_cast<CGPSPoint*>(ar.ReadObject(RUNTIME_CLASS(CGPSPoint))));
    if (point) p.m_Point = *point;

    bool keepAntenna = false, keepProperty = false;
    // Form 2 added the antenna and form 3 the property record. With form 1 both stay null in the
    // temporary, so the swap removes any that this point held.
    if (schema == 2 || schema == 3) {
        if (p.m_uPointType & HAS_ANTENNA)
            p.m_pAntenna = static_cast<CAntType*>(ar.ReadObject(RUNTIME_CLASS(CAntType)));
        if (schema == 3) {
            ar >> p.m_nPropFlag;
            if (p.m_nPropFlag) {
                // Attached to the temporary before its fields are read, so an exception from a
                // short archive still frees it.
                p.m_pDHProp = new stDHProp;
                ar >> p.m_pDHProp->m_fValue >> p.m_pDHProp->m_uClass >> p.m_pDHProp->m_strText;
            }
        }
    } else if (schema != 1) {
        // A form this library does not know: nothing more is read and the rest stays.
        keepAntenna = keepProperty = true;
    }
    // The blocks to be kept move into the temporary, and the final swap brings them back.
    if (keepAntenna) std::swap(p.m_pAntenna, m_pAntenna);
    if (keepProperty) {
        std::swap(p.m_pDHProp, m_pDHProp);
        std::swap(p.m_nPropFlag, m_nPropFlag);
    }
    vSwap(p);
}

// ------------------------------------------------------------------ labelled report

void CPointArray::vWriteFile(CStdioFileEx& file) const {
    LabelWriter w(file);
    // One cleaned type byte is both printed and used to choose the blocks, so the number agrees
    // with what follows. A stake error on code 1 prints as 129, which is 128 + 1.
    const BYTE type = uWritableType();
    w.Label("Point version:", "点的版本:");
    w.Value("%d", 1);
    w.Label("Point name:", "点名:");
    w.Text(m_strName);
    w.Label("Point code:", "代码:");
    w.Text(m_strCode);
    w.Label("Point type:", "点的类型:");
    w.Value("%d", type);
    if (type & HAS_STAKE_ERROR) {
        w.Label("Asstaked error:", "放样点的偏差:");
        w.Label("x:", "x:");
        w.Value("%.3f", m_pStakeError->x);
        w.Label("y:", "y:");
        w.Value("%.3f", m_pStakeError->y);
        w.Label("h:", "h:");
        w.Value("%.3f", m_pStakeError->h);
    }
    m_Point.vWriteFile(file);
    if (type & HAS_ANTENNA) m_pAntenna->vWriteFile(file);
}

BOOL CPointArray::bReadFile(CStdioFileEx& file) {
    LabelReader r(file);
    // Starting from a copy preserves the property record, which the report does not carry.
    CPointArray p(*this);
    r.Version();
    r.Skip();
    r.Text(p.m_strName);
    r.Skip();
    r.Text(p.m_strCode);
    r.Skip();
    r.Byte(p.m_uPointType);
    if (!r.ok()) return FALSE;
    // The record is the whole truth about the blocks: one it does not carry is removed.
    if (p.m_uPointType & HAS_STAKE_ERROR) {
        XYH e;
        // Two skips, one for the stake error heading and one for the "x:" label.
        r.Skip();
        r.Skip();
        r.Double(e.x);
        r.Skip();
        r.Double(e.y);
        r.Skip();
        r.Double(e.h);
        if (!r.ok()) return FALSE;
        Put(p.m_pStakeError, e);
    } else {
        Drop(p.m_pStakeError);
    }
    if (!p.m_Point.bReadFile(file)) return FALSE;
    if (p.m_uPointType & HAS_ANTENNA) {
        // An antenna copied from this point is reused as the target of the read; otherwise an
        // empty one is created first.
        if (!p.m_pAntenna) p.m_pAntenna = new CAntType;
        if (!p.m_pAntenna->bReadFile(file)) return FALSE;
    } else {
        Drop(p.m_pAntenna);
    }
    vSwap(p);
    return TRUE;
}
