// Shared game state: the process-wide variables that several subsystems read and write.
//
// Every variable has a fixed start value at load (listed beside it); start-up and the subsystems
// change them afterwards. They are plain variables owned by the engine thread; the few that the Java
// callbacks write are polled, never waited on. resetGlobals() puts every variable back to its start
// value, so each test begins from the state of a freshly loaded library.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "storage/Value.h"

namespace ek {
class Node;
class SpriteFrameCache;
}  // namespace ek

class AchivementsPopup;

using GameTimePoint = std::chrono::system_clock::time_point;

// Game flow and play state.
extern int CurrentPhase;                       // 1: play area selected or being played (1 to 5)
extern int CurrentLevel;                       // 1: level within the current area
extern int PowerUp;                            // -1: power id chosen for the coming level, -1 none
extern bool isPlayarea;                        // false
extern bool isReplayTapped;                    // false
extern bool isStoryChange;                     // false
extern int WhichLevelScreen;                   // 1
extern bool isHintDisplay;                     // false
extern bool isOpenStorePopup;                  // true
extern bool isNewFlowKeybackStop;              // false
extern bool isNativeNotHideOnPopup;            // false
extern bool IsMiniGameSelectionOpen;           // false
extern AchivementsPopup* AchivementsPopupObj;  // null

// Sound, language and text.
extern int music;                     // 1
extern int effect;                    // 1
extern int LanguageID;                // 0
extern ek::ValueMap* towerPositions;  // null: the translation table once loaded
extern std::string SystemFontName;    // "sans-serif-black"
extern bool isLanguageScreen;         // false

// Layout.
extern bool isIphone5;                    // false
extern int I5_Width;                      // 0
extern float IPAD_WIDTH1;                 // 1024
extern float IPAD_HEIGHT1;                // 768
extern bool isAllPopupDynamic;            // true
extern float WidthAdjust;                 // 0
extern float HeightAdjust;                // 0
extern float NotchPixel;                  // 0
extern float GlobalSizeX;                 // 0
extern float GlobalSizeY;                 // 0
extern std::atomic<float> ScalePixels;    // 100; also written by a Java callback
extern ek::Vec2 LevelScreenPos;           // (0, 0)
extern ek::SpriteFrameCache* frameCache;  // null
extern float BtnScaleY;                   // 1.0
extern bool isMainScreen;                 // true
extern bool IsRedirectToLevelScreen;      // false
extern bool isLoadSpriteSheet;            // false
extern int WhichLevelToOpen;              // 1

// Reward fly-to points.
extern ek::Vec2 CoinDestination;     // (0, 0)
extern ek::Vec2 DiamondDestination;  // (0, 0)
extern ek::Vec2 ToyDestination;      // (0, 0)

// Ads, Java part and asset pack.
// The Java callbacks run on the Java thread: the scalars they write are atomics; the string and the
// time point are handed to the engine thread and written there.
extern GameTimePoint GreateJobTime;                 // epoch
extern std::atomic<bool> isSignIn;                  // false
extern std::atomic<int> DW_Percentage;              // 0
extern std::atomic<bool> isDownloadCancel;          // false
extern std::string AssetPackState;                  // empty
extern std::vector<std::string> AssetPackNameList;  // empty
extern std::vector<std::string> LeaderboardId;      // empty

// Timers of the toolkit.
extern GameTimePoint LevelPlayStartTime;  // epoch
extern bool isLevelStartTimeSet;          // false
extern GameTimePoint GamePlayStartTime;   // epoch

// Registries of the toolkit.
extern std::unordered_map<ek::Node*, unsigned char> ActionMAP;  // empty, max load factor 1.0
extern int SpriteUniqueID;                                      // 0
extern std::map<int, std::map<int, std::pair<float, float>>> SpriteUniqueDetail;  // empty
extern ek::SpriteFrameCache* cache;                                               // null
extern std::vector<int> ViewSequence;                                             // empty
extern bool IsLevelVideoJsonParsed;                                               // false
extern std::vector<std::string> LvlNMQuillbrook[10];                              // all empty

// House-ad data. The promotion tables map group -> entry number -> field name -> value, every level
// ordered by text.
using PromotionTable = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;
extern PromotionTable MoreAppDetailsNew;
extern PromotionTable PrimaryAppDetailsNew;
extern std::string MoreAppJsonContent;
extern std::vector<std::string> Str_LocalAdsList;
extern std::string Str_CurrentLocalAds;

// The application object: set at the end of the first foreground call after load, never cleared; the
// first return to the foreground skips the app-open ad.
extern bool AppResumedOnce;  // false

// Puts every variable above back to its start value, as in a freshly loaded library. What start-up
// keeps for the whole run is let go here: the achievements layer is released and the translation
// table freed; other pointers are only cleared. Asset-pack copies still running are waited for (at
// most 5 s), so none outlives the test that started it. Tests only.
void resetGlobals();
