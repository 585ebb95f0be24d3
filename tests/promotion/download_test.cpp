// The promotion list and icon downloads against a local server: what is kept, what is requested,
// the short-URL thresholds, the icon-current test, failed answers and unsafe package names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "PromotionTestKit.h"
#include "promotion/PromotionData.h"
#include "promotion/moreApp.h"

namespace ektest {
namespace {

// The fixture adds only the list body. Its icon links are built from server.url at run time, so
// every request in these tests goes to the test's own server, whose request counts and log lines
// the tests then check.
class DownloadTest : public PromotionTest {
protected:
    // A promotion body whose icons point at this server.
    std::string body() const {
        // Three apps but only two images: com.maker.puzzle in more_apps and com.maker.farm in
        // primary_app each have an icon, while com.maker.cars has none. A test that downloads this
        // body therefore waits for exactly two saved icons.
        return std::string(R"({"more_apps":[{"package_name":"com.maker.puzzle","image":")") +
               server.url("/i/puzzle.png") +
               R"("},{"package_name":"com.maker.cars"}],"primary_app":{"android":[{"package_name":"com.maker.farm","image":")" +
               server.url("/i/farm.png") + R"("}]}})";
    }
};

// The limit is tested on both sides, with lengths 0 and 4 refused and 5 accepted. "abcde" is no
// real address, so the test counts the log line written when a request is queued and does not look
// at the server.
TEST_F(DownloadTest, UrlsShorterThanFiveCharactersAreNotRequested) {
    struct Case {
        std::string url;
        bool requested;
    };
    for (const Case& c : {Case{"", false}, Case{"abcd", false}, Case{"abcde", true}}) {
        // The log grows over all the cases, so only lines from this mark on belong to the current
        // one.
        const std::size_t before = logLines().size();
        DownloadMoreAppJson(c.url);
        DownloadMoreAppAppIcon("com.maker.puzzle", c.url);
        std::size_t queued = 0;
        // Each matching line adds 1. The list download and the icon download share the same limit
        // and log the same line, so an accepted URL gives 2 and a short one 0.
        for (std::size_t i = before; i < logLines().size(); ++i)
            queued += logLines()[i] == "##MoreAppIcon ProfilePic 3";
        EXPECT_EQ(queued, c.requested ? 2u : 0u) << "\"" << c.url << "\"";
    }
}

TEST_F(DownloadTest, AGoodBodyIsKeptAndEveryListedIconIsSavedWithoutAlpha) {
    server.setRoute("/list", route(200, body()));
    server.setRoute("/i/puzzle.png", route(200, iconPng()));
    server.setRoute("/i/farm.png", route(200, iconPng()));
    // The routes must be in place first, because handling the list starts the icon requests by
    // itself.
    DownloadMoreAppJson(server.url("/list"));
    // The second argument is the number of such lines since the test began. Two saves also prove
    // that the list was handled, since nothing else here asks for an icon.
    ASSERT_TRUE(waitForLog("##MoreAppIcon save file success", 2));

    // body() gives the same text each time as long as the server's address stays the same, so it
    // can be built again for the comparison. The text must be kept unchanged both in memory and in
    // the store.
    EXPECT_EQ(MoreAppJsonContent, body());
    EXPECT_EQ(store().getStringForKey("MoreAppJsonContent"), body());
    for (const char* package : {"com.maker.puzzle", "com.maker.farm"}) {
        ek::Image* saved = ek::Image::create();
        ASSERT_TRUE(saved->initWithImageFile(iconPath(package))) << package;
        EXPECT_FALSE(saved->hasAlpha());
        EXPECT_EQ(saved->getWidth(), 4);
    }
    // The link is stored beside the saved file under "App" + package + "_IconUrl". A later request
    // is compared with it to decide whether the icon on disk is still current.
    EXPECT_EQ(store().getStringForKey("Appcom.maker.puzzle_IconUrl"), server.url("/i/puzzle.png"));
    EXPECT_EQ(store().getStringForKey("Appcom.maker.farm_IconUrl"), server.url("/i/farm.png"));
    EXPECT_FALSE(fileExists(iconPath("com.maker.cars")));
}

// Whatever goes wrong, the kept list of the last good run stays and no icon is asked for.
TEST_F(DownloadTest, FailedAnswersAndBodiesThatAreNotAnObjectKeepNothing) {
    struct Case {
        const char* name;
        LocalHttpServer::Route answer;
        const char* handled;  // the log line that shows the answer was dealt with
    };
    // Each row fails at a different point. The error page has a sound body and is refused for its
    // status 500 alone, the html page is not JSON, the array is valid JSON with the wrong root,
    // and the last answer comes after 3 s against a time-out of 0.3 s.
    const Case cases[] = {
        {"error page", route(500, R"({"more_apps":[]})"), "request failed"},
        {"html page", route(200, "<html><body>Service unavailable</body></html>"),
         "##MoreAppIcon Response 1.1"},
        {"array root", route(200, R"([{"package_name":"com.maker.puzzle"}])"), "##MoreAppIcon Response 1.1"},
        {"time-out", route(200, "{}", 3.0), "request failed"},
    };
    ek::HttpClient::getInstance()->setTimeoutForConnect(0.3f);
    ek::HttpClient::getInstance()->setTimeoutForRead(0.3f);
    // waitForLog counts from the start of the test, so each kind of line needs its own running
    // total. The rows wait for failed 1, answered 1, answered 2 and failed 2.
    std::size_t failed = 0;
    std::size_t answered = 0;
    for (const Case& c : cases) {
        // Memory is emptied while the store holds a list, so the two can be told apart: a bad
        // answer must neither fill the one nor overwrite the other.
        store().setStringForKey("MoreAppJsonContent", R"({"more_apps":[]})");
        MoreAppJsonContent.clear();
        server.setRoute("/list", c.answer);
        const std::size_t before = server.requests().size();
        const bool fails = std::string(c.handled) == "request failed";
        DownloadMoreAppJson(server.url("/list"));
        // The conditional raises only the total of the line this row expects; the other keeps its
        // value for later rows.
        ASSERT_TRUE(waitForLog(c.handled, fails ? ++failed : ++answered)) << c.name;
        // One more frame lets anything that the handling set going after its log line show up
        // before the checks.
        tick();
        EXPECT_EQ(MoreAppJsonContent, "") << c.name;
        EXPECT_EQ(store().getStringForKey("MoreAppJsonContent"), R"({"more_apps":[]})") << c.name;
        // One request is the list itself. A second would mean that an icon was asked for from a
        // refused answer.
        EXPECT_EQ(server.requests().size(), before + 1) << c.name;
    }
}

TEST_F(DownloadTest, AListedNameWithANulInsideFetchesNoIconForTheNameBeforeIt) {
    server.setRoute("/list", route(200, R"({"more_apps":[{"package_name":"com.maker.puzzle\u0000x","image":")" +
                                            server.url("/i/evil.png") + R"("}]})"));
    server.setRoute("/i/evil.png", route(200, iconPng()));
    DownloadMoreAppJson(server.url("/list"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon Response 1.1"));
    // Nothing is logged for a request that is not made, so the test gives one 0.2 s to reach the
    // server before it checks that none did.
    advance(0.2f);
    EXPECT_EQ(requestsTo("/i/evil.png"), 0u);
    EXPECT_FALSE(fileExists(iconPath("com.maker.puzzle")));
    EXPECT_FALSE(store().hasKey("Appcom.maker.puzzle_IconUrl"));
}

TEST_F(DownloadTest, AnAnswerWithTooManyAppsIsNotKeptAndAsksForNoIcon) {
    std::string entries;
    // The names run from com.maker.n0 to com.maker.n19999, so no entry repeats another, but all
    // share one image link. A single count of requests to /i/n.png then covers the whole list.
    for (int i = 0; i < 20000; ++i)
        entries += std::string(i ? "," : "") + R"({"package_name":"com.maker.n)" + std::to_string(i) +
                   R"(","image":")" + server.url("/i/n.png") + "\"}";
    server.setRoute("/list", route(200, R"({"more_apps":[)" + entries + "]}"));
    // The store starts with a short list, so the check can tell "left alone" from "overwritten" as
    // well as from "erased".
    store().setStringForKey("MoreAppJsonContent", R"({"more_apps":[]})");
    DownloadMoreAppJson(server.url("/list"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon Response 1.1"));
    tick();
    EXPECT_EQ(MoreAppJsonContent, "");
    EXPECT_EQ(store().getStringForKey("MoreAppJsonContent"), R"({"more_apps":[]})");
    EXPECT_EQ(requestsTo("/i/n.png"), 0u);
}

// The host's --data may be relative: the icon was saved under data/data/ and never found.
TEST_F(DownloadTest, AnIconIsSavedAndFoundInARelativeWritableFolder) {
    // The working directory and the writable path belong to the whole process. Both are remembered
    // here and put back before the first ASSERT, because a failing ASSERT returns at once and
    // would leave them changed for later tests.
    const std::string before = std::filesystem::current_path().string();
    std::filesystem::current_path(writableDir());
    ek::FileUtils& files = ek::FileUtils::getInstance();
    const std::string writable = files.getWritablePath();
    // With the working directory set to writableDir(), the relative "data" means writableDir() +
    // "data". Joining it twice would give data/data/, which is checked below.
    files.setWritablePath("data");
    server.setRoute("/i/a.png", route(200, iconPng()));
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/a.png"));
    // The result is kept in a variable and asserted only after the folders are restored.
    const bool saved = waitForLog("##MoreAppIcon save file success");
    MoreAppJsonContent = R"({"more_apps":[{"package_name":"com.maker.puzzle"}]})";
    // The map must be built while "data" is still the writable path, since this is the lookup that
    // has to find the icon just saved.
    setupMoreAppsMap();
    files.setWritablePath(writable);
    std::filesystem::current_path(before);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(fileExists(writableDir() + "data/com.maker.puzzle_MoreAppIcon.png"));
    EXPECT_FALSE(fileExists(writableDir() + "data/data/com.maker.puzzle_MoreAppIcon.png"));
    // The entry names no category and is found under the empty key, as row "1". The image path is
    // expected in absolute form, so it stays valid when the working directory changes.
    EXPECT_EQ(MoreAppDetailsNew.at("").at("1").at("MAPP_IMAGENAME"),
              writableDir() + "data/com.maker.puzzle_MoreAppIcon.png");
}

TEST_F(DownloadTest, AnIconOnDiskForTheSameLinkIsNotFetchedAgainButAChangedLinkIs) {
    server.setRoute("/i/a.png", route(200, iconPng()));
    server.setRoute("/i/b.png", route(200, iconPng()));
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/a.png"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon save file success"));
    ASSERT_TRUE(fileExists(iconPath("com.maker.puzzle")));

    // The file exists and the stored link equals this one, so the icon counts as current and the
    // number of requests stays at 1.
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/a.png"));
    advance(0.2f);
    EXPECT_EQ(requestsTo("/i/a.png"), 1u);

    // The file is still on disk, but the stored link ends in a.png and this one in b.png. That
    // difference alone causes the new fetch, after which the new link replaces the old.
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/b.png"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon save file success", 2));
    EXPECT_EQ(requestsTo("/i/b.png"), 1u);
    EXPECT_EQ(store().getStringForKey("Appcom.maker.puzzle_IconUrl"), server.url("/i/b.png"));
}

// A failed icon is asked for once per start: the house ads would otherwise ask at every screen.
TEST_F(DownloadTest, AnIconThatFailsToSaveLeavesNoFileAndNoLinkAndIsAskedForAgainOnlyAtTheNextStart) {
    // The status is 200, so the request itself succeeds and the failure comes only when the body
    // is to be saved as a picture.
    server.setRoute("/i/a.png", route(200, "not a picture"));
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/a.png"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon save file failure"));
    EXPECT_FALSE(fileExists(iconPath("com.maker.puzzle")));
    EXPECT_FALSE(store().hasKey("Appcom.maker.puzzle_IconUrl"));

    // The server now has a sound picture and there is neither file nor link, so only the memory of
    // having asked can hold back the second request.
    server.setRoute("/i/a.png", route(200, iconPng()));
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/a.png"));
    advance(0.2f);
    EXPECT_EQ(requestsTo("/i/a.png"), 1u);

    forgetMoreAppIconsAsked();  // the next start
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/a.png"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon save file success"));
    // The total for this path is now two: the failed try and the one after the restart. The call
    // in between added none.
    EXPECT_EQ(requestsTo("/i/a.png"), 2u);
    EXPECT_TRUE(fileExists(iconPath("com.maker.puzzle")));
}

// An icon is not asked for twice while its answer is on the way, and one over 1024 pixels a side is
// refused before it is decoded, with a log line.
TEST_F(DownloadTest, AnIconInFlightIsNotAskedTwiceAndAHugeOneIsRefused) {
    // The answer is held back for 0.3 s and no frame runs between the two calls, so the second
    // call meets the first request still open.
    LocalHttpServer::Route slow = route(200, iconPng(), 0.3);
    server.setRoute("/i/a.png", slow);
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/a.png"));
    DownloadMoreAppAppIcon("com.maker.puzzle", server.url("/i/a.png"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon save file success"));
    EXPECT_EQ(requestsTo("/i/a.png"), 1u);

    struct Case {
        int width;
        int height;
        bool refused;
    };
    int refusals = 0;
    // Starts at 1 for the com.maker.puzzle icon saved above, because waitForLog counts the lines
    // of the whole test.
    int saves = 1;
    // The limit applies to each side and not to the area: 1025 x 8 is refused with 8200 pixels,
    // while 1024 x 1024 is kept with over a million. The accepted size comes last, so no refused
    // one meets a link stored before it.
    for (const Case& c : {Case{4096, 4096, true}, Case{1025, 8, true}, Case{8, 1025, true}, Case{1024, 1024, false}}) {
        ek::Image image;
        // The cast comes first so that the product is computed in size_t; 4096 x 4096 x 4 is
        // 67108864 bytes.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(c.width) * c.height * 4, 200);
        ASSERT_TRUE(image.initWithRawData(pixels.data(), c.width, c.height, false));
        const std::vector<unsigned char> png = image.encodePNG(false);
        // Each size has its own address, so a refusal does not stop the next request for the same
        // package under the once-per-start rule.
        const std::string name = "/i/" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        server.setRoute(name, route(200, std::string(png.begin(), png.end())));
        DownloadMoreAppAppIcon("com.maker.farm", server.url(name));
        if (c.refused) {
            ASSERT_TRUE(waitForLog("##MoreAppIcon refused icon of " + std::to_string(c.width) + " x " +
                                   std::to_string(c.height) + " pixels for \"com.maker.farm\"")) << name;
            ++refusals;
        } else {
            ASSERT_TRUE(waitForLog("##MoreAppIcon save file success", ++saves)) << name;
        }
        EXPECT_EQ(store().getStringForKey("Appcom.maker.farm_IconUrl"), c.refused ? "" : server.url(name)) << name;
    }
    EXPECT_EQ(refusals, 3);
}

// The list's answer is logged by its size and its first 200 bytes with control bytes escaped, so a
// large answer makes no long line and a line break in it makes no second line; a refused package
// name is escaped alike.
TEST_F(DownloadTest, TheListsAnswerAndARefusedNameAreLoggedOnOneShortLine) {
    // The opening is 14 bytes long, 6 + 1 + 1 + 6, which with 1048576 letters makes the 1048590
    // bytes expected in the log line.
    const std::string page = "<html>\n\t<body>" + std::string(1024 * 1024, 'x');
    server.setRoute("/list", route(200, page));
    DownloadMoreAppJson(server.url("/list"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon Response 1.1"));
    // The 200 bytes are counted before escaping, so 186 letters follow the 14 opening bytes. Each
    // control byte then becomes four characters, and the whole line comes to 250, under the 400
    // checked below.
    const std::string expected =
        "##MoreAppIcon Response 1.1---1048590 bytes: <html>\\x0A\\x09<body>" + std::string(200 - 14, 'x');
    const auto lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    for (const std::string& line : logLines()) EXPECT_LT(line.size(), 400u);

    // The name is refused within the call, so its log line is checked without running a frame.
    DownloadMoreAppAppIcon("com.maker\nforged line", server.url("/i/a.png"));
    EXPECT_TRUE(logged("##MoreAppIcon refused package name \"com.maker\\x0Aforged line\""));
}

// The process's resident size in bytes.
std::size_t residentBytes() {
    // The first two fields of statm are the total and the resident size, both in pages. If the
    // file can't be opened or read the result is 0, which the caller rejects before it measures
    // anything.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long pages = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Icon 0 drips a byte a second until its time-out while 99 icons answer 8 MiB each (over the icons'
// cap) or 4 MiB each (within it): no answer is held for the one before it, so the process stays
// near its idle size. The figures are printed.
TEST_F(DownloadTest, AHundredIconsBehindADrippingOneStayNearTheIdleSize) {
    // Curl and the client's thread are set up before the idle size is read.
    server.setRoute("/i/warm.png", route(200, iconPng()));
    DownloadMoreAppAppIcon("com.maker.warm", server.url("/i/warm.png"));
    ASSERT_TRUE(waitForLog("##MoreAppIcon save file success"));
    // A hundred bytes at one a second would take far longer than the read time-out of 1.5 s set
    // below, so this icon can't finish and blocks those behind it until it fails.
    LocalHttpServer::Route drip = route(200, std::string(100, 'd'));
    drip.dripSeconds = 1.0;
    server.setRoute("/i/0.png", drip);

    std::size_t handledBefore = 0;
    for (const std::size_t mib : {8u, 4u}) {
        SCOPED_TRACE(mib);
        ek::HttpClient* client = ek::HttpClient::getInstance();
        client->setTimeoutForConnect(1.0f);
        client->setTimeoutForRead(1.5f);
        // Read again for each size, so memory kept from the first round is not counted against the
        // second.
        const std::size_t idle = residentBytes();
        ASSERT_GT(idle, 0u);
        LocalHttpServer::Route big = route(200, "");
        // The body is given as a length and not built as a string. As strings, 99 bodies of 8 MiB
        // would take 792 MiB in this process and drown the figure being measured.
        big.fillerLength = mib * 1024u * 1024u;
        const std::string prefix = "/i/" + std::to_string(mib) + "-";
        for (int i = 1; i < 100; ++i) server.setRoute(prefix + std::to_string(i) + ".png", big);
        // Number 0 is queued first so that the large answers wait behind it. The package names
        // contain the size, so the dripping icon is asked for again in the second round under a
        // new name.
        for (int i = 0; i < 100; ++i) {
            const std::string target = i == 0 ? "/i/0.png" : prefix + std::to_string(i) + ".png";
            DownloadMoreAppAppIcon("com.maker.n" + std::to_string(mib) + "x" + std::to_string(i), server.url(target));
        }

        std::size_t peak = idle;
        const auto handled = [&] {
            std::size_t n = 0;
            for (const std::string& line : logLines()) {
                n += line.find("HttpClient: request failed") != std::string::npos ||
                     line.find("##MoreAppIcon save file") != std::string::npos;
            }
            return n;
        };
        // Every icon's answer is handled: the dripping one fails on its time-out, the others one way
        // or another.
        ASSERT_TRUE(tickUntil([&] {
            // The size is sampled on every pass of the wait, because a peak between two frames'
            // handling would be gone by the end.
            peak = std::max(peak, residentBytes());
            return handled() >= handledBefore + 100;
        }));
        handledBefore = handled();
        // peak starts at idle and only grows, so the unsigned difference can't wrap below zero.
        const double aboveIdleMb = static_cast<double>(peak - idle) / (1024.0 * 1024.0);
        std::cout << "resident above idle, 99 icons of " << mib << " MiB behind a dripping one: " << aboveIdleMb
                  << " MB\n";
        RecordProperty("resident_above_idle_mb_" + std::to_string(mib), std::to_string(aboveIdleMb));
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's quarantine keeps freed bodies resident
        // Holding all the answers at once would take 396 MiB at 4 MiB each and twice that at 8, so
        // the 64 MB bound clearly separates the two behaviours.
        EXPECT_LT(aboveIdleMb, 64.0);
#endif
        EXPECT_EQ(requestsTo(prefix + "99.png"), 1u);
    }
}

TEST_F(DownloadTest, PackageNamesThatAreNotPlainFileNamesAreRefused) {
    // The route answers with a sound picture, so the name is the only reason for a request not to
    // be made.
    server.setRoute("/i/a.png", route(200, iconPng()));
    // The names cover both slashes, "..", two dots inside an otherwise plain name, a space, a
    // letter outside ASCII and the empty name.
    for (const char* name :
         {"../escape", "a/b", "dir\\x", "..", "com.maker..x", "name with space", "ä", ""}) {
        DownloadMoreAppAppIcon(name, server.url("/i/a.png"));
    }
    advance(0.2f);
    EXPECT_EQ(requestsTo("/i/a.png"), 0u);
    // This is where the first name would have put its file, one folder above the writable one.
    EXPECT_FALSE(fileExists(writableDir() + "../escape_MoreAppIcon.png"));
}

}  // namespace
}  // namespace ektest
