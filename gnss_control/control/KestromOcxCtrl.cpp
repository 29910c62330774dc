#include "KestromOcxCtrl.h"

#include "KestromOcx.h"
#include "KestromOcxIds.h"

IMPLEMENT_DYNCREATE(CKestromOcxCtrl, COleControl)

// The class factory under the class id shared with the host.
const GUID CKestromOcxCtrl::guid = CLSID_KestromOcx;
CKestromOcxCtrl::CKestromOcxCtrlFactory CKestromOcxCtrl::factory(CKestromOcxCtrl::guid, RUNTIME_CLASS(CKestromOcxCtrl),
                                                                 FALSE, kKestromOcxProgId);

namespace {
// Activate when visible, set client site first, inside-out, cannot link inside, recompose on resize.
constexpr DWORD kKestromOcxOleMisc = 0x20191;
constexpr UINT IDS_KESTROMOCX = 1;
constexpr UINT IDB_KESTROMOCX = 1;
}  // namespace

BOOL CKestromOcxCtrl::CKestromOcxCtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (bRegister)
        return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, "KestromOcx Control",
                                          IDB_KESTROMOCX, afxRegApartmentThreading, kKestromOcxOleMisc, _tlid,
                                          _wVerMajor, _wVerMinor);
    return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
}

BEGIN_DISPATCH_MAP(CKestromOcxCtrl, COleControl)
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CKestromOcxCtrl, COleControl)
    EVENT_CUSTOM_ID("OnUpdate", eventidOnUpdate, FireOnUpdate, VTS_NONE)
    EVENT_CUSTOM_ID("OnUpdateSat", eventidOnUpdateSat, FireOnUpdateSat, VTS_NONE)
END_EVENT_MAP()

CKestromOcxCtrl::CKestromOcxCtrl() { InitializeIIDs(&IID_DKestromOcx, &IID_DKestromOcxEvents); }

CKestromOcxCtrl::~CKestromOcxCtrl() = default;

void CKestromOcxCtrl::OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) {
    COleControl::OnDraw(pdc, rcBounds, rcInvalid);
}

void CKestromOcxCtrl::DoPropExchange(CPropExchange* pPX) {
    ExchangeVersion(pPX, MAKELONG(_wVerMinor, _wVerMajor));
    COleControl::DoPropExchange(pPX);
}

void CKestromOcxCtrl::OnResetState() { COleControl::OnResetState(); }

HRESULT CKestromOcxCtrl::GetClassID(LPCLSID pclsid) {
    if (!pclsid) return E_POINTER;
    *pclsid = guid;
    return S_OK;
}

UINT CKestromOcxCtrl::GetUserTypeNameID() { return IDS_KESTROMOCX; }

DWORD CKestromOcxCtrl::GetMiscStatus() { return kKestromOcxOleMisc; }
