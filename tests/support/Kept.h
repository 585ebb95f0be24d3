// A checked handle for a node a test keeps across frames (a popup that removes itself when done).
// While the node lives it reads as the node; once the node is gone, reaching through the handle fails
// the running test and ends it with an exception gtest reports, instead of reading freed memory and
// taking the whole binary down. get() and the conversion to T* read null once the node is gone.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Ref.h"

namespace ektest {

template <class T>
class Kept {
public:
    Kept() = default;
    Kept(T* p) : _weak(p), _held(p != nullptr) {}

    T* get() const { return _weak.get(); }
    operator T*() const { return get(); }
    T* operator->() const {
        T* p = get();
        if (!p) {
            ADD_FAILURE() << (_held ? "the kept node is gone (removed and destroyed) but the test still uses it"
                                    : "the kept node was never made");
            throw std::logic_error("use of a gone node");
        }
        return p;
    }

private:
    ek::WeakPtr<T> _weak;
    bool _held = false;
};

}  // namespace ektest
