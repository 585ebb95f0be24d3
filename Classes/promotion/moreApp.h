// Promotion-list requests.
//
// Minimal for now: the house-ads issue builds the request, the response handling and the icon
// downloads. Until then the request is only checked and logged, and nothing goes over the network.
#pragma once

#include <string>

// Kept for the start-up sequence, which calls it; does nothing.
void DownloadAdsDataFromJson();

// Starts the promotion-list request and returns at once; a URL of fewer than 5 characters is
// ignored.
void DownloadMoreAppJson(const std::string& url);
