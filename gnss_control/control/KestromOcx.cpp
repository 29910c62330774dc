// The control library's module: its module object, its type library and the four module entries.
#include "KestromOcx.h"

#include "KestromOcxIds.h"

CKestromOcxApp theApp;

const GUID _tlid = LIBID_KestromOCXLib;
const WORD _wVerMajor = kKestromOcxVerMajor;
const WORD _wVerMinor = kKestromOcxVerMinor;

namespace {

const platform::com::TypeLibInterface kInterfaces[] = {
    {IID_DKestromOcx, "_DKestromOcx", "Dispatch interface for KestromOcx Control"},
    {IID_DKestromOcxEvents, "_DKestromOcxEvents", "Event interface for KestromOcx Control"},
};
const platform::com::TypeLibInfo kTypeLib = {
    LIBID_KestromOCXLib, kKestromOcxVerMajor, kKestromOcxVerMinor, "KestromOCXLib",
    "KestromOcx ActiveX Control module", "KestromOcx.hlp", kInterfaces, 2};
// The library's type library resource.
const platform::TypeLibResource kTypeLibResource(kTypeLib);

}  // namespace

BOOL CKestromOcxApp::InitInstance() { return COleControlModule::InitInstance(); }

int CKestromOcxApp::ExitInstance() { return COleControlModule::ExitInstance(); }

// Adds the type library and the classes of the library (the control and its property page) to
// the registry.
STDAPI DllRegisterServer() {
    AFX_MANAGE_STATE(_afxModuleAddrThis);
    if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), _tlid)) return ResultFromScode(SELFREG_E_TYPELIB);
    if (!COleObjectFactoryEx::UpdateRegistryAll(TRUE)) return ResultFromScode(SELFREG_E_CLASS);
    return NOERROR;
}

// Removes them again.
STDAPI DllUnregisterServer() {
    AFX_MANAGE_STATE(_afxModuleAddrThis);
    if (!AfxOleUnregisterTypeLib(_tlid, _wVerMajor, _wVerMinor)) return ResultFromScode(SELFREG_E_TYPELIB);
    if (!COleObjectFactoryEx::UpdateRegistryAll(FALSE)) return ResultFromScode(SELFREG_E_CLASS);
    return NOERROR;
}

// DllGetClassObject and DllCanUnloadNow: the class library's standard ones.
IMPLEMENT_OLECONTROL_MODULE_ENTRIES()
