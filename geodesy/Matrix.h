// Small dense matrix of doubles for the least-squares solvers. Row-major, zero-based, deep copies.
// Routines that cannot produce a result return an empty matrix (no rows, no columns).
#pragma once

class CMatrix {
public:
    CMatrix() = default;
    explicit CMatrix(unsigned n);  // column vector, elements not initialised
    CMatrix(unsigned rows, unsigned cols);
    CMatrix(const CMatrix& other);
    virtual ~CMatrix();

    int Alloc(unsigned rows, unsigned cols);  // zero-filled; 0 (and unchanged) for a zero dimension
    int Alloc(unsigned n) { return Alloc(n, 1); }
    int SetData(unsigned i, unsigned j, double v);
    int SetData(unsigned i, double v) { return SetData(i, 0, v); }
    double GetData(unsigned i, unsigned j) const { return m_pData[i * m_nCols + j]; }
    double GetData(unsigned i) const { return m_pData[i * m_nCols]; }
    unsigned GetRow() const { return m_nRows; }
    unsigned GetCol() const { return m_nCols; }
    void vGetSize(int& rows, int& cols) const;
    bool IsEmpty() const { return m_pData == nullptr; }

    void operator=(double v);
    int operator=(const CMatrix& other);
    CMatrix operator+(const CMatrix& other) const;  // shapes differ: a copy of other
    CMatrix operator-(const CMatrix& other) const;
    CMatrix operator*(const CMatrix& other) const;  // inner sizes differ: a copy of other
    CMatrix operator+(double v) const;
    CMatrix operator-(double v) const;
    CMatrix operator*(double v) const;
    int operator+=(const CMatrix& other);  // 0 and unchanged when the shapes differ
    int operator-=(const CMatrix& other);
    int operator+=(double v);
    int operator-=(double v);

    CMatrix T() const;
    // Gauss-Jordan inverse with full pivoting; empty for a singular or non-square matrix.
    CMatrix operator~() const;
    // Gauss-Jordan inverse with full pivoting and no singularity test; empty when not square.
    // When ok is given it receives 0 for a zero or non-finite pivot, else 1.
    CMatrix matInv(int* ok = nullptr) const;
    // Inverse of a symmetric positive-definite matrix by its Cholesky factor; empty when the
    // matrix is not square or not positive definite.
    CMatrix Reverse() const;
    // Lower Cholesky factor. Not positive definite: *ok = 0 and the identity. Not square:
    // *ok = 0 and an empty matrix.
    CMatrix matChole(int* ok) const;
    int Symmetry();
    double Summation() const;

private:
    double& At(unsigned i, unsigned j) { return m_pData[i * m_nCols + j]; }
    double At(unsigned i, unsigned j) const { return m_pData[i * m_nCols + j]; }
    void Free();
    bool SameShape(const CMatrix& o) const { return m_nRows == o.m_nRows && m_nCols == o.m_nCols; }

    double* m_pData = nullptr;
    unsigned m_nRows = 0;
    unsigned m_nCols = 0;
};
