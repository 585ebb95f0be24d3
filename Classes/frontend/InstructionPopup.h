// InstructionPopup: a character with a speech bubble that shows one translated sentence for 2 s over
// a dimmed screen, then hides again and stays in the scene, invisible. Nothing in the game flow
// opens it.
#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class LayerColor;
class Sprite;
}  // namespace ek

class InstructionPopup : public ScreenFrame {
public:
    static ek::Scene* createScene();
    static InstructionPopup* create();
    bool init() override;
    void update(float) override {}

    void ShowPopup(ek::Vec2 position, const std::string& text);
    void HidePopup();

    ek::Label* getTextLabel() const { return textLabel; }
    ek::Sprite* getCharacter() const { return character; }
    ek::Sprite* getBubble() const { return bubble; }
    ek::LayerColor* getDimLayer() const { return dim; }

private:
    float sideOffset = 0.0f;
    ek::LayerColor* dim = nullptr;
    ek::Sprite* bubble = nullptr;
    ek::Sprite* character = nullptr;
    ek::Label* textLabel = nullptr;
    std::vector<std::string> texts;
};
