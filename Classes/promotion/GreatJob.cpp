#include "promotion/GreatJob.h"

namespace {
int calls = 0;
}

void CallGreatJobPopup(ek::Node*, float) {
    ++calls;
}

int greatJobCallCount() {
    return calls;
}
