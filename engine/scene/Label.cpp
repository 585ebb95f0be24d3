/*
 * Lays text out and draws it as filled rectangles. Changes to the text, its size, spacing or box
 * go through relayout, which decodes the UTF-8 into glyphs, wraps them, shrinks the size if asked,
 * and stores _lines, _renderSize and the content size. drawOnCanvas only places those stored
 * lines, so a new setter that affects measurement must call relayout too. Widths are measured in
 * font-size units, which lets one decoded text serve every size that is tried.
 */
#include "scene/Label.h"

#include <cmath>

#include "base/Log.h"
#include "render/BitmapFont.h"
#include "scene/Create.h"
#include "storage/FileUtils.h"

namespace ek {
namespace {

// Shares of the font size: at size 20 a glyph advances 12, a space 6, and a line is 24 high.
constexpr float kGlyphAdvance = 0.6f;
constexpr float kSpaceAdvance = 0.3f;
constexpr float kLineHeight = 1.2f;
// Slack for float rounding, so that a line whose advances add up to exactly the limit still fits.
constexpr float kFitEpsilon = 1e-3f;

struct Glyph {
    std::string bytes;
    float advance = 0.0f;  // in font-size units
    bool space = false;
    bool newline = false;
};

// Length of the UTF-8 sequence at s[i], or 1 when it is not a valid sequence.
size_t sequenceLength(const std::string& s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    // Continuation bytes and the leads C0, C1 and F5 upwards cannot start a valid sequence, so
    // they leave n at 1.
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    // A sequence cut off by the end of the string counts as a single byte, which also keeps the
    // loop below inside s.
    if (n == 1 || i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

std::vector<Glyph> decode(const std::string& text) {
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < text.size();) {
        // At least 1 even for invalid bytes, so the loop ends and no byte of the text is lost.
        const size_t n = sequenceLength(text, i);
        Glyph g;
        g.bytes = text.substr(i, n);
        g.newline = g.bytes == "\n";
        g.space = g.bytes == " ";
        g.advance = g.newline ? 0.0f : (g.space ? kSpaceAdvance : kGlyphAdvance);
        glyphs.push_back(std::move(g));
        i += n;
    }
    return glyphs;
}

// widestUnits must be multiplied by the font size to give a width. wordBroken tells relayout that
// a word was split, which counts as not fitting a box of fixed width.
struct Layout {
    std::vector<std::string> lines;
    float widestUnits = 0.0f;
    bool wordBroken = false;
};

// Greedy word wrap of one paragraph (no newlines) at wrap units (0: no wrap).
void wrapParagraph(const std::vector<Glyph>& glyphs, size_t begin, size_t end, float wrapUnits, Layout& out) {
    // For example, "aa bb" at 1.5 units: "aa" takes 1.2, and the space with "bb" would make it
    // 2.7, so "aa" is emitted and "bb" starts the next line without the space.
    std::string line;
    float lineUnits = 0.0f;
    bool lineStarted = false;  // something was put on the line (a wrapped line starts without spaces)
    bool afterWrap = false;
    auto emit = [&] {
        out.lines.push_back(line);
        if (lineUnits > out.widestUnits) out.widestUnits = lineUnits;
        line.clear();
        lineUnits = 0.0f;
        lineStarted = false;
        afterWrap = true;
    };
    auto fits = [&](float units) { return wrapUnits <= 0.0f || units <= wrapUnits + kFitEpsilon; };

    size_t i = begin;
    while (i < end) {
        // A run of spaces, then a word.
        size_t spaceEnd = i;
        float spaceUnits = 0.0f;
        while (spaceEnd < end && glyphs[spaceEnd].space) spaceUnits += glyphs[spaceEnd++].advance;
        size_t wordEnd = spaceEnd;
        float wordUnits = 0.0f;
        while (wordEnd < end && !glyphs[wordEnd].space) wordUnits += glyphs[wordEnd++].advance;

        const bool dropSpaces = afterWrap && !lineStarted;
        const float leading = dropSpaces ? 0.0f : spaceUnits;
        // No word after the spaces means the paragraph is at its end. The run is kept or dropped
        // as a whole.
        if (wordEnd == spaceEnd) {
            // Trailing spaces: kept while they fit.
            if (!dropSpaces && fits(lineUnits + leading)) {
                for (size_t k = i; k < spaceEnd; ++k) line += glyphs[k].bytes;
                lineUnits += leading;
            }
            break;
        }
        if (fits(lineUnits + leading + wordUnits)) {
            if (!dropSpaces) {
                for (size_t k = i; k < spaceEnd; ++k) line += glyphs[k].bytes;
            }
            for (size_t k = spaceEnd; k < wordEnd; ++k) line += glyphs[k].bytes;
            lineUnits += leading + wordUnits;
            lineStarted = true;
        } else {
            // An empty line is not emitted, so a first word that is too wide leaves no blank line
            // above it. The spaces before the word are lost at the break.
            if (lineStarted || lineUnits > 0.0f) emit();
            if (fits(wordUnits)) {
                for (size_t k = spaceEnd; k < wordEnd; ++k) line += glyphs[k].bytes;
                lineUnits = wordUnits;
                lineStarted = true;
            } else {
                // A word wider than the line: break it between code points, one at least per line.
                out.wordBroken = true;
                for (size_t k = spaceEnd; k < wordEnd; ++k) {
                    // The first glyph of a line goes in unchecked, so even a wrap width below one
                    // glyph makes progress. At 1.5 units a word of five glyphs splits into 2, 2
                    // and 1.
                    if (lineStarted && !fits(lineUnits + glyphs[k].advance)) emit();
                    line += glyphs[k].bytes;
                    lineUnits += glyphs[k].advance;
                    lineStarted = true;
                }
            }
        }
        i = wordEnd;
    }
    // Reached for an empty paragraph as well, so two newlines in a row keep a blank line between
    // them.
    out.lines.push_back(line);
    if (lineUnits > out.widestUnits) out.widestUnits = lineUnits;
}

Layout layOut(const std::vector<Glyph>& glyphs, float wrapUnits) {
    Layout out;
    // Empty text has no lines at all, whereas a lone newline gives two empty ones.
    if (glyphs.empty()) return out;
    size_t start = 0;
    for (size_t i = 0; i <= glyphs.size(); ++i) {
        // The end of the text closes the last paragraph like a newline does. It is tested first so
        // that glyphs is not read past its end.
        if (i == glyphs.size() || glyphs[i].newline) {
            wrapParagraph(glyphs, start, i, wrapUnits, out);
            start = i + 1;
        }
    }
    return out;
}

float textHeight(size_t lines, float size, float spacing) {
    if (lines == 0) return 0.0f;
    // Spacing goes between lines and not after the last: 3 lines at size 10 with spacing 2 are 36
    // + 4 = 40 high.
    return static_cast<float>(lines) * kLineHeight * size + static_cast<float>(lines - 1) * spacing;
}

// The code point of one glyph's bytes as decode() cut them; an invalid byte gives 0xFFFD.
uint32_t codePointOf(const std::string& bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) return lead < 0x80 ? lead : 0xFFFDu;
    // Strips the length bits from the lead byte, leaving 5, 4 or 3 bits for two, three or four
    // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = lead & (0xFFu >> (bytes.size() + 1));
    for (size_t k = 1; k < bytes.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3Fu);
    return cp;
}

Color4B faded(const Color4B& c, const Color3B& tint, uint8_t opacity) {
    // Adding 127 rounds to the nearest value: 130 and 100 give 51, where plain division gives 50.
    // A factor of 255 leaves the other unchanged.
    auto mul = [](int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return Color4B(mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), mul(c.a, opacity));
}

// A rectangle in glyph cells (x, y from the bottom left of a glyph, in node units already scaled).
struct Cell {
    float x, y, w, h;
};

// The underline's height as a share of the size; it lies on the line's bottom edge.
constexpr float kUnderlineHeight = 0.1f;

// The cells of one line's text as rectangles (runs of a glyph row merged), pen at (penX, bottom).
void lineCells(const std::string& line, float size, float penX, float bottom, bool bold,
               std::vector<Cell>& out) {
    using namespace bitmapfont;
    const float unit = 0.1f * size;
    // The lowest glyph row ends 1.5 units above the line's bottom edge, which clears the
    // underline, itself one unit high.
    const float top = bottom + (1.5f + kRows) * unit;
    for (const Glyph& g : decode(line)) {
        if (!g.space && !g.newline) {
            const uint8_t* rows = glyphRows(codePointOf(g.bytes));
            if (!rows) {
                // A hollow box over the glyph's cells.
                const float h = kRows * unit;
                const float w = kColumns * unit;
                out.push_back({penX, top - h, w, unit});
                out.push_back({penX, top - unit, w, unit});
                // The sides stop short of the top and bottom bars, so that translucent text does
                // not blend the corners twice.
                out.push_back({penX, top - h + unit, unit, h - 2 * unit});
                out.push_back({penX + w - unit, top - h + unit, unit, h - 2 * unit});
            } else {
                for (int r = 0; r < kRows; ++r) {
                    for (int c = 0; c < kColumns;) {
                        // Bit 4 is the leftmost column. A row of 10110 in binary gives two
                        // rectangles, one for column 0 and one for columns 2 and 3.
                        if (!(rows[r] & (0x10 >> c))) {
                            ++c;
                            continue;
                        }
                        const int start = c;
                        while (c < kColumns && (rows[r] & (0x10 >> c))) ++c;
                        // Bold widens a run by half a unit to the right. Runs in a row are at
                        // least one unit apart, so they stay separate, and the advance is
                        // unchanged, so wrapping does not depend on bold.
                        out.push_back({penX + start * unit, top - (r + 1) * unit,
                                       (c - start + (bold ? 0.5f : 0.0f)) * unit, unit});
                    }
                }
            }
        }
        // The same advances as the layout used; otherwise the drawn text would not match the
        // measured line.
        penX += g.advance * size;
    }
}

}  // namespace

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Label* Label::create() {
    return createWithInit<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithSetUp<Label>(
        [&](Label* l) { return l->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign); });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithSetUp<Label>(
        [&](Label* l) { return l->initWithSystemFont(text, font, fontSize, dimensions, hAlign, vAlign); });
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    _fontFile = fontFile;
    // Only the file's existence matters here: the layout uses the fixed advances whether or not it
    // is found.
    _ttf = !fontFile.empty() && FileUtils::getInstance().isFileExist(fontFile);
    if (!_ttf) log("Label: font \"%s\" not found, using the system font", fontFile.c_str());
    initLayout(text, fontSize, dimensions, hAlign, vAlign);
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                               const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    _ttf = false;
    // An empty name keeps the font name already set.
    if (!font.empty()) _systemFont = font;
    initLayout(text, fontSize, dimensions, hAlign, vAlign);
    return true;
}

void Label::initLayout(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlign,
                       TextVAlignment vAlign) {
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    _text = text;
    relayout();
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs no layout.
    if (text == _text) return;
    _text = text;
    relayout();
}

int Label::getStringLength() const {
    int count = 0;
    // Counts glyphs as decode() cuts them, spaces and newlines included, with an invalid byte
    // counting as one.
    for (size_t i = 0; i < _text.size(); i += sequenceLength(_text, i)) ++count;
    return count;
}

void Label::setSystemFontName(const std::string& font) {
    // No relayout is needed, because the advances do not depend on the font's name.
    _ttf = false;
    _systemFont = font;
}

void Label::setSystemFontSize(float size) {
    _fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Zero leaves that side free: the text then decides it.
    _dimensions = Size(width > 0.0f ? width : 0.0f, height > 0.0f ? height : 0.0f);
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // Takes effect only while the box has no width of its own, since relayout prefers
    // _dimensions.width.
    _maxLineWidth = width > 0.0f ? width : 0.0f;
    relayout();
}

void Label::setOverflow(Overflow overflow) {
    _overflow = overflow;
    relayout();
}

void Label::setLineSpacing(float spacing) {
    _lineSpacing = spacing;
    relayout();
}

void Label::enableOutline(const Color4B& color, int size) {
    // Effects are left out of the measured size, so no relayout follows and an outline may reach
    // past the content box.
    _outlineColor = color;
    _outlineSize = size > 0 ? size : 0;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlur = blurRadius;
}

void Label::disableEffect() {
    _outlineSize = 0;
    _shadow = false;
    _bold = false;
    _underline = false;
}

void Label::drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const {
    if (_lines.empty() || _renderSize <= 0.0f) return;
    const float size = _renderSize;
    const Size& box = getContentSize();
    const float lineHeight = kLineHeight * size;
    const float blockHeight = textHeight(_lines.size(), size, _lineSpacing);
    // The upper edge of the text block, with y running up. For a box 100 high and a block of 40 it
    // is 100 at the top, 70 centred and 40 at the bottom.
    float top = box.height;
    if (_vAlign == TextVAlignment::CENTER) top = (box.height + blockHeight) / 2.0f;
    if (_vAlign == TextVAlignment::BOTTOM) top = blockHeight;

    std::vector<Cell> cells;
    for (size_t i = 0; i < _lines.size(); ++i) {
        float width = 0.0f;
        // Each line is measured by itself, so centring and right alignment work line by line.
        for (const Glyph& g : decode(_lines[i])) width += g.advance * size;
        float penX = 0.0f;
        if (_hAlign == TextHAlignment::CENTER) penX = (box.width - width) / 2.0f;
        if (_hAlign == TextHAlignment::RIGHT) penX = box.width - width;
        const float bottom = top - static_cast<float>(i) * (lineHeight + _lineSpacing) - lineHeight;
        lineCells(_lines[i], size, penX, bottom, _bold, cells);
        // Added to the same cells as the glyphs, so the shadow and outline follow the underline
        // too.
        if (_underline && width > 0.0f) cells.push_back(Cell{penX, bottom, width, kUnderlineHeight * size});
    }

    const Color3B tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const BlendFunc& over = BlendFunc::ALPHA_PREMULTIPLIED;
    const float grow = _outlineSize > 0 ? static_cast<float>(_outlineSize) : 0.0f;
    // Painted from back to front, each pass covering all cells before the next begins; otherwise
    // one glyph's outline could cover its neighbour's fill.
    if (_shadow) {
        // White leaves the colour as it is: the node's tint reaches only the text fill, while its
        // opacity fades the shadow and outline as well.
        const Color4B shadow = faded(_shadowColor, Color3B(255, 255, 255), opacity);
        for (const Cell& c : cells) {
            // Grown by the outline's size, so the shadow matches the outlined shape and not just
            // the bare glyph.
            canvas.fillRect(nodeToCanvas,
                            Rect(c.x - grow + _shadowOffset.width, c.y - grow + _shadowOffset.height,
                                 c.w + 2 * grow, c.h + 2 * grow),
                            shadow, over);
        }
    }
    if (grow > 0.0f) {
        const Color4B outline = faded(_outlineColor, Color3B(255, 255, 255), opacity);
        for (const Cell& c : cells) {
            canvas.fillRect(nodeToCanvas, Rect(c.x - grow, c.y - grow, c.w + 2 * grow, c.h + 2 * grow),
                            outline, over);
        }
    }
    const Color4B fill = faded(_textColor, tint, opacity);
    for (const Cell& c : cells) canvas.fillRect(nodeToCanvas, Rect(c.x, c.y, c.w, c.h), fill, over);
}

void Label::relayout() {
    const std::vector<Glyph> glyphs = decode(_text);
    const float wrapWidth = _dimensions.width > 0.0f ? _dimensions.width : _maxLineWidth;
    const bool boxed = _dimensions.width > 0.0f || _dimensions.height > 0.0f;

    auto layOutAt = [&](float size) {
        // Brings the width into the glyphs' units: 120 at size 20 is 6 units, room for ten glyphs.
        // A size of zero turns wrapping off and avoids dividing by it.
        return layOut(glyphs, wrapWidth > 0.0f && size > 0.0f ? wrapWidth / size : 0.0f);
    };
    auto fitsAt = [&](const Layout& l, float size) {
        // With only a maximum line width set, a broken word is accepted and causes no shrinking.
        if (_dimensions.width > 0.0f && l.wordBroken) return false;
        if (_dimensions.height > 0.0f &&
            textHeight(l.lines.size(), size, _lineSpacing) > _dimensions.height + kFitEpsilon) {
            return false;
        }
        return true;
    };

    float size = _fontSize > 0.0f ? _fontSize : 0.0f;
    Layout layout = layOutAt(size);
    if (_overflow == Overflow::SHRINK && boxed && size > 1.0f && !fitsAt(layout, size)) {
        // The largest whole size below the asked one that fits, else 1. A smaller size never needs
        // more lines or breaks a word a larger one keeps whole, so the fit is monotonic and halving
        // finds the size that stepping down one by one would (a long label laid out dozens of times).
        const float whole = std::floor(size);
        // The asked size has already failed, so the search starts below it: 20 starts from 19, and
        // 20.5 from 20.
        int high = static_cast<int>(whole < size ? whole : size - 1.0f);
        int low = 1;
        if (high < 1) high = 1;
        Layout best;
        bool found = false;
        while (low <= high) {
            // If 20 was asked and 13 is the largest that fits, this tries 10 (fits), 15 (does
            // not), 12 (fits), 13 (fits) and 14 (does not).
            const int middle = low + (high - low) / 2;
            Layout tried = layOutAt(static_cast<float>(middle));
            if (fitsAt(tried, static_cast<float>(middle))) {
                // low only moves up, so each size that fits is larger than the one before, and the
                // last one stored is the answer.
                size = static_cast<float>(middle);
                best = std::move(tried);
                found = true;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        // Size 1 is taken even when it does not fit either, so the text may then run past its box.
        if (!found) {
            size = 1.0f;
            best = layOutAt(size);
        }
        layout = std::move(best);
    }
    // _fontSize keeps the asked size, so a later relayout with shorter text can grow back to it.
    _renderSize = size;
    _lines = std::move(layout.lines);
    // A side set in _dimensions is kept even if the text is larger or smaller; a free side takes
    // the text's own extent.
    const float width = _dimensions.width > 0.0f ? _dimensions.width : layout.widestUnits * size;
    const float height =
        _dimensions.height > 0.0f ? _dimensions.height : textHeight(_lines.size(), size, _lineSpacing);
    setContentSize(Size(width, height));
}

}  // namespace ek
