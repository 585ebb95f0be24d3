/*
 * Builds one find-the-difference level and runs its play. init lays out the pictures through
 * createLevel, which also draws the differences, hands their number to the HUD, and registers
 * input that stays off until StartView. The shared state is the list remaining, which holds the
 * spots still to be found: find and FindObjectByComputer each circle a spot, mark its sprites
 * found, erase its entry and then report to the HUD. The found mark matters as much as the list,
 * because in time mode it keeps differences not yet shown out of reach. The right pan-and-zoom
 * layer leads, and update copies it to the left.
 */
#include "minigames/finddiff/FindDiff_Playarea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "areas/NeedPool.h"
#include "core/MSSprite.h"
#include "core/Sounds.h"
#include "core/Timers.h"
#include "minigames/finddiff/FindDiffData.h"
#include "minigames/finddiff/FindDiffEffects.h"
#include "minigames/finddiff/FindDiff_ModeEffectOnStart.h"
#include "minigames/finddiff/FindDiff_PanZoomLayer.h"
#include "minigames/finddiff/FindDiff_TopPanel.h"
#include "platform/Seams.h"
#include "promotion/GreatJob.h"
#include "promotion/LocalAds.h"
#include "scene/ClippingNode.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "storage/FileUtils.h"

namespace {

// Base for the circles' tags: DrawHint adds the running count, so the first pair gets 56565 and
// the second 56566, and HighLightRound finds them again by the same sum. Other children of a
// picture must keep out of this range.
constexpr int kCircleTag = 56565;
constexpr float kDragLimit = 30.0f;
constexpr float kSpacing = 90.0f;

std::string pictureName() {
    char name[64];
    std::snprintf(name, sizeof name, "Chapter_Bg%d_%d.png", SelectedChapter, SelectedLevel);
    return name;
}

}  // namespace

ek::Scene* FindDiff_Playarea::createScene() {
    ek::Scene* scene = ek::Scene::create();
    FindDiff_Playarea* layer = FindDiff_Playarea::create();
    // The level screen tests the result for null, so a layer whose init fails leaves the current
    // scene in place.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

FindDiff_Playarea* FindDiff_Playarea::create() {
    return create([](FindDiff_Playarea*, int differences) { return FindDiff_TopPanel::create(differences); });
}

FindDiff_Playarea* FindDiff_Playarea::create(FindDiffHudFactory hudFactory) {
    return ek::createWithSetUp<FindDiff_Playarea>(
        [&](FindDiff_Playarea* layer) { return layer->init(std::move(hudFactory)); });
}

// SelectedChapter, SelectedLevel and SelectedLevelMode must be set before this runs, because the
// pictures, the draw and the way play starts all depend on them.
bool FindDiff_Playarea::init(FindDiffHudFactory hudFactory) {
    if (!ek::Layer::init()) return false;
    setLevelPlayStartTime();
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    setContentSize(win);
    MSSprite* background = MSSprite::create("FindDiff_Playarea_Bg.png");
    background->setPosition(ek::Vec2(win.width / 2, win.height / 2));
    addChild(background);

    // The pictures and the draw come first, so the HUD is made for the differences drawn.
    createLevel();
    hud = hudFactory ? hudFactory(this, static_cast<int>(remaining.size())) : nullptr;
    // An empty factory or a null HUD fails init here, before any listener or timed action has been
    // set up.
    if (!hud) return false;
    addChild(hud, 100);
    if (ek::Node* line = hud->getCentreLine()) line->setPositionX(597);

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = ek::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [](ek::EventKeyboard::KeyCode, ek::Event*) {};
    keyListener->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener.get(), this);
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([this] { keyListener->setEnabled(true); })));

    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event*) { return onTouchBegan(touch); };
    touchListener->onTouchMoved = [](ek::Touch*, ek::Event*) {};
    touchListener->onTouchEnded = [this](ek::Touch* touch, ek::Event*) { onTouchEnded(touch); };
    // Touches stay off until StartView, so no difference can be found before the HUD's timer is
    // started.
    touchListener->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    scheduleUpdate();

    // Only normal mode schedules StartView here, one second in. In the other modes the banner is
    // added instead, and the timer and touches wait until StartView is called.
    if (SelectedLevelMode != kModeNormal) {
        if (FindDiff_ModeEffectOnStart* banner = FindDiff_ModeEffectOnStart::create())
            addChild(banner, 1000000);
    } else {
        runAction(
            ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this] { StartView(); })));
    }
    ScalePosExactFitFD(this);
    return true;
}

// Spots count from 0 in the code but from 1 in the file names: chapter 1, level 2, spot 0, side
// 'L' gives BgObject_1_2_L1.png.
std::string FindDiff_Playarea::spotImage(int spot, char side) const {
    char name[64];
    std::snprintf(name, sizeof name, "BgObject_%d_%d_%c%d.png", SelectedChapter, SelectedLevel, side,
                  spot + 1);
    return name;
}

// Separates the two kinds of difference: with an R picture the sides show different images,
// without one the object is visible on one side only.
bool FindDiff_Playarea::hasRImage(int spot) const {
    return isFileExist(spotImage(spot, 'R'));
}

bool FindDiff_Playarea::isFileExist(const std::string& file) {
    return ek::FileUtils::getInstance().isFileExist(file);
}

// The order of the steps matters: the draw needs the spot sprites to exist, since it accepts only
// spots that have them, and the final opacities need the result of the draw.
void FindDiff_Playarea::createLevel() {
    positions = getPositionForLevel(SelectedChapter, SelectedLevel);
    const std::string picture = pictureName();
    for (int side = 0; side < 2; ++side) {
        ek::Layer* frame = ek::Layer::create();
        frame->setContentSize(ek::Size(640, 425));
        frame->setIgnoreAnchorPointForPosition(false);
        frame->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
        addChild(frame);
        frames[side] = frame;
        MSSprite* stencil = MSSprite::create(picture);
        stencil->setAnchorPoint(ek::Vec2(0, 0));
        stencil->setPosition(ek::Vec2(0, 0));
        ek::ClippingNode* window = ek::ClippingNode::create(stencil);
        window->setAlphaThreshold(0.9f);
        frame->addChild(window);
        FindDiff_PanZoomLayer* layer = FindDiff_PanZoomLayer::create();
        layer->setContentSize(ek::Size(640, 425));
        layer->SetMaxScale(1.5f);
        layer->SetMinScale(1.0f);
        layer->SetPanBoundsRect(ek::Rect(-320, -212.5f, 640, 425));
        layer->setPosition(ek::Vec2(0, 0));
        window->addChild(layer);
        panZoom[side] = layer;
    }
    // The left layer ignores fingers and is moved only by update and showHint; otherwise the two
    // pictures could drift apart.
    panZoom[0]->Holding();
    // Each frame is scaled about the centre of its 640 x 425 box, whose corner is at (-10 | 563, 105).
    frames[0]->setScale(0.88f);
    frames[1]->setScale(0.88f);
    frames[0]->setPosition(ek::Vec2(-10 + 320, 105 + 212.5f));
    frames[1]->setPosition(ek::Vec2(563 + 320, 105 + 212.5f));

    const int count = std::min(static_cast<int>(positions.size()), kMaxSpots);
    for (int side = 0; side < 2; ++side) {
        MSSprite* sprite = MSSprite::create(picture);
        sprite->setAnchorPoint(ek::Vec2(0, 0));
        sprite->setPosition(ek::Vec2(-320, -212));
        panZoom[side]->addChild(sprite);
        pictures[side] = sprite;
        const ek::Size size = sprite->getContentSize();
        // The loaded picture's own size replaces the 640 x 425 set above; an empty size leaves
        // that default.
        if (size.width > 0 && size.height > 0) frames[side]->setContentSize(size);
        for (int i = 0; i < count; ++i) {
            std::string image = spotImage(i, 'L');
            // The first missing L picture ends the list, so spots must be numbered without gaps.
            // Both sides test the same L file, so they stop at the same index and the later
            // entries stay null.
            if (!isFileExist(image)) break;
            if (side == 1 && hasRImage(i)) image = spotImage(i, 'R');
            MSSprite* spot = MSSprite::create(image);
            // A spot starts hidden and marked found, so taps and hints pass over it;
            // showDifference clears the mark for a spot that is to be found.
            spot->setOpacity(0);
            spot->setPosition(positions[static_cast<size_t>(i)]);
            spot->setIsFind(true);
            sprite->addChild(spot);
            (side == 0 ? leftSpots : rightSpots)[static_cast<size_t>(i)] = spot;
        }
    }

    generateRandomSpot();

    // In time mode the drawn spots stay hidden and marked found for now; FindNextObject brings
    // them out one at a time, beginning in StartView.
    if (SelectedLevelMode != kModeTime) {
        for (int d : remaining) showDifference(d);
    }
    // Negating the scale mirrors the right frame and keeps its size: 0.88 becomes -0.88.
    if (SelectedLevelMode == kModeFlipped) frames[1]->setScaleX(-frames[1]->getScaleX());
    for (int i = 0; i < count; ++i) {
        MSSprite* left = leftSpots[static_cast<size_t>(i)];
        MSSprite* right = rightSpots[static_cast<size_t>(i)];
        if (!left || !right) continue;
        // From here on only spots that were not drawn are handled. They must look alike on both
        // sides, so a right sprite made from an R picture is switched to the L one before both are
        // shown.
        if (std::find(remaining.begin(), remaining.end(), i) != remaining.end()) continue;
        if (hasRImage(i)) right->setTexture(spotImage(i, 'L'));
        left->setOpacity(255);
        right->setOpacity(255);
    }
}

// Clearing the found mark is what makes the spot tappable. With an R picture both sides are shown;
// without one a coin toss decides which side has the object and which lacks it.
void FindDiff_Playarea::showDifference(int spot) {
    MSSprite* left = leftSpots[static_cast<size_t>(spot)];
    MSSprite* right = rightSpots[static_cast<size_t>(spot)];
    if (!left || !right) return;
    left->setIsFind(false);
    right->setIsFind(false);
    const bool coin = (ek::Random::arc4random() & 1u) != 0;
    if (hasRImage(spot)) {
        left->setOpacity(255);
        right->setOpacity(255);
    } else if (!coin) {
        left->setOpacity(255);
        right->setOpacity(0);
    } else {
        left->setOpacity(0);
        right->setOpacity(255);
    }
}

// The test is a square, not a circle, and its edge counts as too close. With a pick at (100, 100),
// a spot at (190, 150) is rejected because both gaps are within 90, while (191, 100) passes.
bool FindDiff_Playarea::isIntersectCircle(int spot) const {
    const ek::Vec2 c = positions[static_cast<size_t>(spot)];
    for (int picked : picks) {
        const ek::Vec2 p = positions[static_cast<size_t>(picked)];
        if (std::fabs(p.x - c.x) <= kSpacing && std::fabs(p.y - c.y) <= kSpacing) return true;
    }
    return false;
}

std::vector<int> FindDiff_Playarea::drawOnce(const std::vector<int>& candidates, int wanted) {
    std::vector<int> shuffled = candidates;
    // Not a std distribution: their output differs between standard libraries, and a seed must not.
    NeedShuffle engine;
    const size_t count = shuffled.size();
    // Each step swaps entry i with one from i to the end, so an entry once placed is not moved
    // again. With 5 candidates and i = 2, r is drawn below 3 and picks index 2, 3 or 4.
    for (size_t i = 0; i + 1 < count; ++i) {
        const size_t r = engine.below(static_cast<uint32_t>(count - i));
        if (r != 0) std::swap(shuffled[i], shuffled[i + r]);
    }
    // picks is a member because isIntersectCircle compares against it while it grows; it must be
    // emptied first, or the previous attempt's picks would block spots in this one.
    picks.clear();
    if (shuffled.empty() || wanted <= 0) return picks;
    picks.push_back(shuffled[0]);
    // Goes through the shuffled spots once and skips those too close to an earlier pick, so the
    // result can be shorter than wanted.
    for (size_t j = 1; j < count && static_cast<int>(picks.size()) < wanted; ++j) {
        if (!isIntersectCircle(shuffled[j])) picks.push_back(shuffled[j]);
    }
    return picks;
}

void FindDiff_Playarea::generateRandomSpot() {
    remaining.clear();
    if (SelectedChapter == 1 && SelectedLevel == 1) {
        // The first level's differences are fixed; they need their pictures like any other.
        for (int spot : {1, 4, 3, 10, 2}) {
            if (leftSpots[static_cast<size_t>(spot)] && rightSpots[static_cast<size_t>(spot)])
                remaining.push_back(spot);
        }
        return;
    }
    // Only spots with pictures on both sides can be differences.
    std::vector<int> candidates;
    // Because of this filter each entry of remaining has both sprites, and find, showHint and
    // FindObjectByComputer use them without a null test. The fixed list above applies the same
    // filter.
    for (int i = 0; i < kMaxSpots; ++i) {
        if (leftSpots[static_cast<size_t>(i)] && rightSpots[static_cast<size_t>(i)]) candidates.push_back(i);
    }
    const int wanted = getNumberOfSpotFindInLevel(SelectedChapter, SelectedLevel);
    // A short draw is shuffled again here (the scene is never replaced while it is built); the
    // fullest draw is kept.
    std::vector<int> best;
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        std::vector<int> drawn = drawOnce(candidates, wanted);
        // Only a strictly longer draw replaces the best. If 5 are wanted and the attempts give 3,
        // 4, 4 and 5, the second and then the fourth are kept and the loop ends there.
        if (drawn.size() > best.size()) best = drawn;
        if (static_cast<int>(best.size()) >= wanted) break;
    }
    picks = best;
    remaining = best;
}

// Starts play: in time mode the first difference is put on show before the timer starts and
// touches are let in.
void FindDiff_Playarea::StartView() {
    if (SelectedLevelMode == kModeTime) FindNextObject(false);
    if (hud) hud->StartTimer();
    touchListener->setEnabled(true);
}

// Goes through world space, so the current pan, zoom and mirroring are all in the result. A null
// or detached sprite gives the origin.
ek::Vec2 FindDiff_Playarea::spotInPlayArea(MSSprite* sprite) const {
    if (!sprite || !sprite->getParent()) return ek::Vec2();
    return convertToNodeSpace(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
}

// Takes the touch wherever it lands and only notes its start; onTouchEnded decides whether it was
// a tap on a spot.
bool FindDiff_Playarea::onTouchBegan(ek::Touch* touch) {
    touchStart = convertToNodeSpace(touch->getLocation());
    return true;
}

void FindDiff_Playarea::onTouchEnded(ek::Touch* touch) {
    const ek::Vec2 point = convertToNodeSpace(touch->getLocation());
    // A touch from (100, 100) to (118, 124) has moved exactly 30 and still counts as a tap;
    // anything further is treated as a pan.
    if (completed || point.distance(touchStart) > kDragLimit || !hud || !hud->isTappOnPlayarea()) return;
    for (size_t i = 0; i < remaining.size(); ++i) {
        const int spot = remaining[i];
        MSSprite* left = leftSpots[static_cast<size_t>(spot)];
        MSSprite* right = rightSpots[static_cast<size_t>(spot)];
        if (!isTappedSpot(this, left, point) && !isTappedSpot(this, right, point)) continue;
        // In time mode remaining also lists differences not shown yet; they still carry the found
        // mark, so a lucky tap on one is ignored.
        if (left->getIsFind()) continue;
        find(i);
        // find erases from remaining, so the loop must not go on after it.
        return;
    }
}

// entry is an index into remaining, not a spot number, and is valid only until the erase below.
// The caller has already checked that hud is not null.
void FindDiff_Playarea::find(size_t entry) {
    const int spot = remaining[entry];
    MSSprite* left = leftSpots[static_cast<size_t>(spot)];
    MSSprite* right = rightSpots[static_cast<size_t>(spot)];
    hud->TouchMethod(1.0f);
    if (spot == hintedSpot) {
        // Ends the pulsing begun by AddHintParticle, including a sparkle still waiting for its
        // delay. The pulse may be cut off anywhere between 1.0 and 1.1, so the scale is put back
        // by hand.
        left->stopAllActions();
        right->stopAllActions();
        left->setScale(1.0f);
        right->setScale(1.0f);
        hud->ResumeAllActivity(hud);
        if (ek::Node* pointer = hud->getHintPointer()) pointer->setPosition(ek::Vec2(100000, 100000));
    }
    // Must come before the erase, since DrawHint looks the spot up in remaining by this index.
    DrawHint(static_cast<int>(entry), CircleColour::Green);
    left->setIsFind(true);
    right->setIsFind(true);
    AddParticleFD(pictures[0], "ObjectFindParticle.plist", left->getPosition(), false, true, 0);
    AddParticleFD(pictures[1], "ObjectFindParticle.plist", right->getPosition(), false, true, 0);
    CallGreatJobPopup(this, 0.5f);
    const ek::Vec2 where = spotInPlayArea(right);
    // The entry goes before the HUD is told, so getRemaining already leaves this spot out when
    // ObjectFindEffect runs.
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(entry));
    hud->ObjectFindEffect(where, false);
}

// Draws a circle round the spot in both pictures, each sweeping from 0 to 100 percent in half a
// second. An index outside remaining does nothing.
void FindDiff_Playarea::DrawHint(int entry, CircleColour colour) {
    if (entry < 0 || static_cast<size_t>(entry) >= remaining.size()) return;
    const int spot = remaining[static_cast<size_t>(entry)];
    const char* image = colour == CircleColour::Red ? "CircleRed.png" : "CircleGreen.png";
    for (MSSprite* sprite : {leftSpots[static_cast<size_t>(spot)], rightSpots[static_cast<size_t>(spot)]}) {
        if (!sprite || !sprite->getParent()) continue;
        ek::ProgressTimer* circle = ek::ProgressTimer::create(MSSprite::create(image));
        if (!circle) continue;
        circle->setType(ek::ProgressTimer::Type::RADIAL);
        circle->setPosition(sprite->getPosition());
        circle->setPercentage(0);
        // The two circles of a pair can share a tag because they have different parents, one
        // picture each.
        sprite->getParent()->addChild(circle, 1, kCircleTag + foundCircles);
        circle->runAction(ek::ProgressTo::create(0.5f, 100));
    }
    // Counts pairs, not single circles, so the next call gets a fresh tag.
    ++foundCircles;
}

void FindDiff_Playarea::FindObjectByComputer() {
    // The test runs before the decrement, so the body sees the last index down to 0 and an empty
    // list is skipped. The rival thus takes the last entry that is on offer.
    for (size_t k = remaining.size(); k-- > 0;) {
        const int spot = remaining[k];
        MSSprite* left = leftSpots[static_cast<size_t>(spot)];
        MSSprite* right = rightSpots[static_cast<size_t>(spot)];
        if (left->getIsFind()) continue;
        left->setIsFind(true);
        right->setIsFind(true);
        DrawHint(static_cast<int>(k), CircleColour::Red);
        playSound("computer object find sparkle.mp3");
        AddParticleFD(pictures[0], "ObjectFindParticleRed.plist", left->getPosition(), false, true, 0);
        AddParticleFD(pictures[1], "ObjectFindParticleRed.plist", right->getPosition(), false, true, 0);
        const ek::Vec2 where = spotInPlayArea(right);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
        if (hud) hud->ObjectFindEffect(where, true);
        return;
    }
}

// Picks the last remaining difference that is on show, starts its hint and returns where its left
// sprite lies in play-area space.
ek::Vec2 FindDiff_Playarea::showHint() {
    for (size_t k = remaining.size(); k-- > 0;) {
        const int spot = remaining[k];
        MSSprite* left = leftSpots[static_cast<size_t>(spot)];
        MSSprite* right = rightSpots[static_cast<size_t>(spot)];
        if (left->getIsFind()) continue;
        if (left->getOpacity() != 255 && right->getOpacity() != 255) continue;
        // Zoom and pan are undone first so the spot is in its plain place. The left layer is set
        // here as well, rather than at the next update, because the position returned below is
        // read from the left sprite at once.
        panZoom[1]->setScale(1.0f);
        panZoom[1]->setPosition(ek::Vec2(0, 0));
        panZoom[0]->setScale(panZoom[1]->getScale());
        panZoom[0]->setPosition(panZoom[1]->getPosition());
        hintedSpot = spot;
        const ek::Vec2 where = spotInPlayArea(left);
        AddHintParticle(spot);
        return where;
    }
    // No difference is on show: the origin is returned and hintedSpot keeps its former value.
    return ek::Vec2(0, 0);
}

void FindDiff_Playarea::AddHintParticle(int spot) {
    for (MSSprite* sprite : {leftSpots[static_cast<size_t>(spot)], rightSpots[static_cast<size_t>(spot)]}) {
        if (!sprite) continue;
        // One second of delay, then the sparkle, then ten pulses of 0.2 + 0.4 + 2.0 = 2.6 seconds,
        // so the hint runs about 27 seconds unless find stops it.
        sprite->runAction(ek::Sequence::create(
            ek::DelayTime::create(1.0f), ek::CallFunc::create([sprite] {
                const ek::Size size = sprite->getContentSize();
                AddParticleFD(sprite, "HintSparkle.plist", ek::Vec2(size.width / 2, size.height / 2), false,
                              true, -1);
            }),
            ek::Repeat::create(
                ek::Sequence::create(ek::EaseBounceOut::create(ek::ScaleTo::create(0.2f, 1.1f)),
                                     ek::EaseBounceOut::create(ek::ScaleTo::create(0.4f, 1.0f)),
                                     ek::DelayTime::create(2.0f)),
                10)));
    }
}

void FindDiff_Playarea::FindNextObject(bool unused) {
    (void)unused;
    if (remaining.empty()) return;
    for (auto* spots : {&leftSpots, &rightSpots}) {
        for (size_t i = 0; i < 20; ++i) {
            MSSprite* sprite = (*spots)[i];
            if (sprite && !sprite->getIsFind()) sprite->setOpacity(0);
        }
    }
    // The entry stays in remaining until it is found. Showing it again before that tosses a new
    // coin, so an object without an R picture may change sides.
    showDifference(remaining.front());
}

void FindDiff_Playarea::HighLightRound() {
    for (int n = 0; n < foundCircles; ++n) {
        for (ek::Sprite* picture : pictures) {
            ek::Node* circle = picture ? picture->getChildByTag(kCircleTag + n) : nullptr;
            if (!circle) continue;
            // Each pair starts 0.1 seconds after the one before, which makes a wave: pair 5 waits
            // 0.5 seconds and then pulses three times for 0.3 seconds each.
            circle->runAction(ek::Sequence::create(
                ek::DelayTime::create(0.1f * static_cast<float>(n)),
                ek::Repeat::create(
                    ek::Sequence::create(ek::EaseBounceOut::create(ek::ScaleTo::create(0.2f, 1.2f)),
                                         ek::ScaleTo::create(0.1f, 1.0f)),
                    3)));
        }
    }
}

void FindDiff_Playarea::isLevelFailedTimeTopPanelTouchDisble() {
    if (hud) hud->TouchMethod(2.5f);
}

void FindDiff_Playarea::update(float dt) {
    (void)dt;
    if (!panZoom[0] || !panZoom[1]) return;
    // The copy goes one way only, right to left. Both values are local to their frames, so in the
    // flipped mode the same numbers give a mirrored movement on the right.
    panZoom[0]->setScale(panZoom[1]->getScale());
    panZoom[0]->setPosition(panZoom[1]->getPosition());
}
