// Test fixture: a fresh engine for every test.
//
// Each test gets its own temporary writable folder (with a fresh settings store in it), the project's
// Resources/ as the resource root, a fresh Director with a running empty scene, a fixed clock
// (2026-03-15 10:00:00 local time unless the test sets another) and seeded random sources. TearDown
// destroys every engine singleton and removes the folder. EngineSandbox is the same set-up without
// gtest, for the benchmarks.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "players/Touches.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace ektest {

// A settable clock for ek::Time. Local time is computed as UTC so results do not depend on the
// machine's time zone.
struct FixedClock {
    std::time_t now = 0;
    void set(int year, int month, int day, int hour = 10, int minute = 0, int second = 0);
    void advance(std::time_t seconds) { now += seconds; }
};

using LogSink = std::function<void(const std::string& tag, const std::string& line)>;

// The engine as every test finds it (see the top of this file); the log goes to `sink`.
class EngineSandbox {
public:
    EngineSandbox() = default;
    EngineSandbox(const EngineSandbox&) = delete;
    EngineSandbox& operator=(const EngineSandbox&) = delete;
    ~EngineSandbox() { close(); }

    // False when no temporary folder could be made (nothing else is set up then).
    bool open(LogSink sink);
    // Destroys every engine singleton and removes the folder; nothing when not open.
    void close();

    const std::string& writableDir() const { return _dir; }

    FixedClock clock;

private:
    std::string _dir;
    bool _open = false;
};

// Input at design points (players/Touches.h), and the back key.
void pressBack();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s until `seconds` have passed (rounded to whole frames).
    void advance(float seconds);
    void tick(float dt = 1.0f / 60.0f);
    // A full tap (began then ended) at a design point, or at the centre of a node's box in world space.
    void tapAt(const ek::Vec2& designPoint) { ektest::tapAt(designPoint); }
    void tapNode(const ek::Node* node);
    void touchBegin(const ek::Vec2& designPoint, int id = 0) { ektest::touchBegin(designPoint, id); }
    void touchMove(const ek::Vec2& designPoint, int id = 0) { ektest::touchMove(designPoint, id); }
    void touchEnd(const ek::Vec2& designPoint, int id = 0) { ektest::touchEnd(designPoint, id); }
    void pressBack() { ektest::pressBack(); }
    // A node below the running scene by a path of names or tags: "MainLayer/Button" or "#11111/#5".
    ek::Node* findNode(const std::string& path) const;
    ek::Node* findByTag(int tag) const;  // anywhere below the running scene, depth first
    ek::Scene* scene() const { return runningScene(); }
    // Replaces the running scene at once (the change is applied by one tick).
    void runScene(ek::Scene* scene);

    // Log lines written since SetUp (untagged lines, and "tag: line" for tagged ones).
    const std::vector<std::string>& logLines() const { return _logLines; }
    bool logged(const std::string& fragment) const;

    std::string writableDir() const { return _sandbox.writableDir(); }

private:
    EngineSandbox _sandbox;

protected:
    FixedClock& clock = _sandbox.clock;

private:
    std::vector<std::string> _logLines;
};

}  // namespace ektest
