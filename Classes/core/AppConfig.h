// The product's own settings: names and links that belong to this app rather than to the code.
//
// The promotion service's host and the application id make up the promotion-list URL and the
// promotion page link; the community chat link opens from the "Support" launcher shortcut; the five
// game-service identifiers go into LeaderboardId at start-up. Change them here, nowhere else.
#pragma once

#include <string>

namespace appconfig {

inline constexpr const char* GLViewName = "CareGame";
inline constexpr const char* PromotionHost = "https://promo.stagekit.example";
inline constexpr const char* ApplicationId = "caregame";
inline constexpr const char* CommunityChatLink = "https://chat.stagekit.example/caregame";
// The home screen's privacy-policy entry and the pause popup's more-games entry.
inline constexpr const char* PrivacyPolicyLink = "https://stagekit.example/caregame/privacy";
inline constexpr const char* DeveloperPageLink = "https://store.stagekit.example/developer/stagekit";
inline constexpr const char* LeaderboardIds[5] = {"leaderboard_area_1", "leaderboard_area_2",
                                                  "leaderboard_area_3", "leaderboard_area_4",
                                                  "leaderboard_area_5"};

// The promotion host in use: PromotionHost until set otherwise (tests point it at a local server).
const std::string& promotionHost();
void setPromotionHost(const std::string& host);

// promotionHost() + "/api/get-sub-app-details/" + ApplicationId + "/?format=json".
std::string promotionListUrl();
// promotionHost() + "/promotion/" + ApplicationId.
std::string promotionPageLink();

}  // namespace appconfig
