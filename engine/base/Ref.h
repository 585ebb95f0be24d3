// Reference counting for engine objects.
//
// A Ref starts with a count of 1 owned by whoever made it. The usual factory is `T::create()`, which
// calls `autorelease()` before returning: the object then lives until the autorelease pool drains,
// which the Director does once at the end of every frame, unless someone retained it meanwhile (adding
// a node to a parent, running an action, storing it in a RefPtr). `create()` returns null when set-up
// fails and never throws.
//
// RefPtr<T> is a retaining smart pointer. WeakPtr<T> is a checked handle that reads null once the
// object's last release has begun destroying it (so destructors of its children already see null):
// hold one across frames for objects that can disappear (customers, popups) instead of a raw pointer.
//
// Engine-thread only, except where a class says otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ek {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++_referenceCount; }
    // Deletes the object when the count reaches 0.
    void release();
    // Hands one reference to the current autorelease pool; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    template <class T>
    friend class WeakPtr;
    // Shared with every WeakPtr to this object; cleared in the destructor.
    const std::shared_ptr<Ref*>& weakAnchor();

    unsigned _referenceCount = 1;
    std::shared_ptr<Ref*> _weakAnchor;
};

// Holds autoreleased objects until `clear()`; one process-wide pool is drained by the Director each
// frame. Objects autoreleased while the pool clears go to the next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object) { _objects.push_back(object); }
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    ~RefPtr() { if (_p) _p->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(_p, o._p); return *this; }

    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const T* p) const { return _p == p; }
    bool operator!=(const T* p) const { return _p != p; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_p, o._p); }

private:
    T* _p = nullptr;
};

template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* p) { if (p) _anchor = static_cast<Ref*>(p)->weakAnchor(); }
    // Null once the object is destroyed.
    T* get() const { return _anchor && *_anchor ? static_cast<T*>(*_anchor) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { _anchor.reset(); }

private:
    std::shared_ptr<Ref*> _anchor;
};

}  // namespace ek
