/*
 * Carries a pair of points and its use type in two forms, a binary archive record and a labelled
 * text block. Both forms put the use type first, then the measured point, then the known point, so
 * reading and writing must change together. Both readers gather the whole pair before they touch
 * the object, so a read that breaks off leaves the old pair in place.
 */
#include "PointPair.h"

#include "RecordText.h"
#include "StdioFileEx.h"

#include <memory>

using namespace record_text;

IMPLEMENT_SERIAL(CPointPair, CObject, VERSIONABLE_SCHEMA | 1)

CPointPair::CPointPair() : m_uUseType(USE_NONE) {}

CPointPair::CPointPair(const CPointArray& measured, const CPointArray& known, BYTE useType)
    : m_MeasuredPoint(measured), m_KnownPoint(known), m_uUseType(useType) {}

CPointPair::CPointPair(const CPointPair& other)
    : CObject(), m_MeasuredPoint(other.m_MeasuredPoint), m_KnownPoint(other.m_KnownPoint),
      m_uUseType(other.m_uUseType) {}

CPointPair& CPointPair::operator=(const CPointPair& other) {
    m_MeasuredPoint = other.m_MeasuredPoint;
    m_KnownPoint = other.m_KnownPoint;
    m_uUseType = other.m_uUseType;
    return *this;
}

void CPointPair::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_uUseType;
        ar.WriteObject(&m_MeasuredPoint);
        ar.WriteObject(&m_KnownPoint);
        return;
    }
    BYTE use = 0;
    ar >> use;
    // The unique_ptr frees the object even if a later read throws. A null result leaves that point
    // as it was.
    std::unique_ptr<CPointArray> measured(static_cast<CPointArray*>(ar.ReadObject(RUNTIME_CLASS(CPointArray))));
    CPointArray* knownRaw = static_cast<CPointArray*>(ar.ReadObject(RUNTIME_CLASS(CPointArray)));
    // An archive may refer back to the object it has just given us: own it once.
    std::unique_ptr<CPointArray> known(knownRaw == measured.get() ? nullptr : knownRaw);
    m_uUseType = use;
    if (measured) m_MeasuredPoint = *measured;
    if (knownRaw) m_KnownPoint = *knownRaw;
}

void CPointPair::vWriteFile(CStdioFileEx& file) const {
    LabelWriter w(file);
    w.Label("Point pair version:", "校正点对的版本:");
    w.Value("%d", 1);
    w.Label("Point pair type:", "校正点对的类型:");
    w.Value("%d", m_uUseType);
    m_MeasuredPoint.vWriteFile(file);
    m_KnownPoint.vWriteFile(file);
}

BOOL CPointPair::bReadFile(CStdioFileEx& file) {
    LabelReader r(file);
    CPointPair p(*this);
    // The first failure makes r refuse every later read, so the one ok() test below covers
    // version, label and type.
    r.Version();
    r.Skip();
    r.Byte(p.m_uUseType);
    if (!r.ok()) return FALSE;
    if (!p.m_MeasuredPoint.bReadFile(file) || !p.m_KnownPoint.bReadFile(file)) return FALSE;
    *this = p;
    return TRUE;
}
