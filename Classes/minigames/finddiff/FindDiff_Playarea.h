// FindDiff_Playarea: the play scene of one find-the-difference level (SelectedChapter,
// SelectedLevel, SelectedLevelMode). Two copies of the level picture sit side by side in pan-and-zoom
// windows; the right one follows the fingers and the left one copies it every frame. At the start of
// every play some of the level's spots are drawn to be the differences; a tap (a touch that ends
// within 30 units of where it began) on either picture finds the first remaining difference whose
// tap box holds it. The HUD owns the clock, counters, hints, the rival's pace and the level's end.
//
// The draw runs before the HUD is built, and only among spots whose pictures exist on both sides; a
// draw that cannot place every difference with its spacing is tried again in place (a few times) and
// the best one is kept, and the HUD is made for the number actually drawn. Engine-thread only.
#pragma once

#include <array>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "minigames/finddiff/FindDiffHud.h"
#include "scene/Layer.h"

class MSSprite;
class FindDiff_PanZoomLayer;
namespace ek {
class Scene;
class Sprite;
}  // namespace ek

class FindDiff_Playarea : public ek::Layer {
public:
    static constexpr int kMaxSpots = 30;
    static constexpr int kDrawAttempts = 8;
    enum class CircleColour { Green, Red };

    static ek::Scene* createScene();
    // With the game's HUD (FindDiff_TopPanel), or with the factory's.
    static FindDiff_Playarea* create();
    static FindDiff_Playarea* create(FindDiffHudFactory hudFactory);
    using ek::Layer::init;
    bool init(FindDiffHudFactory hudFactory);

    void createLevel();
    void generateRandomSpot();
    bool isIntersectCircle(int spot) const;
    void StartView();
    void FindNextObject(bool unused);
    void FindObjectByComputer();
    ek::Vec2 showHint();
    void DrawHint(int entry, CircleColour colour);
    void HighLightRound();
    void isLevelFailedTimeTopPanelTouchDisble();
    void AddHintParticle(int spot);
    void update(float dt) override;
    static bool isFileExist(const std::string& file);

    void setCompleted(bool on) { completed = on; }
    bool isCompleted() const { return completed; }
    FindDiffHud* getHud() const { return hud; }
    const std::vector<int>& getRemaining() const { return remaining; }
    MSSprite* getLeftSpot(int spot) const {
        return spot >= 0 && spot < kMaxSpots ? leftSpots[spot] : nullptr;
    }
    MSSprite* getRightSpot(int spot) const {
        return spot >= 0 && spot < kMaxSpots ? rightSpots[spot] : nullptr;
    }
    ek::Node* getLeftFrame() const { return frames[0]; }
    ek::Node* getRightFrame() const { return frames[1]; }
    FindDiff_PanZoomLayer* getRightPanZoom() const { return panZoom[1]; }
    FindDiff_PanZoomLayer* getLeftPanZoom() const { return panZoom[0]; }
    ek::EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }
    int getHintedSpot() const { return hintedSpot; }
    int getFoundCircleCount() const { return foundCircles; }
    // The spot sprite's position in play-area space.
    ek::Vec2 spotInPlayArea(MSSprite* sprite) const;

private:
    bool onTouchBegan(ek::Touch* touch);
    void onTouchEnded(ek::Touch* touch);
    void find(size_t entry);
    // The draw's picks for one shuffle.
    std::vector<int> drawOnce(const std::vector<int>& candidates, int wanted);
    bool hasRImage(int spot) const;
    void showDifference(int spot);
    std::string spotImage(int spot, char side) const;

    FindDiffHud* hud = nullptr;
    std::vector<ek::Vec2> positions;
    std::array<MSSprite*, kMaxSpots> leftSpots{};
    std::array<MSSprite*, kMaxSpots> rightSpots{};
    std::vector<int> remaining;
    std::vector<int> picks;
    int hintedSpot = 0;
    int foundCircles = 0;
    bool completed = false;
    ek::Vec2 touchStart;
    std::array<ek::Node*, 2> frames{};
    std::array<FindDiff_PanZoomLayer*, 2> panZoom{};
    std::array<ek::Sprite*, 2> pictures{};
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
};
