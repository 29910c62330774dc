// A named coordinate parameter set of the datum file "Cavrel.dat": the datum record plus the
// horizontal (four-parameter) and vertical (height-fit) adjustments, 31 text lines a set.
#pragma once

#include "Datum.h"

#include <cstdio>

class CDatumParam {
public:
    struct HorAdj {
        double dOrgx = 0.0;    // north origin, m
        double dOrgy = 0.0;    // east origin, m
        double dTransx = 0.0;  // north shift, m
        double dTransy = 0.0;  // east shift, m
        double dCa = 0.0;      // rotation, radians
        double dCk = 0.0;      // scale as the wizard stores it (the value typed times 1e-6)
    };
    struct VerAdj {
        double dX0 = 0.0;  // north origin, m
        double dY0 = 0.0;  // east origin, m
        double dA1 = 0.0;  // north slope per metre
        double dA2 = 0.0;  // east slope per metre
        double dA0 = 0.0;  // constant, m
    };

    CDatumParam();
    CDatumParam(const CDatumParam& other);
    CDatumParam& operator=(const CDatumParam& other);
    virtual ~CDatumParam();

    // One set, 31 lines.
    void WriteToFile(FILE* file) const;
    // One set; 1 when the name line was read, 0 at the end of the file. A value whose line is
    // missing or unreadable keeps what this object held before.
    int ReadFromFile(FILE* file);
    void WriteHorAdj(FILE* file) const;
    void ReadHorAdj(FILE* file);
    void WriteVerAdj(FILE* file) const;
    void ReadVerAdj(FILE* file);

    CDatum m_datum;
    HorAdj m_Hor;
    VerAdj m_Ver;
    int m_nProjType = 0;   // 0 Gauss-Kruger, 1 Transverse Mercator, 2 UTM
    int m_nTransType = 0;  // 0 none, 1 three translations, 2 seven parameters
    int m_bHorAdj = 0;
    int m_bVerAdj = 0;
    char m_szName[256];
};

using CDatumParamArray = CArray<CDatumParam, const CDatumParam&>;

// The whole datum file, as the parameter manager reads it: one scratch set read again and again,
// a copy appended after each set. FALSE (list left empty) when the file cannot be opened.
BOOL ReadDatumFile(const char* path, CDatumParamArray& sets);
// Every set in order; the file is replaced as a whole, never left half-written. An empty list
// leaves an empty file. FALSE when it cannot be written.
BOOL WriteDatumFile(const char* path, const CDatumParamArray& sets);
