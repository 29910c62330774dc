/*
 * Keeps runtime class records: a registry maps class names to them, and IsDerivedFrom climbs from
 * a record to its bases through the function pointer each one carries.
 */
#include "Archive.h"
#include "Object.h"

#include <cstring>
#include <map>
#include <string>

namespace {
// The map is built on first use, so a registration made during static initialization of another
// file still finds it ready.
std::map<std::string, CRuntimeClass*>& Registry() {
    static std::map<std::string, CRuntimeClass*> registry;
    return registry;
}
}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                       &CObject::_GetBaseClass};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == base) return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className) {
    if (!className) return nullptr;
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : it->second;
}

void CRuntimeClass::Register(CRuntimeClass* cls) { Registry()[cls->m_lpszClassName] = cls; }
