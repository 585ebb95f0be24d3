// The product's own settings: names and links that belong to this app rather than to the code.
//
// The promotion service's host and the application id make up the promotion-list URL and the
// promotion page link. The id is a build setting (GAME_APPLICATION_ID, a UUID in its 36-character
// text form, checked when the build is configured); the sources hold only the all-zero placeholder.
// The community chat link opens from the "Support" launcher shortcut; the five game-service
// identifiers go into LeaderboardId at start-up. The word puzzle's definitions come from the
// dictionary service at DictionaryHost; its API key is given to the build (GAME_DICTIONARY_API_KEY)
// and is never written into the sources or the log. Change them here, nowhere else.
// The chat link also stands behind the rating popup's support view, the home screen's support button
// and the community invitation.
#pragma once

#include <string>

namespace appconfig {

inline constexpr const char* GLViewName = "CareGame";
inline constexpr const char* PromotionHost = "https://promo.stagekit.example";
extern const char* const ApplicationId;
inline constexpr const char* CommunityChatLink = "https://chat.stagekit.example/caregame";
// The game's package id in the store, and the maker's pages the settings and support screens open.
inline constexpr const char* PackageId = "org.stagekit.caregame";
inline constexpr const char* PrivacyPolicyLink = "https://www.stagekit.example/privacy-policy";
inline constexpr const char* DeveloperPageLink = "https://play.google.com/store/apps/dev?id=stagekit";
inline constexpr const char* FacebookLink = "https://www.facebook.com/stagekit";
inline constexpr const char* XLink = "https://x.com/stagekit";
inline constexpr const char* YouTubeLink = "https://www.youtube.com/@stagekit";
inline constexpr const char* InstagramLink = "https://www.instagram.com/stagekit";
inline constexpr const char* LeaderboardIds[5] = {"leaderboard_area_1", "leaderboard_area_2",
                                                  "leaderboard_area_3", "leaderboard_area_4",
                                                  "leaderboard_area_5"};

// The promotion host in use: PromotionHost until set otherwise (tests point it at a local server).
const std::string& promotionHost();
void setPromotionHost(const std::string& host);

inline constexpr const char* DictionaryHost = "https://dictionary.stagekit.example";

// The dictionary service's base address (scheme and host) and API key; both can be replaced at run
// time (a test server, a key delivered later).
const std::string& dictionaryHost();
const std::string& dictionaryApiKey();
void setDictionaryService(const std::string& host, const std::string& apiKey);

// promotionHost() + "/api/get-sub-app-details/" + ApplicationId + "/?format=json".
std::string promotionListUrl();
// The store's details page of PackageId.
std::string gameStorePageLink();
// promotionHost() + "/promotion/" + ApplicationId.
std::string promotionPageLink();

}  // namespace appconfig
