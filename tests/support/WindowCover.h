// Checks of an overlay meant to cover the whole screen, whatever the scale and place of the screens
// it hangs from: its own window space must land on the window, corner to corner. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "scene/Director.h"
#include "scene/Node.h"

namespace ektest {

inline void expectCoversTheWindow(const ek::Node* overlay) {
    ASSERT_NE(overlay, nullptr);
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    for (const ek::Vec2& corner : {ek::Vec2(0, 0), ek::Vec2(window.width, 0), ek::Vec2(0, window.height),
                                   ek::Vec2(window.width, window.height)}) {
        const ek::Vec2 world = overlay->convertToWorldSpace(corner);
        EXPECT_NEAR(world.x, corner.x, 0.01f);
        EXPECT_NEAR(world.y, corner.y, 0.01f);
    }
}

// The last node of class T found depth first below `root` (itself included); null when none.
template <class T>
T* lastBelow(ek::Node* root) {
    T* found = nullptr;
    const std::function<void(ek::Node*)> visit = [&](ek::Node* node) {
        if (auto* match = dynamic_cast<T*>(node)) found = match;
        for (ek::Node* child : node->getChildren()) visit(child);
    };
    if (root) visit(root);
    return found;
}

}  // namespace ektest
