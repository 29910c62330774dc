/*
 * Streams values, strings, counts and object graphs to or from a CFile through one buffer, in a
 * tagged binary format. An archive either loads or stores, and using it the other way throws.
 * Classes and objects share one numbering, given in order of first appearance, with 0 for null; a
 * repeat is written as its number alone. Storing keeps the numbers in a map keyed by address,
 * loading in an array, and both must add entries in the same order or later references point to
 * the wrong item. Stored data reaches the file when the buffer fills or on Flush, Close or
 * destruction.
 */
#include "Archive.h"

#include <cstring>

namespace {
constexpr WORD kNullTag = 0;
// Tested before the class bit wherever a tag is examined, because 0xFFFF has that bit set too.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000u;
// Announces that a 32-bit tag follows. Indexes below 0x7FFF fit in the 16-bit form; 0x7FFF with
// the class bit would read as kNewClassTag.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_pFile(file), m_nMode(mode), m_buf(static_cast<size_t>(bufferSize < 128 ? 128 : bufferSize)) {
    if (IsLoading()) {
        // The store map starts empty and numbers from 1, so this entry makes both sides agree: the
        // first class is 1 and its first object 2.
        m_loadArray.push_back(nullptr);  // index 0: the null object
        m_loadIsClass.push_back(false);
    }
}

CArchive::~CArchive() {
    if (!m_closed && IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
        // An exception leaving a destructor would end the program, so a failed last write is
        // swallowed. Call Close first to learn of it.
        try {
            Flush();
        } catch (...) {
        }
    }
}

void CArchive::Fail(int cause) const {
    throw CArchiveException(cause, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

// The parameter is the direction the caller needs. A mismatch throws before any buffer state is
// touched.
void CArchive::Ensure(bool loading) const {
    if (loading && !IsLoading()) Fail(CArchiveException::writeOnly);
    if (!loading && IsLoading()) Fail(CArchiveException::readOnly);
}

// Storing writes out the pending bytes. Loading moves the file back so that its position matches
// what was actually consumed: with 128 bytes buffered and 28 used, it seeks by -100.
void CArchive::Flush() {
    if (IsStoring()) {
        if (m_pos > 0 && m_pFile) m_pFile->Write(m_buf.data(), static_cast<UINT>(m_pos));
        m_pos = 0;
        if (m_pFile) m_pFile->Flush();
    } else if (m_pFile && m_len > m_pos) {
        // Give the unread buffered bytes back to the file.
        m_pFile->Seek(-static_cast<LONGLONG>(m_len - m_pos), CFile::current);
        m_pos = m_len = 0;
    }
}

void CArchive::Close() {
    if (m_closed) return;
    // Flush may throw, and m_closed is then still false, so the destructor tries the flush again.
    Flush();
    m_closed = true;
}

// Marks the archive closed without flushing; bytes still in the buffer are dropped, as the
// destructor then skips its flush too.
void CArchive::Abort() { m_closed = true; }

void CArchive::FillBuffer() {
    m_len = m_pFile ? m_pFile->Read(m_buf.data(), static_cast<UINT>(m_buf.size())) : 0;
    m_pos = 0;
}

// Copies from the buffer and refills it as often as needed. The result is below count only when
// the file has no more data; Need turns that case into an endOfFile exception.
UINT CArchive::Read(void* buffer, UINT count) {
    Ensure(true);
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_pos >= m_len) {
            FillBuffer();
            if (m_len == 0) break;
        }
        size_t n = std::min<size_t>(count - done, m_len - m_pos);
        std::memcpy(out + done, m_buf.data() + m_pos, n);
        m_pos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::Need(void* buffer, UINT count) {
    if (Read(buffer, count) != count) Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
    Ensure(false);
    const BYTE* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        // A full buffer is written only when more bytes arrive, so data that exactly fills it
        // stays pending until the next Write or Flush.
        if (m_pos == m_buf.size()) {
            m_pFile->Write(m_buf.data(), static_cast<UINT>(m_pos));
            m_pos = 0;
        }
        size_t n = std::min<size_t>(count, m_buf.size() - m_pos);
        std::memcpy(m_buf.data() + m_pos, in, n);
        m_pos += n;
        in += n;
        count -= static_cast<UINT>(n);
    }
}

// The length takes the shortest of three forms: 10 is one byte, 300 is 0xFF and a WORD, 70000 is
// 0xFF, 0xFFFF and 32 bits. The WORD form stops below 0xFFFE because ReadStringLength takes that
// value as the UTF-16 marker.
void CArchive::WriteString(const CString& s) {
    DWORD len = static_cast<DWORD>(s.GetLength());
    if (len < 255) {
        *this << static_cast<BYTE>(len);
    } else if (len < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(len);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<unsigned int>(len);
    }
    Write(s.GetString(), len);
}

namespace {
// Reads one length in the string form; sets wide when the UTF-16 marker 0xFFFE precedes it.
DWORD ReadStringLength(CArchive& ar, bool& wide) {
    BYTE b;
    ar >> b;
    if (b < 0xFF) return b;
    WORD w;
    ar >> w;
    if (w == 0xFFFE) {
        wide = true;
        // After the marker the length starts over from its one-byte form: 0xFF, 0xFFFE, 5 means
        // five UTF-16 units.
        return ReadStringLength(ar, wide);
    }
    if (w < 0xFFFF) return w;
    unsigned int d;
    ar >> d;
    return d;
}

// Appends one code point in one to four bytes; 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

CString CArchive::ReadStringValue() {
    bool wide = false;
    DWORD len = ReadStringLength(*this, wide);
    if (!wide) {
        std::string s;
        // Read in pieces so that a corrupt length cannot allocate far beyond the file.
        char chunk[4096];
        while (len > 0) {
            UINT n = len < sizeof chunk ? len : static_cast<UINT>(sizeof chunk);
            Need(chunk, n);
            s.append(chunk, n);
            len -= n;
        }
        return CString(std::move(s));
    }
    std::string s;
    for (DWORD i = 0; i < len; ++i) {
        WORD u;
        *this >> u;
        unsigned cp = u;
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < len) {
            WORD lo;
            *this >> lo;
            // The length counts UTF-16 units, not characters, so the second half of a pair uses up
            // one more. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            ++i;
            cp = 0x10000 + ((u - 0xD800u) << 10) + (lo - 0xDC00u);
        }
        AppendUtf8(s, cp);
    }
    return CString(std::move(s));
}

void CArchive::WriteCount(DWORD_PTR count) {
    // 0xFFFF is the escape for the 32-bit form, so 65534 is the largest count in a single WORD;
    // 65535 itself already takes the long form.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
    } else {
        *this << static_cast<WORD>(0xFFFF) << static_cast<unsigned int>(count);
    }
}

DWORD_PTR CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) return w;
    unsigned int d;
    *this >> d;
    return d;
}

// Writes a known class as its number with the class bit set, and a new one as schema, name length
// and name, after which it takes the next number. A second object of class 1 thus starts with
// 0x8001.
void CArchive::WriteClass(const CRuntimeClass* cls) {
    Ensure(false);
    if (!cls || cls->m_wSchema == 0xFFFF) Fail(CArchiveException::badClass);
    auto it = m_storeMap.find(cls);
    if (it != m_storeMap.end()) {
        DWORD index = it->second;
        if (index < kBigObjectTag)
            *this << static_cast<WORD>(kClassTag | index);
        else
            *this << kBigObjectTag << static_cast<unsigned int>(kBigClassTag | index);
        return;
    }
    *this << kNewClassTag;
    WORD nameLen = static_cast<WORD>(std::strlen(cls->m_lpszClassName));
    *this << static_cast<WORD>(cls->m_wSchema & 0xFFFF) << nameLen;
    Write(cls->m_lpszClassName, nameLen);
    DWORD index = static_cast<DWORD>(m_storeMap.size() + 1);
    if (index > kMaxMapCount) Fail(CArchiveException::badIndex);
    m_storeMap[cls] = index;
}

void CArchive::WriteObject(const CObject* ob) {
    Ensure(false);
    if (!ob) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so each stored object must stay alive until storing ends;
    // another one created at a freed address would be written as a reference to the old.
    auto it = m_storeMap.find(ob);
    if (it != m_storeMap.end()) {
        DWORD index = it->second;
        if (index < kBigObjectTag)
            *this << static_cast<WORD>(index);
        else
            *this << kBigObjectTag << static_cast<unsigned int>(index);
        return;
    }
    WriteClass(ob->GetRuntimeClass());
    // Taken after WriteClass, which may itself have added an entry.
    DWORD index = static_cast<DWORD>(m_storeMap.size() + 1);
    if (index > kMaxMapCount) Fail(CArchiveException::badIndex);
    // Entered before Serialize, so an object that refers back to itself, directly or through
    // others, is written as a reference instead of recursing without end.
    m_storeMap[ob] = index;
    const_cast<CObject*>(ob)->Serialize(*this);
}

namespace {
// Brings short and long tags to one 32-bit form with the class bit on top: 0x8001 becomes
// 0x80000001. The raw tag is handed back as well, since kNewClassTag can be told only from that.
DWORD ReadTag(CArchive& ar, WORD& tag) {
    ar >> tag;
    if (tag == kBigObjectTag) {
        unsigned int d;
        ar >> d;
        return d;
    }
    return (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
}
}  // namespace

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* required, UINT* schema) {
    Ensure(true);
    WORD tag;
    DWORD obTag = ReadTag(*this, tag);
    return LoadClass(tag, obTag, required, schema);
}

CRuntimeClass* CArchive::LoadClass(WORD tag, DWORD obTag, const CRuntimeClass* required, UINT* schema) {
    CRuntimeClass* cls = nullptr;
    UINT stored = 0;
    if (tag == kNewClassTag) {
        WORD wSchema, nameLen;
        *this >> wSchema >> nameLen;
        // Leaves room for the terminator in name and refuses a corrupt length before reading.
        if (nameLen == 0 || nameLen >= 64) Fail(CArchiveException::badClass);
        char name[64];
        Need(name, nameLen);
        name[nameLen] = 0;
        cls = CRuntimeClass::FromName(name);
        if (!cls) Fail(CArchiveException::badClass);
        stored = wSchema;
        // A class without VERSIONABLE_SCHEMA must match the stored schema exactly; a versionable
        // one accepts other values and can ask for them through GetObjectSchema.
        if (!(cls->m_wSchema & VERSIONABLE_SCHEMA) && (cls->m_wSchema & 0xFFFF) != wSchema)
            Fail(CArchiveException::badSchema);
        m_loadArray.push_back(cls);
        m_loadIsClass.push_back(true);
        m_loadSchema[cls] = wSchema;
    } else if (obTag & kBigClassTag) {
        DWORD index = obTag & ~kBigClassTag;
        // The flag array keeps an object's number from being used as a class, which would cast the
        // pointer to the wrong type.
        if (index == 0 || index >= m_loadArray.size() || !m_loadIsClass[index])
            Fail(CArchiveException::badIndex);
        cls = static_cast<CRuntimeClass*>(const_cast<void*>(m_loadArray[index]));
        stored = m_loadSchema[cls];
    } else {
        Fail(CArchiveException::badIndex);
    }
    if (required && !cls->IsDerivedFrom(required)) Fail(CArchiveException::badClass);
    if (schema) *schema = stored;
    return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* required) {
    Ensure(true);
    WORD tag;
    DWORD obTag = ReadTag(*this, tag);
    if (tag != kNewClassTag && !(obTag & kBigClassTag)) {
        // A reference to an object already loaded (0: null).
        if (obTag >= m_loadArray.size() || m_loadIsClass[obTag]) Fail(CArchiveException::badIndex);
        CObject* ob = static_cast<CObject*>(const_cast<void*>(m_loadArray[obTag]));
        if (ob && required && !ob->IsKindOf(required)) Fail(CArchiveException::badClass);
        return ob;
    }
    UINT schema = 0;
    CRuntimeClass* cls = LoadClass(tag, obTag, required, &schema);
    CObject* ob = cls->CreateObject();
    if (!ob) Fail(CArchiveException::badClass);
    size_t slot = m_loadArray.size();
    // Registered before Serialize, mirroring WriteObject: nested objects then get the following
    // numbers, and references back to this one resolve while it is still loading.
    m_loadArray.push_back(ob);
    m_loadIsClass.push_back(false);
    // Nested ReadObject calls overwrite the current schema, so the outer object's value is put
    // back afterwards.
    UINT saved = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        ob->Serialize(*this);
    } catch (...) {
        // The slot is kept so that the numbering does not shift, but emptied so that it does not
        // point to the deleted object.
        m_loadArray[slot] = nullptr;
        delete ob;
        m_nObjectSchema = saved;
        throw;
    }
    m_nObjectSchema = saved;
    return ob;
}

// Gives the schema once per object: reading it resets the value, and a second call returns
// 0xFFFFFFFF.
UINT CArchive::GetObjectSchema() {
    UINT s = m_nObjectSchema;
    m_nObjectSchema = 0xFFFFFFFF;
    return s;
}
