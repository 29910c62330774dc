// The receiver control. So far it has its registration, its window and its two events; the
// receiver set-up, the data path and the dispatch interface's methods fill it in later.
#pragma once

#include "PlatformUi.h"

class CKestromOcxCtrl : public COleControl {
    DECLARE_DYNCREATE(CKestromOcxCtrl)
public:
    CKestromOcxCtrl();

    // Events of _DKestromOcxEvents: a new position, a complete satellite table.
    enum { eventidOnUpdate = 1L, eventidOnUpdateSat = 2L };
    void FireOnUpdate() { FireEvent(eventidOnUpdate, EVENT_PARAM(VTS_NONE)); }
    void FireOnUpdateSat() { FireEvent(eventidOnUpdateSat, EVENT_PARAM(VTS_NONE)); }

    // Dispatch methods
    // (declared by the dispatch interface's own files; the dispatch map is in KestromOcxDispatch.cpp)
    // End of dispatch methods

protected:
    ~CKestromOcxCtrl() override;

    void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) override;
    void DoPropExchange(CPropExchange* pPX) override;
    void OnResetState() override;
    HRESULT GetClassID(LPCLSID pclsid) override;
    UINT GetUserTypeNameID() override;
    DWORD GetMiscStatus() override;

    DECLARE_OLECREATE_EX(CKestromOcxCtrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
};
