/*
 * Sets the engine's process-wide state up for one test and drives it by hand. Opening a sandbox
 * points the singletons at a temporary folder, swaps in repeatable time and random sources and a
 * log sink, then starts an empty scene; closing undoes this in a fixed order. The fixture's frames
 * all come from the Director's mainLoop, which tick, advance and runScene share. Node lookups
 * start from whatever scene is running.
 */
#include "EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "jni/JavaBridge.h"
#include "network/HttpClient.h"
#include "platform/Device.h"
#include "platform/Seams.h"
#include "render/Animation.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace ektest {

// tm counts years from 1900 and months from 0, so 2026, 3 is stored as 126, 2. timegm reads the
// fields as UTC, which matches the gmtime_r that open() installs.
void FixedClock::set(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    now = timegm(&t);
}

bool EngineSandbox::open(LogSink sink) {
    close();
    char pattern[] = "/tmp/ektest-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) return false;
    _dir = std::string(made) + "/";
    // Set before the singletons are touched, because close() does nothing while this is false.
    _open = true;

    ek::FileUtils::destroyInstance();
    ek::FileUtils::getInstance().setDefaultResourceRootPath(GAME_RESOURCES_DIR);
    ek::FileUtils::getInstance().setWritablePath(_dir);
    ek::Settings::destroyInstance();

    clock.set(2026, 3, 15);
    // The source reads clock.now at each call, so a later set() or advance() takes effect at once.
    // It holds this sandbox's address, so close() must put the system source back.
    ek::Time::setSource({[this] { return clock.now; },
                         [](std::time_t t) {
                             std::tm out{};
                             gmtime_r(&t, &out);
                             return out;
                         }});
    // Shared pointers, because each lambda holds its own copy of its captures: a generator
    // captured by value would give each source a separate sequence, and reseeding would not reach
    // the draws.
    auto engine = std::make_shared<std::mt19937>(12345u);
    auto crandEngine = std::make_shared<std::mt19937>(1u);
    ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); },
                           [engine] { return static_cast<uint32_t>((*engine)()); },
                           [crandEngine] { return static_cast<int>((*crandEngine)() % 2147483648u); },
                           [crandEngine](unsigned seed) { crandEngine->seed(seed); }});

    ek::setLogSink(std::move(sink));

    ek::Director::destroyInstance();
    ek::Director::getInstance()->replaceScene(ek::Scene::create());
    ek::Director::getInstance()->mainLoop(0.0f);
    return true;
}

void EngineSandbox::close() {
    if (!_open) return;
    _open = false;
    // Before the Director: the client hands its answers to the Director's scheduler.
    ek::HttpClient::destroyInstance();
    ek::Director::destroyInstance();
    ek::AudioEngine::destroyInstance();
    ek::AnimationCache::destroyInstance();
    ek::SpriteFrameCache::destroyInstance();
    ek::TextureCache::destroyInstance();
    ek::AutoreleasePool::getInstance().clear();
    ek::Settings::destroyInstance();
    ek::FileUtils::destroyInstance();
    ek::JavaBridge::reset();
    ek::Device::reset();
    // The sink may capture the fixture, as SetUp's does, so it must not outlive the test.
    ek::setLogSink({});
    ek::Time::resetToSystem();
    ek::Random::resetToSystem();
    // With an error code, remove_all reports a failure instead of throwing; the destructor also
    // comes through here.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
    _dir.clear();
}

void EngineTest::SetUp() {
    ASSERT_TRUE(_sandbox.open([this](const std::string& tag, const std::string& line) {
        _logLines.push_back(tag.empty() ? line : tag + ": " + line);
    }));
}

void EngineTest::TearDown() {
    _sandbox.close();
}

void EngineTest::tick(float dt) {
    ek::Director::getInstance()->mainLoop(dt);
}

void EngineTest::advance(float seconds) {
    // Rounds to the nearest frame: 0.02 s is 1.2 frames and runs one, 0.005 s is 0.3 and runs
    // none.
    const long frames = std::lround(seconds * 60.0);
    for (long i = 0; i < frames; ++i) tick();
}

void EngineTest::runScene(ek::Scene* s) {
    ek::Director::getInstance()->replaceScene(s);
    tick(0.0f);
}

void pressBack() {
    auto* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    dispatcher->handleKey(ek::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->handleKey(ek::EventKeyboard::KeyCode::KEY_BACK, false);
}


void EngineTest::tapNode(const ek::Node* node) {
    ASSERT_NE(node, nullptr);
    // Qualified because the member of the same name hides the free function.
    ektest::tapNode(*node);
}

ek::Node* EngineTest::findNode(const std::string& path) const {
    ek::Node* node = scene();
    std::stringstream parts(path);
    std::string part;
    // An empty path gives the scene itself, and a step that finds nothing ends the walk with null.
    while (node && std::getline(parts, part, '/')) {
        if (!part.empty() && part[0] == '#') {
            node = node->getChildByTag(std::atoi(part.c_str() + 1));
        } else {
            node = node->getChildByName(part);
        }
    }
    return node;
}

ek::Node* EngineTest::findByTag(int tag) const {
    ek::Node* found = nullptr;
    if (ek::Node* root = scene()) {
        root->visitInDrawOrder([&](ek::Node* n) {
            // The visit runs on after a match, so the first one has to be kept explicitly.
            if (!found && n != root && n->getTag() == tag) found = n;
        });
    }
    return found;
}

bool EngineTest::logged(const std::string& fragment) const {
    for (const std::string& line : _logLines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace ektest
