// CMyObArray: an object array that owns and deletes its elements.
#pragma once

#include "PlatformCore.h"

class CMyObArray : public CObArray {
public:
    CMyObArray() = default;
    ~CMyObArray() override;
    CMyObArray(const CMyObArray&) = delete;
    CMyObArray& operator=(const CMyObArray&) = delete;

    // Deletes every element, last first, and empties the array.
    void vRemoveAll();
    // Deletes element i and closes its slot; FALSE for an index outside the array.
    BOOL bRemoveAt(INT_PTR i);
};
