// The plain pixel picture and its files.
#include "GdiPrivate.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>

using platform::ui::FromQRgb;
using platform::ui::ToQRgb;

namespace {

// Converting to RGB32 first gives one 32-bit QRgb per pixel, which the row cast below relies on
// whatever format was loaded.
platform::Image FromQImage(const QImage& source) {
    if (source.isNull()) return platform::Image();
    QImage img = source.convertToFormat(QImage::Format_RGB32);
    platform::Image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) out.SetPixel(x, y, FromQRgb(row[x]));
    }
    return out;
}

}  // namespace

platform::Image::Image(int width, int height, COLORREF fill) {
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    // Widening to size_t before multiplying keeps a large width times height from overflowing int.
    // The mask drops the top byte, as CountColor does with the colour it looks for, so 0xFF0000FF
    // is stored as 0x000000FF.
    m_pixels.assign(static_cast<size_t>(width) * height, fill & 0x00FFFFFF);
}

int platform::Image::CountColor(COLORREF color) const {
    return static_cast<int>(std::count(m_pixels.begin(), m_pixels.end(), color & 0x00FFFFFF));
}

int platform::Image::CountColor(COLORREF color, const RECT& area) const {
    int n = 0;
    // The area is clipped to the picture, with right and bottom exclusive: left -5 and right 3 on
    // a picture 10 wide test columns 0, 1 and 2. An inverted area counts 0.
    for (int y = std::max(0, static_cast<int>(area.top)); y < std::min(m_height, static_cast<int>(area.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(area.left)); x < std::min(m_width, static_cast<int>(area.right)); ++x)
            if (Pixel(x, y) == (color & 0x00FFFFFF)) ++n;
    return n;
}

int platform::Image::CountDifferences(const Image& other) const {
    // Different sizes give -1, so callers must not read every nonzero result as a pixel count.
    if (m_width != other.m_width || m_height != other.m_height) return -1;
    int n = 0;
    for (size_t i = 0; i < m_pixels.size(); ++i)
        if (m_pixels[i] != other.m_pixels[i]) ++n;
    return n;
}

bool platform::Image::SavePng(const char* path) const {
    if (IsNull() || !path) return false;
    QImage img(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < m_width; ++x) row[x] = ToQRgb(Pixel(x, y));
    }
    // The format is named here, so the path's extension doesn't choose it.
    return img.save(QString::fromUtf8(path), "PNG");
}

platform::Image platform::Image::FromFile(const char* path) {
    if (!path) return Image();
    // A file Qt can't read or decode loads as a null QImage, which FromQImage turns into an empty
    // picture.
    return FromQImage(QImage(QString::fromUtf8(path)));
}

platform::Image platform::Image::FromData(const void* data, size_t size) {
    if (!data || size == 0) return Image();
    // fromRawData wraps the caller's bytes without copying, so they must stay valid until the
    // decoding in this call is done.
    return FromQImage(QImage::fromData(QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size))));
}
