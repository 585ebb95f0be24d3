// Settings-store conventions and the keys of the application core.
//
// All progress lives in the engine's settings store (storage/Settings.h): a key never written reads
// false, 0, 0.0 or "", and the game passes no defaults. Every write is followed by a flush, alone or
// after a group of writes. Keys are spelled exactly as the stored data has them, misspellings
// included; formats are filled with ek::formatString.
//
// Day markers ("CurrentDay", "ChangeDailyChallenge", "InstallDate", "DailyBonusDate") hold the day
// of the month (1 to 31) of the local time, not a date: a marker that differs from today's day of the
// month means a new day, and the same day of a later month counts as the same day. Where that
// mattered, a key beside the marker holds the whole date (todayDate()); an installation from before
// that key reads it as 0 and behaves as each key's comment says.
//
// Keys the Java part writes are read when needed and never cached across frames; the game writes
// them only to reset them.
#pragma once

#include <string>

namespace keys {

// Written or read by the start-up sequence, in the order it touches them.
inline constexpr const char* SpineResetData = "SpineResetData";
inline constexpr const char* SpineDataFlag = "SpineDataFlag_%s";
inline constexpr const char* SpineIndex = "SpineIndex";
inline constexpr const char* IsAppOpenFirsTime_Spine = "IsAppOpenFirsTime_Spine";
inline constexpr const char* Scale_Ratio = "Scale_Ratio";
inline constexpr const char* IsMSFirstTime = "IsMSFirstTime";
inline constexpr const char* Ad_Gravity_Bottom = "Ad_Gravity_Bottom";
inline constexpr const char* isLaunchFirstTime = "isLaunchFirstTime";
inline constexpr const char* CurrentDayCount = "CurrentDayCount";
inline constexpr const char* InstallDate = "InstallDate";
inline constexpr const char* DailyBonusDate = "DailyBonusDate";
// Whole date of the last daily bonus, first the install day; 0 (never written) means one is due.
inline constexpr const char* DailyBonusPopupDate = "DailyBonusPopupDate";
inline constexpr const char* TimeOver_Coin = "TimeOver_Coin";
inline constexpr const char* TimeOver_Diamond = "TimeOver_Diamond";
inline constexpr const char* TimeOver_Toys = "TimeOver_Toys";
inline constexpr const char* LanguageID = "LanguageID";
inline constexpr const char* CurrentDay = "CurrentDay";
// Whole date beside "CurrentDay"; without it the day number alone decides, as before.
inline constexpr const char* CurrentDayDate = "CurrentDayDate";
inline constexpr const char* Item = "Item%d";
inline constexpr const char* LevelFinish_HeartEffect = "LevelFinish_HeartEffect";
inline constexpr const char* ChangeDailyChallenge = "ChangeDailyChallenge";
// Whole date beside "ChangeDailyChallenge"; without it the day number alone decides, as before.
inline constexpr const char* ChangeDailyChallengeDate = "ChangeDailyChallengeDate";
inline constexpr const char* IsDailyChallengeDone = "IsDailyChallengeDone_%d_%d";
inline constexpr const char* DailyChallenge = "DailyChallenge%d";
inline constexpr const char* IsLocalAdsCreated = "IsLocalAdsCreated";
inline constexpr const char* isFirstTimeSetLevelReplay = "isFirstTimeSetLevelReplay";
inline constexpr const char* LevelForReplay = "LevelForReplay";
inline constexpr const char* CurrentLocalAdsCounter = "CurrentLocalAdsCounter";
inline constexpr const char* HLanguageID = "HLanguageID";

// Written by the bridge and the ad code.
inline constexpr const char* TempItem = "TempItem";
inline constexpr const char* IntertialPlacement = "IntertialPlacement";
inline constexpr const char* SQBannerPlacement = "SQBannerPlacement";
inline constexpr const char* IsSQBannerShown = "IsSQBannerShown";
inline constexpr const char* IsOpenAdNeedToDisplay = "IsOpenAdNeedToDisplay";
inline constexpr const char* isSmallAdLoaded = "isSmallAdLoaded";

// Written by the Java part; the game resets the first three from the foreground routine.
inline constexpr const char* GameInPause = "GameInPause";
inline constexpr const char* ShortCutClick = "ShortCutClick";
inline constexpr const char* ShortCutTap = "ShortCutTap";
inline constexpr const char* isRVideoLoaded = "isRVideoLoaded";
inline constexpr const char* IsFullAdLoaded = "IsFullAdLoaded";
inline constexpr const char* IsAppOpenLoaded = "IsAppOpenLoaded";
inline constexpr const char* IsSQBannerLoaded = "IsSQBannerLoaded";
inline constexpr const char* IsBannerLoaded = "IsBannerLoaded";
inline constexpr const char* IsOnlyISAds = "IsOnlyISAds";
inline constexpr const char* isAppOpenAdDisplay = "isAppOpenAdDisplay";
inline constexpr const char* isAppOpenFromConfig = "isAppOpenFromConfig";
inline constexpr const char* isBannerShowFromConfig = "isBannerShowFromConfig";
inline constexpr const char* isSQBannerShowFromConfig = "isSQBannerShowFromConfig";
inline constexpr const char* startadflow = "startadflow";
inline constexpr const char* isMoreAppShowFromConfig = "isMoreAppShowFromConfig";
inline constexpr const char* IsAssetPackEnable = "IsAssetPackEnable";
inline constexpr const char* AssetPackDownload = "AssetPackDownload_";  // followed by the pack name
inline constexpr const char* isPlayAreaRunning = "isPlayAreaRunning";
inline constexpr const char* NotificationRemove = "NotificationRemove";
inline constexpr const char* youtubelink = "youtubelink";
inline constexpr const char* showadonagescreen = "showadonagescreen";
inline constexpr const char* levelvideodisplay = "levelvideodisplay";
inline constexpr const char* leveldisplaysequece = "leveldisplaysequece";

}  // namespace keys

// Today's day of the month (1 to 31) in local time, from the engine's clock.
int todayDayOfMonth();
// Today's whole local date as the number yyyymmdd (20261227), so later dates compare greater.
int todayDate();

// A write followed by its flush.
void storeBool(const std::string& key, bool value);
void storeInt(const std::string& key, int value);
void storeFloat(const std::string& key, float value);
void storeString(const std::string& key, const std::string& value);
