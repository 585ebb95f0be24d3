#include "promotion/moreApp.h"

#include "base/Log.h"

void DownloadAdsDataFromJson() {}

void DownloadMoreAppJson(const std::string& url) {
    if (url.size() < 5) return;
    ek::log("promotion list request: %s", url.c_str());
}
