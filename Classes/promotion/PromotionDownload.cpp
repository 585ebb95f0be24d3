#include <memory>
#include <mutex>
#include <set>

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

// An icon's body cap: a 1024 x 1024 PNG stored without compression is a little over 4 MiB.
constexpr std::size_t kMaxIconBytes = 6u * 1024u * 1024u;
// The promotion list and its icons keep their answers' order among themselves, and only there.
constexpr const char* kPromotionLane = "promotion";
// What of the list's answer goes to the log.
constexpr std::size_t kLoggedBodyBytes = 200;

// Icons asked for in this run and not saved: in flight, or failed. A failed icon is not asked for
// again before the next start (the house ads would otherwise ask at every screen that shows one).
std::mutex s_iconsMutex;
std::set<std::string> s_iconsAsked;

std::string iconKey(const std::string& packageName, const std::string& iconUrl) {
    return packageName + '\n' + iconUrl;
}

void queueGet(const std::string& url, ek::HttpRequest::Callback callback, ek::HttpRequest::WorkerStep step = {},
              std::size_t maxBody = 0) {
    auto* request = new ek::HttpRequest();
    request->setRequestType(ek::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setLane(kPromotionLane);
    request->setMaxBodySize(maxBody);
    request->setResponseCallback(std::move(callback));
    request->setWorkerStep(std::move(step));
    ek::HttpClient::getInstance()->send(request);
    request->release();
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
    // The size and the start only, escaped: a whole answer of megabytes made a line (and a frame) as long.
    ek::log("##MoreAppIcon Response 1.1---%zu bytes: %s", text.size(),
            printable(text.substr(0, kLoggedBodyBytes)).c_str());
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

// What the client's thread made of an icon's answer, read by the callback on the engine thread.
struct IconOutcome {
    bool answered = false;  // the transfer succeeded
    bool decoded = false;
    bool saved = false;
    int width = 0;  // set when the picture was refused for its size
    int height = 0;
};

// Client thread: the answer's picture checked, decoded and saved, away from the engine thread.
void readIcon(const std::string& path, IconOutcome& outcome, const ek::HttpResponse* response) {
    outcome.answered = response->isSucceed();
    if (!outcome.answered) return;
    const std::vector<char>* data = response->getResponseData();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data->data());
    int width = 0;
    int height = 0;
    if (ek::Image::readPngSize(bytes, data->size(), width, height) &&
        (width > kMaxMoreAppIconSide || height > kMaxMoreAppIconSide)) {
        outcome.width = width;
        outcome.height = height;
        return;
    }
    ek::Image image;
    outcome.decoded = !data->empty() && image.initWithImageData(bytes, data->size());
    outcome.saved = outcome.decoded && image.saveToFile(path, false);
}

// The callback reads only the outcome, so the body goes at once: an answer waiting for the lane's
// earlier ones must not hold megabytes.
void decodeAndSaveIcon(const std::string& path, IconOutcome& outcome, ek::HttpResponse* response) {
    readIcon(path, outcome, response);
    response->setResponseData(std::vector<char>());
}

void onIconResponse(const std::string& packageName, const std::string& iconUrl, const IconOutcome& outcome) {
    if (!outcome.answered) return;
    ek::log("##MoreAppIcon Response 1");
    if (outcome.width > 0) {
        ek::log("##MoreAppIcon refused icon of %d x %d pixels for \"%s\"", outcome.width, outcome.height,
                packageName.c_str());
        return;
    }
    ek::log("##MoreAppIcon Response 2");
    ek::log("##MoreAppIcon save file %s", outcome.saved ? "success" : "failure");
    if (!outcome.saved) return;
    {
        std::lock_guard<std::mutex> lock(s_iconsMutex);
        s_iconsAsked.erase(iconKey(packageName, iconUrl));
    }
    // The link is remembered only with its picture on disk, so a failed save is asked for at the next start.
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setStringForKey(ek::formatString("App%s_IconUrl", packageName.c_str()), iconUrl);
    settings.flush();
}

}  // namespace

void DownloadAdsDataFromJson() {}

void forgetMoreAppIconsAsked() {
    std::lock_guard<std::mutex> lock(s_iconsMutex);
    s_iconsAsked.clear();
}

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
        ek::log("##MoreAppIcon refused package name \"%s\"", printable(packageName).c_str());
        return;
    }
    const std::string path = moreAppIconPath(packageName);
    ek::Settings& settings = ek::Settings::getInstance();
    const std::string urlKey = ek::formatString("App%s_IconUrl", packageName.c_str());
    // The remembered link first: the file is looked at only when the link matches.
    if (settings.getStringForKey(urlKey) == iconUrl && ek::FileUtils::getInstance().isFileExist(path)) return;
    ek::log("##MoreAppIcon ProfilePic 2 : %s", iconUrl.c_str());
    if (iconUrl.size() < 5) return;
    {
        std::lock_guard<std::mutex> lock(s_iconsMutex);
        if (!s_iconsAsked.insert(iconKey(packageName, iconUrl)).second) return;
    }
    ek::log("##MoreAppIcon ProfilePic 3");
    auto outcome = std::make_shared<IconOutcome>();
    queueGet(
        iconUrl,
        [packageName, iconUrl, outcome](ek::HttpClient*, ek::HttpResponse*) {
            onIconResponse(packageName, iconUrl, *outcome);
        },
        [path, outcome](ek::HttpResponse* response) { decodeAndSaveIcon(path, *outcome, response); }, kMaxIconBytes);
}
