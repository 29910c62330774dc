#include "Resources.h"

namespace {
const platform::ResourceFileSet* g_program = nullptr;
HINSTANCE g_current = nullptr;
}  // namespace

void platform::RegisterProgramResources(const ResourceFileSet* set) { g_program = set; }

bool platform::FindResourceBytes(HINSTANCE, const char*, const char*, std::string*) { return false; }
std::string platform::ResourceParseErrors(HINSTANCE) { return std::string(); }

HINSTANCE AfxGetResourceHandle() { return g_current; }
void AfxSetResourceHandle(HINSTANCE h) { g_current = h; }
HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return g_current; }

int LoadString(HINSTANCE, UINT, LPSTR lpBuffer, int cchBufferMax) {
    if (lpBuffer && cchBufferMax > 0) lpBuffer[0] = 0;
    return 0;
}
