// A first start killed at any moment: after the next start the store holds what one uninterrupted
// first start leaves (nothing of the killed run was kept) or what a first and a second start leave
// (all of it was), never a part of a seeding.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "app_fixture.h"
#include "network/HttpClient.h"
#include "platform/Seams.h"
#include "storage/FileUtils.h"

namespace ektest {
namespace {

// Every row of a store file: key -> "type:value".
std::map<std::string, std::string> readRows(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM settings", -1, &select, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto text = [select](int column) {
                    const unsigned char* t = sqlite3_column_text(select, column);
                    return std::string(t ? reinterpret_cast<const char*>(t) : "");
                };
                rows[text(0)] = text(1) + ":" + text(2);
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

class FirstStartKillTest : public AppTest {
protected:
    // Each launch draws from the same sequence, so two runs of the routine write the same values.
    static void sameRandomDraws() {
        auto engine = std::make_shared<std::mt19937>(777u);
        ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); },
                               [engine] { return static_cast<uint32_t>((*engine)()); },
                               [engine] { return static_cast<int>((*engine)() % 2147483648u); },
                               [engine](unsigned seed) { engine->seed(seed); }});
    }

    // Points the store at `folder` (created) and closes everything that a launch leaves running, so
    // a fork copies no busy thread.
    void useFolder(const std::string& folder) {
        ek::HttpClient::destroyInstance();
        ek::Settings::destroyInstance();
        ek::FileUtils::getInstance().createDirectory(folder);
        ek::FileUtils::getInstance().setWritablePath(folder);
    }

    std::map<std::string, std::string> launchAndRead(const std::string& folder) {
        resetGlobals();
        sameRandomDraws();
        EXPECT_TRUE(launch());
        useFolder(folder);
        return readRows(folder + "settings.db");
    }

    // The log lines one launch writes: the kill points are spread over them.
    std::size_t logLinesOfALaunch = 0;
};

TEST_F(FirstStartKillTest, AKilledFirstStartIsWholeOrRedoneAfterTheNextStart) {
    const std::string once = writableDir() + "once/";
    useFolder(once);
    const std::size_t before = logLines().size();
    const std::map<std::string, std::string> afterOneStart = launchAndRead(once);
    logLinesOfALaunch = logLines().size() - before;
    const std::map<std::string, std::string> afterTwoStarts = launchAndRead(once);
    ASSERT_GT(afterOneStart.size(), 900u);
    ASSERT_GT(logLinesOfALaunch, 20u);
    ASSERT_NE(afterOneStart, afterTwoStarts);  // a second start rewrites some targets

    int keptNothing = 0;
    int keptAll = 0;
    // Six kills spread over the routine's log lines, and one just after it returns (not by a line
    // count: the promotion request's answer may add a line at any time).
    for (int part = 0; part <= 6; ++part) {
        const std::size_t killAt =
            part < 6 ? 1 + logLinesOfALaunch * static_cast<std::size_t>(part) / 6 : SIZE_MAX;
        SCOPED_TRACE(killAt);
        const std::string folder = writableDir() + "kill" + std::to_string(killAt) + "/";
        useFolder(folder);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::size_t lines = 0;
            ek::setLogSink([&lines, killAt](const std::string&, const std::string&) {
                if (++lines == killAt) raise(SIGKILL);
            });
            resetGlobals();
            sameRandomDraws();
            launch();
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

        const std::size_t keptRows = readRows(folder + "settings.db").size();
        const std::map<std::string, std::string> afterRestart = launchAndRead(folder);
        if (afterRestart == afterOneStart) {
            ++keptNothing;
        } else {
            EXPECT_EQ(afterRestart, afterTwoStarts) << keptRows << " rows were kept at the kill";
            ++keptAll;
        }
    }
    // Kills fell both inside the first start's transaction and after it.
    EXPECT_GT(keptNothing, 0);
    EXPECT_GT(keptAll, 0);
}

}  // namespace
}  // namespace ektest
