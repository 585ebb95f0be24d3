#include "promotion/GreatJob.h"

#include <chrono>

#include "actions/Actions.h"
#include "core/Globals.h"
#include "events/EventDispatcher.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

constexpr int kGreatJobZ = 100000;

GameTimePoint nowPoint() {
    return std::chrono::system_clock::from_time_t(ek::Time::now());
}

void addBreak(ek::Node* node) {
    if (!ek::Director::getInstance()->getEventDispatcher()->isEnabled()) return;
    GreatJob* popup = GreatJob::create();
    if (!popup) return;
    node->addChild(popup, kGreatJobZ);
    popup->PauseMethod();
}

}  // namespace

GreatJob* GreatJob::create() {
    return ek::createWithInit<GreatJob>();
}

bool GreatJob::init() {
    if (!ek::Layer::init()) return false;
    setName("GreatJob");
    return true;
}

void GreatJob::PauseMethod() {}

void CallGreatJobPopup(ek::Node* node, float delay) {
    ek::Settings& store = ek::Settings::getInstance();
    if (!store.getBoolForKey("IsGreatJobShow")) return;
    const GameTimePoint now = nowPoint();
    const double since = std::chrono::duration<double>(now - GreateJobTime).count();
    if (!node || since < store.getIntegerForKey("GreateJobShowTime")) return;
    GreateJobTime = now;
    if (delay >= 0.1f) {
        // Runs on the host, so it ends with it.
        node->runAction(ek::Sequence::create(ek::DelayTime::create(delay),
                                             ek::CallFunc::create([node] { addBreak(node); })));
    } else {
        addBreak(node);
    }
}
