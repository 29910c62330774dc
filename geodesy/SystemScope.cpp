#include "SystemScope.h"

#include "CurrentSystem.h"

void CSystemScope::vSave() {
    m_Shift = SetShiftPar(0.0, 0.0, 0.0);
    // The library reports "no current system" through a semi-major axis of -1.
    m_bHadSystem = fGetDA() != -1.0;
    m_System = vGetCurSystem();
    m_nDir = bGetDir();
    m_pNewDatum = pSetNewDatum(nullptr);
    pSetNewDatum(m_pNewDatum);
    m_nWorkMode = nGetWorkMode();
}

CSystemScope::CSystemScope(const SYSTEM_PARAMETERS& system) {
    vSave();
    SetSystem(system);
    vSetUseNewDatum(0);
}

CSystemScope::CSystemScope(CDatumNew& system) {
    vSave();
    pSetNewDatum(&system);
    vSetUseNewDatum(1);
}

CSystemScope::~CSystemScope() {
    if (m_bHadSystem)
        SetSystem(m_System);
    else
        DeleteSysPar();
    vSetDir(m_nDir);  // installing a system may have cleared it
    pSetNewDatum(m_pNewDatum);
    vSetWorkMode(m_nWorkMode);
    SetShiftPar(m_Shift);
}
