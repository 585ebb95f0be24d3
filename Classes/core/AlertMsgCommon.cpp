#include "core/AlertMsgCommon.h"

#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "scene/Create.h"

AlertMsgCommon* AlertMsgCommon::create() {
    return ek::createWithInit<AlertMsgCommon>();
}

bool AlertMsgCommon::init() {
    if (!ek::Layer::init()) return false;
    _message =
        createLabelTTF(this, "", "", 40, ek::Vec2(450, 160), ek::Vec2(512, 384), ek::Color4B::WHITE, 0);
    return true;
}

void AlertMsgCommon::SetTextName(const std::string& text, bool, int, bool, bool) {
    _message->setString(text);
}

std::string AlertMsgCommon::getText() const {
    return _message->getString();
}
