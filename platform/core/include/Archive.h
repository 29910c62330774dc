// CArchive: the class library's serialization archive, byte for byte.
// Numbers are little-endian. A string is its length (one byte below 255, else 0xFF and 16 bits
// below 0xFFFE, else 0xFF 0xFFFF and 32 bits) and its bytes. A count is 16 bits, else 0xFFFF and
// 32 bits. Objects carry class tags: a new class 0xFFFF, schema, name length and name; a known class
// 0x8000 | index; an object already written its index; classes and objects are numbered together
// from 1 in the order first written; 0 is the null object.
#pragma once

#include "Exceptions.h"
#include "Files.h"
#include "Object.h"
#include "Strings.h"

#include <map>
#include <type_traits>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }
    void Flush();
    void Close();
    void Abort();

    // Raw bytes. Read returns the count read (fewer at the end of the file).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    CArchive& operator<<(BYTE v) { return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(signed char v) { return Put(v); }
    CArchive& operator<<(WORD v) { return Put(v); }
    CArchive& operator<<(short v) { return Put(v); }
    CArchive& operator<<(int v) { return Put(v); }
    CArchive& operator<<(unsigned int v) { return Put(v); }
    CArchive& operator<<(LONGLONG v) { return Put(v); }
    CArchive& operator<<(ULONGLONG v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(bool v) { return Put(static_cast<BYTE>(v ? 1 : 0)); }
    CArchive& operator<<(const CString& s) { WriteString(s); return *this; }
    CArchive& operator<<(const char* s) { WriteString(CString(s)); return *this; }
    CArchive& operator<<(const CObject* ob) { WriteObject(ob); return *this; }

    CArchive& operator>>(BYTE& v) { return Get(v); }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(signed char& v) { return Get(v); }
    CArchive& operator>>(WORD& v) { return Get(v); }
    CArchive& operator>>(short& v) { return Get(v); }
    CArchive& operator>>(int& v) { return Get(v); }
    CArchive& operator>>(unsigned int& v) { return Get(v); }
    CArchive& operator>>(LONGLONG& v) { return Get(v); }
    CArchive& operator>>(ULONGLONG& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(bool& v) { BYTE b; Get(b); v = b != 0; return *this; }
    CArchive& operator>>(CString& s) { s = ReadStringValue(); return *this; }
    CArchive& operator>>(CObject*& ob) { ob = ReadObject(nullptr); return *this; }

    void WriteString(const CString& s);
    CString ReadStringValue();
    void WriteCount(DWORD_PTR count);
    DWORD_PTR ReadCount();

    // Objects with class tags. ReadObject checks the class against required (when given) and
    // throws CArchiveException badClass, badSchema or badIndex on a bad stream.
    void WriteObject(const CObject* ob);
    CObject* ReadObject(const CRuntimeClass* required);
    void WriteClass(const CRuntimeClass* cls);
    CRuntimeClass* ReadClass(const CRuntimeClass* required = nullptr, UINT* schema = nullptr);
    // The schema stored with the object being loaded; valid inside its Serialize.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

    void* m_pDocument = nullptr;

private:
    template <class T>
    CArchive& Put(T v) {
        Write(&v, sizeof v);  // the host is little-endian, as the format
        return *this;
    }
    template <class T>
    CArchive& Get(T& v) {
        Need(&v, sizeof v);
        return *this;
    }
    void Need(void* buffer, UINT count);
    CRuntimeClass* LoadClass(WORD tag, DWORD obTag, const CRuntimeClass* required, UINT* schema);
    void FillBuffer();
    void Ensure(bool loading) const;
    [[noreturn]] void Fail(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buf;
    size_t m_pos = 0;   // next byte in the buffer
    size_t m_len = 0;   // bytes held in the buffer (loading)
    bool m_closed = false;
    UINT m_nObjectSchema = 0xFFFFFFFF;

    std::map<const void*, DWORD> m_storeMap;   // classes and objects written -> index
    std::vector<const void*> m_loadArray;      // index -> class or object loaded (0: null)
    std::vector<bool> m_loadIsClass;
    std::map<const CRuntimeClass*, UINT> m_loadSchema;
};

// Reads an object of class T (or derived) written with operator<< of a CObject pointer.
template <class T>
CArchive& operator>>(CArchive& ar, T*& ob)
    requires(std::is_base_of_v<CObject, T> && !std::is_same_v<T, CObject>)
{
    ob = static_cast<T*>(ar.ReadObject(T::GetThisClass()));
    return ar;
}
