// AlertMsgCommon: the generic message popup.
//
// Stand-in: a layer that keeps and shows its message; the full popup (frame, buttons, pausing the
// screen below, the confirmation form) replaces this.
#pragma once

#include <string>

#include "scene/Layer.h"

namespace ek {
class Label;
}

class AlertMsgCommon : public ek::Layer {
public:
    static AlertMsgCommon* create();
    bool init() override;
    void SetTextName(const std::string& text, bool, int, bool, bool);
    std::string getText() const;

private:
    ek::Label* _message = nullptr;
};
