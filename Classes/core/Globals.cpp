/*
 * Defines the shared game state with its start values and puts it back to them in resetGlobals.
 * Each start value is written twice, in the definition and in the reset, so a change must be made
 * in both places. Owned objects are released before their pointers are cleared, and the wait for
 * folder copies comes after the view state is emptied.
 */
#include "core/Globals.h"

#include "core/FileHelpers.h"
#include "core/ScreenHooks.h"

int CurrentPhase = 1;
int CurrentLevel = 1;
int PowerUp = -1;
bool isPlayarea = false;
bool isReplayTapped = false;
bool isStoryChange = false;
int WhichLevelScreen = 1;
bool isHintDisplay = false;
bool isOpenStorePopup = true;
bool isNewFlowKeybackStop = false;
bool isNativeNotHideOnPopup = false;
bool IsMiniGameSelectionOpen = false;
AchivementsPopup* AchivementsPopupObj = nullptr;

int music = 1;
int effect = 1;
int LanguageID = 0;
ek::ValueMap* towerPositions = nullptr;
std::string SystemFontName = "sans-serif-black";
bool isLanguageScreen = false;

bool isIphone5 = false;
int I5_Width = 0;
float IPAD_WIDTH1 = 1024.0f;
float IPAD_HEIGHT1 = 768.0f;
bool isAllPopupDynamic = true;
float WidthAdjust = 0.0f;
float HeightAdjust = 0.0f;
float NotchPixel = 0.0f;
float GlobalSizeX = 0.0f;
float GlobalSizeY = 0.0f;
std::atomic<float> ScalePixels{100.0f};
ek::Vec2 LevelScreenPos;
ek::SpriteFrameCache* frameCache = nullptr;
float BtnScaleY = 1.0f;
bool isMainScreen = true;
bool IsRedirectToLevelScreen = false;
bool isLoadSpriteSheet = false;
int WhichLevelToOpen = 1;

ek::Vec2 CoinDestination;
ek::Vec2 DiamondDestination;
ek::Vec2 ToyDestination;

GameTimePoint GreateJobTime;
std::atomic<bool> isSignIn{false};
std::atomic<int> DW_Percentage{0};
std::atomic<bool> isDownloadCancel{false};
std::string AssetPackState;
std::vector<std::string> AssetPackNameList;
std::vector<std::string> LeaderboardId;

GameTimePoint LevelPlayStartTime;
bool isLevelStartTimeSet = false;
GameTimePoint GamePlayStartTime;

namespace {
// Used for the first map and for each reset. The load factor belongs to the map object, so
// building both here keeps the setting the same.
std::unordered_map<ek::Node*, unsigned char> makeActionMap() {
    std::unordered_map<ek::Node*, unsigned char> map;
    map.max_load_factor(1.0f);
    return map;
}
}  // namespace

// Filled by a function call at load, so static initialisers in other source files cannot count on
// it being ready. The keys are plain pointers and do not keep their nodes alive.
std::unordered_map<ek::Node*, unsigned char> ActionMAP = makeActionMap();
int SpriteUniqueID = 0;
std::map<int, std::map<int, std::pair<float, float>>> SpriteUniqueDetail;
ek::SpriteFrameCache* cache = nullptr;
std::vector<int> ViewSequence;
bool IsLevelVideoJsonParsed = false;
std::vector<std::string> LvlNMQuillbrook[10];

PromotionTable MoreAppDetailsNew;
PromotionTable PrimaryAppDetailsNew;
std::string MoreAppJsonContent;
std::vector<std::string> Str_LocalAdsList;
std::string Str_CurrentLocalAds;

bool AppResumedOnce = false;

void resetGlobals() {
    CurrentPhase = 1;
    CurrentLevel = 1;
    PowerUp = -1;
    isPlayarea = false;
    isReplayTapped = false;
    isStoryChange = false;
    WhichLevelScreen = 1;
    isHintDisplay = false;
    isOpenStorePopup = true;
    isNewFlowKeybackStop = false;
    isNativeNotHideOnPopup = false;
    IsMiniGameSelectionOpen = false;
    // The release runs while the pointer is still set, and only when there is a layer; the pointer
    // is cleared afterwards.
    if (AchivementsPopupObj) releaseAchievementsLayer();
    AchivementsPopupObj = nullptr;

    music = 1;
    effect = 1;
    LanguageID = 0;
    // The table must come from new. Deleting null does nothing, and clearing the pointer next
    // keeps a second reset from freeing the table twice.
    delete towerPositions;
    towerPositions = nullptr;
    SystemFontName = "sans-serif-black";
    isLanguageScreen = false;

    isIphone5 = false;
    I5_Width = 0;
    IPAD_WIDTH1 = 1024.0f;
    IPAD_HEIGHT1 = 768.0f;
    isAllPopupDynamic = true;
    WidthAdjust = 0.0f;
    HeightAdjust = 0.0f;
    NotchPixel = 0.0f;
    GlobalSizeX = 0.0f;
    GlobalSizeY = 0.0f;
    ScalePixels = 100.0f;
    LevelScreenPos = ek::Vec2();
    frameCache = nullptr;
    BtnScaleY = 1.0f;
    isMainScreen = true;
    IsRedirectToLevelScreen = false;
    isLoadSpriteSheet = false;
    WhichLevelToOpen = 1;

    CoinDestination = ek::Vec2();
    DiamondDestination = ek::Vec2();
    ToyDestination = ek::Vec2();

    GreateJobTime = GameTimePoint();
    isSignIn = false;
    DW_Percentage = 0;
    isDownloadCancel = false;
    AssetPackState.clear();
    AssetPackNameList.clear();
    LeaderboardId.clear();

    LevelPlayStartTime = GameTimePoint();
    isLevelStartTimeSet = false;
    GamePlayStartTime = GameTimePoint();

    ActionMAP = makeActionMap();
    SpriteUniqueID = 0;
    SpriteUniqueDetail.clear();
    cache = nullptr;
    ViewSequence.clear();
    IsLevelVideoJsonParsed = false;
    // An empty list 0 makes the next GetLevelName fill in the built-in titles again.
    for (auto& names : LvlNMQuillbrook) names.clear();
    // Belongs with the clearing of ViewSequence: were the flag still true,
    // setUpLevelDisplaySequenceFromJson would return at once and leave the order empty.
    resetDisplaySequenceRead();
    // The result is ignored, so after 5 s the reset goes on even if a copy is still running. The
    // copy thread uses none of the variables in this file, so the place of this call among the
    // resets does not matter.
    waitForDirectoryCopies(5.0);

    MoreAppDetailsNew.clear();
    PrimaryAppDetailsNew.clear();
    MoreAppJsonContent.clear();
    Str_LocalAdsList.clear();
    Str_CurrentLocalAds.clear();

    AppResumedOnce = false;
}
