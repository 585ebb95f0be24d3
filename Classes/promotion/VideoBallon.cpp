#include "promotion/VideoBallon.h"

bool VideoBallon::init() {
    if (!ek::Layer::init()) return false;
    setName("VideoBallon");
    return true;
}
