#include <future>
#include <iostream>

#include "base/Log.h"
#include "core/Globals.h"
#include "core/JsonText.h"
#include "network/HttpClient.h"
#include "promotion/PromotionData.h"
#include "promotion/moreApp.h"
#include "render/Image.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

// Builds the GET and queues it from a one-off task; the caller waits only until it is queued.
void queueGet(const std::string& url, ek::HttpRequest::Callback callback) {
    auto task = std::async(std::launch::async, [url, callback = std::move(callback)]() mutable {
        auto* request = new ek::HttpRequest();
        request->setRequestType(ek::HttpRequest::Type::GET);
        request->setUrl(url);
        request->setResponseCallback(std::move(callback));
        ek::HttpClient::getInstance()->send(request);
        request->release();
    });
    task.wait();
}

void requestIcons(const rapidjson::Value* entries) {
    if (!entries || !entries->IsArray()) return;
    for (const rapidjson::Value& entry : entries->GetArray()) {
        if (!entry.IsObject()) continue;
        auto image = entry.FindMember("image");
        auto package = entry.FindMember("package_name");
        if (image == entry.MemberEnd() || package == entry.MemberEnd()) continue;
        if (!image->value.IsString() || !package->value.IsString()) continue;
        // Whole texts, so a name with a NUL inside is refused rather than cut to another app's name.
        DownloadMoreAppAppIcon(jsonString(package->value), jsonString(image->value));
    }
}

void onPromotionResponse(ek::HttpClient*, ek::HttpResponse* response) {
    if (!response || !response->isSucceed()) return;
    ek::log("##MoreAppIcon Response 1");
    const std::string text = response->getResponseDataString();
    ek::log("##MoreAppIcon Response 1.1---%s", text.c_str());
    // Only a body that parses as an object is kept: an error page must not hide the list in later runs.
    rapidjson::Document document;
    if (!parsePromotionText(text, document)) return;
    MoreAppJsonContent = text;

    auto more = document.FindMember("more_apps");
    if (more != document.MemberEnd()) requestIcons(&more->value);
    auto primary = document.FindMember("primary_app");
    if (primary != document.MemberEnd() && primary->value.IsObject()) {
        auto android = primary->value.FindMember("android");
        if (android != primary->value.MemberEnd()) requestIcons(&android->value);
    }

    ek::Settings& settings = ek::Settings::getInstance();
    settings.setStringForKey("MoreAppJsonContent", MoreAppJsonContent);
    settings.flush();
}

void onIconResponse(const std::string& packageName, const std::string& iconUrl, ek::HttpResponse* response) {
    if (!response || !response->isSucceed()) return;
    ek::log("##MoreAppIcon Response 1");
    const std::vector<char>* data = response->getResponseData();
    ek::Image* image = ek::Image::create();
    const bool decoded =
        image && !data->empty() &&
        image->initWithImageData(reinterpret_cast<const unsigned char*>(data->data()), data->size());
    ek::log("##MoreAppIcon Response 2");
    const bool saved = decoded && image->saveToFile(moreAppIconPath(packageName), false);
    ek::log("##MoreAppIcon save file %s", saved ? "success" : "failure");
    if (!saved) return;
    // The link is remembered only with its picture on disk, so a failed save is asked for again.
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setStringForKey(ek::formatString("App%s_IconUrl", packageName.c_str()), iconUrl);
    settings.flush();
}

}  // namespace

void DownloadAdsDataFromJson() {}

void DownloadMoreAppJson(std::string url) {
    ek::log("##MoreAppIcon ProfilePic 0 ");
    if (url.empty()) return;
    ek::log("##MoreAppIcon ProfilePic 2 : %s", url.c_str());
    if (url.size() < 5) return;
    ek::log("##MoreAppIcon ProfilePic 3");
    queueGet(url, onPromotionResponse);
}

void DownloadMoreAppAppIcon(std::string packageName, std::string iconUrl) {
    ek::log("##MoreAppIcon ProfilePic 0 ");
    if (iconUrl.empty()) return;
    if (!isSafePackageName(packageName)) {
        ek::log("##MoreAppIcon refused package name \"%s\"", packageName.c_str());
        return;
    }
    const std::string path = moreAppIconPath(packageName);
    ek::Settings& settings = ek::Settings::getInstance();
    const std::string urlKey = ek::formatString("App%s_IconUrl", packageName.c_str());
    if (ek::FileUtils::getInstance().isFileExist(path) && settings.getStringForKey(urlKey) == iconUrl) return;
    ek::log("##MoreAppIcon ProfilePic 2 : %s", iconUrl.c_str());
    if (iconUrl.size() < 5) return;
    ek::log("##MoreAppIcon ProfilePic 3");
    queueGet(iconUrl, [packageName, iconUrl](ek::HttpClient*, ek::HttpResponse* response) {
        onIconResponse(packageName, iconUrl, response);
    });
}
