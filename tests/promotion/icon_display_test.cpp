// A downloaded icon on disk that is damaged or too large, met where an icon is shown (the house-ad
// views, the More Games screen, the support panel's primary app): logged, shown as the default
// icon, and removed, so the next request for it fetches it again. A sound icon is shown as it is.
#include <gtest/gtest.h>

#include <fstream>

#include "PromotionTestKit.h"
#include "core/SC9Sprite.h"
#include "promotion/LocalAds.h"
#include "promotion/PromotionData.h"
#include "render/Texture2D.h"
#include "rewards/SupportBTN.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

namespace ektest {
namespace {

constexpr const char* kDefaultIcon = "MoreGamesIconButton1515.png";

// Makes a PNG of the given size. Noise compresses badly, so a noisy file consists mostly of
// picture data and can be cut in half with its header intact; a flat one stays small even at 1024
// a side.
std::string png(int width, int height, bool noisy) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4, 120);
    unsigned seed = 7;
    if (noisy) {
        // The seed is fixed, so each run gives the same bytes. Unsigned overflow wraps by
        // definition, and bits 16 to 23 of each step are used.
        for (unsigned char& c : rgba) c = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
    }
    ek::Image image;
    image.initWithRawData(rgba.data(), width, height, false);
    const std::vector<unsigned char> bytes = image.encodePNG(false);
    return std::string(bytes.begin(), bytes.end());
}

struct Damage {
    const char* name;
    std::string bytes;
    const char* fault;  // the end of the log line; empty for a sound icon
};

// The pictures are encoded once, on first use, and the reference stays valid for the whole run.
// The truncated file keeps a header with sizes inside the limit, so it fails only on decoding,
// whereas the first two are not recognised as pictures at all.
const std::vector<Damage>& damages() {
    static const std::string whole = png(64, 64, true);
    static const std::vector<Damage> all = {
        {"empty", "", "not a picture"},
        {"garbage", "<html>not found</html>", "not a picture"},
        {"truncated", whole.substr(0, whole.size() / 2), "it does not decode"},
        {"too wide", png(1025, 4, false), "1025 x 4 pixels"},
        {"too tall", png(4, 1025, false), "4 x 1025 pixels"},
        {"sound", png(8, 8, false), ""},
        {"sound at 1024 a side", png(1024, 1024, false), ""},
    };
    return all;
}

// The same package is in both lists, so whichever entry the house ad picks, it needs the one icon
// under test.
const char* const kList = R"({"more_apps":[{"package_name":"com.maker.a","app_name":"Alpha","category":"1.Games"}],
    "primary_app":{"android":[{"package_name":"com.maker.a","app_name":"Alpha","primary_type":"primary"}]}})";

class IconDisplayTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        store().setBoolForKey("isLocalAdsShow", true);
        store().setFloatForKey("Scale_Ratio", 1.0f);
        // The server has a sound icon, so the fetch after a removal can succeed.
        server.setRoute("/i/a.png", route(200, iconPng()));
    }

    // The icon on disk as a download left it, with its link remembered (so it counts as current).
    void putIcon(const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before any view reads them.
        std::ofstream(iconPath("com.maker.a"), std::ios::binary) << bytes;
        store().setStringForKey("Appcom.maker.a_IconUrl", server.url("/i/a.png"));
        // All cases use the same path, so a texture left from the one before could be shown in
        // place of the new file.
        ek::TextureCache::getInstance()->removeAllTextures();
    }

    bool loggedSince(std::size_t mark, const std::string& fragment) const {
        for (std::size_t i = mark; i < logLines().size(); ++i) {
            if (logLines()[i].find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    // A picture is identified by the path of its texture. The bracketed texts match no path, so a
    // missing sprite, layer or screen fails the comparison and doesn't crash the test.
    static std::string shown(const ek::Sprite* sprite) {
        if (!sprite || !sprite->getTexture()) return "(none)";
        return sprite->getTexture()->getPath();
    }

public:
    // Each place that shows the icon; the picture it shows.
    std::string houseAd() {
        MoreAppJsonContent = kList;
        AddLocalAdsClass(nullptr);
        auto* ads = dynamic_cast<LocalAds*>(scene()->getChildByName("LocalAds"));
        return ads ? shown(ads->banner.items.at(1)) : "(no layer)";
    }
    std::string moreGames() {
        // The list has exactly one app, so any other number of icon buttons means that the screen
        // was not built as expected.
        MoreAppJsonContent = R"({"more_apps":[{"package_name":"com.maker.a","category":"1.Games"}]})";
        runScene(moreApp::createScene());
        auto* screen = dynamic_cast<moreApp*>(scene()->getChildren().front());
        if (!screen || screen->iconButtons.size() != 1) return "(no screen)";
        return shown(screen->iconButtons[0]->getRendererNormal());
    }
    std::string supportPanel() {
        // The panel's row is written straight into the table, with the image path already set, so
        // no list has to be read first.
        PrimaryAppDetailsNew["primary"]["1"] = {{"MAPP_APPID", "com.maker.a"},
                                                {"MAPP_ANDROIDICONURL", server.url("/i/a.png")},
                                                {"MAPP_PRIMARYTYPE", "primary"},
                                                {"MAPP_IMAGENAME", iconPath("com.maker.a")}};
        SupportBTN* panel = SupportBTN::create();
        if (!panel) return "(no panel)";
        scene()->addChild(panel);
        return shown(panel->primaryIcon);
    }
};

TEST_F(IconDisplayTest, ADamagedOrOversizedIconIsShownAsTheDefaultRemovedAndFetchedAgain) {
    struct Place {
        const char* name;
        std::string (IconDisplayTest::*show)();
    };
    const Place places[] = {{"house ad", &IconDisplayTest::houseAd},
                            {"More Games", &IconDisplayTest::moreGames},
                            {"support panel", &IconDisplayTest::supportPanel}};
    for (const Place& place : places) {
        for (const Damage& damage : damages()) {
            SCOPED_TRACE(std::string(place.name) + ", " + damage.name);
            // Changing the scene destroys the previous place while its globals still exist; only
            // then are they reset.
            runScene(ek::Scene::create());
            resetGlobals();
            // Each damaged case downloads from the same link, and the once-per-start rule would
            // block every such request after the first.
            forgetMoreAppIconsAsked();
            putIcon(damage.bytes);
            // The log and the request count run on through all 21 combinations, so both are marked
            // here and only the growth is checked.
            const std::size_t mark = logLines().size();
            const std::size_t asked = requestsTo("/i/a.png");
            const std::string picture = (this->*place.show)();
            const std::string line = "##MoreAppIcon removed icon " + iconPath("com.maker.a") + ": " + damage.fault;
            // An empty fault marks a sound icon: it must be shown from its own path, stay on disk
            // and cause no removal line. The steps for a fetch don't apply, so the loop goes on.
            if (std::string(damage.fault).empty()) {
                EXPECT_EQ(picture, iconPath("com.maker.a"));
                EXPECT_TRUE(fileExists(iconPath("com.maker.a")));
                EXPECT_FALSE(loggedSince(mark, "##MoreAppIcon removed icon"));
                continue;
            }
            // Only part of the path is compared, since the default icon may be found under a
            // resource folder.
            EXPECT_NE(picture.find(kDefaultIcon), std::string::npos) << picture;
            EXPECT_TRUE(loggedSince(mark, line)) << line;
            // Gone, so the link no longer counts as current: the next request fetches the icon.
            EXPECT_FALSE(fileExists(iconPath("com.maker.a")));
            // The link is still in the store and matches, so it is the missing file that makes
            // this call send a request.
            DownloadMoreAppAppIcon("com.maker.a", server.url("/i/a.png"));
            ASSERT_TRUE(tickUntil([&] { return loggedSince(mark, "##MoreAppIcon save file success"); }));
            EXPECT_EQ(requestsTo("/i/a.png"), asked + 1);
            EXPECT_TRUE(fileExists(iconPath("com.maker.a")));
        }
    }
}

}  // namespace
}  // namespace ektest
