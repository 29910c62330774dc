// A resource library of the build's program folder as the resources of one test: loaded and made
// the resource handle while the object lives, the previous handle back and the library freed after.
#pragma once

#include "PlatformUi.h"

namespace testing_support {

class ResourceLibrary {
public:
    ResourceLibrary() = default;
    ~ResourceLibrary() { Release(); }
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    // False when the library is not in the program folder.
    bool Use(const char* name = "Ostrelle.dll") {
        Release();
        platform::SetModuleDir(SUITE_BIN_DIR);
        m_library = LoadLibrary(name);
        platform::SetModuleDir(nullptr);
        if (!m_library) return false;
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(m_library);
        return true;
    }
    void Release() {
        if (!m_library) return;
        AfxSetResourceHandle(m_previous);
        FreeLibrary(m_library);
        m_library = nullptr;
    }
    HINSTANCE Handle() const { return m_library; }

private:
    HINSTANCE m_library = nullptr;
    HINSTANCE m_previous = nullptr;
};

}  // namespace testing_support
