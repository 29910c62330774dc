/*
 * Holds a matrix of doubles in one heap array and provides arithmetic, three inversions and a
 * Cholesky factor. An empty matrix has a null pointer and both sizes 0, and the inversions and the
 * factor return it for non-square input. Binary operators build new objects, while the compound
 * and plain assignments change the object in place. The inversions work on a copy, so the source
 * stays as it was.
 */
#include "Matrix.h"

#include <cmath>
#include <utility>
#include <vector>

CMatrix::CMatrix(unsigned n) : CMatrix(n, 1) {}

// The elements are not initialised, unlike in Alloc; a zero size allocates nothing.
CMatrix::CMatrix(unsigned rows, unsigned cols) {
    if (rows == 0 || cols == 0) return;
    m_pData = new double[static_cast<size_t>(rows) * cols];
    m_nRows = rows;
    m_nCols = cols;
}

CMatrix::CMatrix(const CMatrix& other) : CMatrix(other.m_nRows, other.m_nCols) {
    const size_t count = static_cast<size_t>(m_nRows) * m_nCols;
    for (size_t i = 0; i < count; ++i) m_pData[i] = other.m_pData[i];
}

CMatrix::~CMatrix() { Free(); }

void CMatrix::Free() {
    delete[] m_pData;
    m_pData = nullptr;
    m_nRows = 0;
    m_nCols = 0;
}

int CMatrix::Alloc(unsigned rows, unsigned cols) {
    // Tested before Free, so a refused size keeps the old contents.
    if (rows == 0 || cols == 0) return 0;
    Free();
    const size_t count = static_cast<size_t>(rows) * cols;
    // The trailing parentheses zero the elements; matChole relies on that for the part above the
    // diagonal.
    m_pData = new double[count]();
    m_nRows = rows;
    m_nCols = cols;
    return 1;
}

int CMatrix::SetData(unsigned i, unsigned j, double v) {
    // The indexes are unsigned, so a negative argument arrives as a huge value and is refused here
    // too.
    if (i >= m_nRows || j >= m_nCols) return 0;
    At(i, j) = v;
    return 1;
}

void CMatrix::vGetSize(int& rows, int& cols) const {
    rows = static_cast<int>(m_nRows);
    cols = static_cast<int>(m_nCols);
}

void CMatrix::operator=(double v) {
    const size_t count = static_cast<size_t>(m_nRows) * m_nCols;
    for (size_t i = 0; i < count; ++i) m_pData[i] = v;
}

int CMatrix::operator=(const CMatrix& other) {
    if (this == &other) return 1;
    // Equal shapes reuse the array. Otherwise the sizes are set only after new has succeeded, so a
    // throw leaves an empty matrix.
    if (!SameShape(other)) {
        Free();
        if (other.m_pData) {
            m_pData = new double[static_cast<size_t>(other.m_nRows) * other.m_nCols];
            m_nRows = other.m_nRows;
            m_nCols = other.m_nCols;
        }
    }
    const size_t count = static_cast<size_t>(m_nRows) * m_nCols;
    for (size_t i = 0; i < count; ++i) m_pData[i] = other.m_pData[i];
    return 1;
}

// A shape mismatch returns a copy of the right operand and no error, so callers compare shapes
// that may differ beforehand.
CMatrix CMatrix::operator+(const CMatrix& other) const {
    if (!SameShape(other)) return other;
    CMatrix r(*this);
    r += other;
    return r;
}

CMatrix CMatrix::operator-(const CMatrix& other) const {
    if (!SameShape(other)) return other;
    CMatrix r(*this);
    r -= other;
    return r;
}

CMatrix CMatrix::operator*(const CMatrix& other) const {
    if (m_nCols != other.m_nRows) return other;
    CMatrix r(m_nRows, other.m_nCols);
    for (unsigned i = 0; i < m_nRows; ++i)
        for (unsigned j = 0; j < other.m_nCols; ++j) {
            double sum = 0.0;
            for (unsigned k = 0; k < m_nCols; ++k) sum += At(i, k) * other.At(k, j);
            r.At(i, j) = sum;
        }
    return r;
}

CMatrix CMatrix::operator+(double v) const {
    CMatrix r(*this);
    r += v;
    return r;
}

CMatrix CMatrix::operator-(double v) const {
    CMatrix r(*this);
    r -= v;
    return r;
}

CMatrix CMatrix::operator*(double v) const {
    CMatrix r(*this);
    const size_t count = static_cast<size_t>(m_nRows) * m_nCols;
    for (size_t i = 0; i < count; ++i) r.m_pData[i] *= v;
    return r;
}

// Returns 0 and changes nothing on a shape mismatch.
int CMatrix::operator+=(const CMatrix& other) {
    if (!SameShape(other)) return 0;
    const size_t count = static_cast<size_t>(m_nRows) * m_nCols;
    for (size_t i = 0; i < count; ++i) m_pData[i] += other.m_pData[i];
    return 1;
}

int CMatrix::operator-=(const CMatrix& other) {
    if (!SameShape(other)) return 0;
    const size_t count = static_cast<size_t>(m_nRows) * m_nCols;
    for (size_t i = 0; i < count; ++i) m_pData[i] -= other.m_pData[i];
    return 1;
}

int CMatrix::operator+=(double v) {
    const size_t count = static_cast<size_t>(m_nRows) * m_nCols;
    for (size_t i = 0; i < count; ++i) m_pData[i] += v;
    return 1;
}

int CMatrix::operator-=(double v) {
    const size_t count = static_cast<size_t>(m_nRows) * m_nCols;
    for (size_t i = 0; i < count; ++i) m_pData[i] -= v;
    return 1;
}

CMatrix CMatrix::T() const {
    CMatrix r(m_nCols, m_nRows);
    for (unsigned i = 0; i < m_nRows; ++i)
        for (unsigned j = 0; j < m_nCols; ++j) r.At(j, i) = At(i, j);
    return r;
}

namespace {

void SwapRows(CMatrix& m, unsigned a, unsigned b, unsigned n) {
    for (unsigned j = 0; j < n; ++j) {
        const double t = m.GetData(a, j);
        m.SetData(a, j, m.GetData(b, j));
        m.SetData(b, j, t);
    }
}

void SwapCols(CMatrix& m, unsigned a, unsigned b, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        const double t = m.GetData(i, a);
        m.SetData(i, a, m.GetData(i, b));
        m.SetData(i, b, t);
    }
}

}  // namespace

// Gauss-Jordan inversion in place with the largest remaining element as pivot; a non-square or
// singular matrix gives an empty one. For rows (0, 2) and (4, 0) the pivot 4 needs a row swap, the
// diagonal becomes 0.25 and 0.5, and swapping the columns back gives (0, 0.25) and (0.5, 0).
CMatrix CMatrix::operator~() const {
    if (m_nRows != m_nCols || !m_pData) return CMatrix();
    const unsigned n = m_nRows;
    CMatrix w(*this);
    std::vector<unsigned> rowOf(n, 0), colOf(n, 0);
    for (unsigned k = 0; k < n; ++k) {
        double d = 0.0;
        for (unsigned i = k; i < n; ++i)
            for (unsigned j = k; j < n; ++j) {
                const double p = std::fabs(w.At(i, j));
                if (p > d) {
                    d = p;
                    rowOf[k] = i;
                    colOf[k] = j;
                }
            }
        // Absolute test: a pivot below about 1.1e-16 vanishes when added to 1, whatever the scale
        // of the matrix.
        if (d + 1.0 == 1.0 || std::isnan(d)) return CMatrix();  // singular
        if (rowOf[k] != k) SwapRows(w, k, rowOf[k], n);
        if (colOf[k] != k) SwapCols(w, k, colOf[k], n);
        w.At(k, k) = 1.0 / w.At(k, k);
        for (unsigned j = 0; j < n; ++j)
            if (j != k) w.At(k, j) *= w.At(k, k);
        // These updates need column k as it was, so that column itself is changed last.
        for (unsigned i = 0; i < n; ++i)
            if (i != k)
                for (unsigned j = 0; j < n; ++j)
                    if (j != k) w.At(i, j) -= w.At(i, k) * w.At(k, j);
        for (unsigned i = 0; i < n; ++i)
            if (i != k) w.At(i, k) = -w.At(i, k) * w.At(k, k);
    }
    // Swaps are undone in reverse order and with the roles crossed: a row swap of the input is a
    // column swap of its inverse.
    for (unsigned k = n; k-- > 0;) {
        if (colOf[k] != k) SwapRows(w, k, colOf[k], n);
        if (rowOf[k] != k) SwapCols(w, k, rowOf[k], n);
    }
    return w;
}

// Also eliminates with the largest remaining pivot, but a zero or non-finite pivot only clears the
// flag: the loops finish and a full-size matrix comes back. Its values count only if *ok is 1.
CMatrix CMatrix::matInv(int* ok) const {
    if (ok) *ok = 0;
    if (m_nRows != m_nCols || !m_pData) return CMatrix();
    const unsigned n = m_nRows;
    CMatrix w(*this);
    std::vector<bool> used(n, false);
    std::vector<std::pair<unsigned, unsigned>> pivots;
    unsigned prow = 0, pcol = 0;
    bool sound = true;
    for (unsigned step = 0; step < n; ++step) {
        double big = 0.0;
        for (unsigned r = 0; r < n; ++r) {
            if (used[r]) continue;
            for (unsigned c = 0; c < n; ++c) {
                if (used[c]) continue;
                const double p = std::fabs(w.At(r, c));
                if (p > big) {
                    big = p;
                    prow = r;
                    pcol = c;
                }
            }
        }
        if (big == 0.0) sound = false;
        // The pivot row is moved to row pcol, so one mark closes both the row and the column.
        used[pcol] = true;
        pivots.emplace_back(prow, pcol);
        if (prow != pcol) SwapRows(w, prow, pcol, n);
        const double p = w.At(pcol, pcol);
        if (p == 0.0 || !std::isfinite(p)) sound = false;
        // With 1 stored first, the division leaves 1/p here, 0.25 for p = 4, so the inverse grows
        // in the space of the eliminated column.
        w.At(pcol, pcol) = 1.0;
        for (unsigned j = 0; j < n; ++j) w.At(pcol, j) /= p;
        for (unsigned r = 0; r < n; ++r) {
            if (r == pcol) continue;
            const double f = w.At(r, pcol);
            w.At(r, pcol) = 0.0;
            for (unsigned j = 0; j < n; ++j) w.At(r, j) -= f * w.At(pcol, j);
        }
    }
    for (size_t k = pivots.size(); k-- > 0;)
        if (pivots[k].first != pivots[k].second) SwapCols(w, pivots[k].first, pivots[k].second, n);
    if (ok) *ok = sound ? 1 : 0;
    return w;
}

// Inverts a symmetric positive definite matrix through its factor U, where U transposed times U is
// the input. Only the upper triangle enters the result. For the single element 4 the three stages
// give 2, 0.5 and 0.25.
CMatrix CMatrix::Reverse() const {
    if (m_nRows != m_nCols || !m_pData) return CMatrix();
    const unsigned n = m_nRows;
    CMatrix w(*this);
    // Upper Cholesky factor in place.
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = i; j < n; ++j) {
            double s = w.At(i, j);
            for (unsigned k = 0; k < i; ++k) s -= w.At(k, i) * w.At(k, j);
            if (j == i) {
                if (!(s > 0.0)) return CMatrix();  // not positive definite
                w.At(i, i) = std::sqrt(s);
            } else {
                w.At(i, j) = s / w.At(i, i);
            }
        }
    // Inverse of the triangular factor in place.
    for (unsigned i = 0; i < n; ++i) {
        // Rows go top down, since row i still needs the uninverted factor in the rows below it.
        w.At(i, i) = 1.0 / w.At(i, i);
        for (unsigned j = i + 1; j < n; ++j) {
            double s = 0.0;
            for (unsigned k = i; k < j; ++k) s += w.At(i, k) * w.At(k, j);
            w.At(i, j) = -s / w.At(j, j);
        }
    }
    // Inverted factor times its transpose over the upper triangle.
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = i; j < n; ++j) {
            double s = 0.0;
            // The sum reads from column j onward, where neither row has been overwritten yet.
            for (unsigned k = j; k < n; ++k) s += w.At(i, k) * w.At(j, k);
            w.At(i, j) = s;
        }
    // The lower triangle still holds input values until this copy.
    w.Symmetry();
    return w;
}

// Gives the lower factor L, where L times its transpose is the input, taken from the upper
// triangle. Rows (4, 2) and (2, 5) give (2, 0) and (1, 2). *ok is 0 for a non-square matrix, which
// returns empty, and for one not positive definite, which returns the identity.
CMatrix CMatrix::matChole(int* ok) const {
    if (m_nRows != m_nCols || !m_pData) {
        if (ok) *ok = 0;
        return CMatrix();
    }
    if (ok) *ok = 1;
    const unsigned n = m_nRows;
    CMatrix l;
    l.Alloc(n, n);
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = j; i < n; ++i) {
            double s = At(j, i);
            for (unsigned k = j; k-- > 0;) s -= l.At(i, k) * l.At(j, k);
            if (i == j) {
                if (!(s > 0.0)) {
                    if (ok) *ok = 0;
                    l = 0.0;
                    for (unsigned d = 0; d < n; ++d) l.At(d, d) = 1.0;
                    return l;
                }
                l.At(j, j) = std::sqrt(s);
            } else {
                l.At(i, j) = s / l.At(j, j);
            }
        }
    return l;
}

// The upper triangle wins: it overwrites the lower one. A non-square matrix is left alone and
// returns 0.
int CMatrix::Symmetry() {
    if (m_nRows != m_nCols) return 0;
    for (unsigned i = 0; i < m_nRows; ++i)
        for (unsigned j = i + 1; j < m_nCols; ++j) At(j, i) = At(i, j);
    return 1;
}

// Adds up the diagonal, not all elements; a non-square matrix gives 0.0.
double CMatrix::Summation() const {
    if (m_nRows != m_nCols) return 0.0;
    double sum = 0.0;
    for (unsigned i = 0; i < m_nRows; ++i) sum += At(i, i);
    return sum;
}
