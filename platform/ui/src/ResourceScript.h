// Parsing of resource scripts into a module's resources.
#pragma once

#include "ResourceData.h"
#include "Resources.h"

#include <map>
#include <string>

namespace platform::res {

// A resource name: an integer id or a string (compared without regard to case).
struct ResKey {
    bool isName = false;
    UINT id = 0;
    std::string name;
    bool operator<(const ResKey& o) const {
        if (isName != o.isName) return isName < o.isName;
        return isName ? name < o.name : id < o.id;
    }
};

struct Module {
    std::map<UINT, CString> strings;
    std::map<ResKey, DialogTemplate> dialogs;
    std::map<ResKey, std::vector<MenuItem>> menus;
    std::map<ResKey, std::vector<Accelerator>> accelerators;
    std::map<ResKey, ToolBar> toolbars;
    std::map<ResKey, std::vector<std::pair<int, CString>>> dialogInit;
    std::map<std::pair<std::string, ResKey>, std::string> binaries;  // (upper-case type, name) -> bytes
    std::map<std::string, long> symbols;
    std::string errors;
};

// Parses every .rc file of the set (the .h files are reached through #include).
void ParseModule(const platform::ResourceFileSet& files, Module* out);

// The key a name given to a lookup stands for (symbols of the module are resolved).
ResKey KeyOf(const Module& m, LPCSTR name);

}  // namespace platform::res
