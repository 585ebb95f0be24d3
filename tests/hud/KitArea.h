// The play area the HUD test kits build on: the shared PlayArea base with the arrival and entry
// hooks doing nothing, made by create(areaNumber) as areas are (null when init fails).
//
// A kit derives as `class MyArea : public KitArea<MyArea>` and befriends KitArea<MyArea> when its
// constructor is private.
#pragma once

#include <new>

#include "areas/PlayArea.h"

namespace hudtest {

template <class Derived>
class KitArea : public PlayArea {
public:
    static Derived* create(int areaNumber) {
        auto* area = new (std::nothrow) Derived(areaNumber);
        if (!area || !area->init()) {
            delete area;
            return nullptr;
        }
        area->autorelease();
        return area;
    }

    void CharacterReachedAtDesination(int, Character*, Character*) override {}
    void CharacterEntry(float) override {}

protected:
    explicit KitArea(int areaNumber) : PlayArea(areaNumber) {}
};

}  // namespace hudtest
