/*
 * Deletes owned objects before their slots go; clearing walks backwards and nulls each slot until
 * RemoveAll empties the array.
 */
#include "MyObArray.h"

CMyObArray::~CMyObArray() { vRemoveAll(); }

void CMyObArray::vRemoveAll() {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        delete GetAt(i);
        SetAt(i, nullptr);
    }
    RemoveAll();
}

BOOL CMyObArray::bRemoveAt(INT_PTR i) {
    if (i < 0 || i >= GetSize()) return FALSE;
    delete GetAt(i);
    RemoveAt(i);
    return TRUE;
}
