// Collections of the class library: arrays, lists and maps with its interfaces.
#pragma once

#include "Archive.h"
#include "Object.h"
#include "Strings.h"

#include <map>
#include <type_traits>
#include <vector>

// Arrays here wrap std::vector, maps wrap std::map, and lists link their own nodes. Lists and maps
// are walked with a POSITION, which is really the address of a list node or map entry; null marks
// the end, and each step hands out the current element while moving the position on. The typed
// pointer templates only add casts over an untyped base. Pointer elements are held, not owned:
// removing them frees the container's storage, not the objects they lead to. Element access does
// no checking, so callers test for range, emptiness or a null position first.
struct PositionTag;
using POSITION = PositionTag*;
// All bits set, so it differs from the null that ends a walk. No method below tests for it, so it
// must not be passed to them as a position.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))

// ------------------------------------------------------------------ arrays

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& o) : CObject(), m_data(o.m_data) {}
    CArray& operator=(const CArray& o) { m_data = o.m_data; return *this; }

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // Gives -1 for an empty array, so a loop running while i <= GetUpperBound() makes no pass;
    // this relies on INT_PTR being signed.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // A negative size counts as 0. Added elements are value-initialized, so numbers start at 0 and
    // pointers at null; growBy has no effect, as std::vector chooses its own growth.
    void SetSize(INT_PTR size, INT_PTR growBy = -1) {
        (void)growBy;
        m_data.resize(static_cast<size_t>(size < 0 ? 0 : size));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); m_data.shrink_to_fit(); }
    const TYPE& GetAt(INT_PTR i) const { return m_data[static_cast<size_t>(i)]; }
    TYPE& GetAt(INT_PTR i) { return m_data[static_cast<size_t>(i)]; }
    void SetAt(INT_PTR i, ARG_TYPE v) { m_data[static_cast<size_t>(i)] = v; }
    TYPE& ElementAt(INT_PTR i) { return m_data[static_cast<size_t>(i)]; }
    const TYPE& operator[](INT_PTR i) const { return m_data[static_cast<size_t>(i)]; }
    TYPE& operator[](INT_PTR i) { return m_data[static_cast<size_t>(i)]; }
    const TYPE* GetData() const { return m_data.data(); }
    // The pointer, like references from GetAt or operator[], is good only until the array
    // reallocates, which adding, inserting or resizing can cause.
    TYPE* GetData() { return m_data.data(); }
    // Fills any gap with value-initialized elements: with 2 elements, i = 5 resizes to 6, leaves 2
    // to 4 at their defaults and stores v at 5.
    void SetAtGrow(INT_PTR i, ARG_TYPE v) {
        if (i >= GetSize()) m_data.resize(static_cast<size_t>(i) + 1);
        m_data[static_cast<size_t>(i)] = v;
    }
    INT_PTR Add(ARG_TYPE v) { m_data.push_back(v); return GetSize() - 1; }
    // Returns the index of the first appended element, which is the size before the call.
    INT_PTR Append(const CArray& o) {
        INT_PTR at = GetSize();
        m_data.insert(m_data.end(), o.m_data.begin(), o.m_data.end());
        return at;
    }
    void Copy(const CArray& o) { if (this != &o) m_data = o.m_data; }
    // An index past the end first pads the array up to i: with 2 elements, i = 5 and count 1, it
    // grows to 5 and the new element lands at 5, giving 6.
    void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR count = 1) {
        if (i > GetSize()) m_data.resize(static_cast<size_t>(i));
        m_data.insert(m_data.begin() + i, static_cast<size_t>(count), v);
    }
    void InsertAt(INT_PTR i, const CArray* o) {
        if (i > GetSize()) m_data.resize(static_cast<size_t>(i));
        m_data.insert(m_data.begin() + i, o->m_data.begin(), o->m_data.end());
    }
    // An index out of range or a count below 1 changes nothing, and a count reaching past the end
    // is cut: with 5 elements, i = 3 and count 10 erase only 3 and 4.
    void RemoveAt(INT_PTR i, INT_PTR count = 1) {
        if (i < 0 || i >= GetSize() || count <= 0) return;
        m_data.erase(m_data.begin() + i, m_data.begin() + std::min<INT_PTR>(GetSize(), i + count));
    }
    // Elements of plain types are stored as their bytes after the count.
    void Serialize(CArchive& ar) override {
        // For other element types this does nothing, so an array of those must override Serialize
        // to be stored at all.
        if constexpr (std::is_trivially_copyable_v<TYPE>) SerializePlain(ar);
    }
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

protected:
    void SerializePlain(CArchive& ar) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_data.size()));
            // Written as one block in memory layout, so byte order and padding are those of the
            // machine: three WORDs give the count and then 6 bytes.
            if (!m_data.empty()) ar.Write(m_data.data(), static_cast<UINT>(m_data.size() * sizeof(TYPE)));
        } else {
            DWORD_PTR n = ar.ReadCount();
            m_data.clear();
            // Reading one element at a time lets the array grow only as data really arrives,
            // whatever count the archive claims. A short read throws, leaving the elements read so
            // far in the array and the old contents gone.
            for (DWORD_PTR k = 0; k < n; ++k) {
                TYPE v;
                if (ar.Read(&v, sizeof v) != sizeof v) throw CArchiveException(CArchiveException::endOfFile);
                m_data.push_back(v);
            }
        }
    }
    std::vector<TYPE> m_data;
};

class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {};

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    // Needed because the inherited version would store the pointers' own bytes, which mean nothing
    // once loaded again.
    void Serialize(CArchive& ar) override;
};

class CStringArray : public CArray<CString, const char*> {
    DECLARE_SERIAL(CStringArray)
public:
    // Declaring Add here hides the inherited one, hence the second overload for const char*. This
    // one copies the CString directly instead of passing through a character pointer.
    INT_PTR Add(const CString& s) { m_data.push_back(s); return GetSize() - 1; }
    INT_PTR Add(const char* s) { m_data.push_back(CString(s)); return GetSize() - 1; }
    void Serialize(CArchive& ar) override;
};

// BASE_CLASS is an array of untyped or base pointers, such as CPtrArray or CObArray, and TYPE is
// the pointer type callers see.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    // Returns the base's own slot seen as a TYPE, so assigning through it changes the array. The
    // bits are reinterpreted without adjustment, whereas GetAt converts with static_cast; the two
    // agree only if the stored base pointer and the TYPE pointer hold the same address.
    TYPE& ElementAt(INT_PTR i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
    void SetAt(INT_PTR i, TYPE p) { BASE_CLASS::SetAt(i, p); }
    void SetAtGrow(INT_PTR i, TYPE p) { BASE_CLASS::SetAtGrow(i, p); }
    INT_PTR Add(TYPE p) { return BASE_CLASS::Add(p); }
    void InsertAt(INT_PTR i, TYPE p, INT_PTR count = 1) { BASE_CLASS::InsertAt(i, p, count); }
    TYPE operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
};

// ------------------------------------------------------------------ lists

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    CList() = default;
    CList(const CList& o) : CObject() { for (Node* n = o.m_head; n; n = n->next) AddTail(n->data); }
    CList& operator=(const CList& o) {
        if (this != &o) {
            RemoveAll();
            for (Node* n = o.m_head; n; n = n->next) AddTail(n->data);
        }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }
    TYPE& GetHead() { return m_head->data; }
    const TYPE& GetHead() const { return m_head->data; }
    TYPE& GetTail() { return m_tail->data; }
    const TYPE& GetTail() const { return m_tail->data; }
    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    // Returns the element at p and then moves p on, to null after the last, so p must not be null
    // on entry. To remove the element just returned, keep a copy of p from before the call.
    TYPE& GetNext(POSITION& p) { Node* n = N(p); p = Pos(n->next); return n->data; }
    const TYPE& GetNext(POSITION& p) const { Node* n = N(p); p = Pos(n->next); return n->data; }
    TYPE& GetPrev(POSITION& p) { Node* n = N(p); p = Pos(n->prev); return n->data; }
    const TYPE& GetPrev(POSITION& p) const { Node* n = N(p); p = Pos(n->prev); return n->data; }
    TYPE& GetAt(POSITION p) { return N(p)->data; }
    const TYPE& GetAt(POSITION p) const { return N(p)->data; }
    void SetAt(POSITION p, ARG_TYPE v) { N(p)->data = v; }

    POSITION AddHead(ARG_TYPE v) { return InsertBefore(GetHeadPosition(), v); }
    POSITION AddTail(ARG_TYPE v) { return InsertAfter(GetTailPosition(), v); }
    void AddTail(const CList* o) { for (Node* n = o->m_head; n; n = n->next) AddTail(n->data); }
    // Walks the other list from its tail so that its order survives: putting [1, 2] before [3]
    // adds 2, then 1, and gives [1, 2, 3].
    void AddHead(const CList* o) { for (Node* n = o->m_tail; n; n = n->prev) AddHead(n->data); }
    // A null position means the front of the list, which is how AddHead also works on an empty
    // list.
    POSITION InsertBefore(POSITION p, ARG_TYPE v) {
        Node* at = N(p);
        Node* n = new Node{at, at ? at->prev : m_tail, TYPE(v)};
        // Replaces the links set for a null position, so the new node goes before the old head; in
        // an empty list both links are null and the next two lines make it head and tail at once.
        if (!at) n->prev = nullptr, n->next = m_head;
        if (n->prev) n->prev->next = n; else m_head = n;
        if (n->next) n->next->prev = n; else m_tail = n;
        ++m_count;
        return Pos(n);
    }
    // A null position means the end of the list. In [A, B], inserting X after A links X to B and
    // A, then redirects A's next and B's prev to X.
    POSITION InsertAfter(POSITION p, ARG_TYPE v) {
        Node* at = N(p);
        Node* n = new Node{at ? at->next : nullptr, at, TYPE(v)};
        if (!at) n->next = nullptr, n->prev = m_tail;
        if (n->prev) n->prev->next = n; else m_head = n;
        if (n->next) n->next->prev = n; else m_tail = n;
        ++m_count;
        return Pos(n);
    }
    // The value is copied out before its node is deleted. The list must not be empty.
    TYPE RemoveHead() { TYPE v = m_head->data; RemoveAt(Pos(m_head)); return v; }
    TYPE RemoveTail() { TYPE v = m_tail->data; RemoveAt(Pos(m_tail)); return v; }
    // Null is ignored. Only the removed node's position becomes invalid; positions of other
    // elements stay usable.
    void RemoveAt(POSITION p) {
        Node* n = N(p);
        if (!n) return;
        if (n->prev) n->prev->next = n->next; else m_head = n->next;
        if (n->next) n->next->prev = n->prev; else m_tail = n->prev;
        delete n;
        --m_count;
    }
    void RemoveAll() {
        while (m_head) {
            Node* n = m_head->next;
            delete m_head;
            m_head = n;
        }
        m_tail = nullptr;
        m_count = 0;
    }
    // The search starts behind the given position, so passing the last result finds the next
    // duplicate: in [7, 3, 7], Find(7) gives the first element and Find(7, first) the third.
    POSITION Find(ARG_TYPE v, POSITION after = nullptr) const {
        for (Node* n = after ? N(after)->next : m_head; n; n = n->next)
            if (n->data == v) return Pos(n);
        return nullptr;
    }
    // Walks from the head, so the cost grows with the index; an index outside 0 to count - 1 gives
    // null.
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index-- > 0) n = n->next;
        return Pos(n);
    }

private:
    static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    // Kept in step with the links by each insertion and removal: it is 0 exactly when m_head and
    // m_tail are null.
    INT_PTR m_count = 0;
};

class CObList : public CList<CObject*, CObject*> {};
class CPtrList : public CList<void*, void*> {};
class CStringList : public CList<CString, const CString&> {};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    // The same reinterpretation of the stored slot as in CTypedPtrArray, with the same condition
    // on addresses; assigning through the reference replaces the pointer in the list.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE& GetNext(POSITION& p) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(p)); }
    TYPE& GetPrev(POSITION& p) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(p)); }
    TYPE& GetAt(POSITION p) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(p)); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    POSITION AddHead(TYPE p) { return BASE_CLASS::AddHead(p); }
    POSITION AddTail(TYPE p) { return BASE_CLASS::AddTail(p); }
};

// ------------------------------------------------------------------ maps

// Keys are kept in order, so iteration is repeatable.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_map.empty(); }
    // On a miss, value keeps what it held and no entry is added, unlike operator[]. The key is
    // converted to KEY first, so string maps search by CString and not by character pointer.
    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        auto it = m_map.find(KEY(key));
        if (it == m_map.end()) return FALSE;
        value = it->second;
        return TRUE;
    }
    // A missing key is inserted with a value-initialized value, so merely reading through this can
    // raise the count; use Lookup to test for a key.
    VALUE& operator[](ARG_KEY key) { return m_map[KEY(key)]; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_map[KEY(key)] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_map.erase(KEY(key)) > 0; }
    void RemoveAll() { m_map.clear(); }
    POSITION GetStartPosition() const {
        // The address of a std::map entry stays the same while others are added or removed, so it
        // can serve as a position. The const_cast only fits it into POSITION; GetNextAssoc reads
        // it as const again.
        return m_map.empty() ? nullptr : reinterpret_cast<POSITION>(const_cast<Entry*>(&*m_map.begin()));
    }
    void GetNextAssoc(POSITION& p, KEY& key, VALUE& value) const {
        const Entry* e = reinterpret_cast<const Entry*>(p);
        key = e->first;
        value = e->second;
        // The next entry is found by key, since a position holds no iterator: with keys 2, 5 and
        // 9, a position at 5 moves to 9. The entry at p must still exist when the call is made;
        // afterwards the one just returned may be removed, as p has already moved past it.
        auto it = m_map.upper_bound(e->first);
        p = it == m_map.end() ? nullptr : reinterpret_cast<POSITION>(const_cast<Entry*>(&*it));
    }

private:
    using Entry = typename std::map<KEY, VALUE>::value_type;
    std::map<KEY, VALUE> m_map;
};

class CMapStringToString : public CMap<CString, const char*, CString, const char*> {};
class CMapStringToPtr : public CMap<CString, const char*, void*, void*> {};
class CMapStringToOb : public CMap<CString, const char*, CObject*, CObject*> {};
// Keys sort by address, so the order of a walk depends on where the objects lie in memory.
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
