#include "promotion/VideoBallon.h"

#include "scene/Create.h"

VideoBallon* VideoBallon::create() {
    return ek::createWithInit<VideoBallon>();
}

bool VideoBallon::init() {
    if (!ek::Layer::init()) return false;
    setName("VideoBallon");
    return true;
}
