// Stand-in for the ad break's entry point until the ad-break screen is built: CallGreatJobPopup is
// what a mini game calls after a small success; this one does nothing.
#pragma once

namespace ek {
class Node;
}

void CallGreatJobPopup(ek::Node* caller, float delay);
