// CSystemScope: puts a coordinate system in force for the length of one computation and afterwards
// restores the library-wide state exactly (grid shift, current system or none, direct-to-local flag,
// registered new-style system, mode word). Internal to the library.
#pragma once

#include "CoordTypes.h"

class CSystemScope {
public:
    // The record becomes the current system; new-style mode is off for the scope.
    explicit CSystemScope(const SYSTEM_PARAMETERS& system);
    // The system is registered; new-style mode is on for the scope.
    explicit CSystemScope(CDatumNew& system);
    ~CSystemScope();
    CSystemScope(const CSystemScope&) = delete;
    CSystemScope& operator=(const CSystemScope&) = delete;

private:
    void vSave();

    XYH m_Shift;
    bool m_bHadSystem = false;
    SYSTEM_PARAMETERS m_System;
    int m_nDir = 0;
    CDatumNew* m_pNewDatum = nullptr;
    int m_nWorkMode = 0;
};
