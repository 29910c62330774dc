// A boat's run made from a real receiver capture of one fix a second: the capture's epochs (its GGA,
// GSA, GSV and RMC sentences) in their order, over and over, a second apart, with the positions of
// a boat that leaves the capture's first position at a speed growing slowly from 8.9 to 9.4 knots on
// a course turning from 21 to 77 degrees; its RMC sentences carry that speed and course. At ten
// fixes a second a GGA and an RMC follow every tenth of a second, their positions, speeds and
// courses interpolated between those of the whole seconds (the GSA and GSV stay once a second).
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace shell_test {

struct MovingSentence {
    std::string text;      // with its checksum and line end
    double seconds = 0.0;  // from the run's start
    bool position = false; // a GGA
    bool rmc = false;
    double knots = 0.0, course = 0.0;  // an RMC's speed and course
    std::string latitude, longitude;   // a GGA's NMEA texts with the hemisphere as a sign
};

class MovingCapture {
public:
    // The epochs of the capture (header lines and sentences without a GGA before them left out).
    explicit MovingCapture(const std::string& path) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() < 7 || line[0] != '$') continue;
            const std::string body = line.substr(0, line.find('*'));
            if (body.compare(3, 3, "GGA") == 0) m_epochs.emplace_back();
            if (!m_epochs.empty()) m_epochs.back().push_back(body);
        }
        if (!m_epochs.empty()) {
            const std::vector<std::string> f = Fields(m_epochs[0][0]);
            m_lat0 = Degrees(f[2], f[3] == "S");
            m_lon0 = Degrees(f[4], f[5] == "W");
            m_time0 = std::stoi(f[1].substr(0, 2)) * 3600 + std::stoi(f[1].substr(2, 2)) * 60 + std::stoi(f[1].substr(4, 2));
        }
    }

    bool Empty() const { return m_epochs.empty(); }

    // The run of the given seconds at `rate` fixes a second (1 or 10), from `from` seconds on. With
    // positionLast each second's GGA comes after its other sentences.
    std::vector<MovingSentence> Run(int seconds, int rate, int from = 0, bool positionLast = false) {
        std::vector<MovingSentence> out;
        m_span = from + seconds - 1.0;
        Positions(from + seconds + 1);
        for (int s = from; s < from + seconds; ++s) {
            const std::vector<std::string>& epoch = m_epochs[static_cast<size_t>(s) % m_epochs.size()];
            for (int k = 0; k < rate; ++k) {
                const double t = s + static_cast<double>(k) / rate;
                std::vector<MovingSentence> step;
                for (const std::string& body : epoch) {
                    const std::string type = body.substr(3, 3);
                    if (k > 0 && type != "GGA" && type != "RMC") continue;
                    step.push_back(Sentence(body, type, t));
                }
                if (positionLast)
                    for (size_t i = 0; i + 1 < step.size(); ++i)
                        if (step[i].position) std::swap(step[i], step[step.size() - 1]);
                out.insert(out.end(), step.begin(), step.end());
            }
        }
        return out;
    }

private:
    static std::vector<std::string> Fields(const std::string& body) {
        std::vector<std::string> f;
        size_t at = 0;
        for (size_t comma; (comma = body.find(',', at)) != std::string::npos; at = comma + 1) f.push_back(body.substr(at, comma - at));
        f.push_back(body.substr(at));
        return f;
    }
    static double Degrees(const std::string& nmea, bool negative) {
        const double v = std::atof(nmea.c_str()), d = std::trunc(v / 100);
        return (negative ? -1 : 1) * (d + (v - 100 * d) / 60);
    }
    static std::string Nmea(double degrees, int width, char positive, char negative, std::string& signedText) {
        const double a = std::fabs(degrees);
        int d = static_cast<int>(a);
        double minutes = (a - d) * 60.0;
        if (minutes >= 59.9999995) minutes = 0.0, ++d;
        char text[32];
        std::snprintf(text, sizeof text, "%0*d%09.6f", width, d, minutes);
        signedText = (degrees < 0 ? "-" : "") + std::string(text);
        return std::string(text) + "," + (degrees < 0 ? negative : positive);
    }

    // The boat's speed (knots) and course (degrees) at t; its position at a whole second t.
    double Knots(double t) const { return 8.9 + 0.5 * t / m_span; }
    double Course(double t) const { return 21.0 + 56.0 * t / m_span; }
    // The positions of the whole seconds, integrated in millisecond steps on the ellipsoid's radii
    // at the start.
    void Positions(int seconds) {
        constexpr double a = 6378137.0, e2 = 0.00669437999014;
        const double phi = m_lat0 * M_PI / 180, w = 1 - e2 * std::sin(phi) * std::sin(phi);
        const double meridian = a * (1 - e2) / std::pow(w, 1.5), normal = a / std::sqrt(w);
        m_positions.clear();
        double north = 0.0, east = 0.0;
        for (int i = 0; i <= seconds * 1000; ++i) {
            if (i % 1000 == 0)
                m_positions.emplace_back(m_lat0 + north / meridian * 180 / M_PI,
                                         m_lon0 + east / (normal * std::cos(phi)) * 180 / M_PI);
            const double t = (i + 0.5) / 1000.0, v = Knots(t) * 1852.0 / 3600.0, c = Course(t) * M_PI / 180;
            north += v * std::cos(c) / 1000.0;
            east += v * std::sin(c) / 1000.0;
        }
    }

    MovingSentence Sentence(const std::string& body, const std::string& type, double t) const {
        MovingSentence m;
        m.seconds = t;
        std::vector<std::string> f = Fields(body);
        char time[16];
        const double clock = m_time0 + t;
        std::snprintf(time, sizeof time, "%02d%02d%06.3f", static_cast<int>(clock / 3600) % 24,
                      static_cast<int>(clock / 60) % 60, std::fmod(clock, 60.0));
        if (type == "GGA" || type == "RMC") {
            // Between the positions of the whole seconds around t.
            const int s = static_cast<int>(std::floor(t + 1e-9));
            const double u = t - s;
            const auto& p1 = m_positions[static_cast<size_t>(s)];
            const auto& p2 = m_positions[static_cast<size_t>(s) + 1];
            const double lat = p1.first + (p2.first - p1.first) * u, lon = p1.second + (p2.second - p1.second) * u;
            const size_t at = type == "GGA" ? 2 : 3;
            f[1] = time;
            const std::string la = Nmea(lat, 2, 'N', 'S', m.latitude), lo = Nmea(lon, 3, 'E', 'W', m.longitude);
            f[at] = la.substr(0, la.find(','));
            f[at + 1] = la.substr(la.find(',') + 1);
            f[at + 2] = lo.substr(0, lo.find(','));
            f[at + 3] = lo.substr(lo.find(',') + 1);
            if (type == "GGA") {
                m.position = true;
            } else {
                m.rmc = true;
                m.knots = Knots(s) + (Knots(s + 1) - Knots(s)) * u;
                m.course = Course(s) + (Course(s + 1) - Course(s)) * u;
                char number[16];
                std::snprintf(number, sizeof number, "%.2f", m.knots);
                f[7] = number;
                std::snprintf(number, sizeof number, "%.2f", m.course);
                f[8] = number;
            }
        }
        std::string text = f[0];
        for (size_t i = 1; i < f.size(); ++i) text += "," + f[i];
        unsigned sum = 0;
        for (size_t i = 1; i < text.size(); ++i) sum ^= static_cast<unsigned char>(text[i]);
        char tail[8];
        std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
        m.text = text + tail;
        return m;
    }

    std::vector<std::vector<std::string>> m_epochs;
    double m_lat0 = 0.0, m_lon0 = 0.0;
    int m_time0 = 0;
    double m_span = 1.0;  // seconds of the whole run, for the speed's and course's change
    std::vector<std::pair<double, double>> m_positions;
};

}  // namespace shell_test
