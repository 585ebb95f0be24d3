#include "promotion/PromotionData.h"

#include <fstream>
#include <iostream>
#include <vector>

#include "base/Log.h"
#include "core/Globals.h"
#include "core/JsonText.h"
#include "promotion/LocalAds.h"
#include "promotion/moreApp.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

constexpr const char* kFieldNames[] = {"MAPP_APPID",          "MAPP_ANDROIDPACKAGE", "MAPP_ANDROIDICONURL",
                                       "MAPP_ANDROIDAPPNAME", "MAPP_ANDROIDURL",     "MAPP_CATEGORY",
                                       "MAPP_ISFAMILY",       "MAPP_PLATFORMTYPE",   "MAPP_PRIMARYTYPE",
                                       "MAPP_STATUS",         "MAPP_IMAGENAME"};
constexpr const char* kMemberNames[] = {
    "package_name",  "package_name", "image",  "app_name", "package_name", "category", "designed_for_family",
    "platform_type", "primary_type", "status", ""};
constexpr int kFieldCount = 11;
constexpr const char* kStoreAddress = "https://play.google.com";
constexpr const char* kAssetList = "LocalAds.json";

int s_entryCount = 0;

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Reads one array of entries into a table, grouped by the given field.
void readEntries(const rapidjson::Value* entries, PromotionEntryRules rules, int groupField,
                 PromotionTable& table, std::vector<std::string>& names) {
    if (!entries || !entries->IsArray()) return;
    for (const rapidjson::Value& entry : entries->GetArray()) {
        PromotionDetails details;
        const std::string key = readPromotionEntry(entry, rules, details);
        if (key.empty() || details.empty()) continue;
        if (key.size() >= 2) names.push_back(key);
        auto found = details.find(kFieldNames[groupField]);
        auto& group = table[found == details.end() ? std::string() : found->second];
        group[std::to_string(group.size() + 1)] = std::move(details);
    }
}

}  // namespace

std::string getMoreAppStringForEnum(int index) {
    return index >= 0 && index < kFieldCount ? kFieldNames[index] : "";
}

std::string getMoreAppJsonMemberName(int index) {
    return index >= 0 && index < kFieldCount ? kMemberNames[index] : "";
}

bool isSafePackageName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

std::string storeDetailsLink(const std::string& packageName) {
    return std::string(kStoreAddress) + "/store/apps/details?id=" + packageName;
}

std::string printable(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            out += ek::formatString("\\x%02X", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string moreAppIconForDisplay(const std::string& picture) {
    static const std::string kIconSuffix = "_MoreAppIcon.png";
    if (picture.size() < kIconSuffix.size() ||
        picture.compare(picture.size() - kIconSuffix.size(), kIconSuffix.size(), kIconSuffix) != 0) {
        return picture;
    }
    ek::FileUtils& files = ek::FileUtils::getInstance();
    if (!files.isFileExist(picture)) return kDefaultMoreAppIcon;
    unsigned char header[64] = {};
    std::ifstream in(picture, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    int width = 0;
    int height = 0;
    std::string fault;
    if (!ek::Image::readPngSize(header, static_cast<std::size_t>(in.gcount()), width, height)) {
        fault = "not a picture";
    } else if (width > kMaxMoreAppIconSide || height > kMaxMoreAppIconSide) {
        fault = ek::formatString("%d x %d pixels", width, height);
    } else if (!ek::TextureCache::getInstance()->addImage(picture)) {
        fault = "it does not decode";
    }
    if (fault.empty()) return picture;
    // A file that is there counts as current for its link, so a damaged one would stay for good:
    // it goes, and the next request for the icon fetches it again.
    ek::log("##MoreAppIcon removed icon %s: %s", picture.c_str(), fault.c_str());
    in.close();
    files.removeFile(picture);
    return kDefaultMoreAppIcon;
}

std::string moreAppIconPath(const std::string& packageName) {
    // The writable folder is absolute, so the image saver takes this path as it is.
    return ek::FileUtils::getInstance().getWritablePath() + packageName + "_MoreAppIcon.png";
}

std::string readPromotionEntry(const rapidjson::Value& entry, PromotionEntryRules rules,
                               PromotionDetails& details) {
    details.clear();
    if (!entry.IsObject()) return std::string();
    const rapidjson::Value* package = member(entry, "package_name");
    // The whole text: a name cut at a NUL would name another entry's icon file.
    const std::string key = package ? jsonString(*package) : std::string();
    if (!key.empty() && key.find(kOwnPackageId) != std::string::npos) return std::string();
    // The name becomes a file name in the writable folder: anything else than a plain name is refused.
    if (!isSafePackageName(key)) {
        ek::log("promotion entry dropped: package name \"%s\"", printable(key).c_str());
        return std::string();
    }

    for (int v = 0; v < kFieldCount; ++v) {
        const std::string name = kMemberNames[v];
        const rapidjson::Value* value = name.empty() ? nullptr : member(entry, name.c_str());
        if (value) {
            const bool boolField = (rules == PromotionEntryRules::MoreApps && v == MAPP_ISFAMILY) ||
                                   (rules == PromotionEntryRules::Android && v == MAPP_STATUS);
            std::string text;
            if (boolField) {
                text = value->IsTrue() ? "1" : "0";
            } else if (v == MAPP_ANDROIDURL) {
                text = rules == PromotionEntryRules::MoreGamesScreen ? key : storeDetailsLink(key);
            } else if (value->IsString()) {
                text = jsonString(*value);
            } else {
                continue;
            }
            details[kFieldNames[v]] = text;
            if (v == MAPP_ANDROIDICONURL) DownloadMoreAppAppIcon(key, text);
            ek::log("jsonDoc=====%d----ID===%s", ++s_entryCount, text.c_str());
        } else if (v == MAPP_IMAGENAME) {
            const std::string path = moreAppIconPath(key);
            details[kFieldNames[v]] =
                ek::FileUtils::getInstance().isFileExist(path) ? path : std::string(kDefaultMoreAppIcon);
        }
    }
    return key;
}

namespace {

// Whether a list holds no more entries than the screens can show; logs the refusal.
bool listFits(const rapidjson::Value* list, const char* name) {
    if (!list || !list->IsArray() || list->Size() <= kMaxPromotionEntries) return true;
    ek::log("promotion text refused: %u entries in \"%s\" (at most %u)", list->Size(), name,
            kMaxPromotionEntries);
    return false;
}

// Reads promotion text; false (and the parse error line) when it does not read. `unreadable` tells
// a text that does not read or is over the limits from one with the wrong root.
bool readPromotion(const std::string& text, rapidjson::Document& document, bool anyRoot, bool& unreadable) {
    const JsonTextRead read = readJsonText(text, document, kMaxPromotionTextBytes, "promotion text");
    unreadable = !read.ok();
    if (read.result == JsonTextResult::NotJson)
        std::cerr << "Error parsing JSON: " << read.parseErrorCode << "\n";
    if (!read.ok()) return false;
    if (!anyRoot && !document.IsObject()) {
        ek::log("promotion text ignored: its root is not an object");
        return false;
    }
    const rapidjson::Value* primary = member(document, "primary_app");
    const bool fits = listFits(member(document, "more_apps"), "more_apps") &&
                      listFits(primary ? member(*primary, "android") : nullptr, "android") &&
                      listFits(&document, "the root");
    unreadable = !fits;
    return fits;
}

}  // namespace

bool parsePromotionText(const std::string& text, rapidjson::Document& document, bool anyRoot) {
    bool unreadable = false;
    return readPromotion(text, document, anyRoot, unreadable);
}

bool loadPromotionText(const char* assetList, rapidjson::Document& document, bool anyRoot) {
    // A source that does not parse gives way to the next one, so a bad kept text never hides the
    // shipped list; a kept text that does not read is dropped, so it is not read again.
    if (MoreAppJsonContent.size() >= 2 && parsePromotionText(MoreAppJsonContent, document, anyRoot))
        return true;
    ek::Settings& settings = ek::Settings::getInstance();
    const std::string kept = settings.getStringForKey("MoreAppJsonContent");
    if (kept.size() >= 2) {
        bool unreadable = false;
        if (readPromotion(kept, document, anyRoot, unreadable)) return true;
        if (unreadable) {
            ek::log("\"MoreAppJsonContent\" dropped: its text does not read");
            settings.deleteValueForKey("MoreAppJsonContent");
            settings.flush();
        }
    }
    ek::FileUtils& files = ek::FileUtils::getInstance();
    const std::string shipped =
        files.isFileExist(assetList) ? files.getStringFromFile(assetList) : std::string();
    return parsePromotionText(shipped, document, anyRoot);
}

void setupMoreAppsMap() {
    rapidjson::Document document;
    if (!loadPromotionText(kAssetList, document)) return;
    if (!MoreAppDetailsNew.empty() && !PrimaryAppDetailsNew.empty()) return;

    // Both tables are rebuilt from scratch, so a rebuild never adds the same entries twice.
    MoreAppDetailsNew.clear();
    PrimaryAppDetailsNew.clear();
    std::vector<std::string> moreNames;
    std::vector<std::string> primaryNames;
    readEntries(member(document, "more_apps"), PromotionEntryRules::MoreApps, MAPP_CATEGORY,
                MoreAppDetailsNew, moreNames);
    const rapidjson::Value* primary = member(document, "primary_app");
    readEntries(primary ? member(*primary, "android") : nullptr, PromotionEntryRules::Android,
                MAPP_PRIMARYTYPE, PrimaryAppDetailsNew, primaryNames);
    if (Str_LocalAdsList.empty()) {
        Str_LocalAdsList = primaryNames;
        Str_LocalAdsList.insert(Str_LocalAdsList.end(), moreNames.begin(), moreNames.end());
    }
    ChangeCurrentLocalAds(true);
}
