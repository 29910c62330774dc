/*
 * Maps depth marks to field texts and back; Other is written as "U" and so reads back as
 * NotCurrent.
 */
#include "DepthRowMark.h"

#include <cmath>
#include <cstdlib>

const char* DepthMarkText(DepthMark mark) {
    switch (mark) {
    case DepthMark::Sounded: return "0";
    case DepthMark::Demo: return "V";
    default: return "U";
    }
}

DepthMark DepthMarkOf(const CString& errorField) {
    CString text = errorField;
    text.Trim();
    if (text.IsEmpty()) return DepthMark::Sounded;
    if (text == "U") return DepthMark::NotCurrent;
    if (text == "V") return DepthMark::Demo;
    char* end = nullptr;
    const double value = std::strtod(text.GetString(), &end);
    // The whole text must be a number: "0.00" is Sounded, "0 m" and "5" are Other.
    return *end == '\0' && end != text.GetString() && value == 0.0 ? DepthMark::Sounded : DepthMark::Other;
}
