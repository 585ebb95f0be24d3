// How late the definitions popup shows its text behind a slow promotion list: the list and five
// icons take 1 s to answer (the client's four slots for them are full), the dictionary answers in
// 0.05 s, and frames come every 1/60 s. "after_answer_s" is the wall time from the dictionary's
// answer (0.05 s after the request) to the first frame that shows the text; the goal is under 0.2 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "LocalHttpServer.h"
#include "core/AppConfig.h"
#include "minigames/wordpuzzle/WorldDictionaryClass.h"
#include "network/HttpClient.h"
#include "promotion/moreApp.h"
#include "scene/Director.h"
#include "scene/Label.h"

namespace {

constexpr double kSlowSeconds = 1.0;
constexpr double kDictionarySeconds = 0.05;

void BM_DefinitionsBehindASlowPromotionList(benchmark::State& state) {
    ektest::EngineSandbox sandbox;
    if (!sandbox.open([](const std::string&, const std::string&) {})) return;
    ektest::LocalHttpServer server;
    if (!server.isRunning()) return;
    ektest::LocalHttpServer::Route slow;
    slow.body = R"({"more_apps":[]})";
    slow.delaySeconds = kSlowSeconds;
    server.setRoute("/list", slow);
    slow.body = "not a picture";
    server.setRoute("/icon.png", slow);
    ektest::LocalHttpServer::Route definitions;
    definitions.body = R"([{"text":"a meaning"}])";
    definitions.delaySeconds = kDictionarySeconds;
    appconfig::setDictionaryService(server.url(""), "0123456789abcdef0123456789abcdef0123456789abcdef0");
    ek::Director* director = ek::Director::getInstance();
    double worst = 0.0;
    double total = 0.0;
    int word = 0;
    for (auto _ : state) {
        const std::string name = "w" + std::to_string(word++);
        server.setRoute("/v4/word.json/" + name + "/definitions", definitions);
        DownloadMoreAppJson(server.url("/list"));
        for (int i = 0; i < 5; ++i)
            DownloadMoreAppAppIcon("com.maker." + name + "x" + std::to_string(i), server.url("/icon.png"));
        WorldDictionaryClass* popup = WorldDictionaryClass::create();
        director->getRunningScene()->addChild(popup);
        const auto asked = std::chrono::steady_clock::now();
        popup->setWords({name});
        const auto deadline = asked + std::chrono::seconds(10);
        while (popup->text->getString() != "\n\n a meaning" && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            director->mainLoop(1.0f / 60.0f);
        }
        const double late = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count() -
                            kDictionarySeconds;
        state.SetIterationTime(late);
        worst = std::max(worst, late);
        total += late;
        popup->removeFromParent();
    }
    state.counters["after_answer_s"] = total / static_cast<double>(word);
    state.counters["worst_s"] = worst;
    ek::HttpClient::destroyInstance();
    server.stop();
}
BENCHMARK(BM_DefinitionsBehindASlowPromotionList)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
