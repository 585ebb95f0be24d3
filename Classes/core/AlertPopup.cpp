#include "core/AlertPopup.h"

#include "scene/Create.h"

AlertPopup* AlertPopup::create() {
    return ek::createWithInit<AlertPopup>();
}

bool AlertPopup::init() {
    if (!ek::Layer::init()) return false;
    _layout = 0;
    setName("InternetPopup");
    return true;
}

void AlertPopup::SetTextName(const std::string& text, int layout) {
    _text = text;
    _layout = layout;
}
