// CPicture: the control's face picture, decoded once and shared between copies.
#include "KestromOcxCtrl.h"
#include "KestromOcxRes.h"

#include <vector>

// The block that copies of a picture share. refs starts at 1 for the CPicture that decoded the
// image and counts the objects pointing here. It is a plain int, so copies sharing a block belong
// on one thread.
struct CPicture::Data {
    platform::Image image;
    int refs = 1;
};

CPicture::CPicture() = default;

CPicture::CPicture(const CPicture& other) : m_hr(other.m_hr), m_pData(other.m_pData) {
    if (m_pData) ++m_pData->refs;
}

CPicture& CPicture::operator=(const CPicture& other) {
    if (other.m_pData) ++other.m_pData->refs;  // first: the source may be this picture
    Free();
    m_pData = other.m_pData;
    m_hr = other.m_hr;
    return *this;
}

CPicture::~CPicture() { Free(); }

// Gives up one reference and deletes the block with the last one. m_hr is left for the caller to
// set.
void CPicture::Free() {
    if (m_pData && --m_pData->refs == 0) delete m_pData;
    m_pData = nullptr;
}

bool CPicture::IsLoaded() const { return m_pData && !m_pData->image.IsNull(); }

BOOL CPicture::Load(UINT nIDRes) {
    size_t size = 0;
    const BYTE* bytes = pGetImageResource(nIDRes, &size);
    // A missing resource returns before the old picture is released, so that picture and m_hr stay
    // as they were.
    if (!bytes) return FALSE;
    return Load(bytes, size);
}

BOOL CPicture::Load(LPCTSTR pszPathName) {
    CFile file;
    if (!file.Open(pszPathName, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    return Load(file);
}

BOOL CPicture::Load(CFile& file) {
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    return Load(ar);
}

BOOL CPicture::Load(CArchive& ar) {
    std::vector<BYTE> bytes;
    BYTE buffer[4096];
    for (;;) {
        const UINT n = ar.Read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + n);
        // A short read marks the end. Input of exactly 4096 bytes takes a second pass that reads
        // 0.
        if (n < sizeof buffer) break;
    }
    return Load(bytes.data(), bytes.size());
}

BOOL CPicture::Load(const BYTE* data, size_t size) {
    // The old picture goes before decoding, so data that cannot be decoded leave the object empty
    // with E_FAIL.
    Free();
    platform::Image image = platform::Image::FromData(data, size);
    m_hr = image.IsNull() ? E_FAIL : S_OK;
    if (image.IsNull()) return FALSE;
    m_pData = new Data{std::move(image)};
    return TRUE;
}

BOOL CPicture::Render(CDC* pDC, CRect rc, LPCRECT /*prcMFBounds*/) const {
    if (!pDC || !IsLoaded()) return FALSE;
    const platform::Image& image = m_pData->image;
    // An empty rectangle means natural size, placed at its top left corner.
    if (rc.IsRectEmpty()) rc = CRect(rc.TopLeft(), GetImageSize(pDC));
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC)) return FALSE;
    CBitmap bitmap;
    bitmap.Attach(platform::CreateBitmapFromImage(image));
    CBitmap* old = memory.SelectObject(&bitmap);
    const BOOL ok = pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &memory, 0, 0, image.Width(),
                                    image.Height(), SRCCOPY);
    // bitmap is destroyed before memory, and GDI does not delete a bitmap that is still selected
    // into a context.
    memory.SelectObject(old);
    return ok;
}

// Pixels are device pixels here: a device context does not change the size.
CSize CPicture::GetImageSize(CDC* /*pDC*/) const {
    return IsLoaded() ? CSize(m_pData->image.Width(), m_pData->image.Height()) : CSize(0, 0);
}

// HIMETRIC (hundredths of a millimetre) at 96 pixels to the inch.
CSize CPicture::GetHIMETRICSize() const {
    const CSize px = GetImageSize();
    // Adding 48, half the divisor, rounds to the nearest unit: 100 pixels give 254048 / 96 = 2646.
    return CSize((px.cx * 2540 + 48) / 96, (px.cy * 2540 + 48) / 96);
}
