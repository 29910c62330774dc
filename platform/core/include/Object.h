// Run-time classes, dynamic creation and the serialization registry.
#pragma once

#include "Types.h"

// Gives classes an identity at run time. Each class using the macros has one static CRuntimeClass
// record, linked to its base's record through a function, and the virtual GetRuntimeClass() leads
// from an object to its record. Dynamically creatable and serializable classes also register their
// record during static initialization, so that FromName can find it by name.
class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF: not serializable
    CObject* (*m_pfnCreateObject)();
    // Leads one step up the hierarchy; CObject's returns null, which ends the chain.
    CRuntimeClass* (*m_pfnGetBaseClass)();

    // Null for a class with no creator. Creators made by the macros use new, so the caller owns
    // the object.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // A registered serializable or dynamically creatable class by name; null when unknown.
    static CRuntimeClass* FromName(const char* className);
    static void Register(CRuntimeClass* cls);
};

// Marks a schema that loading code accepts in any version (it asks the archive for the stored one).
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    // A derived class without macros of its own reports its base's record, and so its base's
    // answer.
    BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    static CRuntimeClass classCObject;
    static CRuntimeClass* _GetBaseClass() { return nullptr; }
    static CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

namespace platform {
struct ClassRegistrar {
    explicit ClassRegistrar(CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};
}  // namespace platform

// Pastes the name, so RUNTIME_CLASS(CItem) becomes &CItem::classCItem. A name qualified with a
// namespace does not paste into a valid one.
#define RUNTIME_CLASS(cls) (&cls::class##cls)

// Leaves the access public for the members that follow it in the class.
#define DECLARE_DYNAMIC(cls)                              \
public:                                                   \
    static CRuntimeClass class##cls;                      \
    static CRuntimeClass* _GetBaseClass();                \
    static CRuntimeClass* GetThisClass() { return &class##cls; } \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(cls) DECLARE_DYNCREATE(cls)

// The braces fill CRuntimeClass by position, so its field order must match.
#define SUITE_IMPLEMENT_RUNTIME(cls, base, schema, create)                                    \
    CRuntimeClass* cls::_GetBaseClass() { return RUNTIME_CLASS(base); }                       \
    CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), schema, create,     \
                                     &cls::_GetBaseClass};                                    \
    CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

// No creator and no registration: type tests work, but CreateObject returns null.
#define IMPLEMENT_DYNAMIC(cls, base) SUITE_IMPLEMENT_RUNTIME(cls, base, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(cls, base)                                   \
    CObject* cls::CreateObject() { return new cls; }                     \
    SUITE_IMPLEMENT_RUNTIME(cls, base, 0xFFFF, &cls::CreateObject)       \
    static platform::ClassRegistrar _register_##cls(RUNTIME_CLASS(cls));

// Differs from IMPLEMENT_DYNCREATE only in the schema; 0xFFFF here would make IsSerializable
// FALSE. The class needs a default constructor.
#define IMPLEMENT_SERIAL(cls, base, schema)                                              \
    CObject* cls::CreateObject() { return new cls; }                                     \
    SUITE_IMPLEMENT_RUNTIME(cls, base, schema, &cls::CreateObject)                       \
    static platform::ClassRegistrar _register_##cls(RUNTIME_CLASS(cls));
