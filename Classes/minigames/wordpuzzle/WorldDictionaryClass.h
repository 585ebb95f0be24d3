// WorldDictionaryClass: the popup showing web definitions of the found words, one word at a time.
//
// Definitions are fetched from the dictionary service (appconfig::dictionaryHost) and kept in
// "dist_<word>", so each word is fetched at most once. Only answers for the word on show are used.
// Answers that arrive after the popup closed are dropped: the request holds a checked handle, and a
// closed popup takes no answer.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class HttpClient;
class HttpResponse;
class Label;
namespace ui {
class ScrollView;
}
}  // namespace ek
class MSSprite;
class SC9Sprite;

class WorldDictionaryClass : public ek::Layer {
public:
    static ek::Scene* createScene();
    static WorldDictionaryClass* create();
    bool init() override;
    void cleanup() override;

    void setWords(std::vector<std::string> words);
    void callApi(const std::string& word);
    void onHttpRequestCompleted(ek::HttpClient* client, ek::HttpResponse* response);
    bool onTouchBegan(ek::Touch* touch, ek::Event* event);

    std::vector<std::string> words;
    int index = 0;
    int answersHandled = 0;  // responses handed to onHttpRequestCompleted
    SC9Sprite* dimmer = nullptr;
    MSSprite* previousButton = nullptr;
    MSSprite* nextButton = nullptr;
    MSSprite* closeButton = nullptr;
    ek::Label* title = nullptr;
    ek::ui::ScrollView* scroll = nullptr;
    ek::Label* text = nullptr;

private:
    void showWord();
    void fitText();

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    bool _closed = false;
};
