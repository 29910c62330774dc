/*
 * Gives the control an empty property page: the factory object creates it and registers its class,
 * and the constructor only passes the dialog and caption ids to the base class.
 */
#include "KestromOcxPropPage.h"

#include "KestromOcxIds.h"

IMPLEMENT_DYNCREATE(CKestromOcxPropPage, COlePropertyPage)

const GUID CKestromOcxPropPage::guid = CLSID_KestromOcxPropPage;
CKestromOcxPropPage::CKestromOcxPropPageFactory CKestromOcxPropPage::factory(
    CKestromOcxPropPage::guid, RUNTIME_CLASS(CKestromOcxPropPage), FALSE, kKestromOcxPropPageProgId);

namespace {
// Equal to the dialog id IDD without conflict, as strings and dialogs are separate resource types.
constexpr UINT IDS_KESTROMOCX_PPG_CAPTION = 200;
}

// The page is registered by its class id alone, and removed the same way.
BOOL CKestromOcxPropPage::CKestromOcxPropPageFactory::UpdateRegistry(BOOL bRegister) {
    if (bRegister)
        return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, "KestromOcx Property Page",
                                               afxRegApartmentThreading);
    return AfxOleUnregisterClass(m_clsid, nullptr);
}

CKestromOcxPropPage::CKestromOcxPropPage() : COlePropertyPage(IDD, IDS_KESTROMOCX_PPG_CAPTION) {}
