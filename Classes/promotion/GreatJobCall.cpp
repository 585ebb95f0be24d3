/*
 * Discards the request without reading either argument; null is accepted.
 */
#include "promotion/GreatJobCall.h"

void CallGreatJobPopup(ek::Node* caller, float delay) {
    (void)caller;
    (void)delay;
}
