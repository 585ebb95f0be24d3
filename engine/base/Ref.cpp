/*
 * Implements the reference count, the pool drain and the weak anchor, a shared cell pointing back
 * to the object until destruction nulls it.
 */
#include "base/Ref.h"

#include <algorithm>

namespace ek {

Ref::~Ref() {
    // Covers objects destroyed without release(), and an anchor first made during destruction.
    if (_weakAnchor) *_weakAnchor = nullptr;
}

void Ref::release() {
    if (--_referenceCount != 0) return;
    // Before the destructors: what they release (children, callbacks) must not reach a half-gone object.
    if (_weakAnchor) *_weakAnchor = nullptr;
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

const std::shared_ptr<Ref*>& Ref::weakAnchor() {
    if (!_weakAnchor) _weakAnchor = std::make_shared<Ref*>(this);
    return _weakAnchor;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::clear() {
    std::vector<Ref*> objects;
    // Swapped out first, since a release may autorelease more objects and grow _objects mid-loop.
    objects.swap(_objects);
    for (Ref* object : objects) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace ek
