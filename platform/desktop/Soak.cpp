#include "Soak.h"

#include <cxxabi.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Activities.h"
#include "AppLife.h"
#include "NodeTree.h"
#include "SoakAreaPlayer.h"
#include "SoakPlayer.h"
#include "SoakStart.h"
#include "SoakWatch.h"
#include "StandInNetwork.h"
#include "actions/Actions.h"
#include "activities/ActivityPopup.h"
#include "core/MasterHintAnimation.h"
#include "render/Texture2D.h"
#include "areas/AreaHint.h"
#include "areas/AreaSettings.h"
#include "areas/PlayArea.h"
#include "areas/PlayScenes.h"
#include "areas/momcare/Phase2.h"
#include "core/Globals.h"
#include "frontend/UnlockSettings.h"
#include "minigames/dotsboxes/CTD_ChoosePlayerType.h"
#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"
#include "minigames/sudoku/Sudoku.h"
#include "minigames/wordpuzzle/World_LS.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "events/EventDispatcher.h"
#include "frontend/ScreenFrame.h"
#include "hud/TopPanel.h"
#include "jni/CallbackRegistry.h"
#include "jni/JavaBridge.h"
#include "network/HttpClient.h"
#include "platform/Application.h"
#include "platform/Seams.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace desktop {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kKeptLines = 120;
constexpr std::size_t kMaxDistinctErrors = 500;
// The area players' clumsiness in the soak: a stray input after every third right move, on average.
constexpr unsigned kRightMovesPerStray = 3;

bool endsWith(const std::string& text, const char* tail) {
    const std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A hint sprite that shows (not hidden, faded out or parked off the window), and where.
bool shownInside(ek::Node* node, const ek::Size& window, ek::Vec2& at) {
    if (!node || !node->isVisible() || node->getScaleX() == 0.0f || node->getScaleY() == 0.0f) return false;
    if (auto* sprite = dynamic_cast<ek::Sprite*>(node); sprite && sprite->getOpacity() == 0) return false;
    at = node->convertToWorldSpaceAR(ek::Vec2(0.0f, 0.0f));
    return at.x >= 0.0f && at.y >= 0.0f && at.x <= window.width && at.y <= window.height;
}

bool findHint(ek::Node* node, const ek::Size& window, ek::Vec2& at, const void*& hint) {
    if (!node->isVisible()) return false;
    hint = node;
    if (auto* layer = dynamic_cast<MasterHintAnimation*>(node)) {
        if (shownInside(layer->getHand(), window, at)) return true;
        for (int i = 0; i < MasterHintAnimation::kMarkers; ++i) {
            if (shownInside(layer->getRoundMarker(i), window, at) || shownInside(layer->getArrow(i), window, at))
                return true;
        }
        return false;
    }
    if (auto* sprite = dynamic_cast<ek::Sprite*>(node)) {
        const ek::Texture2D* texture = sprite->getTexture();
        if (texture && (endsWith(texture->getPath(), "IndicationHand.png") ||
                        texture->getPath().find("Common_Hint") != std::string::npos))
            return shownInside(sprite, window, at);
    }
    for (ek::Node* child : node->getChildren()) {
        if (findHint(child, window, at, hint)) return true;
    }
    return false;
}

// Where an activity popup's hint points now: the world position of a shown hint hand
// ("IndicationHand.png", "Common_Hint*.png") or of the hand, else the first marker or arrow, of a hint
// layer (MasterHintAnimation) inside `window`, and that sprite or layer; none while the hint is
// hidden or parked.
std::optional<ek::Vec2> activityHint(ek::Node* popup, const ek::Size& window, const void*& hint) {
    ek::Vec2 at;
    if (popup && findHint(popup, window, at, hint)) return at;
    hint = nullptr;
    return std::nullopt;
}

const char* const kActivity = "org/stagekit/cpp/AppActivity";
const char* const kTev = "org/stagekit/lib/TevActivity";

// Popups by what they are: every front-end frame but the screen itself and its side panels, the
// activity popups, and the overlays and alerts named as popups or covers.
bool isPopupKind(const ek::Node* node) {
    static std::unordered_map<std::type_index, bool> known;
    const std::type_index type(typeid(*node));
    const auto found = known.find(type);
    if (found != known.end()) return found->second;
    const std::string name = className(node);
    bool popup = dynamic_cast<const ScreenFrame*>(node) || dynamic_cast<const ActivityPopup*>(node);
    for (const char* word : {"Popup", "Alert", "Loading", "Cover", "LevelComplete", "GreatJob",
                             "LanguageSelection", "AssetDownload"}) {
        popup = popup || name.find(word) != std::string::npos;
    }
    // The bubbles belong to the play, the side buttons to their screen.
    for (const char* part : {"CharacterPopup", "CleaningPopup", "ButtonPanel", "SupportBTN"}) {
        if (name == part) popup = false;
    }
    known.emplace(type, popup);
    return popup;
}

// The topmost open popup under `node` (the last in tree order), or null. A popup parked outside the
// window (nothing of it can be touched) is not open.
ek::Node* topPopup(ek::Node* node, const ek::Node* screen, const ek::Size& window) {
    if (!node->isVisible()) return nullptr;
    for (auto child = node->getChildren().rbegin(); child != node->getChildren().rend(); ++child) {
        if (ek::Node* popup = topPopup(*child, screen, window)) return popup;
    }
    if (node == screen || !isPopupKind(node)) return nullptr;
    // Its own listener covers the window even while parked: only what it holds counts, and of that
    // only what shows (a parked popup may leave a bare listening layer behind in the window).
    for (ek::Node* child : node->getChildren()) {
        for (const SoakTarget& target : touchTargets(child, window)) {
            if (target.shown) return node;
        }
    }
    return nullptr;
}

// A finite action running on the node or below it: a walk step, a timed animation, a patience bar.
// Endless loops (idle poses, blinking) do not count.
bool runsFiniteAction(ek::Node* node, ek::ActionManager* actions) {
    if (!node->isRunning()) return false;
    if (!node->isPaused()) {
        for (ek::Action* action : actions->getRunningActionsInTarget(node)) {
            if (!dynamic_cast<ek::RepeatForever*>(action)) return true;
        }
    }
    for (ek::Node* child : node->getChildren()) {
        if (runsFiniteAction(child, actions)) return true;
    }
    return false;
}

// What a popup shows, as one number: which of its nodes are shown, their pictures and texts. Motion
// (pulses, turns, slides) does not count, so a popup that answers taps changes it and one that
// ignores them keeps it.
std::size_t lookOf(const ek::Node* node, std::size_t hash = 1469598103934665603ull) {
    const auto mix = [&hash](std::size_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(node->isVisible() ? 1 : 2);
    mix(node->getChildren().size());
    if (!node->isVisible()) return hash;
    // The picture by its file, not its address (a texture freed and another loaded may share one).
    if (auto* sprite = dynamic_cast<const ek::Sprite*>(node); sprite && sprite->getTexture())
        mix(std::hash<std::string>()(sprite->getTexture()->getPath()));
    if (auto* label = dynamic_cast<const ek::Label*>(node)) mix(std::hash<std::string>()(label->getString()));
    for (const ek::Node* child : node->getChildren()) hash = lookOf(child, hash);
    return hash;
}

// The tutorial overlay of the scene, or null.
const AreaHint* tutorialHint(ek::Node* node) {
    if (!node->isVisible()) return nullptr;
    if (auto* hint = dynamic_cast<const AreaHint*>(node)) {
        return hint->isRunning() && hint->spotStencil ? hint : nullptr;
    }
    for (ek::Node* child : node->getChildren()) {
        if (const AreaHint* hint = tutorialHint(child)) return hint;
    }
    return nullptr;
}

// Points across the tutorial's spot (its centre and halfway to its edge each way) and whatever can
// be touched inside it; none while the spot is parked outside the window (no step shown).
std::vector<SoakTarget> spotTargets(const AreaHint* hint, ek::Node* scene, const ek::Size& window) {
    const ek::Vec2 spot = hint->spotStencil->convertToWorldSpaceAR(ek::Vec2(0.0f, 0.0f));
    if (!ek::Rect(0.0f, 0.0f, window.width, window.height).containsPoint(spot)) return {};
    const float radius = hint->spotStencil->getContentSize().width * hint->spotStencil->getScaleX() / 2.0f;
    const auto across = [hint](const ek::Vec2& point) {
        SoakTarget target;
        target.point = point;
        target.group = hint;
        return target;
    };
    std::vector<SoakTarget> targets = {across(spot)};
    for (const ek::Vec2 way :
         {ek::Vec2(0.0f, 1.0f), ek::Vec2(0.0f, -1.0f), ek::Vec2(1.0f, 0.0f), ek::Vec2(-1.0f, 0.0f)})
        targets.push_back(across(ek::Vec2(spot.x + way.x * radius / 2.0f, spot.y + way.y * radius / 2.0f)));
    for (const SoakTarget& target : touchTargets(scene, window)) {
        const float dx = target.point.x - spot.x;
        const float dy = target.point.y - spot.y;
        if (dx * dx + dy * dy <= radius * radius) targets.push_back(target);
    }
    return targets;
}

bool shownWithAncestors(const ek::Node* node) {
    for (const ek::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return node != nullptr;
}

PlayArea* playAreaOf(ek::Scene* scene) {
    for (ek::Node* child : scene->getChildren()) {
        if (auto* area = dynamic_cast<PlayArea*>(child)) return area;
    }
    return nullptr;
}

// The screen the scene shows: its play area, else its first front-end frame, else its first child.
ek::Node* screenOf(ek::Scene* scene) {
    if (PlayArea* area = playAreaOf(scene)) return area;
    for (ek::Node* child : scene->getChildren()) {
        if (dynamic_cast<ScreenFrame*>(child)) return child;
    }
    return scene->getChildren().empty() ? nullptr : scene->getChildren().front();
}

bool touchListenersOff(ek::Node* screen, ek::EventDispatcher* dispatcher) {
    bool any = false;
    for (ek::EventListener* listener : dispatcher->getListenersForTarget(screen)) {
        if (listener->getType() == ek::EventListener::Type::KEYBOARD) continue;
        if (listener->isEnabled()) return false;
        any = true;
    }
    return any;
}

std::pair<int, int> spotOf(const ek::Vec2& p) {
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

std::string number(const char* format, double value) {
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The rows of the store's file, values as text.
std::vector<StoredSetting> fileRows(const std::string& path) {
    std::vector<StoredSetting> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings ORDER BY key", -1, &select, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            StoredSetting row;
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            row.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            row.kind = sqlite3_column_int(select, 1);
            switch (row.kind) {
                case 1:
                    row.value = sqlite3_column_int64(select, 2) != 0 ? "1" : "0";
                    break;
                case 2:
                    row.value = std::to_string(sqlite3_column_int64(select, 2));
                    break;
                case 3:
                    row.value = number("%.9g", static_cast<float>(sqlite3_column_double(select, 2)));
                    break;
                case 4:
                    row.value = number("%.17g", sqlite3_column_double(select, 2));
                    break;
                default: {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                    row.value.assign(text ? text : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
                }
            }
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// What the store reads for each of `rows`, read as the row's own type.
std::vector<StoredSetting> storeReads(const std::vector<StoredSetting>& rows) {
    ek::Settings& store = ek::Settings::getInstance();
    std::vector<StoredSetting> reads;
    for (const StoredSetting& row : rows) {
        if (!store.hasKey(row.key)) continue;
        StoredSetting read = row;
        switch (row.kind) {
            case 1:
                read.value = store.getBoolForKey(row.key) ? "1" : "0";
                break;
            case 2:
                read.value = std::to_string(store.getIntegerForKey(row.key));
                break;
            case 3:
                read.value = number("%.9g", store.getFloatForKey(row.key));
                break;
            case 4:
                read.value = number("%.17g", store.getDoubleForKey(row.key));
                break;
            default:
                read.value = store.getStringForKey(row.key);
        }
        reads.push_back(std::move(read));
    }
    return reads;
}

// The upgrade types each area seeds (its upgradable stations), area 1 first; 0 ends a row.
const int kUpgradeTypes[5][16] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 0},
    {8, 9, 10, 18, 43, 28, 29, 30, 31, 0},
    {8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 0},
    {22, 23, 31, 32, 0},
    {38, 39, 24, 0},
};

template <int Area>
void unlockLevelsOf(int level, bool upgraded) {
    for (int l = 1; l <= level; ++l) AreaSettings<Area>::UnlockSubLevelScreen(l);
    // Every station at its top status: the level starts without the upgrade shop's gate. The types
    // are the area's own (not 1 to 12 in every area, which left areas 2 to 5 with their shop open).
    for (const int* type = kUpgradeTypes[Area - 1]; upgraded && *type != 0; ++type) {
        AreaSettings<Area>::setUpgradeStatus(*type, 3);
    }
}

// Area `area`'s levels 1 to `level` unlocked, `level` its newest; with `upgraded` all its stations too.
void unlockLevels(int area, int level, bool upgraded = false) {
    switch (area) {
        case 1:
            unlockLevelsOf<1>(level, upgraded);
            break;
        case 2:
            unlockLevelsOf<2>(level, upgraded);
            break;
        case 3:
            unlockLevelsOf<3>(level, upgraded);
            break;
        case 4:
            unlockLevelsOf<4>(level, upgraded);
            break;
        case 5:
            unlockLevelsOf<5>(level, upgraded);
            break;
    }
    setMainLevelLock(area, false);
}

// Prepares the start on the freshly launched app, before its first frame.
void applyStart(const SoakStart& start) {
    ek::Director* director = ek::Director::getInstance();
    ek::Settings& store = ek::Settings::getInstance();
    switch (start.kind) {
        case SoakStart::Kind::Fresh:
            break;
        case SoakStart::Kind::AdFlow:
            // The Java part's key, written as it writes it, before the splash reads it.
            store.setBoolForKey("startadflow", true);
            store.flush();
            break;
        case SoakStart::Kind::AreasOpen:
            for (int area = 1; area <= 5; ++area) unlockLevels(area, start.level);
            break;
        case SoakStart::Kind::LevelRunning:
            unlockLevels(start.area, start.level, true);
            CurrentPhase = start.area;
            CurrentLevel = start.level;
            if (ek::Scene* scene = createPlayScene(start.area)) director->replaceScene(scene);
            break;
        case SoakStart::Kind::MiniGame: {
            IsMiniGameSelectionOpen = true;
            ek::Scene* scene = nullptr;
            if (start.miniGame == 0) scene = CTD_ChoosePlayerType::createScene();
            if (start.miniGame == 1) scene = Sudoku::createScene();
            if (start.miniGame == 2) scene = World_LS::createScene();
            if (start.miniGame == 3) scene = FindDiff_StandardLevelScreen::createScene();
            if (scene) director->replaceScene(scene);
            break;
        }
    }
}

class Soak {
public:
    Soak(const SoakOptions& options, const std::function<void(ek::Node*)>& printTree)
        : _options(options), _printTree(printTree), _player(options.seed ^ 0x5eed5eedu) {}

    int run();

private:
    // One frame after the inputs: the network's answers, the Director, the screens, the coverage and
    // the watch; on to the next frame. False when the soak stops (`status` says how).
    bool frame(int& status);
    // A frame that the area's player lets pass inside its move: the same, except that a stop only
    // marks the soak stopped (the Director goes on, so the move can end) and the app is not launched
    // again meanwhile.
    void frameInMove();
    // The level on stage played by the area's player while the start asks for it and the level is
    // its to play (no tutorial, no popup but an activity's, not finished); false when it is not.
    bool playLevel();
    void answerJava();
    bool _areaPlayerOn = false;
    std::unique_ptr<SoakAreaPlayer> _areaPlayer;
    ek::WeakPtr<PlayArea> _areaPlayed;
    double _nextAreaMove = 0.0;
    int _strays = 0;  // stray inputs of the area players before the current one
    bool _inMove = false;
    bool _stopped = false;
    int _stopStatus = 0;
    long _frame = 0;
    bool launch();
    // Flushes, tears the engine down and reopens the store; false (with the finding) when a flushed
    // row does not read back.
    bool reopenStore();
    void tearDown();
    void play();
    void perform(const SoakInput& input);
    void touch(int phase, const ek::Vec2& designPoint);
    void fireJava(const std::string& callback);
    // Opens the activity the player asked for, when the level lets it.
    void openWantedActivity();
    std::optional<double> _activityWanted;
    SoakSample sample();
    // What stands for `node` in the samples: the same while it lives, never again after (a new node
    // often takes a closed one's address, and whether it does depends on the allocator: a seed must
    // play and find the same on every build). Null for null.
    const void* identity(const ek::Node* node);
    struct Identity {
        ek::WeakPtr<ek::Node> handle;
        std::uintptr_t number = 0;
    };
    std::map<const ek::Node*, Identity> _identities;
    std::uintptr_t _lastIdentity = 0;
    int fail(const std::string& finding);
    void onLog(const std::string& tag, const std::string& line);

    SoakOptions _options;
    std::function<void(ek::Node*)> _printTree;
    SoakPlayer _player;
    SoakWatch _watch;
    StandInNetwork _network;
    double _now = 0.0;
    int _run = 0;
    long _inputs = 0;
    long _taps = 0;  // taps and drags
    double _nextInput = 1.0;
    bool _dragging = false;
    SoakInput _drag;
    double _dragStart = 0.0;
    // The open activity popup's hint, looked at every frame: where it points and has pointed.
    void watchActivityHint();
    // One frame of a drag that follows the hint; false once it has let go.
    bool followHint();
    ek::WeakPtr<ActivityPopup> _activityPopup;
    uint64_t _activityNumber = 0;  // counts the activity popups played
    ActivityCues _cues;
    std::optional<ek::Vec2> _previousHint;
    std::optional<ek::Vec2> _goal;  // where a following drag heads
    std::optional<ek::Vec2> _hintAtPress;
    ek::Vec2 _finger;
    double _fingerAt = 0.0;
    bool _backgrounded = false;
    bool _viewPaused = false;  // the Java part paused the view for this spell in the background
    double _foregroundAt = 0.0;
    std::vector<std::pair<double, std::string>> _javaDue;    // the Java part's answers to come
    std::map<std::string, std::pair<int, double>> _screens;  // each screen: entries, seconds on it
    const void* _screen = nullptr;  // identity() of the screen at the last frame
    const void* _popup = nullptr;  // identity() of the top popup at the last sample
    // The spots tapped on the top popup since it came up or last changed.
    std::set<std::pair<int, int>> _tried;
    const void* _triedPopup = nullptr;
    std::size_t _triedLook = 0;
    std::deque<std::string> _lines;
    std::set<std::string> _errorsSeen;

    // Coverage: levels started and finished per area, activity popups opened and finished by class,
    // popups opened by class.
    void noteCoverage(const SoakSample& now);
    std::string coverage() const;
    // One "soak: reached: ..." line for each area with a level started, each activity opened, each
    // mini game and each first-run list shown, for CI to add up over its seeds.
    void printReached() const;
    ek::WeakPtr<PlayArea> _startedLevel;
    ek::WeakPtr<PlayArea> _finishedLevel;
    std::map<int, std::pair<int, int>> _levels;                // area: started, finished
    std::map<std::string, std::pair<int, int>> _activities;  // class: opened, finished
    struct ActivitySeen {
        ek::WeakPtr<ActivityPopup> handle;  // tells a new popup at an old one's address apart
        std::string name;
        float percent = 100.0f;
        int halted = 0;  // samples in a row with the countdown standing above 0
    };
    std::map<const void*, ActivitySeen> _activitiesOn;
    std::map<std::string, int> _popupsOpened;

    // Memory: the process's peak resident size, where it was reached, and the peak by each hour.
    void noteMemory(const std::type_info* before);
    std::string memoryReport() const;
    long _peakKb = 0;
    double _peakAt = 0.0;
    std::string _peakScreens;
    std::vector<long> _peakByHour;
};

namespace {
std::string typeName(const std::type_info* type) {
    if (!type) return "no screen";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type->name();
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}  // namespace

void Soak::noteMemory(const std::type_info* before) {
    const long peak = peakResidentKb();
    if (peak > _peakKb) {
        _peakKb = peak;
        _peakAt = _now;
        ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
        const ek::Node* screen = scene ? screenOf(scene) : nullptr;
        const std::string after = typeName(screen ? &typeid(*screen) : nullptr);
        const std::string beforeName = typeName(before);
        _peakScreens = after == beforeName ? "on " + after : "from " + beforeName + " to " + after;
        const double live = static_cast<double>(ek::TextureCache::getInstance()->getLiveFileTextureBytes());
        _peakScreens += number(" (live pictures %.1f MB)", live / (1024.0 * 1024.0));
    }
    const std::size_t hour = static_cast<std::size_t>(_now / 3600.0);
    if (_peakByHour.size() <= hour) _peakByHour.resize(hour + 1, 0);
    _peakByHour[hour] = _peakKb;
}

std::string Soak::memoryReport() const {
    std::string byHour;
    for (long kb : _peakByHour) byHour += number(" %.1f", static_cast<double>(kb) / 1024.0);
    return number("peak resident %.1f MB", static_cast<double>(_peakKb) / 1024.0) + number(" at %.1f s ", _peakAt) +
           _peakScreens + "; peak by the end of each hour (MB):" + byHour;
}

void Soak::onLog(const std::string& tag, const std::string& line) {
    std::string text = tag.empty() ? line : "[" + tag + "] " + line;
    if (tag == "error" && _errorsSeen.size() < kMaxDistinctErrors && _errorsSeen.insert(line).second) {
        std::fprintf(stderr, "soak: %s\n", text.c_str());
    }
    _lines.push_back(std::move(text));
    if (_lines.size() > kKeptLines) _lines.pop_front();
}

bool Soak::launch() {
    ++_run;
    if (!launchApp()) return false;
    std::fprintf(stderr, "soak: run %d starts at %.1f s\n", _run, _now);
    if (_run == 1) {
        const SoakStart start = soakStartFor(_options.seed);
        std::fprintf(stderr, "soak: seed %u starts from %s\n", _options.seed, start.describe().c_str());
        applyStart(start);
        _areaPlayerOn = start.areaPlayer;
    }
    _watch.reset();
    _dragging = false;
    _backgrounded = false;
    _viewPaused = false;
    _javaDue.clear();
    _activityWanted.reset();
    _nextInput = _now + 1.0;
    return true;
}

void Soak::tearDown() {
    endApp(_network);
}

bool Soak::reopenStore() {
    ek::Settings::getInstance().flush();
    ek::Settings::getInstance().waitUntilStored();  // the file is read past the store
    const std::string path = ek::Settings::getInstance().getPath();
    const std::vector<StoredSetting> before = fileRows(path);
    tearDown();
    ek::Settings::destroyInstance();
    const std::vector<std::string> lost = lostSettings(before, storeReads(before));
    if (lost.empty()) {
        std::fprintf(stderr, "soak: the store reopened with all %zu settings\n", before.size());
        return true;
    }
    std::string finding = "settings lost: " + lost.front();
    if (lost.size() > 1) finding += " (and " + std::to_string(lost.size() - 1) + " more)";
    fail(finding);
    return false;
}

int Soak::fail(const std::string& finding) {
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    const ek::Node* screen = scene ? screenOf(scene) : nullptr;
    std::fprintf(stderr, "soak: %s (seed %u, run %d, at %.1f s, on %s)\n", finding.c_str(), _options.seed,
                 _run, _now, screen ? className(screen).c_str() : "no screen");
    std::fprintf(stderr, "soak: the last %zu log lines:\n", _lines.size());
    for (const std::string& line : _lines) std::fprintf(stderr, "  %s\n", line.c_str());
    if (scene) _printTree(scene);
    return 1;
}

void Soak::touch(int phase, const ek::Vec2& designPoint) {
    ek::Director* director = ek::Director::getInstance();
    ek::EventDispatcher* dispatcher = director->getEventDispatcher();
    const ek::Vec2 screen = director->convertToUI(designPoint);
    if (phase == 0) dispatcher->handleTouchesBegin(0, screen);
    if (phase == 1) dispatcher->handleTouchesMove(0, screen);
    if (phase == 2) dispatcher->handleTouchesEnd(0, screen);
}

void Soak::fireJava(const std::string& callback) {
    std::string error;
    if (!ek::CallbackRegistry::getInstance().invoke(callback, {}, nullptr, &error)) {
        std::fprintf(stderr, "soak: java %s: %s\n", callback.c_str(), error.c_str());
    }
}

void Soak::perform(const SoakInput& input) {
    ++_inputs;
    ek::log("soak %.2f: %s", _now, describe(input).c_str());
    ek::Settings& store = ek::Settings::getInstance();
    switch (input.kind) {
        case SoakInput::Kind::Tap:
            ++_taps;
            _tried.insert(spotOf(input.from));
            touch(0, input.from);
            touch(2, input.from);
            break;
        case SoakInput::Kind::Drag:
            ++_taps;
            _tried.insert(spotOf(input.from));
            touch(0, input.from);
            _dragging = true;
            _drag = input;
            _dragStart = _now;
            _finger = input.from;
            _fingerAt = _now;
            _goal.reset();
            _hintAtPress = _cues.hint;
            break;
        case SoakInput::Kind::Back: {
            ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
            dispatcher->handleKey(ek::EventKeyboard::KeyCode::KEY_BACK, true);
            dispatcher->handleKey(ek::EventKeyboard::KeyCode::KEY_BACK, false);
            break;
        }
        case SoakInput::Kind::Background:
            if (input.on) {
                // The Java part marks the pause (an app-open ad may follow) and pauses the view.
                store.setBoolForKey("GameInPause", true);
                store.flush();
                fireJava("PauseView");
            }
            if (ek::Application* app = ek::Application::getInstance()) app->applicationDidEnterBackground();
            _backgrounded = true;
            _viewPaused = input.on;
            _foregroundAt = _now + input.seconds;
            break;
        case SoakInput::Kind::Java:
            fireJava(input.callback);
            break;
        case SoakInput::Kind::Network:
            ek::JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", input.on);
            break;
        case SoakInput::Kind::VideoReady:
            // The Java part keeps the loaded state in the store itself.
            ek::JavaBridge::setBooleanAnswer(kTev, "isRewardVideoAvailable", input.on);
            store.setIntegerForKey("isRVideoLoaded", input.on ? 1 : 0);
            store.flush();
            break;
        case SoakInput::Kind::FullAdReady:
            store.setIntegerForKey("IsFullAdLoaded", input.on ? 1 : 0);
            store.flush();
            break;
        case SoakInput::Kind::AppOpenReady:
            store.setIntegerForKey("IsAppOpenLoaded", input.on ? 1 : 0);
            store.flush();
            break;
        case SoakInput::Kind::Activity:
            _activityWanted = input.pick;
            openWantedActivity();
            break;
    }
}

void Soak::openWantedActivity() {
    const std::vector<std::string> names = activitiesOfRunningArea();
    // Not in a level, or past its closing time: the wish goes. Host activities opened one after
    // another past closing kept a level's last customers on stage, unserved, for good.
    if (!_activityWanted || names.empty() || runningAreaIsClosing()) {
        _activityWanted.reset();
        return;
    }
    const std::size_t index = std::min(names.size() - 1, static_cast<std::size_t>(*_activityWanted * names.size()));
    std::string error;
    if (openActivity(names[index], error)) {
        ek::log("soak %.2f: the host opens %s", _now, names[index].c_str());
        _activityWanted.reset();
    } else {
        // Tried again at each input while the level runs (nobody on stage yet, a popup still open).
        ek::log("soak %.2f: no %s yet: %s", _now, names[index].c_str(), error.c_str());
    }
}

void Soak::answerJava() {
    for (std::size_t i = 0; i < _javaDue.size();) {
        if (_javaDue[i].first > _now) {
            ++i;
            continue;
        }
        const std::string callback = _javaDue[i].second;
        _javaDue.erase(_javaDue.begin() + static_cast<std::ptrdiff_t>(i));
        ek::log("soak %.2f: the Java part answers %s", _now, callback.c_str());
        fireJava(callback);
    }
}

void Soak::play() {
    answerJava();
    if (_backgrounded) {
        if (_now < _foregroundAt) return;
        _backgrounded = false;
        ek::log("soak %.2f: foreground", _now);
        if (_viewPaused) fireJava("ResumeView");
        _viewPaused = false;
        if (ek::Application* app = ek::Application::getInstance()) app->applicationWillEnterForeground();
    }
    watchActivityHint();
    if (_dragging && _drag.follow) {
        _dragging = followHint();
        return;
    }
    if (_dragging) {
        const double done = _drag.seconds > 0.0 ? (_now - _dragStart) / _drag.seconds : 1.0;
        if (done >= 1.0) {
            _dragging = false;
            touch(2, _drag.to);
        } else if (_drag.rub && done > 0.4) {
            // Rubbing: small circles around the target, two a second.
            const double turn = (_now - _dragStart) * 4.0 * 3.14159265358979;
            touch(1, ek::Vec2(_drag.to.x + static_cast<float>(25.0 * std::cos(turn)),
                              _drag.to.y + static_cast<float>(25.0 * std::sin(turn))));
        } else {
            const float t = static_cast<float>(_drag.rub ? done / 0.4 : done);
            touch(1, ek::Vec2(_drag.from.x + (_drag.to.x - _drag.from.x) * t,
                              _drag.from.y + (_drag.to.y - _drag.from.y) * t));
        }
        return;
    }
    if (_now < _nextInput) return;
    if (_activityWanted) openWantedActivity();
    ek::Director* director = ek::Director::getInstance();
    const ek::Size window = director->getWinSize();
    // Over an open popup, the aimed touches go to the popup; in a tutorial, to its spot.
    ek::Scene* scene = director->getRunningScene();
    ek::Node* popup = scene ? topPopup(scene, screenOf(scene), window) : nullptr;
    std::vector<SoakTarget> targets = touchTargets(popup ? popup : scene, window);
    if (const AreaHint* hint = scene ? tutorialHint(scene) : nullptr) {
        std::vector<SoakTarget> spot = spotTargets(hint, scene, window);
        if (!spot.empty()) targets = spot;
    }
    auto* activity = dynamic_cast<ActivityPopup*>(popup);
    const bool inActivity = activity != nullptr;
    if (activity) {
        // The frame's own parts (the dim background, the timer and its hearts) are nothing to play.
        std::set<const void*> frame = {activity->getDimBackground()};
        if (ek::ProgressTimer* bar = activity->getTimerBar()) frame.insert({bar, bar->getParent()});
        for (int i = 1; i <= 3; ++i) frame.insert(activity->getHeart(i));
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [&](const SoakTarget& target) { return frame.count(target.node) > 0; }),
                      targets.end());
    }
    if (activity != _activityPopup.get()) {
        if (activity) ++_activityNumber;
        _activityPopup = ek::WeakPtr<ActivityPopup>(activity);
        _cues = {};
        _previousHint.reset();
        watchActivityHint();
    }
    perform(inActivity ? _player.nextInActivity(targets, window, _cues, _activityNumber) : _player.next(targets, window));
    _nextInput = _now + (inActivity ? _player.nextWaitInActivity() : _player.nextWait());
}

void Soak::watchActivityHint() {
    ActivityPopup* popup = _activityPopup.get();
    if (!popup) {
        _cues = {};
        _previousHint.reset();
        return;
    }
    _previousHint = _cues.hint;
    _cues.hint = activityHint(popup, ek::Director::getInstance()->getWinSize(), _cues.hintNode);
    if (!_cues.hint) return;
    for (const ek::Vec2& spot : _cues.spots) {
        if (std::hypot(spot.x - _cues.hint->x, spot.y - _cues.hint->y) < 60.0f) return;
    }
    _cues.spots.push_back(*_cues.hint);
    if (_cues.spots.size() > 8) _cues.spots.erase(_cues.spots.begin());
}

bool Soak::followHint() {
    auto far = [](const ek::Vec2& a, const ek::Vec2& b, float d) { return std::hypot(a.x - b.x, a.y - b.y) > d; };
    if (_now - _dragStart >= _drag.seconds) {
        touch(2, _finger);
        return false;
    }
    if (_cues.hint && far(*_cues.hint, _drag.from, 40.0f) && (!_hintAtPress || far(*_cues.hint, *_hintAtPress, 40.0f))) {
        // The hint jumping on once the drag had a goal shows the next step: the finger lets go.
        if (_goal && _previousHint && far(*_cues.hint, *_previousHint, 150.0f)) {
            touch(2, _finger);
            return false;
        }
        _goal = *_cues.hint;  // a moving hint is followed as it moves
    }
    const ek::Vec2 goal = _goal ? *_goal : _drag.to;
    const float step = static_cast<float>(500.0 * (_now - _fingerAt));  // 500 points a second
    _fingerAt = _now;
    const float left = std::hypot(goal.x - _finger.x, goal.y - _finger.y);
    if (left > 15.0f) {
        const float t = std::min(1.0f, step / left);
        _finger = ek::Vec2(_finger.x + (goal.x - _finger.x) * t, _finger.y + (goal.y - _finger.y) * t);
        touch(1, _finger);
    } else {
        // Rubbing: circles around the goal, two a second, widening after a while as a child feels
        // for the spot (a hint may point a little beside it).
        const double turn = (_now - _dragStart) * 4.0 * 3.14159265358979;
        const double radius = 25.0 + std::clamp((_now - _dragStart - 2.0) * 30.0, 0.0, 125.0);
        touch(1, ek::Vec2(goal.x + static_cast<float>(radius * std::cos(turn)),
                          goal.y + static_cast<float>(radius * std::sin(turn))));
    }
    return true;
}

const void* Soak::identity(const ek::Node* node) {
    if (!node) return nullptr;
    Identity& known = _identities[node];
    if (!known.handle.get()) {
        known.handle = ek::WeakPtr<ek::Node>(const_cast<ek::Node*>(node));
        known.number = ++_lastIdentity;
    }
    if (_identities.size() > 4096) {
        for (auto entry = _identities.begin(); entry != _identities.end();)
            entry = entry->second.handle.get() ? std::next(entry) : _identities.erase(entry);
    }
    // Numbers, not addresses: never null, never a live object's.
    return reinterpret_cast<const void*>(known.number);
}

SoakSample Soak::sample() {
    SoakSample s;
    s.time = _now;
    s.taps = _taps;
    ek::Director* director = ek::Director::getInstance();
    s.backgrounded = _backgrounded || director->isPaused();
    ek::Scene* scene = director->getRunningScene();
    if (!scene) return s;
    ek::EventDispatcher* dispatcher = director->getEventDispatcher();
    ek::Node* screen = screenOf(scene);
    const ek::Node* popup = topPopup(scene, screen, director->getWinSize());
    s.popup = identity(popup);
    s.popupOpen = popup != nullptr;
    if (popup) {
        s.popupName = className(popup);
        s.popupLook = lookOf(popup);
    }
    // Its touch targets not yet tapped since it came up or last changed.
    if (s.popup != _triedPopup || s.popupLook != _triedLook) _tried.clear();
    _triedPopup = s.popup;
    _triedLook = s.popupLook;
    if (popup) {
        for (const SoakTarget& target : touchTargets(const_cast<ek::Node*>(popup), director->getWinSize()))
            s.popupUntried += _tried.count(spotOf(target.point)) ? 0 : 1;
    }
    if (const AreaHint* hint = tutorialHint(scene)) {
        s.tutorialHint = identity(hint);
        s.tutorialStepsLeft = static_cast<int>(hint->stepsLeft());
    }
    s.inputOff = !dispatcher->isEnabled() || (screen && touchListenersOff(screen, dispatcher));
    PlayArea* area = playAreaOf(scene);
    if (!area || !area->isRunning()) return s;
    s.level = identity(area);
    s.tutorial = area->isTutorialActive();
    s.finished = area->getChildByTag(PlayArea::kLevelFinishTag) != nullptr;
    s.closing = area->isClosingTime();
    s.clockRunning = area->getTopPanel() && area->getTopPanel()->isClockRunning();
    std::vector<Character*> characters = area->customersOnStage();
    s.customersOnStage = static_cast<int>(characters.size());
    for (const Character* customer : characters)
        s.needsLeft += static_cast<int>(customer->needs.size() + customer->babyActivities.size());
    for (Character* customer : characters) {
        if (area->hasPaid(customer) && !customer->isWalking()) s.paidStanding.push_back(identity(customer));
    }
    if (TopPanel* hud = area->getTopPanel()) {
        // A waiting item: its icon shown at half strength (TopPanel.h), in a shown box.
        const std::size_t slots = std::min({hud->slotIcons.size(), hud->slotBoxes.size(), hud->slotItems.size()});
        for (std::size_t i = 0; i < slots; ++i) {
            const ek::Sprite* icon = hud->slotIcons[i];
            if (icon && shownWithAncestors(icon) && icon->getOpacity() == 150 && shownWithAncestors(hud->slotBoxes[i]) &&
                hud->slotItems[i] >= 0)
                ++s.stockWaiting;
        }
    }
    if (auto* momCare = dynamic_cast<Phase2*>(area)) {
        for (const ek::Sprite* sign : momCare->allRightSigns()) s.signsUp += shownWithAncestors(sign) ? 1 : 0;
    }
    if (Character* worker = area->getWorker()) {
        s.workerFree = !worker->isDoctorOnWork() && !worker->isWalking() && area->workerJobs.empty();
        characters.push_back(worker);
        s.workerBusy = worker->isDoctorOnWork();
        s.workerActive = worker->isWalking() || runsFiniteAction(worker, director->getActionManager());
    }
    for (Character* character : characters) {
        if (character->isWalking() || runsFiniteAction(character, director->getActionManager())) {
            s.charactersActive = true;
            break;
        }
    }
    return s;
}

// The mini game a screen belongs to, or null.
const char* miniGameOf(const std::string& screen) {
    if (screen.rfind("CTD_", 0) == 0) return "dots and boxes";
    if (screen == "Sudoku") return "sudoku";
    if (screen == "World_LS" || screen == "WordPlayArea" || screen == "WorldLevelComplete" ||
        screen == "ExtraWords")
        return "word puzzle";
    if (screen.rfind("FindDiff_", 0) == 0) return "find the difference";
    return nullptr;
}

void Soak::noteCoverage(const SoakSample& now) {
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    PlayArea* area = scene ? playAreaOf(scene) : nullptr;
    if (area && area->isRunning()) {
        // A new level may take an old one's address: the weak handles tell them apart.
        if (area != _startedLevel.get()) {
            ++_levels[area->getAreaNumber()].first;
            _finishedLevel = {};
        }
        _startedLevel = ek::WeakPtr<PlayArea>(area);
        if (now.finished && area != _finishedLevel.get()) {
            ++_levels[area->getAreaNumber()].second;
            _finishedLevel = ek::WeakPtr<PlayArea>(area);
        }
    } else {
        _startedLevel = {};
    }
    // Activity popups are children of the area. One that leaves after its countdown halted above 0
    // was done; one that ran out (or went with its scene) was not.
    std::map<const void*, ActivitySeen> on;
    if (area) {
        for (ek::Node* child : area->getChildren()) {
            auto* popup = dynamic_cast<ActivityPopup*>(child);
            if (!popup) continue;
            ActivitySeen seen;
            const auto found = _activitiesOn.find(popup);
            if (found != _activitiesOn.end() && !found->second.handle.get() && found->second.halted >= 2)
                ++_activities[found->second.name].second;  // the one before it, gone meanwhile, was done
            if (found == _activitiesOn.end() || !found->second.handle.get()) {
                seen.handle = ek::WeakPtr<ActivityPopup>(popup);
                const char* practised = practisedActivity(popup);
                seen.name = practised ? practised : className(popup);
                ++_activities[seen.name].first;
            } else {
                seen = found->second;
            }
            const float percent = popup->getTimerBar() ? popup->getTimerBar()->getPercentage() : 100.0f;
            seen.halted = percent > 0.0f && percent == seen.percent ? seen.halted + 1 : 0;
            seen.percent = percent;
            on[popup] = seen;
        }
    }
    for (const auto& [popup, seen] : _activitiesOn) {
        if (!on.count(popup) && seen.halted >= 2) ++_activities[seen.name].second;
    }
    _activitiesOn.swap(on);
}

std::string Soak::coverage() const {
    std::string text = "; levels started/finished by area:";
    for (const auto& [area, count] : _levels)
        text += " " + std::to_string(area) + ": " + std::to_string(count.first) + "/" + std::to_string(count.second);
    text += "; activities opened/finished:";
    for (const auto& [name, count] : _activities)
        text += " " + name + " " + std::to_string(count.first) + "/" + std::to_string(count.second);
    std::set<std::string> games;
    for (const auto& [screen, spent] : _screens) {
        if (const char* game = miniGameOf(screen)) games.insert(game);
    }
    text += "; mini games:";
    for (const std::string& game : games) text += " " + game + ",";
    if (!games.empty()) text.pop_back();
    text += "; popups opened:";
    for (const auto& [name, count] : _popupsOpened) text += " " + name + " x" + std::to_string(count);
    return text;
}

void Soak::printReached() const {
    for (const auto& [area, count] : _levels) {
        if (count.first > 0) std::fprintf(stderr, "soak: reached: area %d\n", area);
    }
    for (const auto& [area, count] : _levels) {
        if (count.second > 0) std::fprintf(stderr, "soak: reached: finished level of area %d\n", area);
    }
    for (const auto& [name, count] : _activities) {
        std::fprintf(stderr, "soak: reached: activity %s\n", name.c_str());
        if (count.second > 0) std::fprintf(stderr, "soak: reached: finished activity %s\n", name.c_str());
    }
    std::set<std::string> games;
    for (const auto& [screen, spent] : _screens) {
        if (const char* game = miniGameOf(screen)) games.insert(game);
    }
    for (const std::string& game : games) std::fprintf(stderr, "soak: reached: mini game %s\n", game.c_str());
    if (_popupsOpened.count("LanguageSelection")) std::fprintf(stderr, "soak: reached: first-run language list\n");
    if (_popupsOpened.count("AgeSelectPopup")) std::fprintf(stderr, "soak: reached: first-run age question\n");
}

bool Soak::frame(int& status) {
    _network.answerDue(_frame);
    ek::Director* director = ek::Director::getInstance();
    ek::Scene* sceneBefore = director->getRunningScene();
    const ek::Node* shownBefore = sceneBefore ? screenOf(sceneBefore) : nullptr;
    const std::type_info* screenBefore = shownBefore ? &typeid(*shownBefore) : nullptr;
    director->mainLoop(kFrame);
    noteMemory(screenBefore);
    const long frame = _frame++;
    // The record of Java calls would grow for hours.
    if (frame % 600 == 0) ek::JavaBridge::clearCalls();
    if (!director->getRunningScene() && director->getSceneCount() == 0) {
        if (_inMove) return true;
        std::fprintf(stderr, "soak: the app was left at %.1f s\n", _now);
        _areaPlayer.reset();
        if (!reopenStore()) {
            status = 1;
            return false;
        }
        if (!launch()) {
            std::fprintf(stderr, "soak: the application did not launch again\n");
            status = 1;
            return false;
        }
        return true;
    }
    if (ek::Scene* scene = director->getRunningScene()) {
        const ek::Node* screen = screenOf(scene);
        const void* id = identity(screen);
        if (screen && id != _screen) ++_screens[className(screen)].first;
        if (screen) _screens[className(screen)].second += kFrame;
        _screen = id;
    }
    // The checks count tenths of a second.
    if (frame % 6 != 0) return true;
    const SoakSample now = sample();
    if (now.popup != _popup) {
        ek::log("soak %.2f: %s", _now, now.popup ? ("popup " + now.popupName).c_str() : "no popup open");
        if (now.popup) ++_popupsOpened[now.popupName];
    }
    _popup = now.popup;
    noteCoverage(now);
    if (const std::optional<std::string> finding = _watch.observe(now)) {
        status = fail(*finding);
        if (!_inMove) {
            _areaPlayer.reset();
            tearDown();
        }
        return false;
    }
    return true;
}

void Soak::frameInMove() {
    _now = static_cast<double>(_frame) / 60.0;
    if (_stopped) {
        ek::Director::getInstance()->mainLoop(kFrame);
        ++_frame;
        return;
    }
    int status = 0;
    if (!frame(status)) {
        _stopped = true;
        _stopStatus = status;
    }
}

bool Soak::playLevel() {
    if (!_areaPlayerOn || _backgrounded || _dragging) return false;
    ek::Director* director = ek::Director::getInstance();
    ek::Scene* scene = director->getRunningScene();
    PlayArea* area = scene ? playAreaOf(scene) : nullptr;
    if (!area || !area->isRunning()) {
        if (_areaPlayer) _strays += _areaPlayer->strayInputs();
        _areaPlayer.reset();
        return false;
    }
    ek::Node* popup = topPopup(scene, screenOf(scene), director->getWinSize());
    if (area->isTutorialActive() || area->getChildByTag(PlayArea::kLevelFinishTag) ||
        (popup && !dynamic_cast<ActivityPopup*>(popup)))
        return false;
    if (!_areaPlayer || _areaPlayed.get() != area) {
        if (_areaPlayer) _strays += _areaPlayer->strayInputs();
        // Its own draws: a seed plays the same levels the same way on every build.
        _areaPlayer = makeSoakAreaPlayer(area, _options.seed * 7919u + static_cast<uint32_t>(_levels[area->getAreaNumber()].first),
                                         kRightMovesPerStray, [this] { frameInMove(); });
        _areaPlayed = ek::WeakPtr<PlayArea>(area);
        _nextAreaMove = _now;
        if (!_areaPlayer) return false;
        ek::log("soak %.2f: the area's player takes level %d of area %d", _now, CurrentLevel, area->getAreaNumber());
    }
    answerJava();
    if (_now < _nextAreaMove) return true;
    _inMove = true;
    _areaPlayer->playMove();
    _inMove = false;
    _now = static_cast<double>(_frame) / 60.0;
    _nextAreaMove = _now + 0.1;
    return true;
}

int Soak::run() {
    ek::setLogSink([this](const std::string& tag, const std::string& line) { onLog(tag, line); });
    // The wall clock goes on across restarts (a new director starts its own clock at 0).
    const std::time_t origin = ek::Time::now();
    const auto now = [this, origin] { return origin + static_cast<std::time_t>(_now); };
    const ek::TimeSource previous = ek::Time::setSource({now, {}});
    if (previous.local) ek::Time::setSource({now, previous.local});
    // The Java part answers a shown video with the reward or a failure, and closes an interstitial.
    const auto answerVideo = [this](const ek::JavaCall&) {
        // One draw a statement: compilers work out a call's arguments in different orders.
        const double delay = _player.adAnswerDelay();
        const bool granted = _player.rewardGranted();
        _javaDue.emplace_back(_now + delay, granted ? "getReward" : "videoFailCallback");
    };
    const auto closeAd = [this](const ek::JavaCall&) {
        _javaDue.emplace_back(_now + _player.adAnswerDelay(), "FullAdClosedCallback");
    };
    ek::JavaBridge::setHandler(kTev, "showVideoAd", answerVideo);
    ek::JavaBridge::setHandler(kTev, "showISVideoAd", answerVideo);
    ek::JavaBridge::setHandler(kTev, "showInterstitialAd", closeAd);
    ek::JavaBridge::setHandler(kTev, "showISInterstitialAd", closeAd);
    ek::JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
    _network.install();

    int status = 0;
    const auto finish = [&] {
        for (const char* method :
             {"showVideoAd", "showISVideoAd", "showInterstitialAd", "showISInterstitialAd"})
            ek::JavaBridge::setHandler(kTev, method, {});
        ek::setLogSink({});
        return status;
    };
    if (!launch()) {
        std::fprintf(stderr, "soak: the application did not launch\n");
        status = 1;
        return finish();
    }
    const long frames = static_cast<long>(_options.seconds * 60.0 + 0.5);
    for (_frame = 0; _frame < frames;) {
        _now = static_cast<double>(_frame) / 60.0;
        if (!playLevel()) play();
        if (_stopped) {
            // A finding inside the player's move: the engine went on until the move ended.
            status = _stopStatus;
            _areaPlayer.reset();
            tearDown();
            return finish();
        }
        if (!frame(status)) return finish();
    }
    _now = static_cast<double>(frames) / 60.0;
    if (_areaPlayer) _strays += _areaPlayer->strayInputs();
    _areaPlayer.reset();
    if (!reopenStore()) {
        status = 1;
        return finish();
    }
    std::string reached;
    for (const auto& [name, spent] : _screens)
        reached +=
            " " + name + " x" + std::to_string(spent.first) + " (" + number("%.0f s", spent.second) + ")";
    std::fprintf(stderr, "soak: screens reached:%s%s\n", reached.c_str(), coverage().c_str());
    printReached();
    std::fprintf(stderr, "soak: memory: %s\n", memoryReport().c_str());
    if (_areaPlayerOn) std::fprintf(stderr, "soak: the area players made %d stray inputs\n", _strays);
    std::fprintf(stderr, "soak: seed %u: %.0f s played in %d run(s), %ld inputs, no finding\n", _options.seed,
                 _now, _run, _inputs);
    return finish();
}

}  // namespace

int runSoak(const SoakOptions& options, const std::function<void(ek::Node*)>& printTree) {
    Soak soak(options, printTree);
    return soak.run();
}

}  // namespace desktop
