// The animated "New" badge that the play areas hang over an item that has just become available.
#pragma once

namespace ek {
class Node;
}

// A fresh badge: the box (the returned node, anchored at the middle of its top edge, scale 0.8) with
// turning rays behind it, the translated "New", a blinking light and a bobbing arrow below. Not added
// anywhere; its animations start once it is in a running scene. A missing box picture leaves an
// empty box, so callers always get a node.
ek::Node* createNewUnlock();
