/*
 * Shows a popup with dictionary definitions for a list of words, one word at a time, with arrows
 * to page through them. setWords must supply a non-empty list before anything is looked up. Each
 * word shown is first sought in the settings; if nothing is kept there, an HTTP request goes out,
 * and its answer fills the text and is stored for next time. Answers may arrive after the player
 * has paged on or closed the popup, so the request's tag and _closed decide whether they still
 * count.
 */
#include "minigames/wordpuzzle/WorldDictionaryClass.h"

#include <rapidjson/document.h>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/Effects.h"
#include "core/JsonText.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "minigames/wordpuzzle/WordPuzzleData.h"
#include "network/HttpClient.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"
#include "ui/ScrollView.h"

namespace {

constexpr const char* kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
// The text height is worked out as lines times this value, so it has to suit the font size 40
// given to the label in init.
constexpr float kLineHeight = 40.0f;
constexpr int kMaxDefinitions = 10;
// What the popup's scroll list can sensibly show: a dictionary's definition is a sentence or two. A
// longer answer is refused, a longer definition left out, and a kept text longer than ten of them
// dropped, each with a log line.
constexpr std::size_t kMaxAnswerBytes = 256 * 1024;
constexpr std::size_t kMaxDefinitionBytes = 1000;
// The 3 is the separator "\n\n " put before each definition, so the bound is 10 x 1003 = 10030
// bytes. A text built by onHttpRequestCompleted stays within it and is not dropped when read back.
constexpr std::size_t kMaxKeptBytes = kMaxDefinitions * (3 + kMaxDefinitionBytes);

// Words are lowered before use, so "TEA" and "tea" share one settings key, one address and one
// tag.
std::string lowerAscii(std::string word) {
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return word;
}

// The word as one path segment: bytes other than letters and digits are percent-encoded.
std::string pathSegment(const std::string& word) {
    std::string out;
    // The byte must be unsigned: a negative char would be widened and print more than two hex
    // digits. A space becomes %20.
    for (unsigned char c : word) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += static_cast<char>(c);
        else
            out += ek::formatString("%%%02X", c);
    }
    return out;
}

// onTouchBegan passes over a button whose actions are still running, so a second tap during its
// animation has no effect.
bool idle(ek::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

}  // namespace

ek::Scene* WorldDictionaryClass::createScene() {
    return sceneWithOwnHouseAds(create());
}

WorldDictionaryClass* WorldDictionaryClass::create() {
    return ek::createWithInit<WorldDictionaryClass>();
}

bool WorldDictionaryClass::init() {
    if (!ek::Layer::init()) return false;
    // Only the touch-began handler is given, so the buttons act as soon as the finger goes down.
    _touchListener = addTouchForwarding(this, &WorldDictionaryClass::onTouchBegan, nullptr, nullptr, true);
    _keyListener = addIgnoredKeys(this, true);

    dimmer = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    dimmer->setScale9PrefSize(ek::Size(1536, 1382.4f), 0, 0, 0, 0);
    dimmer->setPosition(568, 320);
    addChild(dimmer);
    createSprite2(this, "World_extra_bg.png", ek::Vec2(384, 512), -1, 0);
    previousButton = createSprite2(this, "World_btn_pre.png", ek::Vec2(67.38f, 157.48f), -1, 0);
    // Both arrows start hidden and onTouchBegan ignores hidden ones, so no paging can happen
    // before setWords has filled the list.
    previousButton->setVisible(false);
    nextButton = createSprite2(this, "World_btn_next.png", ek::Vec2(704.3f, 157.48f), -1, 0);
    nextButton->setVisible(false);
    closeButton = createSprite2(this, "World_btn_close.png", ek::Vec2(690.5f, 847.5f), -1, 0);
    title = createLabelMini(this, "", kFont, 384, 846.5f, 40, ek::Color3B::WHITE, -1);

    scroll = ek::ui::ScrollView::create();
    scroll->setDirection(ek::ui::ScrollView::Direction::VERTICAL);
    scroll->setContentSize(ek::Size(610, 560));
    // Anchored at the middle of its bottom edge, the list covers x 79 to 689 and y 210 to 770.
    scroll->setAnchorPoint(ek::Vec2(0.5f, 0.0f));
    scroll->setPosition(ek::Vec2(384, 210));
    addChild(scroll);
    // Made without a parent because it goes into the scroll list below. Its anchor is the top left
    // corner, so its y is the top of the first line, which fitText relies on.
    text = createLabelMini(nullptr, "No words found", kFont, 0, 560, 40, ek::Color3B::WHITE, -1);
    text->setAnchorPoint(ek::Vec2(0.0f, 1.0f));
    text->setMaxLineWidth(610);
    scroll->addChild(text);
    return true;
}

// Sets _closed here as well, so an answer is also ignored when the layer is torn down without its
// close button.
void WorldDictionaryClass::cleanup() {
    _closed = true;
    ek::Layer::cleanup();
}

// An empty list leaves the popup as it was, because showWord reads words[index] without a check.
void WorldDictionaryClass::setWords(std::vector<std::string> list) {
    if (list.empty()) return;
    words.clear();
    for (const std::string& word : list) words.push_back(lowerAscii(word));
    index = 0;
    showWord();
    nextButton->setVisible(words.size() >= 2);
}

void WorldDictionaryClass::showWord() {
    title->setString(words[index]);
    callApi(words[index]);
}

// Heights count upwards from the bottom of the container, so the text, anchored at its top, is
// placed at the full height. Three lines give 120 for both; twenty give 800, more than the 560 in
// view.
void WorldDictionaryClass::fitText() {
    const float height = static_cast<float>(text->getStringNumLines()) * kLineHeight;
    scroll->setInnerContainerSize(ek::Size(610, height));
    text->setPositionY(height);
}

void WorldDictionaryClass::callApi(const std::string& word) {
    ek::Settings& store = ek::Settings::getInstance();
    const std::string key = ek::formatString(wordkeys::Definitions, word.c_str());
    std::string cached = store.getStringForKey(key);
    if (cached.size() > kMaxKeptBytes) {
        ek::log("\"%s\" dropped: %zu bytes (at most %zu)", key.c_str(), cached.size(), kMaxKeptBytes);
        store.deleteValueForKey(key);
        store.flush();
        // With the copy emptied, the code below takes the request branch and fetches the dropped
        // word again.
        cached.clear();
    }
    if (!cached.empty()) {
        text->setString(cached);
    } else {
        ek::HttpRequest* request = ek::HttpRequest::create();
        request->setRequestType(ek::HttpRequest::Type::GET);
        request->setUrl(appconfig::dictionaryHost() + "/v4/word.json/" + pathSegment(word) + "/definitions");
        request->setHeaders({"Content-Type:application/json; charset=utf-8", "Accept:application/json",
                             "api_key:" + appconfig::dictionaryApiKey()});
        // The tag carries the word to onHttpRequestCompleted, which compares it with the word on
        // show and builds the settings key from it.
        request->setTag(word);
        // A lane of its own: the popup's text never waits for the promotion list or its icons.
        request->setLane("definitions");
        // The request can outlive the popup; the weak pointer then yields null and the answer is
        // let go.
        ek::WeakPtr<WorldDictionaryClass> self(this);
        request->setResponseCallback([self](ek::HttpClient* client, ek::HttpResponse* response) {
            if (WorldDictionaryClass* popup = self.get()) popup->onHttpRequestCompleted(client, response);
        });
        ek::HttpClient::getInstance()->sendImmediate(request);
    }
    // This fits a stored text; one that arrives later is fitted in onHttpRequestCompleted.
    fitText();
}

void WorldDictionaryClass::onHttpRequestCompleted(ek::HttpClient*, ek::HttpResponse* response) {
    // Counted before the checks, so an answer that is then refused counts too.
    ++answersHandled;
    // The popup still exists while it slides out, so the weak pointer alone would let an answer
    // through; _closed stops it.
    if (_closed || !response || !response->isSucceed()) return;
    const std::vector<char>* body = response->getResponseData();
    rapidjson::Document doc;
    if (!readJsonText(body->data(), body->size(), doc, kMaxAnswerBytes, "definitions answer").ok()) return;
    if (!doc.IsArray() || doc.Empty()) return;
    // An answer for a word the player has since left is neither shown nor stored. The test for an
    // empty list comes first because words[index] needs an entry.
    if (words.empty() || response->getTag() != words[index]) return;
    std::string definitions;
    // Entries past the tenth are ignored: an answer with 25 yields ten.
    const rapidjson::SizeType count = std::min<rapidjson::SizeType>(doc.Size(), kMaxDefinitions);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        // The separator goes in before the entry is checked, so an entry passed over still leaves
        // its blank line.
        definitions += "\n\n ";
        const auto& entry = doc[i];
        if (!entry.IsObject()) continue;
        auto member = entry.FindMember("text");
        if (member == entry.MemberEnd() || !member->value.IsString()) continue;
        if (member->value.GetStringLength() > kMaxDefinitionBytes) {
            ek::log("definition %u of \"%s\" left out: %u bytes (at most %zu)", i, response->getTag().c_str(),
                    member->value.GetStringLength(), kMaxDefinitionBytes);
            continue;
        }
        definitions.append(member->value.GetString(), member->value.GetStringLength());
    }
    text->setString(definitions);
    ek::log("%d", text->getStringNumLines());
    fitText();
    ek::Settings& store = ek::Settings::getInstance();
    store.setStringForKey(ek::formatString(wordkeys::Definitions, response->getTag().c_str()), definitions);
    store.flush();
}

bool WorldDictionaryClass::onTouchBegan(ek::Touch* touch, ek::Event*) {
    // While a child with tag 5000 is present the buttons do nothing, but the touch is still
    // claimed.
    if (getChildByTag(5000)) return true;
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    if (idle(closeButton) && isTapped(this, closeButton, point, false)) {
        ButtonSound();
        TapEffect2(closeButton);
        // Set before the slide begins, since the popup lives on for the half second of the move
        // and is removed only after it.
        _closed = true;
        runAction(ek::Sequence::create(ek::EaseBackIn::create(ek::MoveTo::create(0.5f, ek::Vec2(0, 1024))),
                                       ek::RemoveSelf::create()));
    } else if (idle(nextButton) && nextButton->isVisible() && isTapped(this, nextButton, point, false)) {
        ButtonSound();
        TapEffect2(nextButton);
        // The arrow shows only while another word follows, so index stays in range. With three
        // words it disappears on reaching index 2.
        ++index;
        showWord();
        nextButton->setVisible(index + 1 < static_cast<int>(words.size()));
        previousButton->setVisible(true);
    } else if (idle(previousButton) && previousButton->isVisible() &&
               isTapped(this, previousButton, point, false)) {
        ButtonSound();
        TapEffect2(previousButton);
        --index;
        showWord();
        previousButton->setVisible(index > 0);
        // Stepping back leaves at least one word ahead, so this arrow needs no look at the list
        // size.
        nextButton->setVisible(true);
    }
    return true;
}
