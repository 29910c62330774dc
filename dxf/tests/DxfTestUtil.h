// Helpers of the DXF tests: drawings written from group lists, and counts of what a store holds.
#pragma once

#include "DrawingStore.h"
#include "DxfReader.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace dxf_test {

// Joins code and value lines with the given line end ("\n" unless said otherwise).
inline std::string Lines(std::initializer_list<const char*> lines, const char* end = "\n") {
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += end;
    }
    return s;
}

// An ENTITIES section around the given pairs, closed with EOF.
inline std::string EntitiesFile(const std::string& body, const char* end = "\n") {
    return std::string("0") + end + "SECTION" + end + "2" + end + "ENTITIES" + end + body + "0" + end + "ENDSEC" +
           end + "0" + end + "EOF" + end;
}

inline int Load(DrawingStore& store, const std::string& bytes, DxfReadResult* result = nullptr) {
    return DxfReaderFromBytes(store, 0, bytes, nullptr, result);
}

inline std::map<WORD, int> Kinds(const EntityList& list) {
    std::map<WORD, int> out;
    for (const StoredEntity& e : list.items) ++out[e.header.kind];
    return out;
}

template <class T>
const T& DataAt(const EntityList& list, size_t i) {
    return std::get<T>(list.items.at(i).data);
}

}  // namespace dxf_test
