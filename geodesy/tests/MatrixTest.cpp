/*
 * Checks the matrix class on small cases with results that can be worked out by hand: shape and
 * storage, arithmetic, then inverses and Cholesky factors. Matrices are built and compared through
 * helpers that read flat lists row by row. Inverses are mostly checked by multiplying back to the
 * identity. Failure shows up in several ways, as a 0 status, an empty matrix or a copy of an
 * operand, and the tests pin down which operation uses which.
 */
#include "Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Value k goes to row k / cols and column k % cols; with 3 columns the fifth value (k = 4) lands
// at row 1, column 1. A non-empty list therefore needs cols above zero.
CMatrix Make(unsigned rows, unsigned cols, std::initializer_list<double> values) {
    CMatrix m;
    m.Alloc(rows, cols);
    unsigned k = 0;
    for (double v : values) {
        m.SetData(k / cols, k % cols, v);
        ++k;
    }
    return m;
}

// The ASSERTs return from this helper only, so a wrong shape skips the element checks while the
// calling test goes on. Only as many elements are compared as the list holds.
void ExpectMatrix(const CMatrix& m, unsigned rows, unsigned cols, std::initializer_list<double> values,
                  double tolerance = 1e-12) {
    ASSERT_EQ(m.GetRow(), rows);
    ASSERT_EQ(m.GetCol(), cols);
    unsigned k = 0;
    for (double v : values) {
        EXPECT_NEAR(m.GetData(k / cols, k % cols), v, tolerance) << "element " << k;
        ++k;
    }
}

void ExpectIdentity(const CMatrix& m, double tolerance) {
    ASSERT_EQ(m.GetRow(), m.GetCol());
    for (unsigned i = 0; i < m.GetRow(); ++i)
        for (unsigned j = 0; j < m.GetCol(); ++j)
            EXPECT_NEAR(m.GetData(i, j), i == j ? 1.0 : 0.0, tolerance) << i << "," << j;
}

TEST(Matrix, ShapesAllocationAndBounds) {
    CMatrix empty(0, 5);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetRow(), 0u);

    CMatrix m = Make(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(m.Alloc(0, 5), 0);
    ExpectMatrix(m, 2, 2, {1, 2, 3, 4});  // kept
    // A successful Alloc discards the old contents: the 1 to 4 are gone and all six elements read
    // zero.
    EXPECT_EQ(m.Alloc(2, 3), 1);
    ExpectMatrix(m, 2, 3, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(m.SetData(2, 0, 1.0), 0);
    EXPECT_EQ(m.SetData(1, 3, 1.0), 0);
    EXPECT_EQ(m.SetData(1, 2, 7.0), 1);
    int rows = 0, cols = 0;
    m.vGetSize(rows, cols);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 3);

    // A single unsigned argument gives a column vector.
    CMatrix v(3u);
    EXPECT_EQ(v.GetCol(), 1u);
    CMatrix copy(m);
    copy.SetData(1, 2, 8.0);
    EXPECT_EQ(m.GetData(1, 2), 7.0);  // deep copy
    CMatrix assigned;
    EXPECT_EQ(assigned = m, 1);
    ExpectMatrix(assigned, 2, 3, {0, 0, 0, 0, 0, 7});
}

TEST(Matrix, ArithmeticAndShapeMismatches) {
    const CMatrix a = Make(3, 2, {1, 2, 3, 4, 5, 6});
    const CMatrix b = Make(2, 4, {1, 0, 2, 1, 0, 1, 1, 3});
    // For example the last element of the first row is 1 * 1 + 2 * 3 = 7.
    ExpectMatrix(a * b, 3, 4, {1, 2, 4, 7, 3, 4, 10, 15, 5, 6, 16, 23});
    ExpectMatrix(a * a, 3, 2, {1, 2, 3, 4, 5, 6});  // inner sizes differ: copy of the operand
    ExpectMatrix(a.T(), 2, 3, {1, 3, 5, 2, 4, 6});
    ExpectMatrix(a + a, 3, 2, {2, 4, 6, 8, 10, 12});
    ExpectMatrix(a - a * 2.0, 3, 2, {-1, -2, -3, -4, -5, -6});
    // Mismatched shapes give the right operand here, while the product above gave the left one.
    // Nothing in the result marks the failure, so callers must compare shapes first.
    ExpectMatrix(a + b, 2, 4, {1, 0, 2, 1, 0, 1, 1, 3});
    ExpectMatrix(a - 1.0, 3, 2, {0, 1, 2, 3, 4, 5});

    CMatrix c(a);
    // The compound form does report the mismatch, by returning 0, and leaves its left side
    // unchanged.
    EXPECT_EQ(c += b, 0);
    ExpectMatrix(c, 3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(c -= a, 1);
    ExpectMatrix(c, 3, 2, {0, 0, 0, 0, 0, 0});
    // Assigning a number fills the existing shape; it does not resize to 1 by 1.
    c = 2.5;
    ExpectMatrix(c, 3, 2, {2.5, 2.5, 2.5, 2.5, 2.5, 2.5});
    EXPECT_EQ(c += 0.5, 1);
    EXPECT_EQ(c.GetData(2, 1), 3.0);

    EXPECT_EQ(a.Summation(), 0.0);
    CMatrix notSquare(a);
    EXPECT_EQ(notSquare.Symmetry(), 0);
    CMatrix sq = Make(2, 2, {1, 2, 3, 4});
    // Summation adds the diagonal only, 1 + 4 = 5, and gives 0 for a matrix that is not square.
    EXPECT_EQ(sq.Summation(), 5.0);
    EXPECT_EQ(sq.Symmetry(), 1);
    // The upper triangle wins: the 2 above the diagonal replaces the 3 below it.
    ExpectMatrix(sq, 2, 2, {1, 2, 2, 4});
}

TEST(Matrix, InversesAgreeAndRecoverTheIdentity) {
    const CMatrix a = Make(4, 4, {4, -2, 1, 0.5, 3, 6, -4, 2, 2, 1, 8, -1, 1, 0.3, -2, 5});
    const CMatrix full = ~a;
    int ok = 0;
    const CMatrix gauss = a.matInv(&ok);
    EXPECT_EQ(ok, 1);
    ASSERT_FALSE(full.IsEmpty());
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) EXPECT_NEAR(full.GetData(i, j), gauss.GetData(i, j), 1e-13);
    // One inverse is multiplied from the right and the other from the left, so both sides are
    // covered.
    ExpectIdentity(a * full, 1e-13);
    ExpectIdentity(gauss * a, 1e-13);

    // A zero leading element forces row and column exchanges.
    const CMatrix p = Make(3, 3, {0, 2, 1, 1, 0, 3, 4, 1, 0});
    ExpectIdentity(p * ~p, 1e-14);
    ExpectIdentity(p * p.matInv(), 1e-14);
}

TEST(Matrix, SymmetricPositiveDefiniteForms) {
    const CMatrix s = Make(2, 2, {4, 2, 2, 3});
    // The determinant is 4 * 3 - 2 * 2 = 8, which gives 3/8, -2/8 and 4/8.
    ExpectMatrix(s.Reverse(), 2, 2, {0.375, -0.25, -0.25, 0.5});
    int ok = 0;
    // The factor is the lower triangle: sqrt(4) = 2, then 2 / 2 = 1, then sqrt(3 - 1 * 1) =
    // sqrt(2).
    ExpectMatrix(s.matChole(&ok), 2, 2, {2, 0, 1, std::sqrt(2.0)});
    EXPECT_EQ(ok, 1);

    const CMatrix bigger = Make(3, 3, {25, 15, -5, 15, 18, 0, -5, 0, 11});
    ExpectIdentity(bigger * bigger.Reverse(), 1e-14);
    const CMatrix l = bigger.matChole(&ok);
    EXPECT_EQ(ok, 1);
    ExpectMatrix(l * l.T(), 3, 3, {25, 15, -5, 15, 18, 0, -5, 0, 11}, 1e-12);
}

TEST(Matrix, BadInputIsReportedAndNeverEndsTheProgram) {
    const CMatrix singular = Make(2, 2, {1, 2, 2, 4});
    EXPECT_TRUE((~singular).IsEmpty());
    // Starting from 1 proves that the call itself writes the 0.
    int ok = 1;
    singular.matInv(&ok);
    EXPECT_EQ(ok, 0);

    const CMatrix zeros = Make(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE((~zeros).IsEmpty());
    ok = 1;
    zeros.matInv(&ok);
    EXPECT_EQ(ok, 0);

    const CMatrix indefinite = Make(2, 2, {1, 2, 2, 1});
    // The second pivot is 1 - 2 * 2 = -3, so no real factor exists. The result is then the
    // identity, which is also the true factor of an identity matrix; only the flag tells the two
    // apart.
    ExpectMatrix(indefinite.matChole(&ok), 2, 2, {1, 0, 0, 1});
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(indefinite.Reverse().IsEmpty());

    const CMatrix rect = Make(2, 3, {1, 2, 3, 4, 5, 6});
    ok = 1;
    // A shape that is not square gives an empty matrix instead of the identity.
    EXPECT_TRUE(rect.matChole(&ok).IsEmpty());
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE((~rect).IsEmpty());
    EXPECT_TRUE(rect.matInv().IsEmpty());
    EXPECT_TRUE(rect.Reverse().IsEmpty());
}

}  // namespace
