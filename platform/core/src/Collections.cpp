/*
 * Stores and loads the two array classes as a count followed by the elements in order, replacing
 * the former contents on loading.
 */
#include "Collections.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

void CObArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_data.size()));
        for (CObject* ob : m_data) ar << ob;
    } else {
        DWORD_PTR n = ar.ReadCount();
        m_data.clear();
        // A null class filter accepts objects of whatever class the archive names, and null
        // elements too.
        for (DWORD_PTR i = 0; i < n; ++i) m_data.push_back(ar.ReadObject(nullptr));
    }
}

void CStringArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_data.size()));
        for (const CString& s : m_data) ar << s;
    } else {
        DWORD_PTR n = ar.ReadCount();
        m_data.clear();
        for (DWORD_PTR i = 0; i < n; ++i) {
            CString s;
            ar >> s;
            m_data.push_back(s);
        }
    }
}
