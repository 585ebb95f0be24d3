// Label: a node that shows a text in a TTF or system font.
//
// The engine is headless, so nothing is rasterised; what a caller relies on is the layout, which
// follows one fixed metric model so that widths, line counts and shrinking are the same everywhere:
// - the text is UTF-8 and is measured by code points; bytes that are not valid UTF-8 count as one
//   code point each;
// - every code point advances 0.6 x the font size, a space (U+0020) 0.3 x; a line's width is the sum
//   of its advances;
// - a line is 1.2 x the font size high; lines are stacked with the line spacing between them, so n
//   lines are n x 1.2 x size + (n - 1) x spacing high;
// - '\n' always starts a new line; when a wrap width is set (the dimensions' width, else the max line
//   width) a line breaks at the last space that keeps it within the width, the space itself being
//   dropped; a single word wider than the width is broken between code points;
// - the font, bold, underline, outline and shadow change the look only, never the metrics.
// The content size is the dimensions, where a dimension is 0 the measured text on that side. An
// empty string has no lines.
//
// Overflow SHRINK applies when dimensions are set: the rendering font size is the largest of the set
// size, then its whole number below, down by 1 to a floor of 1, at which the text fits: every word
// whole within the width (when a width is set) and all lines within the height (when a height is
// set). getRenderingFontSize() gives that size; getFontSize() the size that was asked for. Overflow
// NONE lets the text run out of the box.
//
// A TTF font file that cannot be found falls back to the system font with a log line, never a
// failure. Engine-thread only.
//
// Drawing (the software rasteriser, render/Canvas.h): every font draws as the engine's built-in
// bitmap font (render/BitmapFont.h), at the rendering size, in the laid-out lines. A glyph's cell is
// 0.1 x the size square; a line's five columns start at its pen position (each code point then
// advances as above) and its nine rows run from 1.05 x the size above the line's bottom edge down to
// 0.15 x the size above it, the baseline 0.35 x the size above it. A code point the font lacks draws
// as a hollow box over those cells. Lines are stacked from the top of the text block; the block sits
// in the content box by the vertical alignment (top, centre, bottom) and each line by the horizontal
// one. The colour is the text colour times the displayed colour, its alpha the text colour's alpha
// times the displayed opacity. Under the text: the shadow (the text and its outline in the shadow
// colour, moved by the shadow offset, never blurred), then the outline (every cell grown by the outline size
// on each side, in the outline colour). Bold cells are 1.5 cells wide. An underlined line has one more
// cell: a bar as wide as the line's advances, from the line's bottom edge up to 0.1 x the size (below
// the lowest glyph row), drawn like a glyph cell in the text colour, with the outline and the shadow.
// Text that overflows the box is drawn all the same.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"
#include "render/Canvas.h"
#include "scene/Node.h"

namespace ek {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node, public CanvasDrawable {
public:
    enum class Overflow { NONE, SHRINK };

    Label();
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);

    // --- text ---
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Code points in the text.
    int getStringLength() const;
    // Lines as laid out at the rendering size (0 for an empty text).
    int getStringNumLines() const { return static_cast<int>(_lines.size()); }
    const std::vector<std::string>& getLines() const { return _lines; }

    // --- font ---
    // True when the label draws with a TTF file found in the search paths.
    bool isTTF() const { return _ttf; }
    const std::string& getTTFFontFile() const { return _fontFile; }
    // Switches the label to the system font of that name.
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _systemFont; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    float getFontSize() const { return _fontSize; }
    float getRenderingFontSize() const { return _renderSize; }

    // --- box and layout ---
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    // Wrap width used when the dimensions have no width; 0 turns wrapping off.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return _lineSpacing; }
    float getLineHeight() const { return 1.2f * _renderSize; }

    void setAlignment(TextHAlignment h) { _hAlign = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        _hAlign = h;
        _vAlign = v;
    }
    void setHorizontalAlignment(TextHAlignment h) { _hAlign = h; }
    void setVerticalAlignment(TextVAlignment v) { _vAlign = v; }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // --- look (no effect on metrics) ---
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    // A size of 0 or less turns the outline off.
    void enableOutline(const Color4B& color, int size = 1);
    bool isOutlineEnabled() const { return _outlineSize > 0; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.0f, -2.0f),
                      int blurRadius = 0);
    bool isShadowEnabled() const { return _shadow; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlur; }
    void enableBold() { _bold = true; }
    bool isBold() const { return _bold; }
    void enableUnderline() { _underline = true; }
    bool isUnderlined() const { return _underline; }
    // Outline, shadow, bold and underline off.
    void disableEffect();

    void drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const override;

    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    bool initWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

private:
    // The text, size, box and alignment both set-ups share; lays the text out.
    void initLayout(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlign,
                    TextVAlignment vAlign);
    void relayout();

    std::string _text;
    bool _ttf = false;
    std::string _fontFile;
    std::string _systemFont = "Arial";
    float _fontSize = 12.0f;
    float _renderSize = 12.0f;
    Size _dimensions;
    float _maxLineWidth = 0.0f;
    Overflow _overflow = Overflow::NONE;
    float _lineSpacing = 0.0f;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = 0;
    bool _shadow = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset{2.0f, -2.0f};
    int _shadowBlur = 0;
    bool _bold = false;
    bool _underline = false;
    std::vector<std::string> _lines;
};

}  // namespace ek
