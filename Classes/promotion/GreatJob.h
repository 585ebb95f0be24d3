// GreatJob: the ad break after a small success in a mini game.
//
// Stand-in: CallGreatJobPopup only records the call; the ad break itself replaces this.
#pragma once

namespace ek {
class Node;
}

// Asks for an ad break over `host` after `delay` seconds.
void CallGreatJobPopup(ek::Node* host, float delay);
// Calls made so far (tests).
int greatJobCallCount();
