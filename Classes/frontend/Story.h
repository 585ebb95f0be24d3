// Story: a one-page story layer whose next button leads to the area list 1 s after the tap (input
// off meanwhile). Nothing in the game flow opens it. The back key does nothing.
#pragma once

#include "frontend/ScreenFrame.h"

namespace ek {
class Sprite;
}

class Story : public ScreenFrame {
public:
    static ek::Scene* createScene();
    static Story* create();
    bool init() override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    ek::Sprite* getNextButton() const { return nextButton; }

private:
    ek::Sprite* nextButton = nullptr;
};
