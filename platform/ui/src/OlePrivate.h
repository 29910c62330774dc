// Shared by the control and host halves of the COM-like controls.
#pragma once

#include "OleControl.h"

#include <cstdarg>
#include <memory>
#include <vector>

namespace platform::ole {

// The arguments of a call given as C arguments after a parameter list (InvokeHelper, FireEvent),
// as variants in declaration order.
class PackedArgs {
public:
    PackedArgs() = default;
    ~PackedArgs();
    PackedArgs(const PackedArgs&) = delete;
    PackedArgs& operator=(const PackedArgs&) = delete;

    HRESULT Pack(const BYTE* codes, va_list ap);
    DISPPARAMS* Params() { return &m_params; }
    // Copies what the callee wrote into by-reference BOOLs back to the caller's BOOLs.
    void WriteBack();

private:
    std::vector<VARIANT> m_args;
    std::unique_ptr<VARIANT_BOOL[]> m_bools;
    std::vector<std::pair<BOOL*, VARIANT_BOOL*>> m_boolOuts;
    DISPPARAMS m_params{nullptr, nullptr, 0, 0};
};

// Stores a result variant into the caller's variable of the given kind; zero when it does not
// convert (or there is none).
HRESULT StoreResultInto(VARIANT* result, VARTYPE vtRet, void* pvRet);

// Called by a control whose window is gone: its host site lets go of it.
void ControlWindowDestroyed(COleControl* control);

}  // namespace platform::ole
