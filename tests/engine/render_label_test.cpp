// Labels drawn by the rasteriser: the built-in font's cells, the lines' places in the box, colours
// and effects, at known pixels. At size 20 a cell is 2 x 2, a glyph advances 12 and a line is 24
// high; a line's glyph rows run from 21 above its bottom edge down to 3.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "render/Canvas.h"
#include "scene/Label.h"

namespace {

using ek::Color4B;
using ek::Label;

class LabelDrawingTest : public ektest::EngineTest {
protected:
    Label* label(const std::string& text, ek::Size dimensions = ek::Size::ZERO,
                 ek::TextHAlignment h = ek::TextHAlignment::LEFT,
                 ek::TextVAlignment v = ek::TextVAlignment::TOP) {
        Label* l = Label::createWithSystemFont(text, "Arial", 20.0f, dimensions, h, v);
        EXPECT_NE(l, nullptr);
        l->setAnchorPoint(ek::Vec2::ANCHOR_BOTTOM_LEFT);
        return l;
    }
    ek::Canvas draw(Label* l) {
        ek::Canvas canvas(100, 100);
        canvas.drawNode(l);
        return canvas;
    }
    static bool on(const ek::Canvas& c, int x, int y) { return c.getPixel(x, y).a != 0; }
};

TEST_F(LabelDrawingTest, GlyphCellsSitOnTheLineFromItsPen) {
    Label* h = label("Hg");
    h->setPosition(10, 10);
    h->setTextColor(Color4B(255, 0, 0, 255));
    const ek::Canvas c = draw(h);
    // H: columns 0 and 4 on every row, the bar on the fourth row (y 23..25), nothing above 31.
    EXPECT_EQ(c.getPixel(10, 29), Color4B(255, 0, 0, 255));
    EXPECT_EQ(c.getPixel(18, 29), Color4B(255, 0, 0, 255));
    EXPECT_FALSE(on(c, 14, 29));
    EXPECT_TRUE(on(c, 14, 23));
    EXPECT_FALSE(on(c, 14, 21));
    EXPECT_FALSE(on(c, 10, 31));
    EXPECT_FALSE(on(c, 20, 23)) << "the sixth column is the gap";
    EXPECT_FALSE(on(c, 10, 16)) << "H has no descender";
    // g, pen at 22: its tail reaches the lowest row (y 13..15), below the baseline at 17.
    EXPECT_TRUE(on(c, 24, 13));
    EXPECT_FALSE(on(c, 24, 11));
    EXPECT_TRUE(on(c, 30, 15));
}

// "I" (advance 12) underlined at size 20: a 12 x 2 bar on the line's bottom edge, y 10..12, below the
// lowest glyph row (13..15); nothing of it without the underline.
TEST_F(LabelDrawingTest, AnUnderlineRunsUnderEachLineInTheTextColour) {
    Label* plain = label("I");
    plain->setPosition(10, 10);
    const ek::Canvas before = draw(plain);
    EXPECT_FALSE(on(before, 10, 10));

    Label* link = label("II\nI");
    link->setPosition(10, 10);
    link->setTextColor(Color4B(38, 135, 27, 255));
    link->enableUnderline();
    EXPECT_TRUE(link->isUnderlined());
    const ek::Size size = link->getContentSize();
    const ek::Canvas c = draw(link);
    EXPECT_EQ(size, link->getContentSize()) << "the metrics stay";
    // The second line, bottom edge at y 10: one glyph wide.
    EXPECT_EQ(c.getPixel(10, 10), Color4B(38, 135, 27, 255));
    EXPECT_TRUE(on(c, 21, 11));
    EXPECT_FALSE(on(c, 22, 10));
    EXPECT_FALSE(on(c, 10, 12)) << "two units high";
    EXPECT_FALSE(on(c, 9, 10));
    // The first line, bottom edge at y 34: two glyphs wide.
    EXPECT_TRUE(on(c, 10, 34));
    EXPECT_TRUE(on(c, 33, 35));
    EXPECT_FALSE(on(c, 34, 34));

    link->enableOutline(Color4B(0, 0, 255, 255), 1);
    const ek::Canvas outlined = draw(link);
    EXPECT_EQ(outlined.getPixel(15, 9), Color4B(0, 0, 255, 255)) << "the outline goes round the bar";
    link->disableEffect();
    EXPECT_FALSE(link->isUnderlined());
    EXPECT_FALSE(on(draw(link), 15, 10));
}

TEST_F(LabelDrawingTest, LinesTakeTheirPlaceByTheAlignment) {
    // "I" in a 100 x 60 box: its stem (column 2, 4 wide from the pen) on the second row.
    const struct {
        ek::TextHAlignment h;
        ek::TextVAlignment v;
        int stemX;  // left edge of the stem
        int stemY;  // bottom edge of the second row
    } cases[] = {
        {ek::TextHAlignment::LEFT, ek::TextVAlignment::TOP, 4, 53},
        {ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, 48, 35},
        {ek::TextHAlignment::RIGHT, ek::TextVAlignment::BOTTOM, 92, 17},
    };
    for (const auto& k : cases) {
        const ek::Canvas c = draw(label("I", ek::Size(100, 60), k.h, k.v));
        SCOPED_TRACE(k.stemX);
        EXPECT_TRUE(on(c, k.stemX, k.stemY));
        EXPECT_TRUE(on(c, k.stemX + 1, k.stemY + 1));
        EXPECT_FALSE(on(c, k.stemX - 1, k.stemY));
        EXPECT_FALSE(on(c, k.stemX + 2, k.stemY));
        EXPECT_FALSE(on(c, k.stemX, k.stemY + 4)) << "the top row is wider, the row above it empty";
    }

    // Two lines 6 apart: 54 high, the first from the top, the second on the bottom edge.
    Label* two = label("I\nI");
    two->setLineSpacing(6.0f);
    const ek::Canvas c = draw(two);
    EXPECT_TRUE(on(c, 4, 47));
    EXPECT_TRUE(on(c, 4, 17));
    EXPECT_FALSE(on(c, 4, 27));
}

TEST_F(LabelDrawingTest, UnknownCodePointsAreBoxesAndAccentedLettersPlain) {
    const ek::Canvas box = draw(label("\xE2\x82\xAC"));  // the euro sign
    EXPECT_TRUE(on(box, 0, 12));
    EXPECT_TRUE(on(box, 9, 12));
    EXPECT_TRUE(on(box, 5, 20));
    EXPECT_TRUE(on(box, 5, 3));
    EXPECT_FALSE(on(box, 5, 12));
    EXPECT_FALSE(on(box, 5, 2));

    const ek::Canvas accented = draw(label("\xC3\xA9t\xC3\xA9"));  // "été"
    const ek::Canvas plain = draw(label("ete"));
    EXPECT_EQ(accented.toImageData(), plain.toImageData());
    EXPECT_TRUE(on(plain, 2, 15)) << "something was drawn";
}

TEST_F(LabelDrawingTest, ColourOpacityOutlineShadowAndBold) {
    Label* h = label("H");
    h->setPosition(10, 10);
    h->setColor(ek::Color3B(0, 255, 0));
    h->setOpacity(128);
    ek::Canvas c = draw(h);
    EXPECT_EQ(c.getPixel(10, 29), Color4B(0, 255, 0, 128)) << "white text tinted green, half opaque";

    h->setOpacity(255);
    h->setTextColor(Color4B(255, 0, 0, 255));
    h->setColor(ek::Color3B(255, 255, 255));
    h->enableOutline(Color4B(0, 0, 255, 255), 2);
    c = draw(h);
    EXPECT_EQ(c.getPixel(10, 29), Color4B(255, 0, 0, 255));
    EXPECT_EQ(c.getPixel(8, 29), Color4B(0, 0, 255, 255)) << "grown 2 to the left";
    EXPECT_EQ(c.getPixel(10, 32), Color4B(0, 0, 255, 255)) << "and 2 above";
    EXPECT_FALSE(on(c, 7, 29));
    EXPECT_FALSE(on(c, 10, 33));

    h->disableEffect();
    h->enableShadow(Color4B(0, 0, 0, 255), ek::Size(4, -4));
    c = draw(h);
    EXPECT_EQ(c.getPixel(14, 13), Color4B(0, 0, 0, 255)) << "the bottom row of the left stem, moved";
    EXPECT_EQ(c.getPixel(10, 17), Color4B(255, 0, 0, 255)) << "the text over its shadow";
    EXPECT_FALSE(on(c, 14, 11));

    h->disableEffect();
    EXPECT_FALSE(on(draw(h), 12, 29));
    h->enableBold();
    EXPECT_TRUE(on(draw(h), 12, 29)) << "bold cells are half a cell wider";
}

}  // namespace
