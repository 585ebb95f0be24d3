#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "scene/Label.h"
#include "storage/FileUtils.h"

using namespace ek;

namespace {

class LabelTest : public ektest::EngineTest {};

// One row of input and expected layout. A dimension of 0 leaves that axis free to follow the text,
// and a maxLineWidth of 0 means that no limit is set.
struct LayoutCase {
    const char* name;
    std::string text;
    float size;
    Size dimensions;
    float maxLineWidth;
    float lineSpacing;
    std::vector<std::string> lines;
    Size contentSize;
};

}  // namespace

TEST_F(LabelTest, LayoutFollowsTheDocumentedMetrics) {
    // Size 10: a glyph is 6 wide, a space 3, a line 12 high.
    const LayoutCase cases[] = {
        {"empty text has no lines", "", 10, Size::ZERO, 0, 0, {}, Size(0, 0)},
        {"one line", "abc", 10, Size::ZERO, 0, 0, {"abc"}, Size(18, 12)},
        {"spaces are narrow", "a b", 10, Size::ZERO, 0, 0, {"a b"}, Size(15, 12)},
        {"explicit breaks", "ab\ncdef\n", 10, Size::ZERO, 0, 0, {"ab", "cdef", ""}, Size(24, 36)},
        {"line spacing between lines only", "a\nb", 10, Size::ZERO, 0, 5, {"a", "b"}, Size(6, 29)},
        {"code points, not bytes", "h\xC3\xA9llo \xE2\x82\xAC", 10, Size::ZERO, 0, 0, {"h\xC3\xA9llo \xE2\x82\xAC"},
         Size(39, 12)},
        {"wraps at the box width", "aaa bbb ccc", 10, Size(45, 0), 0, 0, {"aaa bbb", "ccc"}, Size(45, 24)},
        {"a word that just fits stays", "aaa bbb", 10, Size(39, 0), 0, 0, {"aaa bbb"}, Size(39, 12)},
        {"max line width wraps, width measured", "aaa bbb ccc", 10, Size::ZERO, 45, 0, {"aaa bbb", "ccc"},
         Size(39, 24)},
        {"a long word is broken", "abcdefgh", 10, Size(30, 0), 0, 0, {"abcde", "fgh"}, Size(30, 24)},
        {"spaces at a wrap are dropped", "ab    cd", 10, Size(20, 0), 0, 0, {"ab", "cd"}, Size(20, 24)},
        {"a fixed box keeps its size", "a\nb\nc", 10, Size(100, 20), 0, 0, {"a", "b", "c"}, Size(100, 20)},
    };
    // At size 10 "aaa bbb" is 6 x 6 + 3 = 39 wide, and " ccc" would make it 60, over the limit of
    // 45. With a box the content width is the box's 45; with only a line limit it is the measured
    // 39. Two lines with spacing 5 are 2 x 12 + 5 = 29 high.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithSystemFont(c.text, "Arial", c.size, c.dimensions);
        ASSERT_NE(label, nullptr);
        if (c.maxLineWidth > 0) label->setMaxLineWidth(c.maxLineWidth);
        // Set after creation, so the checks below also cover the new layout this has to cause.
        label->setLineSpacing(c.lineSpacing);
        EXPECT_EQ(label->getLines(), c.lines);
        EXPECT_EQ(label->getStringNumLines(), static_cast<int>(c.lines.size()));
        EXPECT_TRUE(label->getContentSize().equals(c.contentSize, 1e-3f))
            << label->getContentSize().width << " x " << label->getContentSize().height;
    }
}

TEST_F(LabelTest, TextChangesRelayoutAndLengthCountsCodePoints) {
    Label* label = Label::createWithTTF("one", "missing.ttf", 20);
    label->setWidth(60);  // five glyphs at size 20
    label->setString("one two three");
    // At size 20 "one two" takes 6 x 12 + 6 = 78, more than 60, so each word gets its own line.
    EXPECT_EQ(label->getStringNumLines(), 3);
    label->setString("one");
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 24.0f);
    label->setString("\xC3\xA9t\xC3\xA9");
    // Five bytes, three code points.
    EXPECT_EQ(label->getStringLength(), 3);
    // Bytes that are not UTF-8 still count, one each, and never break the layout.
    label->setString(std::string("a\xFF\xC3", 3));
    // The letter, 0xFF, which never occurs in UTF-8, and 0xC3, which opens a two-byte sequence
    // that the text ends in.
    EXPECT_EQ(label->getStringLength(), 3);
    EXPECT_EQ(label->getStringNumLines(), 1);
}

TEST_F(LabelTest, ShrinkFindsTheLargestWholeSizeThatFits) {
    // Box 200 x 40. From 100 down: words fit whole from 66 (5 x 0.6 x s <= 200), but two lines of
    // 1.2 x s only below 17; from 31 the text is one line (6.3 x s <= 200), 37.2 high.
    Label* label = Label::createWithSystemFont("Hello World", "Arial", 100, Size(200, 40));
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 31.0f);
    // The asked size is kept apart from the size drawn. Later changes search from 100 again, which
    // is why the last case here can get back to it.
    EXPECT_FLOAT_EQ(label->getFontSize(), 100.0f);
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_TRUE(label->getContentSize().equals(Size(200, 40)));

    // Text that needs wrapping: whole words from 12 (4 x 0.6 x s <= 30), two lines 28.8 high.
    label->setDimensions(30, 50);
    label->setString("aaaa bbbb");
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 12.0f);
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"aaaa", "bbbb"}));

    // Only the height limits "Hi": 1.2 x 33 = 39.6 <= 40.
    label->setDimensions(200, 40);
    label->setString("Hi");
    // One size up, 1.2 x 34 = 40.8 is over the height of 40.
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 33.0f);
    // Text that fits keeps the asked size.
    label->setDimensions(200, 200);
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 100.0f);
}

// The asked size is tried as it is, then whole sizes downward. The spacing does not shrink with
// the font: 16 gives 2 x 19.2 + 10 = 48.4, while 17 gives 50.8 and is too high.
TEST_F(LabelTest, ShrinkRespectsTheLineSpacingAndAFractionalStartSize) {
    Label* label = Label::createWithSystemFont("a\nb", "Arial", 20.5f, Size(100, 50));
    label->setLineSpacing(10);
    label->setOverflow(Label::Overflow::SHRINK);
    // 2 x 1.2 s + 10 <= 50 gives s <= 16.67: 20.5, 20, 19 ... 16.
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 16.0f);
}

TEST_F(LabelTest, ShrinkDoesNothingWithoutABoxAndNoneLetsTextOverflow) {
    Label* loose = Label::createWithSystemFont("a very long text indeed", "Arial", 40);
    loose->setOverflow(Label::Overflow::SHRINK);
    EXPECT_FLOAT_EQ(loose->getRenderingFontSize(), 40.0f);

    Label* boxed = Label::createWithSystemFont("a very long text indeed", "Arial", 40, Size(100, 30));
    EXPECT_EQ(boxed->getOverflow(), Label::Overflow::NONE);
    EXPECT_FLOAT_EQ(boxed->getRenderingFontSize(), 40.0f);
    // Without shrinking, the width still wraps the text but the height limits nothing: one line is
    // already 48 high in a box of 30, and the content size still reports the box.
    EXPECT_GT(boxed->getStringNumLines(), 1);
    EXPECT_TRUE(boxed->getContentSize().equals(Size(100, 30)));
}

// Even one line at size 1 is 1.2 high, over the box's 1, so no size fits. The search must end at 1
// and not run on to zero or below.
TEST_F(LabelTest, ShrinkStopsAtSizeOneForTextThatNeverFits) {
    std::string text(400, 'x');
    Label* label = Label::createWithSystemFont(text, "Arial", 30, Size(10, 1));
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 1.0f);
}

// The text, box and alignments passed for the font file must survive the fallback, so a missing
// font costs only the typeface.
TEST_F(LabelTest, AMissingFontFallsBackToTheSystemFont) {
    Label* label = Label::createWithTTF("Play", "NoSuchFont.ttf", 30, Size(100, 40), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isTTF());
    EXPECT_TRUE(logged("NoSuchFont.ttf"));
    EXPECT_EQ(label->getString(), "Play");
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::CENTER);
}

TEST_F(LabelTest, AFoundFontIsUsedUntilASystemFontIsSet) {
    const std::string font = writableDir() + "Round.ttf";
    // The content is just a word: for isTTF() it is enough here that the file is found.
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("font", font));
    Label* label = Label::createWithTTF("Play", font, 30);
    EXPECT_TRUE(label->isTTF());
    EXPECT_FALSE(logged("Round.ttf"));
    label->setSystemFontName("sans-serif-black");
    label->setSystemFontSize(24);
    EXPECT_FALSE(label->isTTF());
    EXPECT_EQ(label->getSystemFontName(), "sans-serif-black");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 28.8f);  // one line: 1.2 times 24 points
}

// Layouts must not shift when an effect is switched on, so the size is compared with the one taken
// before. One disableEffect() call clears all three.
TEST_F(LabelTest, EffectsChangeTheLookButNotTheMeasure) {
    Label* label = Label::createWithSystemFont("Score", "Arial", 25);
    const Size before = label->getContentSize();
    label->enableOutline(Color4B(173, 73, 55, 255), 2);
    label->enableShadow(Color4B::BLACK, Size(2, -2), 2);
    label->enableBold();
    EXPECT_TRUE(label->getContentSize().equals(before));
    EXPECT_EQ(label->getOutlineSize(), 2);
    EXPECT_EQ(label->getOutlineColor(), Color4B(173, 73, 55, 255));
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowBlurRadius(), 2);
    EXPECT_TRUE(label->isBold());
    label->disableEffect();
    EXPECT_FALSE(label->isOutlineEnabled());
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_FALSE(label->isBold());
}

TEST_F(LabelTest, AnchorIsTheCentreSoTheBoxSitsAroundThePosition) {
    Label* label = Label::createWithSystemFont("abcd", "Arial", 10, Size(40, 20));
    scene()->addChild(label);
    label->setPosition(100, 100);
    // 100 - 40 / 2 = 80 and 100 - 20 / 2 = 90.
    EXPECT_TRUE(label->getBoundingBox().equals(Rect(80, 90, 40, 20)));
}
