// AssetDownload: the popup that follows the download of an asset pack.
//
// A panel with "Please Wait!", "Game resources are downloading", a progress bar and its percentage,
// fed by DW_Percentage and isDownloadCancel (written by the Java callbacks). From 0.5 s after it is
// built it checks every 0.1 s: the bar moves towards the reported percentage (0.04 s a percent); a
// download that ends, or is cancelled while online, finishes: the bar shows 100 % when the last
// report was 96 or more, else stays where it was, and the popup goes 2.5 s later. Offline it gives
// way at once to the "Ads Not Available, Please Try After Sometime!" alert on its parent. While it
// lives the back key of the home screen and the area list is blocked (isNewFlowKeybackStop). Its
// OK and close buttons are parked off screen. Engine-thread only.
#pragma once

#include <string>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace ek
class SC9Sprite;

class AssetDownload : public ek::Layer {
public:
    static AssetDownload* create();
    // A scene holding one popup; the house-ad layer joins it 0.3 s later.
    static ek::Scene* createScene();
    ~AssetDownload() override;
    bool init() override;
    // The 0.1-s check of the download.
    void update(float dt) override;

    void SetTextName(const std::string& text);
    void PopupEnter(bool) {}
    void PauseMethod();
    void ResumeMethod();
    void PauseAllActivity();
    void ResumeAllActivity();
    void ResumeActivity(ek::Node* node);

    ek::ProgressTimer* getFill() const { return _fill; }
    ek::Label* getPercentageLabel() const { return _percentage; }
    ek::Label* getMessageLabel() const { return _message; }

private:
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch*, ek::Event*) {}
    void onTouchesEnded(ek::Touch*, ek::Event*) {}
    void buildPopup();
    void Cancel();
    void Finish();
    void Alert();
    void showPercentage(int percent);

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::Sprite* _background = nullptr;
    ek::Node* _content = nullptr;
    SC9Sprite* _panel = nullptr;
    ek::Sprite* _closeButton = nullptr;
    SC9Sprite* _okButton = nullptr;
    ek::Label* _title = nullptr;
    ek::Label* _message = nullptr;
    ek::Label* _percentage = nullptr;
    ek::Sprite* _progressBack = nullptr;
    ek::ProgressTimer* _fill = nullptr;
    ek::ProgressTimer* _sheen = nullptr;
    std::string _text;
    int _fillSpeed = 4;
};
