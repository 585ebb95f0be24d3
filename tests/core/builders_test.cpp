// Node builders: the label font policy, sprite and button loading chains, upper-casing, formatted
// strings and the geometry readers.
#include <filesystem>
#include <ostream>
#include <string>

#include "app_fixture.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"
#include "ui/Button.h"

namespace ektest {
namespace {

const char* const kGameFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
const char* const kSmall = "CMN_AdIconPanel.png";  // 80 x 80
const char* const kLarge = "BPMachine.png";        // 160 x 160

// Every test starts with an empty layer already in the scene, so a child count or parent check on
// it sees only what the test itself built. The fixture keeps a plain pointer and never deletes the
// layer.
class BuildersTest : public AppTest {
protected:
    // The base class has to set up first, because scene() is used straight afterwards to attach
    // the layer.
    void SetUp() override {
        AppTest::SetUp();
        layer = ek::Layer::create();
        scene()->addChild(layer);
    }
    // Writes a table with the single key Play and loads it from the writable folder. The position
    // in the array is the language number counted from 0: 0 is Play, 1 Jouer, 2 Spielen and 3
    // Spelen. ASSERT_TRUE needs a function returning void and leaves only this helper when it
    // fails.
    void loadTable() {
        const char* table = R"(<plist version="1.0"><dict><key>Play</key><array>
            <string>Play</string><string>Jouer</string><string>Spielen</string><string>Spelen</string>
            </array></dict></plist>)";
        ASSERT_TRUE(ek::FileUtils::getInstance().writeStringToFile(table, writableDir() + "t.plist"));
        loadTranslationTable(writableDir() + "t.plist");
    }
    ek::Layer* layer = nullptr;
};

TEST_F(BuildersTest, TTFLabelUsesTheGameFontWhateverIsPassedAndKeepsSpacingInEnglish) {
    // The font passed here differs from kGameFont on purpose, so the font check below can pass
    // only if the builder ignores the argument.
    ek::Label* label = createLabelTTF(layer, "Hello", "Other.ttf", 30, ek::Vec2(200, 50), ek::Vec2(10, 20),
                                      ek::Color4B(1, 2, 3, 4), 5.0f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), layer);
    EXPECT_EQ(label->getTTFFontFile(), kGameFont);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_FLOAT_EQ(label->getFontSize(), 30.0f);
    EXPECT_EQ(label->getDimensions(), ek::Size(200, 50));
    EXPECT_EQ(label->getOverflow(), ek::Label::Overflow::SHRINK);
    EXPECT_EQ(label->getPosition(), ek::Vec2(10, 20));
    EXPECT_EQ(label->getTextColor(), ek::Color4B(1, 2, 3, 4));
    EXPECT_EQ(label->getHorizontalAlignment(), ek::TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), ek::TextVAlignment::CENTER);
    EXPECT_FLOAT_EQ(label->getLineSpacing(), 5.0f);
}

TEST_F(BuildersTest, TTFLabelInAnotherLanguageShowsTheTranslationInTheSystemFont) {
    loadTable();
    // Number 3 picks the fourth string, Spelen. The table is loaded and the language chosen before
    // the label is built, since the label is checked with no later refresh.
    LanguageID = 3;
    ek::Label* label =
        createLabelTTF(layer, "Play", "", 28, ek::Vec2(200, 50), ek::Vec2(0, 0), ek::Color4B::WHITE, 9.0f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Spelen");
    EXPECT_FALSE(label->isTTF());
    EXPECT_EQ(label->getSystemFontName(), SystemFontName);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 28.0f);
    // A spacing of 9 was passed, yet a system font label stays at 0; only the game font label
    // above takes the spacing over.
    EXPECT_FLOAT_EQ(label->getLineSpacing(), 0.0f);
}

// One row of the size test: the size handed to the builder and the size the label must report.
struct SystemSizeCase {
    int asked;
    float given;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of SystemSizeCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const SystemSizeCase& c, std::ostream* os) {
    *os << c.asked << " points asked";
}

class SystemFontSizeTest : public BuildersTest, public ::testing::WithParamInterface<SystemSizeCase> {};

TEST_P(SystemFontSizeTest, SystemFontLabelIsCappedAt44Points) {
    ek::Label* label = createLabelSystemFONT(layer, "Hello", "Ignored.ttf", GetParam().asked,
                                             ek::Vec2(100, 40), ek::Vec2(1, 1), ek::Color4B::WHITE, 3.0f);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getFontSize(), GetParam().given);
    EXPECT_FALSE(label->isTTF());
    EXPECT_EQ(label->getSystemFontName(), SystemFontName);
    EXPECT_EQ(label->getOverflow(), ek::Label::Overflow::SHRINK);
    EXPECT_EQ(label->getParent(), layer);
}

// The rows lie above, on and below the limit: 60 is cut to 44, 44 stays and 30 passes through. The
// asked size becomes part of the test name, so two rows may not ask for the same size.
INSTANTIATE_TEST_SUITE_P(Sizes, SystemFontSizeTest,
                         ::testing::Values(SystemSizeCase{60, 44.0f}, SystemSizeCase{44, 44.0f},
                                           SystemSizeCase{30, 30.0f}),
                         [](const auto& info) { return "Asked" + std::to_string(info.param.asked); });

TEST_F(BuildersTest, CreateLabelShowsItsTextUntranslatedWithTheLanguagesFont) {
    // The table does hold a French text for Play, so the French label below still reading Play
    // shows that CreateLabel never looks it up.
    loadTable();
    ek::Label* english =
        CreateLabel(layer, "Play", "Custom.ttf", 20, ek::Vec2(5, 6), ek::Size(80, 30), ek::Color4B::BLACK, 7,
                    99, ek::TextHAlignment::RIGHT, ek::TextVAlignment::BOTTOM, ek::Label::Overflow::NONE);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->getString(), "Play");
    // Unlike createLabelTTF, this builder uses the font file it is given while the language is
    // English.
    EXPECT_EQ(english->getTTFFontFile(), "Custom.ttf");
    EXPECT_EQ(english->getLocalZOrder(), 7);
    EXPECT_EQ(english->getTag(), 99);
    EXPECT_EQ(english->getHorizontalAlignment(), ek::TextHAlignment::RIGHT);
    EXPECT_EQ(english->getVerticalAlignment(), ek::TextVAlignment::BOTTOM);
    EXPECT_EQ(english->getDimensions(), ek::Size(80, 30));

    LanguageID = 1;
    ek::Label* french =
        CreateLabel(layer, "Play", "Custom.ttf", 20, ek::Vec2(), ek::Size(), ek::Color4B::BLACK, 0, -1,
                    ek::TextHAlignment::LEFT, ek::TextVAlignment::TOP, ek::Label::Overflow::SHRINK);
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->getString(), "Play");
    EXPECT_FALSE(french->isTTF());
    EXPECT_EQ(french->getSystemFontName(), "Arial Rounded MT Bold");
}

TEST_F(BuildersTest, UpperCasingTouchesOnlyAsciiLettersOfEnglishLabels) {
    // The last two bytes are the UTF-8 form of one accented letter. Both lie outside ASCII and
    // must come through unchanged, as must the digit, the blanks and the punctuation.
    ek::Label* label = ek::Label::createWithSystemFont("Level 3: go-Go! caf\xc3\xa9", "Arial", 20);
    StringConvertToUpperCase(label);
    EXPECT_EQ(label->getString(), "LEVEL 3: GO-GO! CAF\xc3\xa9");

    LanguageID = 1;
    label->setString("abc");
    StringConvertToUpperCase(label);
    EXPECT_EQ(label->getString(), "abc");
    // A null label is accepted and ignored; returning without a crash is the whole check.
    StringConvertToUpperCase(nullptr);
}

TEST_F(BuildersTest, SpriteFormsPlaceAndOrderAsTheyPromise) {
    // An order of -64 is not applied: the sprite ends up at 0, whereas the 5 passed to the same
    // form further down is used as it stands.
    ek::Sprite* keep = createSprite(kSmall, ek::Vec2(3, 4), layer, -64);
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->getLocalZOrder(), 0);
    EXPECT_EQ(keep->getPosition(), ek::Vec2(3, 4));
    ek::Sprite* ordered = createSprite(kSmall, ek::Vec2(), layer, 5);
    EXPECT_EQ(ordered->getLocalZOrder(), 5);

    ek::Sprite* a = createSprite(layer, kSmall, 10.0f, 20.0f);
    ek::Sprite* b = createSprite(layer, kSmall, ek::Vec2(30, 40), 3);
    ek::Sprite* c = createSprite(layer, kSmall, 50.0f, 60.0f, 4);
    ek::Sprite* d = createSprite(layer, kSmall, ek::Vec2(70, 80));
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->getPosition(), ek::Vec2(10, 20));
    EXPECT_EQ(b->getLocalZOrder(), 3);
    EXPECT_EQ(c->getLocalZOrder(), 4);
    EXPECT_EQ(c->getPosition(), ek::Vec2(50, 60));
    EXPECT_EQ(d->getParent(), layer);

    // The texture is taken from a sprite made of the 80 x 80 picture, which is why the new sprite
    // must report that size.
    ek::Texture2D* texture = keep->getTexture();
    ek::Sprite* fromTexture = createSprite(layer, texture, 1, 2, 9);
    ASSERT_NE(fromTexture, nullptr);
    EXPECT_EQ(fromTexture->getLocalZOrder(), 9);
    EXPECT_EQ(fromTexture->getContentSize(), ek::Size(80, 80));
}

TEST_F(BuildersTest, MissingPictureMakesNoSpriteAndAddsNothing) {
    EXPECT_EQ(createSprite(layer, "NoSuchPicture.png", 1.0f, 1.0f), nullptr);
    EXPECT_EQ(createSprite("NoSuchPicture.png", ek::Vec2(), layer, 2), nullptr);
    EXPECT_EQ(createBackground(layer, "NoSuchPicture.png", nullptr), nullptr);
    // Zero children shows that the failed calls left nothing half built on the layer.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(BuildersTest, BackgroundTakesTheWidePictureOnceTheLayoutSwitchIsOn) {
    ek::Sprite* plain = createBackground(layer, kSmall, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), ek::Size(80, 80));
    EXPECT_FLOAT_EQ(plain->getScaleX(), 1.0f);
    EXPECT_EQ(plain->getPosition(), ek::Vec2(512, 384));

    // The switch is read when createBackground is called, so setting it between two calls changes
    // the choice. The sizes tell the pictures apart: 80 for the plain one, 160 for the wide one.
    isIphone5 = true;
    ek::Sprite* wide = createBackground(layer, kSmall, kLarge);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getContentSize(), ek::Size(160, 160));
    EXPECT_EQ(wide->getPosition(), ek::Vec2(512, 384));
}

TEST_F(BuildersTest, VideoBadgeHasItsTagZAndScale) {
    ek::Sprite* badge = createVideoBTN(layer, ek::Vec2(40, 50), 0.5f);
    ASSERT_NE(badge, nullptr);
    // Neither the tag nor the order is an argument; the builder sets both itself.
    EXPECT_EQ(badge->getTag(), 24262830);
    EXPECT_EQ(badge->getLocalZOrder(), 1000);
    EXPECT_FLOAT_EQ(badge->getScaleX(), 0.5f);
    EXPECT_EQ(badge->getPosition(), ek::Vec2(40, 50));
}

TEST_F(BuildersTest, ButtonPicturesComeFromTheSearchPathsThenTheWritableFolderThenTheFrameCache) {
    // Each source yields a picture of another size, 80 x 80, 160 x 160 or 40 x 20, so the content
    // size tells where the button got it. The button comes back without a parent, and adding it to
    // a node is left to the caller.
    ek::ui::Button* local = createButtonTP(kSmall);
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(local->isNormalTextureLoaded());
    EXPECT_EQ(local->getContentSize(), ek::Size(80, 80));
    EXPECT_EQ(local->getParent(), nullptr);

    const std::string source = ek::FileUtils::getInstance().fullPathForFilename(kLarge);
    // copy_file fails when the target exists, so the writable folder must not hold this name yet.
    std::filesystem::copy_file(source, writableDir() + "Downloaded.png");
    ek::ui::Button* written = createButtonTP("Downloaded.png");
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->isNormalTextureLoaded());
    EXPECT_EQ(written->getContentSize(), ek::Size(160, 160));

    // The frame covers only 40 x 20 of an 80 x 80 texture, so the size also proves that the frame
    // was used and not the whole texture.
    ek::Texture2D* texture = ek::TextureCache::getInstance()->addImage(kSmall);
    ek::SpriteFrameCache::getInstance()->addSpriteFrame(
        ek::SpriteFrame::createWithTexture(texture, ek::Rect(0, 0, 40, 20)), "FrameOnly.png");
    ek::ui::Button* framed = createButtonTP("FrameOnly.png");
    ASSERT_NE(framed, nullptr);
    EXPECT_TRUE(framed->isNormalTextureLoaded());
    EXPECT_EQ(framed->getContentSize(), ek::Size(40, 20));

    // A missing picture still gives a button here, while createSprite gives null. Callers have to
    // ask isNormalTextureLoaded to notice it.
    ek::ui::Button* missing = createButtonTP("Nowhere.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isNormalTextureLoaded());
}

TEST_F(BuildersTest, FormattedStringOutlivesTheFrame) {
    const std::string text = getFormatedString("Level %d", 7);
    advance(0.1f);
    EXPECT_EQ(text, "Level 7");
    EXPECT_EQ(getFormatedString("%03d coins", 5), "005 coins");
    EXPECT_EQ(getFormatedString(nullptr, 5), "");
}

TEST_F(BuildersTest, GeometryReadersWorkInWorldAndBoxSpace) {
    // A null node is answered with the far-off point (100000, 100000), by getCenterPoint and
    // getMaxPoint alike.
    EXPECT_EQ(getCenterPoint(nullptr), ek::Vec2(100000, 100000));
    layer->setPosition(100, 50);
    ek::Sprite* sprite = createSprite(layer, kSmall, 10.0f, 20.0f);
    ASSERT_NE(sprite, nullptr);
    // The centre is in world space, so the layer's offset counts: 100 + 10 and 50 + 20.
    EXPECT_EQ(getCenterPoint(sprite), ek::Vec2(110, 70));
    // The box readers stay in the parent's space and leave the layer's offset out. Half of 80 is
    // 40, so the box around (10, 20) runs from (-30, -20) to (50, 60).
    EXPECT_EQ(getMinPoint(sprite), ek::Vec2(-30, -20));
    EXPECT_EQ(getMidPoint(sprite), ek::Vec2(10, 20));
    EXPECT_EQ(getMaxPoint(sprite), ek::Vec2(50, 60));
    EXPECT_EQ(getMaxPoint(nullptr), ek::Vec2(100000, 100000));
}

}  // namespace
}  // namespace ektest
