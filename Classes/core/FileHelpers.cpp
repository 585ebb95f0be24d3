/*
 * Copies pack folders on a detached thread, saves screenshots, keeps integer counters in the
 * settings and fills the level tables from JSON. The copy thread shares just the running count
 * with the engine thread, and both sides touch it under one mutex. The two table loaders go
 * through readTable, which picks stored text or file, and then look up one member per level.
 * ViewSequence begins as the plain order 1 to 20 and is overwritten place by place, so a table
 * that does not read still leaves a usable order.
 */
#include "core/FileHelpers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "core/Globals.h"
#include "core/JsonText.h"
#include "core/Keys.h"
#include "platform/Application.h"
#include "rapidjson/document.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

constexpr int kViewCount = 20;
constexpr int kVideoLevels = 50;
// Must not exceed the length of the LvlNMQuillbrook array, because GetLevelName uses it as the
// upper bound of its index.
constexpr std::size_t kLevelNameLists = 10;
// The tables have at most 50 short members; a longer text is refused as not reading.
constexpr std::size_t kMaxTableBytes = 8 * 1024;

bool displaySequenceRead = false;

// Copies still running, for waitForDirectoryCopies.
std::mutex copiesMutex;
std::condition_variable copiesDone;
// Guarded by copiesMutex. It counts threads, not files, and the wait ends when it reaches 0.
int copiesRunning = 0;

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

// Adds a slash when the folder does not end in one: "a" and "a/" with "b" both give "a/b". An
// empty folder gives "/b", which is a path from the root.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// A hidden name beside the target, so no search finds a file that is still being written; numbered,
// so two copies of one file never write the same temporary.
std::string temporaryNameFor(const std::string& destination) {
    // Atomic because several copy threads may ask for a name at the same moment.
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = destination.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // With the counter at 1, "pack/a.png" becomes "pack/.a.png.1.part". Staying in the same folder
    // keeps the later rename within one file system, where it replaces the target in one step.
    return destination.substr(0, start) + "." + destination.substr(start) + "." + std::to_string(++counter) +
           ".part";
}

void reportOpenFailure(const std::string& source, const std::string& destination) {
    std::cerr << "Failed to open file: " << source << " or " << destination << std::endl;
}

void reportParseError(const JsonTextRead& read) {
    // Text refused for another reason, such as its size, writes nothing here.
    if (read.result == JsonTextResult::NotJson)
        std::cerr << "Error parsing JSON: " << read.parseErrorCode << std::endl;
}

// Reads the table from the setting when it holds 2 characters or more, else from the file of that
// name; false when the text used does not read. A setting that does not read is dropped and the
// file read in its place, so no stored text can stop every start.
bool readTable(const char* key, const char* file, rapidjson::Document& doc) {
    const std::string kept = settings().getStringForKey(key);
    // Two characters is the length of "{}", the shortest JSON object; anything shorter counts as
    // not stored.
    if (kept.size() >= 2) {
        const JsonTextRead read = readJsonText(kept, doc, kMaxTableBytes, key);
        if (read.ok()) return true;
        reportParseError(read);
        ek::log("\"%s\" dropped: its text does not read", key);
        settings().deleteValueForKey(key);
        settings().flush();
    }
    ek::FileUtils& files = ek::FileUtils::getInstance();
    // A missing file becomes empty text and takes the same path as a present one, so readJsonText
    // alone decides the result.
    const std::string text = files.isFileExist(file) ? files.getStringFromFile(file) : std::string();
    const JsonTextRead read = readJsonText(text, doc, kMaxTableBytes, file);
    reportParseError(read);
    return read.ok();
}

const rapidjson::Value* member(const rapidjson::Document& doc, const std::string& name) {
    // FindMember may only be called on an object, so any other root is answered here as a missing
    // member. The returned pointer points into doc and is good only while doc lives unchanged.
    if (!doc.IsObject()) return nullptr;
    const auto it = doc.FindMember(name.c_str());
    return it == doc.MemberEnd() ? nullptr : &it->value;
}

// Titles of the views for the level-complete flow.
const char* const kLevelTitles[18] = {
    "Sunny Meadow",  "Rainbow Road",  "Candy Lane",  "Teddy Town",      "Bubble Bay",   "Starry Hill",
    "Puppy Park",    "Cloud Castle",  "Honey Grove", "Kite Field",      "Lullaby Lake", "Pebble Beach",
    "Cookie Corner", "Twinkle Trail", "Daisy Dell",  "Balloon Harbour", "Maple Nook",   "Moonlit Garden"};

}  // namespace

// --- files ---

bool copyFile(const std::string& source, const std::string& destination) {
    std::ifstream in(source, std::ios::binary);
    const std::string temporary = temporaryNameFor(destination);
    std::ofstream out;
    // Opened only once the source is open, so a missing source leaves no temporary file behind.
    if (in) out.open(temporary, std::ios::binary | std::ios::trunc);
    if (!in || !out) {
        reportOpenFailure(source, destination);
        return false;
    }
    // The last block is usually short: read then reports failure although gcount still holds
    // bytes. A file of 20000 bytes is written as 16384 and then 3616, and the next read gives 0
    // and ends the loop.
    char buffer[16384];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) out.write(buffer, in.gcount());
    // End of file also sets the fail bit, so only bad() tells a real read error from a normal end.
    const bool read = !in.bad();
    // Closing writes out what is still buffered, so the stream is checked after it; a full disk
    // may show up only here.
    out.close();
    const bool written = read && !out.fail();
    // The rename is tried only after a complete write. On either failure the temporary is removed
    // and an earlier destination file stays as it was.
    if (!written || std::rename(temporary.c_str(), destination.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::cerr << "Failed to copy file: " << source << " to " << destination << std::endl;
        return false;
    }
    return true;
}

int copyDirectoryContents(const std::string& source, const std::string& destination) {
    DIR* dir = opendir(source.c_str());
    if (!dir) {
        std::cerr << "Failed to open source directory: " << source << std::endl;
        return -1;
    }
    struct stat info;
    // mkdir makes only the last folder of the path, so its parent must exist already.
    if (stat(destination.c_str(), &info) != 0) mkdir(destination.c_str(), 0755);

    int copied = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string from = joinPath(source, name);
        const std::string to = joinPath(destination, name);
        // stat follows links, so a link to a regular file is copied as a file. A file that fails
        // is left out of the count and the loop goes on with the rest.
        if (stat(from.c_str(), &info) == 0 && S_ISREG(info.st_mode) && copyFile(from, to)) ++copied;
    }
    closedir(dir);
    return copied;
}

bool copyDirectory(const std::string& source, const std::string& destination) {
    {
        std::lock_guard<std::mutex> lock(copiesMutex);
        // Raised before the thread starts, so a wait called straight after this function cannot
        // miss the copy.
        ++copiesRunning;
    }
    // Both paths are captured by value, since the detached thread can outlive the caller's
    // strings.
    std::thread([source, destination] {
        copyDirectoryContents(source, destination);
        std::lock_guard<std::mutex> lock(copiesMutex);
        --copiesRunning;
        copiesDone.notify_all();
    }).detach();
    // Means that the copy was started; the number of files copied is not passed back.
    return true;
}

bool waitForDirectoryCopies(double seconds) {
    std::unique_lock<std::mutex> lock(copiesMutex);
    // The condition is tested before any waiting, so with no copy running this returns true at
    // once. It is tested again after each wake-up, so one of two copies ending does not end the
    // wait.
    return copiesDone.wait_for(lock, std::chrono::duration<double>(seconds),
                               [] { return copiesRunning == 0; });
}

void OpenURL(const std::string& url) {
    if (ek::Application* app = ek::Application::getInstance()) app->openURL(url);
}

void CapturePhoto(ek::Node* node) {
    if (!node) return;
    ek::TextureCache::getInstance()->removeAllTextures();
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    ek::RenderTexture* target =
        ek::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!target) return;
    target->setPosition(win.width / 2, win.height / 2);
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(node);
    target->end();
    target->saveToFile("ViewChallenge.png", true);
}

void take_AlbumPhoto(int n) {
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    if (!scene) return;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    ek::RenderTexture* target =
        ek::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!target) return;
    // The scale is changed for the drawing only and put back right after. The early returns come
    // before the change, so they have nothing to restore.
    const float scaleY = scene->getScaleY();
    scene->setScaleY(1.0f);
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(scene);
    target->end();
    scene->setScaleY(scaleY);
    target->saveToFile(ek::formatString("PhotoAlbum_View%d_Photo.png", n), false);
}

// --- stored counters ---

void IncrementItem(const char* key) {
    storeInt(key, settings().getIntegerForKey(key) + 1);
}

// There is no lower bound: a stored 0 becomes -1.
void DecrementItem(const char* key) {
    storeInt(key, settings().getIntegerForKey(key) - 1);
}

int GetValueForKey(const char* key) {
    return settings().getIntegerForKey(key);
}

// --- shortcuts and views ---

std::string getAppShortCutName(int type) {
    switch (type) {
        case 2:
            return "Play Levels";
        case 3:
            return "More Games";
        case 4:
            return "Support";
        case 5:
            return "More Videos";
        case 6:
            return "Notification Remove";
        default:
            return std::string();
    }
}

void setUpLevelVideoDisplayFromJson() {
    rapidjson::Document doc;
    if (!readTable(keys::levelvideodisplay, "levelvideodisplay.json", doc)) return;
    for (int level = 1; level <= kVideoLevels; ++level) {
        const rapidjson::Value* value = member(doc, ek::formatString("Level%d", level));
        // A level missing from the table keeps the flag stored earlier. The parsed mark is set
        // once at least one level is found, so an empty object leaves it alone.
        if (!value) continue;
        // Only the literal true offers a video; 1 or "true" do not.
        storeBool(ek::formatString("IsVideoForLevel%d", level), value->IsTrue());
        IsLevelVideoJsonParsed = true;
    }
}

void setUpLevelDisplaySequenceFromJson() {
    if (displaySequenceRead) return;
    // Must come before the table is read: the loop below only overwrites places that exist and
    // adds none.
    SetViewSequence();
    rapidjson::Document doc;
    if (!readTable(keys::leveldisplaysequece, "leveldisplaysequece.json", doc)) return;
    // Places count from 0 and members from 1: {"Level1": 5} puts 5 in place 0, so GetViewNum(0)
    // then returns 5.
    for (std::size_t k = 0; k < ViewSequence.size(); ++k) {
        const rapidjson::Value* value = member(doc, ek::formatString("Level%zu", k + 1));
        if (value && value->IsInt()) ViewSequence[k] = value->GetInt();
    }
    displaySequenceRead = true;
}

void SetViewSequence() {
    // An order already filled is kept, so later calls, such as the one in GetLevelName, do not
    // undo the loaded table.
    if (!ViewSequence.empty()) return;
    for (int view = 1; view <= kViewCount; ++view) ViewSequence.push_back(view);
}

// In the plain order index 0 gives view 1. An index outside the list comes back unchanged: -1
// gives -1 and 20 gives 20.
int GetViewNum(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < ViewSequence.size()) return ViewSequence[index];
    return index;
}

// The reverse of GetViewNum: in the plain order view 5 gives 4. If a view stands twice the first
// place counts, and a view not in the list is returned as it is.
int GetViewAtSeq(int view) {
    const auto it = std::find(ViewSequence.begin(), ViewSequence.end(), view);
    if (it == ViewSequence.end()) return view;
    return static_cast<int>(it - ViewSequence.begin());
}

void unlockView(int n) {
    storeBool(ek::formatString("IsUnlock%d", n), true);
}

std::vector<std::string> GetLevelName() {
    if (LvlNMQuillbrook[0].empty())
        LvlNMQuillbrook[0].assign(std::begin(kLevelTitles), std::end(kLevelTitles));
    std::vector<std::string> names;
    // One list is taken per asset pack name, at most ten. With no pack names the result is empty,
    // though list 0 has been filled.
    const std::size_t lists = std::min(AssetPackNameList.size(), kLevelNameLists);
    for (std::size_t i = 0; i < lists; ++i) {
        names.insert(names.end(), LvlNMQuillbrook[i].begin(), LvlNMQuillbrook[i].end());
    }
    SetViewSequence();
    return names;
}

void resetDisplaySequenceRead() {
    displaySequenceRead = false;
}
