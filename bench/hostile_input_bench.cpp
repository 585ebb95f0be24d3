// What hostile outside text costs the engine thread: promotion lists and a definitions answer far
// past their limits, and text nested 120,000 deep, against the largest list that is still read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/JsonText.h"
#include "minigames/wordpuzzle/WorldDictionaryClass.h"
#include "network/HttpClient.h"
#include "promotion/PromotionData.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// Entries without icon links, so nothing is requested.
std::string promotionList(int entries) {
    std::string list = R"({"more_apps":[)";
    // The comma goes before each entry except the first, so the array stays valid JSON, and zero
    // entries give an empty list. Categories repeat every eight entries: entry 9 is com.maker.app9
    // in category "1".
    for (int i = 0; i < entries; ++i)
        list += std::string(i ? "," : "") + R"({"package_name":"com.maker.app)" + std::to_string(i) +
                R"(","app_name":"App )" + std::to_string(i) + R"(","category":")" + std::to_string(i % 8) + "\"}";
    return list + "]}";
}

void promotion(benchmark::State& state, int entries) {
    ektest::EngineSandbox sandbox;
    if (!sandbox.open([](const std::string&, const std::string&) {})) return;
    const std::string text = promotionList(entries);
    for (auto _ : state) {
        // The reset and the copy of the text run inside the loop, so their cost is part of the
        // measured time. The text must be in the global before setupMoreAppsMap, which takes no
        // argument.
        resetGlobals();
        MoreAppJsonContent = text;
        setupMoreAppsMap();
        benchmark::DoNotOptimize(MoreAppDetailsNew.size());
    }
    // Size of one list text, not a sum over iterations: 6,995 bytes for 100 entries, about 1.5 MB
    // for 20000.
    state.counters["bytes"] = static_cast<double>(text.size());
    resetGlobals();
}

void BM_PromotionListOf100(benchmark::State& state) {
    promotion(state, 100);
}
BENCHMARK(BM_PromotionListOf100)->Unit(benchmark::kMillisecond);

void BM_PromotionListOf20000(benchmark::State& state) {
    promotion(state, 20000);
}
BENCHMARK(BM_PromotionListOf20000)->Unit(benchmark::kMillisecond);

void BM_DefinitionsAnswerOf8MB(benchmark::State& state) {
    ektest::EngineSandbox sandbox;
    if (!sandbox.open([](const std::string&, const std::string&) {})) return;
    std::string body = "[";
    while (body.size() < (8u << 20)) body += R"({"text":"a meaning of the word, repeated to fill the answer"},)";
    // Each repeated entry ends in a comma, so this one without it closes the array as valid JSON,
    // a little over 8,388,608 bytes.
    body += R"({"text":"last"}])";
    ek::Settings::getInstance().setStringForKey("dist_cat", "kept");
    WorldDictionaryClass* popup = WorldDictionaryClass::create();
    ek::Director::getInstance()->getRunningScene()->addChild(popup);
    popup->setWords({"cat"});
    ek::HttpResponse response;
    response.setSucceed(true);
    response.setTag("cat");
    response.setResponseData(std::vector<char>(body.begin(), body.end()));
    // The answer is handed straight to the callback, with no request behind it. One response
    // serves every iteration, which keeps building the body out of the timing.
    for (auto _ : state) popup->onHttpRequestCompleted(nullptr, &response);
}
BENCHMARK(BM_DefinitionsAnswerOf8MB)->Unit(benchmark::kMillisecond);

void BM_Brackets120000Deep(benchmark::State& state) {
    // No bracket is ever closed, so the text is nested as deep as it is long and never becomes
    // complete JSON.
    const std::string text(120000, '[');
    for (auto _ : state) {
        rapidjson::Document doc;
        benchmark::DoNotOptimize(readJsonText(text, doc, kJsonNoSizeLimit, "bench").result);
    }
}
BENCHMARK(BM_Brackets120000Deep)->Unit(benchmark::kMillisecond);

void BM_KeptDisplayTable120000Deep(benchmark::State& state) {
    ektest::EngineSandbox sandbox;
    if (!sandbox.open([](const std::string&, const std::string&) {})) return;
    const std::string text(120000, '[');
    for (auto _ : state) {
        // Stored again before each call, so every iteration starts from the same text whatever the
        // call leaves behind; the store is timed too.
        ek::Settings::getInstance().setStringForKey("levelvideodisplay", text);
        setUpLevelVideoDisplayFromJson();
    }
}
BENCHMARK(BM_KeptDisplayTable120000Deep)->Unit(benchmark::kMillisecond);

}  // namespace
