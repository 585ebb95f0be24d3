// SupportBTN: the column of round buttons at the right edge of the home screen.
//
// Video opens the "youtubelink" setting and More Games the promotion page, both through
// demoClass::showMoreAppWeb (nothing opens while "isMoreAppShowFromConfig" is off); Support opens the
// chat link; each 0.3 s after the tap, with a 0.5 s busy lock, so one tap opens one link. The framed
// icon of the primary promoted app opens that app's link at once. The Home button returns to the
// home screen; the home-screen preset keeps it parked. More Games shows only while
// "isMoreAppShowFromConfig" is on, the primary app only while there is one and "IsPrimaryAdDisplay"
// is on. A parked node stands at (100000, 100000).
//
// The touch listener does not swallow: touches the panel does not use reach the home screen. The
// home screen adds the panel at z 100 and calls SetMainScreenBTN_POSI; the other presets have no
// caller. Positions are in the home screen's unscaled space. Engine thread only.
#pragma once

#include "frontend/ScreenFrame.h"

class SC9Sprite;
namespace ek {
class Sprite;
}

class SupportBTN : public ScreenFrame {
public:
    static SupportBTN* create();
    static ek::Scene* createScene();
    bool init() override;

    void setUpPrimaryAd(ek::Vec2 position, float scale);
    void SetMainScreenBTN_POSI();
    void SetExitScreenBTN_POSI();
    void SetLevelScreenBTN_POSI();
    void SetPlayareaBTN_POSI(bool rightEdge);

    // Single setters, without callers like the presets. More Games and the primary app follow the
    // same switches as in the presets: parked while switched off.
    void SetYouTubeBTN_POSI(ek::Vec2 position);
    void SetWhatsAppBTN_POSI(ek::Vec2 position);
    void SetHomeBTN_POSI(ek::Vec2 position);
    void SetMoreGameBTN_POSI(ek::Vec2 position);
    void SetMoreAppBTN_POSI(ek::Vec2 position);
    // One position, or one scale, each for the video, support and more-games buttons and the
    // primary app's frame.
    void SetButtonPOSManually(ek::Vec2 video, ek::Vec2 support, ek::Vec2 moreGames, ek::Vec2 primary);
    void SetButtonScaleManually(float video, float support, float moreGames, float primary);

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    ek::Sprite* busy = nullptr;
    ek::Layer* mainLayer = nullptr;
    SC9Sprite* sidePanel = nullptr;
    ek::Sprite* homeButton = nullptr;
    ek::Sprite* videoButton = nullptr;
    ek::Sprite* supportButton = nullptr;
    ek::Sprite* moreGamesButton = nullptr;
    SC9Sprite* primaryFrame = nullptr;
    SC9Sprite* primaryIcon = nullptr;  // null while the promotion lists name no primary app picture

private:
    struct Preset;
    void apply(const Preset& preset);
    // The link opens 0.3 s after the tap; the busy sprite locks taps for 0.5 s.
    void openLater(ek::Sprite* button, void (*open)(const std::string&), const std::string& link);
};

// Whether the primary promoted app's button shows: promotion data holds an app and
// "IsPrimaryAdDisplay" is on.
bool isPrimaryAdShown();
