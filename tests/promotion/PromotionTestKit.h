// Fixture of the promotion tests: the game's fixture plus an application object (links are handed
// to it), a local HTTP server, the balloon's flags at their start values and helpers to wait for
// answers and to build promotion texts and icons.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "LocalHttpServer.h"
#include "core/Globals.h"
#include "network/HttpClient.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "promotion/VideoBallon.h"
#include "promotion/moreApp.h"
#include "render/Image.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace ektest {

class LinkApp : public ek::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class PromotionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        resetVideoBallonFlags();
        forgetMoreAppIconsAsked();
        ASSERT_TRUE(server.isRunning());
        _linksBefore = ek::Device::openedURLs().size();
    }
    void TearDown() override {
        ek::HttpClient::destroyInstance();
        server.stop();
        resetVideoBallonFlags();
        GameTest::TearDown();
    }

    static ek::Settings& store() { return ek::Settings::getInstance(); }

    // Ticks until `done` holds or 10 s of wall time have passed; false on time-out.
    bool tickUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Ticks until `count` log lines contain the fragment.
    bool waitForLog(const std::string& fragment, std::size_t count = 1) {
        return tickUntil([&] {
            std::size_t n = 0;
            for (const std::string& line : logLines()) n += line.find(fragment) != std::string::npos ? 1 : 0;
            return n >= count;
        });
    }
    std::size_t requestsTo(const std::string& target) const {
        std::size_t n = 0;
        for (const auto& request : server.requests()) n += request.target == target ? 1 : 0;
        return n;
    }

    // Links handed to the platform since SetUp.
    std::vector<std::string> openedLinks() const {
        const auto all = ek::Device::openedURLs();
        return std::vector<std::string>(all.begin() + static_cast<long>(_linksBefore), all.end());
    }

    static LocalHttpServer::Route route(int status, std::string body, double delay = 0.0) {
        LocalHttpServer::Route r;
        r.status = status;
        r.body = std::move(body);
        r.delaySeconds = delay;
        return r;
    }

    // A 4 x 4 PNG whose left half is transparent.
    static std::string iconPng() {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                rgba.insert(rgba.end(), {200, 40, 40, static_cast<unsigned char>(x < 2 ? 0 : 255)});
        }
        ek::Image* image = ek::Image::create();
        image->initWithRawData(rgba.data(), 4, 4, true);
        const auto bytes = image->encodePNG(true);
        return std::string(bytes.begin(), bytes.end());
    }

    std::string iconPath(const std::string& package) const {
        return writableDir() + package + "_MoreAppIcon.png";
    }
    static bool fileExists(const std::string& path) { return ek::FileUtils::getInstance().isFileExist(path); }

    LocalHttpServer server;
    LinkApp app;

private:
    std::size_t _linksBefore = 0;
};

}  // namespace ektest
