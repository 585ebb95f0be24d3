// The create() pattern: allocate without throwing, run init(), autorelease; null when init fails.
//
//     static Popup* create() { return ek::createWithInit<Popup>(); }
#pragma once

#include <new>
#include <utility>

namespace ek {

template <class T, class... Args>
T* createWithInit(Args&&... initArgs) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(initArgs)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same with another set-up step: createWithSetUp<T>([&](T* t) { return t->initWithColor(c); }).
template <class T, class SetUp>
T* createWithSetUp(SetUp&& setUp) {
    T* object = new (std::nothrow) T();
    if (object && setUp(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace ek
