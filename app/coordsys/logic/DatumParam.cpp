/*
 * Writes and reads parameter sets as text whose meaning rests on line order alone, so each Write
 * method and its Read partner must change together. A set is its bracketed name, the lines of
 * m_datum, then seven horizontal and six vertical ones. The scale and the two slopes are
 * multiplied by a million on the way out and divided again on the way in. ReadDatumFile and
 * WriteDatumFile run these methods over a list.
 */
#include "DatumParam.h"

#include "DatumText.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace datum_text;

CDatumParam::CDatumParam() {
    std::memset(m_szName, 0, sizeof m_szName);
    std::strcpy(m_szName, "UnKnown");
}

CDatumParam::CDatumParam(const CDatumParam& other) { *this = other; }

CDatumParam& CDatumParam::operator=(const CDatumParam& other) {
    if (this == &other) return *this;
    m_datum = other.m_datum;
    m_Hor = other.m_Hor;
    m_Ver = other.m_Ver;
    m_nProjType = other.m_nProjType;
    m_nTransType = other.m_nTransType;
    m_bHorAdj = other.m_bHorAdj;
    m_bVerAdj = other.m_bVerAdj;
    std::memcpy(m_szName, other.m_szName, sizeof m_szName);
    return *this;
}

CDatumParam::~CDatumParam() = default;

void CDatumParam::WriteToFile(FILE* file) const {
    if (!file) return;
    std::fprintf(file, "[%s]\n", m_szName);
    m_datum.WriteToFile(file, m_nTransType);
    WriteHorAdj(file);
    WriteVerAdj(file);
}

void CDatumParam::WriteHorAdj(FILE* file) const {
    std::fprintf(file, "%d\n", m_bHorAdj);
    for (double v : {m_Hor.dOrgx, m_Hor.dOrgy, m_Hor.dTransx, m_Hor.dTransy}) std::fprintf(file, "%lf\n", v);
    DMS rotation;
    rotation = m_Hor.dCa;
    std::fprintf(file, "%s\n", rotation.strOut(0, 5).GetString());
    std::fprintf(file, "%lf\n", m_Hor.dCk * 1e6);
}

// The two slopes come before the constant dA0, and ReadVerAdj relies on that order.
void CDatumParam::WriteVerAdj(FILE* file) const {
    std::fprintf(file, "%d\n", m_bVerAdj);
    std::fprintf(file, "%lf\n", m_Ver.dX0);
    std::fprintf(file, "%lf\n", m_Ver.dY0);
    std::fprintf(file, "%lf\n", m_Ver.dA1 * 1e6);
    std::fprintf(file, "%lf\n", m_Ver.dA2 * 1e6);
    std::fprintf(file, "%lf\n", m_Ver.dA0);
}

namespace {

// The end of the file gives an empty text here, so a missing line is handled like a blank one.
std::string NextLine(FILE* file) {
    std::string line;
    if (!ReadLine(file, line)) line.clear();
    return line;
}

}  // namespace

void CDatumParam::ReadHorAdj(FILE* file) {
    ReadInt(NextLine(file), m_bHorAdj);
    for (double* v : {&m_Hor.dOrgx, &m_Hor.dOrgy, &m_Hor.dTransx, &m_Hor.dTransy}) ReadDouble(NextLine(file), *v);
    {
        DMS rotation;  // cleared, so an unreadable text gives the angle 0
        rotation.iGet(NextLine(file).c_str());
        m_Hor.dCa = rotation.dRadian();
    }
    // Parsed into a local so that an unreadable line leaves dCk alone; a stored 40 becomes
    // 0.00004.
    double scale = 0.0;
    if (ReadDouble(NextLine(file), scale)) m_Hor.dCk = scale * 1e-6;
}

void CDatumParam::ReadVerAdj(FILE* file) {
    ReadInt(NextLine(file), m_bVerAdj);
    ReadDouble(NextLine(file), m_Ver.dX0);
    ReadDouble(NextLine(file), m_Ver.dY0);
    double slope = 0.0;
    if (ReadDouble(NextLine(file), slope)) m_Ver.dA1 = slope * 1e-6;
    if (ReadDouble(NextLine(file), slope)) m_Ver.dA2 = slope * 1e-6;
    ReadDouble(NextLine(file), m_Ver.dA0);
}

// Only the name line decides the result: a set cut short after it still returns 1.
int CDatumParam::ReadFromFile(FILE* file) {
    std::string line;
    if (!ReadLine(file, line)) return 0;
    // The name: the rest of the line after "[", without trailing blanks and one closing "]",
    // so a name with blanks reads back whole.
    const size_t open = line.find('[');
    std::string name = open == std::string::npos ? line : line.substr(open + 1);
    const size_t last = name.find_last_not_of(" \t");
    name.resize(last == std::string::npos ? 0 : last + 1);
    if (!name.empty() && name.back() == ']') name.pop_back();
    // At most 255 bytes are kept, so the zeroed buffer still ends in a terminator.
    if (name.size() > sizeof m_szName - 1) name.resize(sizeof m_szName - 1);
    std::memset(m_szName, 0, sizeof m_szName);
    std::memcpy(m_szName, name.data(), name.size());

    m_datum.bGetFromFile(file, &m_nTransType);
    m_nProjType = 1;
    ReadHorAdj(file);
    ReadVerAdj(file);
    return 1;
}

BOOL ReadDatumFile(const char* path, CDatumParamArray& sets) {
    sets.RemoveAll();
    FILE* file = std::fopen(platform::NativePath(path).c_str(), "r");
    if (!file) return FALSE;
    // Declared outside the loop, so a value that cannot be read in one set carries over from the
    // set before it.
    CDatumParam scratch;
    while (scratch.ReadFromFile(file)) sets.Add(scratch);
    std::fclose(file);
    return TRUE;
}

BOOL WriteDatumFile(const char* path, const CDatumParamArray& sets) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (!memory) return FALSE;
    for (INT_PTR i = 0; i < sets.GetSize(); ++i) sets[i].WriteToFile(memory);
    // The stream must be closed before buffer and size are used, because open_memstream settles
    // them only on a flush or close. The buffer then belongs to this function, which frees it on
    // failure too.
    const bool ok = std::fclose(memory) == 0;
    std::string text = ok && buffer ? std::string(buffer, size) : std::string();
    std::free(buffer);
    if (!ok) return FALSE;
    return platform::WriteFileAtomically(path, text) ? TRUE : FALSE;
}
