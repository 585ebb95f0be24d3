// Promotion data: the promotion text turned into the tables the house ads and their readers use.
//
// setupMoreAppsMap builds MoreAppDetailsNew ("more_apps" entries by category), PrimaryAppDetailsNew
// ("primary_app"/"android" entries by primary type) and Str_LocalAdsList (the rotation: "android"
// names first, then "more_apps" names) from the first source that parses with an object root: this
// run's download, else the kept setting "MoreAppJsonContent", else the asset "LocalAds.json". Once
// both tables hold a group the tables stay as built for the run; otherwise each call clears both and
// builds them again. Entry numbers are decimal texts, so a group walks "1", "10", "2".
//
// Entries are checked before anything of theirs is used: the app's own entry is skipped, and an
// entry without a "package_name" text, or with one that is not a plain file-name part (letters,
// digits, '.', '_' and '-', no ".."; a NUL or other control character anywhere in it included), is
// dropped with a log line. Members of another JSON type than
// the one read count as absent; boolean fields are "1" only for JSON true. Engine thread only.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "rapidjson/document.h"

enum enum_MoreAppDetail {
    MAPP_APPID = 0,
    MAPP_ANDROIDPACKAGE,
    MAPP_ANDROIDICONURL,
    MAPP_ANDROIDAPPNAME,
    MAPP_ANDROIDURL,
    MAPP_CATEGORY,
    MAPP_ISFAMILY,
    MAPP_PLATFORMTYPE,
    MAPP_PRIMARYTYPE,
    MAPP_STATUS,
    MAPP_IMAGENAME,
};

// The app's own package id; entries naming it are never promoted.
inline constexpr const char* kOwnPackageId = "com.brisvane.velamorn";
// What a promotion text may hold (the answer, the kept text and the shipped lists alike): a longer
// text, or one with a longer list ("more_apps", "android" or an array root), is refused with a log
// line and the next source is read. A maker's list is some dozens of apps.
inline constexpr std::size_t kMaxPromotionTextBytes = 256 * 1024;
inline constexpr unsigned kMaxPromotionEntries = 100;
// Shipped picture shown for an app whose icon is not on disk.
inline constexpr const char* kDefaultMoreAppIcon = "MoreGamesIconButton1515.png";
// The house ads show icons of a few hundred pixels; a larger one is neither downloaded nor shown.
inline constexpr int kMaxMoreAppIconSide = 1024;

// "MAPP_APPID" .. "MAPP_IMAGENAME" for 0 .. 10; empty for other values.
std::string getMoreAppStringForEnum(int index);
// The JSON member a field is read from; empty for 10 and for other values.
std::string getMoreAppJsonMemberName(int index);

void setupMoreAppsMap();

// Whether a package name may become part of a file name in the writable folder.
bool isSafePackageName(const std::string& name);
// The store's details page of a package.
std::string storeDetailsLink(const std::string& packageName);
// Text for a log line: control bytes as \xNN, so one line shows what was read or refused.
std::string printable(const std::string& text);
// Writable folder + "<package>_MoreAppIcon.png", as an absolute path also when the writable folder
// was given relative to the working folder.
std::string moreAppIconPath(const std::string& packageName);

// The picture to show for `picture` (a downloaded icon's path, or another picture's name, which is
// handed back as it is). A downloaded icon's size is read before it is decoded; one that is missing
// gives the default icon; one that does not decode or is over kMaxMoreAppIconSide a side is logged,
// removed (so the next request for it fetches it again) and gives the default icon. One that is
// shown is decoded into the texture cache here, where the sprite built next finds it.
std::string moreAppIconForDisplay(const std::string& picture);

// How an entry is read: for the house-ad tables ("more_apps" or "android" rules) or for the More
// Games screen (every member as text, the store field holding the bare package name).
enum class PromotionEntryRules { MoreApps, Android, MoreGamesScreen };
using PromotionDetails = std::map<std::string, std::string>;
// Reads one entry into `details` and returns its key (the package name); an empty key means the
// entry is skipped or dropped and `details` stays empty. Requests the entry's icon.
std::string readPromotionEntry(const rapidjson::Value& entry, PromotionEntryRules rules,
                               PromotionDetails& details);

// Parses promotion text; true for valid JSON (with an object root unless `anyRoot`) within the limits
// above. A parse failure writes "Error parsing JSON: <code>" to the error stream.
bool parsePromotionText(const std::string& text, rapidjson::Document& document, bool anyRoot = false);
// Parses the first promotion source that parses: this run's download, the kept setting (each when
// it has 2 characters or more), then the asset file `assetList`. False when none does. A kept text
// that does not read or is over the limits is dropped.
bool loadPromotionText(const char* assetList, rapidjson::Document& document, bool anyRoot = false);
