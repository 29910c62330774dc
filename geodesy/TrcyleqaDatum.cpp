#include "TrcyleqaDatum.h"

#include "GeoMath.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

using namespace projconst;

namespace {
constexpr double MERIDIAN_HALF = 20003931.458986;  // pole to pole along a meridian
}

CTrcyleqaDatum::CTrcyleqaDatum()
    : CArcDatum(KIND_TRCYLEQA, 6398628.0, -20003931.0, 20003931.0),
      m_dEs(0.081819190842622),
      m_dQp(1.9955310875028),
      m_dOneMinusEs2(0.99330562000986),
      m_dOneOverTwoEs(6.1110357466348),
      m_dB0(0.0022392088624809),
      m_dB1(2.8830839728915e-06),
      m_dB2(5.0331826636906e-09),
      m_dA0(0.0025188265843907),
      m_dA1(3.7009490356205e-06),
      m_dA2(7.4478137675038e-09),
      m_dA3(1.7035993238596e-11) {}

double CTrcyleqaDatum::dQ(double lat) const {
    const double s = std::sin(lat);
    const double es = m_dEs * s;
    return m_dOneMinusEs2 * (s / (1.0 - es * es) - m_dOneOverTwoEs * std::log((1.0 - es) / (1.0 + es)));
}

void CTrcyleqaDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs = std::sqrt(es2);
    m_dOneMinusEs2 = 1.0 - es2;
    m_dOneOverTwoEs = 1.0 / (2.0 * m_dEs);
    m_dQp = dQ(PI_OVER_2);
    vAuthalicSeries(es2, &m_dB0, &m_dB1, &m_dB2);
    vFootPointSeries(es2, &m_dA0, &m_dA1, &m_dA2, &m_dA3);
    vComputeArc();

    double e = 0.0, n = 0.0;
    LocBL2XY(PI_OVER_2, PI, &e, &n);
    if (n > 0.0) {
        m_dMaxNorthing = n;
        m_dMinNorthing = n - MERIDIAN_HALF;
    } else if (n < 0.0) {
        m_dMinNorthing = n;
        m_dMaxNorthing = n + MERIDIAN_HALF;
    }
}

LONG CTrcyleqaDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    if (const LONG bits = lngCheckGeodetic(lat, lon)) return bits;
    const LONG bits = std::fabs(lon - m_dCentralMeridian) >= PI_OVER_2 ? TCEA_LON_WARNING : DATUM_NO_ERROR;
    vForward(lat, dFromCentralMeridian(lon), easting, northing);
    *easting += m_dFalseEasting;
    *northing += m_dFalseNorthing;
    return bits;
}

LONG CTrcyleqaDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckArcGrid(easting, northing)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    if (!(m_dInvKey[0] == m_dScaleFactor && m_dInvKey[1] == m_dA && m_dInvKey[2] == m_dC0 && m_dInvKey[3] == m_dQp &&
          m_dInvKey[4] == m_dEs && m_dInvKey[5] == m_dOneMinusEs2 && m_dInvKey[6] == m_dOneOverTwoEs &&
          m_dInvKey[7] == m_dE2 && m_dInvKey[8] == m_dA0 && m_dInvKey[9] == m_dA1 && m_dInvKey[10] == m_dA2 &&
          m_dInvKey[11] == m_dA3))
        vUpdateInverseConstants();
    double outLat, outLon;
    if (vInverse(dx, dy, &outLat, &outLon)) {
        // The series form's latitude is within 85 degrees and its longitude within 90 degrees of
        // the central meridian: only the wrap remains.
        if (outLon > PI) outLon -= TWO_PI;
        if (outLon < -PI) outLon += TWO_PI;
        *lat = outLat;
        *lon = outLon;
        return DATUM_NO_ERROR;
    }
    return lngEndInverse(outLat, outLon, lat, lon);
}

namespace {

// A power series in x, cut after kPowerSeriesTerms terms.
constexpr int kPowerSeriesTerms = 32;
using PowerSeries = std::array<double, kPowerSeriesTerms>;

PowerSeries Series(std::initializer_list<double> c) {
    PowerSeries s{};
    int k = 0;
    for (double v : c) s[k++] = v;
    return s;
}

PowerSeries Mul(const PowerSeries& a, const PowerSeries& b) {
    PowerSeries r{};
    for (int i = 0; i < kPowerSeriesTerms; ++i)
        for (int j = 0; i + j < kPowerSeriesTerms; ++j) r[i + j] += a[i] * b[j];
    return r;
}

PowerSeries Sum(std::initializer_list<std::pair<double, PowerSeries>> terms) {
    PowerSeries r{};
    for (const auto& [k, s] : terms)
        for (int i = 0; i < kPowerSeriesTerms; ++i) r[i] += k * s[i];
    return r;
}

// 1 / a for a[0] != 0.
PowerSeries Reciprocal(const PowerSeries& a) {
    PowerSeries r{};
    for (int n = 0; n < kPowerSeriesTerms; ++n) {
        double s = n == 0 ? 1.0 : 0.0;
        for (int j = 1; j <= n; ++j) s -= a[j] * r[n - j];
        r[n] = s / a[0];
    }
    return r;
}

// The largest the terms from x^from on can add for |x| <= 1.
double Tail(const PowerSeries& a, int from) {
    double t = 0.0;
    for (int i = from; i < kPowerSeriesTerms; ++i) t += std::fabs(a[i]);
    return t;
}

// Sine and cosine of x + d from those of x, for |d| < 0.01 (d's own from their series, exact to
// rounding).
inline void AddSmallAngle(double sinX, double cosX, double d, double* s, double* c) {
    const double d2 = d * d;
    const double sinD = d * (1.0 - d2 * (1.0 / 6) * (1.0 - d2 * (1.0 / 20)));
    const double cosD = 1.0 - d2 * 0.5 * (1.0 - d2 * (1.0 / 12) * (1.0 - d2 * (1.0 / 30)));
    *s = sinX * cosD + cosX * sinD;
    *c = cosX * cosD - sinX * sinD;
}

}  // namespace

GEODESY_FMA_CLONES void CTrcyleqaDatum::vForward(double lat, double dlam, double* easting, double* northing) const {
    using geodesy_math::MakeSineSeries;
    using geodesy_math::SinCos;
    using geodesy_math::SumSineSeries;
    // Only the sine and cosine of beta = asin(q / qp) are needed: no arc sine.
    double r;
    if (lat == PI_OVER_2) {
        r = 1.0;
    } else {
        double sinLat, cosLat;
        SinCos(lat, &sinLat, &cosLat);
        r = geodesy_math::AuthalicQ(sinLat, m_dEs, m_dOneMinusEs2, m_dOneOverTwoEs) / m_dQp;
        if (r > 1.0) r = 1.0;
        if (r < -1.0) r = -1.0;
    }
    const double sinBeta = r, cosBeta = std::sqrt((1.0 - r) * (1.0 + r));
    double sinDlam, cosDlam;
    SinCos(dlam, &sinDlam, &cosDlam);
    // betac = atan(tan(beta) / cos(dlam)) in (-pi/2, pi/2); its sine and cosine without it.
    const double D = cosBeta * cosDlam;
    const double signedSinBeta = std::signbit(D) ? -sinBeta : sinBeta;
    const double betac = geodesy_math::ArcTan2NonNegX(signedSinBeta, std::fabs(D));
    const double h = std::sqrt(sinBeta * sinBeta + D * D);
    const double sinBetac = signedSinBeta / h, cosBetac = std::fabs(D) / h;
    // phic = betac + delta with delta below 0.01: its sine and cosine by angle addition.
    const double delta = SumSineSeries(MakeSineSeries(0.0, m_dB0, m_dB1, m_dB2, 0.0), 0.0, sinBetac, cosBetac);
    const double phic = betac + delta;
    double sinPhic, cosPhic;
    AddSmallAngle(sinBetac, cosBetac, delta, &sinPhic, &cosPhic);
    const double a = m_dA;
    const double M = SumSineSeries(MakeSineSeries(a * m_dC0, -a * m_dC1, a * m_dC2, -a * m_dC3, 0.0), phic, sinPhic,
                                   cosPhic);
    // cos(beta) / cos(betac) is h / |cos(dlam)|, finite at the pole as well.
    *easting = a * h * cosPhic * sinDlam /
               (m_dScaleFactor * std::fabs(cosDlam) * std::sqrt(1.0 - m_dE2 * sinPhic * sinPhic));
    *northing = m_dScaleFactor * (M - m_dM0);
}

GEODESY_FMA_CLONES bool CTrcyleqaDatum::vInverse(double dx, double dy, double* lat, double* lon) const {
    using geodesy_math::ArcTan2NonNegXSq;
    using geodesy_math::Estrin8;
    using geodesy_math::MakeSineSeries;
    using geodesy_math::SinCos;
    using geodesy_math::SumSineSeries;
    // Arc sines only where the angle itself is needed; elsewhere their sines and cosines.
    const double mu = (dy * m_dInvK + m_dM0) * m_dInvAC0;
    double sinMu, cosMu;
    SinCos(mu, &sinMu, &cosMu);
    if (m_bInvFootSeries) {
        // Everything of the foot point from sin^2 mu at once, and squares ahead of their roots.
        const double x = sinMu * sinMu;
        const double* R = m_dInvR;
        const double* V = m_dInvV;
        const double* C = m_dInvC;
        const double qc = sinMu * Estrin8(x, R[0], R[1], R[2], R[3], R[4], R[5], R[6], R[7]);
        const double v = Estrin8(x, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7]);
        const double cos2Betac = Estrin8(x, C[0], C[1], C[2], C[3], C[4], C[5], C[6], C[7]);
        // ratio = kx sqrt(v) / cos(mu), as dx k sqrt(1 - e^2 sin^2 phic) / (a cos phic); the
        // division runs beside the polynomials.
        const double kxOverCosMu = dx * m_dInvKOverA / cosMu;
        const double kx2 = kxOverCosMu * kxOverCosMu;
        const double ratio2 = kx2 * v;
        // cos^2(beta') = 1 - arg^2 with arg = ratio cos(betac) = sin(-beta').
        const double cos2BetaPrime = 1.0 - ratio2 * cos2Betac;
        const double sin2Beta = cos2BetaPrime * (qc * qc), cos2Beta = 1.0 - sin2Beta;
        // Within some 6 degrees of a pole of beta, betac or beta', one ulp of qc or of these squares
        // moves the result by up to millimetres; there the general form below, whose rounding this
        // form does not reproduce, is used. Elsewhere |qc| < 1 and |arg| < 1.
        constexpr double kWellConditioned = 0.01;
        if (cos2Betac > kWellConditioned && cos2BetaPrime > kWellConditioned && cos2Beta > kWellConditioned) {
            const double cosBetaPrime = std::sqrt(cos2BetaPrime);
            const double sinBeta = cosBetaPrime * qc, cosBeta = std::sqrt(cos2Beta);
            const double beta = geodesy_math::AngleFromSinCos(sinBeta, cosBeta, sin2Beta);
            const geodesy_math::SineSeries toLat = MakeSineSeries(1.0, m_dB0, m_dB1, m_dB2, 0.0);
            *lat = beta + sinBeta * cosBeta * (toLat.p0 + sin2Beta * (toLat.p1 + sin2Beta * toLat.p2));
            // atan(tan(beta') / cos(betac)) = atan2(-ratio, cos(beta')) with cos(betac) > 0.
            const double ratio = kxOverCosMu * std::sqrt(v);
            *lon = m_dCentralMeridian - ArcTan2NonNegXSq(-ratio, cosBetaPrime, ratio2, cos2BetaPrime);
            return true;
        }
    }
    const geodesy_math::SineSeries foot = MakeSineSeries(1.0, m_dA0, m_dA1, m_dA2, m_dA3);
    // phic = mu + delta with delta below 0.01: its sine and cosine by angle addition.
    const double delta = SumSineSeries(foot, 0.0, sinMu, cosMu);
    double sinPhic, cosPhic;
    AddSmallAngle(sinMu, cosMu, delta, &sinPhic, &cosPhic);
    const double ratio = dx * m_dScaleFactor * std::sqrt(1.0 - m_dE2 * sinPhic * sinPhic) / (m_dA * cosPhic);
    const double* c = m_dQc;
    double qc = m_bInvSeries
                    ? sinPhic * geodesy_math::Estrin8(sinPhic * sinPhic, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7])
                    : geodesy_math::AuthalicQ(sinPhic, m_dEs, m_dOneMinusEs2, m_dOneOverTwoEs) * m_dInvQp;
    if (qc > 1.0) qc = 1.0;
    if (qc < -1.0) qc = -1.0;
    const double cos2Betac = (1.0 - qc) * (1.0 + qc);
    const double sinBetac = qc, cosBetac = std::sqrt(cos2Betac);
    // arg = sin(-beta') = ratio cos(betac), within -1..1; the latitude takes cos^2(beta') from the
    // squares, without waiting for cos(betac).
    double arg = ratio * cosBetac;
    if (arg > 1.0) arg = 1.0;
    if (arg < -1.0) arg = -1.0;
    const double cos2BetaPrimeRaw = 1.0 - ratio * ratio * cos2Betac;
    const double cos2BetaPrime = cos2BetaPrimeRaw > 0.0 ? cos2BetaPrimeRaw : 0.0;
    const double sinBetaPrime = -arg, cosBetaPrime = std::sqrt(cos2BetaPrime);
    const double sinBeta = cosBetaPrime * sinBetac;
    const double cosBeta = std::sqrt(1.0 - cos2BetaPrime * (qc * qc));
    const double beta = geodesy_math::ArcTan2NonNegX(sinBeta, cosBeta);
    *lat = SumSineSeries(MakeSineSeries(1.0, m_dB0, m_dB1, m_dB2, 0.0), beta, sinBeta, cosBeta);
    // atan(tan(beta') / cos(betac)) with both cosines >= 0; atan2 keeps 0 where both vanish.
    *lon = m_dCentralMeridian - geodesy_math::ArcTan2NonNegX(sinBetaPrime, cosBetaPrime * cosBetac);
    return false;
}

void CTrcyleqaDatum::vUpdateInverseConstants() {
    const double key[12] = {m_dScaleFactor, m_dA, m_dC0, m_dQp, m_dEs, m_dOneMinusEs2,
                            m_dOneOverTwoEs, m_dE2, m_dA0, m_dA1, m_dA2, m_dA3};
    for (int i = 0; i < 12; ++i) m_dInvKey[i] = key[i];
    m_dInvK = 1.0 / m_dScaleFactor;
    m_dInvKOverA = m_dScaleFactor / m_dA;
    m_dInvAC0 = 1.0 / (m_dA * m_dC0);
    m_dInvQp = 1.0 / m_dQp;
    // q / qp = (1 - e^2) / qp * s * sum (e s)^2k (1 + 2e/(2e') / (2k + 1)), e' as held in 1/(2e').
    const double e = m_dEs, e2 = e * e;
    m_bInvSeries = std::fabs(e) <= 0.1;
    const double g = 2.0 * m_dOneOverTwoEs * e;
    double p = m_dOneMinusEs2 * m_dInvQp;
    for (int k = 0; k < 8; ++k) {
        m_dQc[k] = p * (1.0 + g / (2 * k + 1));
        p *= e2;
    }
    vUpdateFootSeries();
}

void CTrcyleqaDatum::vUpdateFootSeries() {
    // The foot point is phic = mu + delta with delta = sin mu cos mu P(x), x = sin^2 mu, so
    // delta^2 = x (1 - x) P^2, and sin phic = sin mu G(x), cos phic = cos mu H(x) with
    // G = cos delta + (1 - x) P sinc delta, H = cos delta - x P sinc delta. Then
    // q / qp = sin mu R(x) with R = G Qc(x G^2), V = (1 - e^2 x G^2) / H^2 and C = 1 - x R^2.
    // The polynomials are taken to degree 7 where the terms beyond stay within an ulp or so.
    m_bInvFootSeries = false;
    const geodesy_math::SineSeries foot = geodesy_math::MakeSineSeries(0.0, m_dA0, m_dA1, m_dA2, m_dA3);
    const PowerSeries P = Series({foot.p0, foot.p1, foot.p2, foot.p3});
    // |delta| <= |P| / 2 below 0.01 keeps the cosine and sinc series below exact to rounding.
    if (!m_bInvSeries || !(std::fabs(foot.p0) + std::fabs(foot.p1) + std::fabs(foot.p2) + std::fabs(foot.p3) <= 0.02))
        return;
    const PowerSeries X = Series({0.0, 1.0});
    const PowerSeries D = Mul(Series({0.0, 1.0, -1.0}), Mul(P, P));
    const PowerSeries D2 = Mul(D, D), D3 = Mul(D2, D), D4 = Mul(D2, D2);
    const PowerSeries cosDelta = Sum({{1.0, Series({1.0})}, {-1.0 / 2, D}, {1.0 / 24, D2}, {-1.0 / 720, D3},
                                      {1.0 / 40320, D4}});
    const PowerSeries sincDelta = Sum({{1.0, Series({1.0})}, {-1.0 / 6, D}, {1.0 / 120, D2}, {-1.0 / 5040, D3},
                                       {1.0 / 362880, D4}});
    const PowerSeries G = Sum({{1.0, cosDelta}, {1.0, Mul(Mul(Series({1.0, -1.0}), P), sincDelta)}});
    const PowerSeries H = Sum({{1.0, cosDelta}, {-1.0, Mul(Mul(X, P), sincDelta)}});
    const PowerSeries sin2Phic = Mul(X, Mul(G, G));
    PowerSeries qc = Series({});
    for (int k = 7; k >= 0; --k) {
        qc = Mul(qc, sin2Phic);
        qc[0] += m_dQc[k];
    }
    const PowerSeries R = Mul(G, qc);
    const PowerSeries V = Mul(Sum({{1.0, Series({1.0})}, {-m_dE2, sin2Phic}}), Reciprocal(Mul(H, H)));
    const PowerSeries C = Sum({{1.0, Series({1.0})}, {-1.0, Mul(X, Mul(R, R))}});
    if (!(Tail(R, 8) <= 1e-15 && Tail(V, 8) <= 1e-15 && Tail(C, 8) <= 1e-15)) return;
    for (int k = 0; k < 8; ++k) {
        m_dInvR[k] = R[k];
        m_dInvV[k] = V[k];
        m_dInvC[k] = C[k];
    }
    m_bInvFootSeries = true;
}
