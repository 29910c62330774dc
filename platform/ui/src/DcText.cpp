// Text: output at a point with alignment and escapement, formatted text in a rectangle, and
// measuring.
#include "DcPrivate.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

using namespace platform::ui;

// Declares dc and guard_ in the caller's own scope, so it stands as a plain statement at the top
// of an entry point and the device lock is held until that function returns. A bad handle leaves
// with the fail value before any lock is taken.
#define DC_ENTRY(h, fail)       \
    HDC__* dc = Checked(h);     \
    if (!dc) return fail;       \
    DcGuard guard_(dc)

namespace {

QFont CurrentFont(HDC__* dc) { return dc->st.font->Scaled(dc->LengthScale()); }

// The cache remembers the selected font and the scale, not the argument, so font must be what
// CurrentFont returns for the same state. Another font passed here could be skipped, or be taken
// later for the selected one.
void ApplyFont(HDC__* dc, const QFont& font) {
    double scale = dc->LengthScale();
    if (dc->applied.font != dc->st.font.get() || dc->applied.fontScale != scale) {
        dc->painter->setFont(font);
        dc->applied.font = dc->st.font.get();
        dc->applied.fontScale = scale;
    }
}

// Advances of each code point from per-byte advances (one value for each byte of the text, as the
// platform gives one for each byte of a double-byte character).
std::vector<double> CharAdvances(int count, const QString& s, const INT* dx, double scale) {
    // The result has one entry for each UTF-16 unit of s, so it can be read with the string's own
    // index. A code point takes as many dx values as its UTF-8 form has bytes: for "A" followed by
    // U+4E2D, dx of 7, 4, 4, 4 at scale 1 gives 7 and 12. Values missing from dx count as 0.
    std::vector<double> out;
    int byte = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t cp = s.at(i).unicode();
        if (s.at(i).isHighSurrogate() && i + 1 < s.size()) cp = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
        int bytes = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        double sum = 0;
        for (int k = 0; k < bytes && byte < count; ++k, ++byte) sum += dx[byte];
        out.push_back(sum * scale);
        if (cp >= 0x10000) {
            ++i;
            out.push_back(0);  // the low surrogate is drawn with its pair
        }
    }
    return out;
}

// Draws one run of text with the context's alignment, escapement, colours and background mode.
void DrawTextRun(HDC__* dc, const QString& s, int count, int x, int y, const INT* dx,
                 const QRect* clipTo = nullptr) {
    const QFont font = CurrentFont(dc);
    int ascent = 0, descent = 0;
    // Stays empty while the font's stored metrics are enough. Character spacing without dx sets
    // needWidth, so this is filled before the drawing loop measures single characters with it.
    std::optional<QFontMetrics> metrics;
    if (dc->unitScale) {
        const FontMetricsInfo& m = dc->st.font->Metrics();
        ascent = m.ascent;
        descent = m.descent;
    } else {
        metrics.emplace(font);
        ascent = metrics->ascent();
        descent = metrics->descent();
    }
    UINT align = dc->st.textAlign;
    std::vector<double> advances;
    double width = 0;
    int extra = static_cast<int>(std::lround(dc->st.charExtra * std::abs(dc->sx)));
    // Left-aligned transparent text, the usual label, needs no measuring.
    bool needWidth = dx || extra || (align & (TA_CENTER | TA_UPDATECP)) || dc->st.bkMode == OPAQUE;
    if (dx) {
        advances = CharAdvances(count, s, dx, std::abs(dc->sx));
        for (double a : advances) width += a;
    } else if (needWidth) {
        if (!metrics) metrics.emplace(font);
        width = metrics->horizontalAdvance(s) + static_cast<double>(extra) * s.size();
    }
    bool updateCp = (align & TA_UPDATECP) != 0;
    QPoint origin = updateCp ? dc->ToDevice(dc->st.pos.x, dc->st.pos.y) : dc->ToDevice(x, y);
    double along = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so centring is tested first and against the full
    // mask. A run 40 pixels wide starts 20 before the point when centred and 40 before it when
    // right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        along = -width / 2;
    else if (align & TA_RIGHT)
        along = -width;
    // Distance from the reference point down to the baseline. With ascent 12 and descent 3 it is
    // 12 for top alignment, -3 for bottom and 0 for baseline.
    double across = (align & TA_BASELINE) == TA_BASELINE ? 0 : ((align & TA_BOTTOM) ? -descent : ascent);
    double angle = dc->st.font->log.lfEscapement / 10.0;
    // The current position moves along the baseline before the early return below, so it advances
    // also when nothing can be painted. Centred text leaves it in place and right-aligned text
    // moves it back. Device y grows downwards, so the sine is subtracted: a left-aligned run 40
    // pixels wide with lfEscapement 900 moves it 40 pixels up.
    if (updateCp) {
        double move = (align & TA_CENTER) == TA_CENTER ? 0 : ((align & TA_RIGHT) ? -width : width);
        double rad = angle * 3.14159265358979323846 / 180;
        QPointF to(origin.x() + move * std::cos(rad), origin.y() - move * std::sin(rad));
        dc->st.pos = dc->ToLogical(static_cast<int>(std::lround(to.x())), static_cast<int>(std::lround(to.y())));
    }
    if (s.isEmpty() || !dc->PrepareText()) return;
    ApplyFont(dc, font);
    QPainter* p = dc->painter;
    // Set before the rotation, so the rectangle stays upright in device pixels even for slanted
    // text. A context clip is narrowed by it; without one the rectangle replaces the painter's
    // clip.
    if (clipTo) {
        p->setClipRect(*clipTo, dc->st.hasClip ? Qt::IntersectClip : Qt::ReplaceClip);
        dc->applied.clip = false;  // the context's own clip comes back with the next call
    }
    QPointF base(along, across);
    bool rotated = angle != 0;
    if (rotated) {
        // The turn is about the reference point, and base then holds offsets from it. Qt turns
        // clockwise for positive angles while the escapement counts anticlockwise, hence the minus
        // sign.
        QTransform t;
        t.translate(origin.x(), origin.y());
        t.rotate(-angle);
        p->setTransform(t);
    } else {
        base += QPointF(origin);
    }
    if (dc->st.bkMode == OPAQUE) p->fillRect(QRectF(base.x(), base.y() - ascent, width, ascent + descent), ToQColor(dc->st.bkColor));
    if (advances.empty() && extra == 0) {
        p->drawText(base, s);
    } else {
        double at = base.x();
        for (qsizetype i = 0; i < s.size(); ++i) {
            qsizetype n = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
            QString one = s.mid(i, n);
            p->drawText(QPointF(at, base.y()), one);
            at += advances.empty() ? metrics->horizontalAdvance(one) + extra : advances[static_cast<size_t>(i)];
            if (!advances.empty() && n == 2) at += advances[static_cast<size_t>(i + 1)];
            i += n - 1;
        }
    }
    // The rotation goes first: the context's clip region is in device pixels and would be turned
    // with it.
    if (rotated) p->resetTransform();
    if (clipTo) dc->ApplyClip();
}

}  // namespace

BOOL TextOut(HDC h, int x, int y, LPCSTR text, int count) {
    DC_ENTRY(h, FALSE);
    // Null text passes just with a count of 0, so strlen is not reached with a null pointer. A
    // negative count means text that ends at its terminator.
    if (!text && count != 0) return FALSE;
    int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    DrawTextRun(dc, TextFromBytes(text, n), n, x, y, nullptr);
    return TRUE;
}

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    DC_ENTRY(h, FALSE);
    QRect box = rect ? dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom) : QRect();
    // The fill comes before the text, ignores the background mode and also happens when there is
    // no text, so a call without characters works as a plain fill in the background colour.
    if ((options & ETO_OPAQUE) && rect && !box.isEmpty() &&
        dc->PrepareFill(QPainter::CompositionMode_SourceOver)) {
        dc->painter->fillRect(box, ToQColor(dc->st.bkColor));
    }
    if (!text || count == 0) return TRUE;
    bool clipped = (options & ETO_CLIPPED) && rect;
    int n = static_cast<int>(count);
    DrawTextRun(dc, TextFromBytes(text, n), n, x, y, dx, clipped ? &box : nullptr);
    return TRUE;
}

// Formatted text ----------------------------------------------------------------------------------

namespace {

bool IsWide(QChar c) {
    ushort u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x3000 && u <= 0x303F);
}

// Breaks a paragraph into lines no wider than `width`: at spaces, and between wide characters.
QStringList WrapParagraph(const QString& text, const QFontMetrics& fm, int width) {
    // The text is first cut into units that stay whole: words, single spaces and single wide
    // characters, so "ab cd" becomes "ab", " ", "cd". The second loop then fills the lines with as
    // many units as fit.
    QStringList units;
    QString word;
    for (QChar c : text) {
        if (c == u' ' || IsWide(c)) {
            if (!word.isEmpty()) units << word;
            word.clear();
            units << QString(c);
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) units << word;

    QStringList lines;
    QString line;
    for (const QString& unit : units) {
        if (line.isEmpty() && unit == u" " && !lines.isEmpty()) continue;
        QString candidate = line + unit;
        // An empty line accepts any unit, so a word wider than width gets a line to itself and
        // runs over, and the loop moves on even when width is 0. A space does not start a new
        // line; it hangs past the edge and is cut off when the line is stored.
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width && unit != u" ") {
            while (line.endsWith(u' ')) line.chop(1);
            lines << line;
            line = unit;
        } else {
            line = candidate;
        }
    }
    while (line.endsWith(u' ')) line.chop(1);
    // Stored even when empty, so a blank paragraph still takes up one line of height.
    lines << line;
    return lines;
}

QString ExpandTabs(const QString& text, const QFontMetrics& fm, int tabChars) {
    if (!text.contains(u'\t')) return text;
    int stop = std::max(1, fm.averageCharWidth() * tabChars);
    QString out;
    for (QChar c : text) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        int at = fm.horizontalAdvance(out);
        // The first stop strictly after the text so far: with stops 48 pixels apart, text 50 wide
        // runs on to 96, and so does text exactly 48 wide. Whole spaces fill the gap, so the end
        // may lie a little past the stop.
        int next = (at / stop + 1) * stop;
        do {
            out += u' ';
        } while (fm.horizontalAdvance(out) < next);
    }
    return out;
}

// Removes the '&' marks: "&&" stays one '&'; the character after a single '&' is underlined.
QString StripPrefix(const QString& text, qsizetype& underlined) {
    // "Save &As" gives "Save As" with underlined 5, and "a&&b" gives "a&b" with -1. When several
    // characters are marked the last one wins, and a lone '&' at the end is dropped.
    QString out;
    underlined = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != u'&') underlined = out.size();
        } else if (text.at(i) == u'&') {
            continue;
        }
        out += text.at(i);
    }
    return out;
}

// Takes characters off the end until the rest fits together with the dots. When not even the dots
// fit, they are returned alone and are wider than width.
QString Ellipsize(const QString& line, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(line) <= width) return line;
    QString cut = line;
    const QString dots = QStringLiteral("...");
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + dots) > width) cut.chop(1);
    return cut + dots;
}

}  // namespace

int DrawText(HDC h, LPCSTR text, int count, LPRECT rect, UINT format) {
    DC_ENTRY(h, 0);
    if (!rect || (!text && count != 0)) return 0;
    QString s = TextFromBytes(text, count);
    const QFont font = CurrentFont(dc);
    QFontMetrics fm(font);
    QRect box = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    int lineHeight = fm.ascent() + fm.descent();
    if (format & DT_EXTERNALLEADING) lineHeight += std::max(0, fm.leading());

    qsizetype underlined = -1;
    // Marks are removed before anything is measured, so a '&' takes no width. DT_HIDEPREFIX still
    // removes them and just drops the underline.
    if (!(format & DT_NOPREFIX)) s = StripPrefix(s, underlined);
    if (format & DT_HIDEPREFIX) underlined = -1;
    if (format & DT_EXPANDTABS) s = ExpandTabs(s, fm, (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8);

    QStringList lines;
    if (format & DT_SINGLELINE) {
        QString one = s;
        one.remove(u'\r');
        one.remove(u'\n');
        lines << one;
    } else {
        QString normal = s;
        normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normal.replace(u'\r', u'\n');
        for (const QString& paragraph : normal.split(u'\n')) {
            if (format & DT_WORDBREAK)
                lines << WrapParagraph(paragraph, fm, box.width());
            else
                lines << paragraph;
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (QString& line : lines) line = Ellipsize(line, fm, box.width());

    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
    int total = lineHeight * static_cast<int>(lines.size());
    double ys = std::abs(dc->sy), xs = std::abs(dc->sx);
    auto toLogicalY = [&](int v) { return static_cast<int>(std::lround(v / ys)); };

    // Measuring ends here and nothing is painted. Left and top stay, and the other edges are set
    // in logical units: three lines of 16 pixels at a vertical scale of 2 put bottom 24 below top.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + static_cast<LONG>(std::lround(widest / xs));
        rect->bottom = rect->top + toLogicalY(total);
        return toLogicalY(total);
    }

    int top = box.top();
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = box.top() + (box.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = box.bottom() + 1 - lineHeight;
    }

    if (!dc->PrepareText()) return toLogicalY(total);
    ApplyFont(dc, font);
    QPainter* p = dc->painter;
    bool clip = !(format & DT_NOCLIP);
    if (clip) {
        p->setClipRect(box, dc->st.hasClip ? Qt::IntersectClip : Qt::ReplaceClip);
        dc->applied.clip = false;
    }
    QColor textColor = ToQColor(dc->st.textColor);
    int y = top;
    qsizetype consumed = 0;
    for (const QString& line : lines) {
        int w = fm.horizontalAdvance(line);
        int x = box.left();
        if (format & DT_CENTER)
            x = box.left() + (box.width() - w) / 2;
        else if (format & DT_RIGHT)
            x = box.right() + 1 - w;
        if (dc->st.bkMode == OPAQUE) p->fillRect(QRect(x, y, w, lineHeight), ToQColor(dc->st.bkColor));
        p->drawText(QPointF(x, y + fm.ascent()), line);
        if (underlined >= consumed && underlined < consumed + line.size()) {
            qsizetype at = underlined - consumed;
            int ux = x + fm.horizontalAdvance(line.left(at));
            int uw = fm.horizontalAdvance(line.mid(at, 1));
            p->fillRect(QRect(ux, y + fm.ascent() + 1, uw, 1), textColor);
        }
        consumed += line.size();
        y += lineHeight;
    }
    if (clip) dc->ApplyClip();
    int result = total;
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) result = top - box.top() + total;
    return toLogicalY(result);
}

// Measuring -------------------------------------------------------------------------------------

BOOL GetTextExtentPoint32(HDC h, LPCSTR text, int count, SIZE* size) {
    DC_ENTRY(h, FALSE);
    if (!size || (!text && count != 0) || count < 0) return FALSE;
    QString s = TextFromBytes(text, count);
    QFontMetrics fm(CurrentFont(dc));
    // The spacing is brought to device pixels to join the measured width, and the sum is rounded
    // once on the way back: 100 pixels of text in 5 characters, with spacing 2 at scale 2, make
    // 120 pixels, so cx is 60.
    double width = fm.horizontalAdvance(s) + dc->st.charExtra * std::abs(dc->sx) * s.size();
    size->cx = static_cast<LONG>(std::lround(width / std::abs(dc->sx)));
    size->cy = static_cast<LONG>(std::lround((fm.ascent() + fm.descent()) / std::abs(dc->sy)));
    return TRUE;
}

BOOL GetTextExtentPoint(HDC h, LPCSTR text, int count, SIZE* size) { return GetTextExtentPoint32(h, text, count, size); }

BOOL GetTextMetrics(HDC h, LPTEXTMETRIC tm) {
    DC_ENTRY(h, FALSE);
    if (!tm) return FALSE;
    GdiFont* f = dc->st.font.get();
    FontMetricsInfo m = f->Metrics();
    double ys = std::abs(dc->sy), xs = std::abs(dc->sx);
    // The stored metrics describe the unscaled font, so under a scaling mapping the font is
    // measured again at its device size.
    if (!dc->unitScale) {
        QFont scaled = f->Scaled(dc->LengthScale());
        QFontMetrics fm(scaled);
        m.ascent = fm.ascent();
        m.descent = fm.descent();
        m.internalLeading = std::max(0, fm.ascent() + fm.descent() - scaled.pixelSize());
        m.externalLeading = std::max(0, fm.leading());
        m.aveCharWidth = fm.averageCharWidth();
        m.maxCharWidth = fm.maxWidth();
    }
    auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / ys)); };
    auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / xs)); };
    *tm = TEXTMETRIC{};
    tm->tmAscent = ly(m.ascent);
    tm->tmDescent = ly(m.descent);
    // Summed after rounding, so the height equals ascent plus descent exactly: 11 and 3 pixels at
    // scale 2 round to 6 and 2 and give 8, where 14 converted as a whole would give 7.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = ly(m.internalLeading);
    tm->tmExternalLeading = ly(m.externalLeading);
    tm->tmAveCharWidth = lx(m.aveCharWidth);
    tm->tmMaxCharWidth = lx(m.maxCharWidth);
    tm->tmWeight = f->log.lfWeight <= 0 ? FW_NORMAL : f->log.lfWeight;
    tm->tmDigitizedAspectX = dc->dpiX;
    tm->tmDigitizedAspectY = dc->dpiY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = f->log.lfItalic ? 1 : 0;
    tm->tmUnderlined = f->log.lfUnderline ? 1 : 0;
    tm->tmStruckOut = f->log.lfStrikeOut ? 1 : 0;
    // TMPF_FIXED_PITCH has the reverse sense of its name: the bit set means variable pitch, so it
    // is left out for fixed-pitch fonts.
    tm->tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                             (f->log.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = f->log.lfCharSet;
    return TRUE;
}

int GetTextFace(HDC h, int count, LPSTR face) {
    DC_ENTRY(h, 0);
    GdiFont* f = dc->st.font.get();
    std::string name(f->log.lfFaceName, strnlen(f->log.lfFaceName, LF_FACESIZE));
    if (name.empty()) name = QFontInfo(f->Font()).family().toStdString();
    // Without a buffer the result is the size needed with the terminator; with one it is the
    // length copied without it. The name "Serif" gives 6 for a null face, while a count of 4
    // stores "Ser" and returns 3.
    if (!face) return static_cast<int>(name.size()) + 1;
    if (count <= 0) return 0;
    size_t n = std::min(name.size(), static_cast<size_t>(count - 1));
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    return static_cast<int>(n);
}
