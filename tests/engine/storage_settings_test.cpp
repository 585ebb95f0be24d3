/*
 * Checks that the Settings store keeps typed values, and what is left of them after kills, damaged
 * files and format changes. Values go from memory by flush() into a flush file and from there into
 * an SQLite database with its log; waitUntilStored() waits for that last step. Tests reopen the
 * singleton to read from disk, look into the files through their own SQLite connection, or damage
 * them byte by byte. Kill tests fork a child that reports over a pipe. The singleton must be
 * destroyed before a fork, a change of folder or an edit of its files.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

namespace fs = std::filesystem;
using ek::Settings;

// Kills a forked child and reaps it; true when the kill is what ended it.
bool killAndReap(pid_t child) {
    // The signal also goes out if the child has already ended by itself. waitpid then gives its
    // own exit status and the result is false, which lets callers notice a child that stopped
    // early.
    kill(child, SIGKILL);
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

// Gives a test an empty folder, a store that has not been opened yet, and a list of the log lines.
// The store opens at the first store() call, so a test can prepare or damage files before that.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Settings goes before FileUtils, because destroying it writes what is still pending, and the
    // next store takes its folder from the FileUtils instance set up here.
    void SetUp() override {
        char pattern[] = "/tmp/ek-settings-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir = std::string(made) + "/";
        Settings::destroyInstance();
        ek::FileUtils::destroyInstance();
        ek::FileUtils::getInstance().setWritablePath(dir);
        // Tests use the store from several threads, so the list is filled under a lock. The sink
        // holds a pointer to this fixture, which is why TearDown replaces it before the fixture is
        // gone.
        ek::setLogSink([this](const std::string& tag, const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.push_back(tag + ": " + line);
        });
    }

    void TearDown() override {
        // Closing the store can still write files and log lines, so it comes before the sink is
        // replaced and before the folder is removed.
        Settings::destroyInstance();
        ek::FileUtils::destroyInstance();
        ek::setLogSink({});
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    static Settings& store() { return Settings::getInstance(); }

    // Destroying writes pending changes and closes the files, so the new instance can only know
    // what is on disk. References to the old instance are invalid afterwards; use the one returned
    // here.
    static Settings& reopen() {
        Settings::destroyInstance();
        return Settings::getInstance();
    }

    bool logged(const std::string& fragment) {
        std::lock_guard<std::mutex> lock(logMutex);
        for (const std::string& line : logLines) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    // Counts lines where logged() only finds one. Tests use it to show that a case of damage is
    // reported once and not again by a later step.
    int logLinesWith(const std::string& fragment) {
        std::lock_guard<std::mutex> lock(logMutex);
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }

    // The names of the companion files are made by adding to this path: "-wal" for the log,
    // "-flush" for the flush file, ".corrupt" for a damaged file kept aside and ".salvage" for a
    // recovery's new file.
    std::string dbPath() const { return dir + "settings.db"; }

    std::string dir;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

// A key that was never written gives zero, false or an empty string, or the caller's default if
// there is one. Asking with a default must not store that default, which the last hasKey shows.
TEST_F(SettingsStoreTest, NeverWrittenKeysReadZeroOrTheDefault) {
    Settings& s = store();
    EXPECT_FALSE(s.hasKey("missing"));
    EXPECT_FALSE(s.getBoolForKey("missing"));
    EXPECT_EQ(s.getIntegerForKey("missing"), 0);
    EXPECT_EQ(s.getFloatForKey("missing"), 0.0f);
    EXPECT_EQ(s.getDoubleForKey("missing"), 0.0);
    EXPECT_EQ(s.getStringForKey("missing"), "");

    EXPECT_TRUE(s.getBoolForKey("missing", true));
    EXPECT_EQ(s.getIntegerForKey("missing", 42), 42);
    EXPECT_EQ(s.getFloatForKey("missing", 1.5f), 1.5f);
    EXPECT_EQ(s.getDoubleForKey("missing", 2.5), 2.5);
    EXPECT_EQ(s.getStringForKey("missing", "fallback"), "fallback");
    // Reads do not create keys.
    EXPECT_FALSE(s.hasKey("missing"));
}

TEST_F(SettingsStoreTest, PathIsSettingsDbInTheWritableFolder) {
    EXPECT_EQ(store().getPath(), dbPath());
    store().setIntegerForKey("k", 1);
    ASSERT_TRUE(store().flush());
    EXPECT_TRUE(fs::exists(dbPath()));
}

// One write and the answer of each getter to it, so the conversions between types can be read
// along a row.
struct ConversionCase {
    const char* name;
    std::function<void(Settings&)> write;
    bool asBool;
    int asInt;
    float asFloat;
    double asDouble;
    const char* asString;
};

// Called before and after a reopen with the same case, so a value converts alike whether it comes
// from memory or from the file. The last two reads pass a default that differs from the stored
// value and must not be returned.
void expectReads(Settings& s, const ConversionCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(s.hasKey("k"));
    EXPECT_EQ(s.getBoolForKey("k"), c.asBool);
    EXPECT_EQ(s.getIntegerForKey("k"), c.asInt);
    EXPECT_FLOAT_EQ(s.getFloatForKey("k"), c.asFloat);
    EXPECT_DOUBLE_EQ(s.getDoubleForKey("k"), c.asDouble);
    EXPECT_EQ(s.getStringForKey("k"), c.asString);
    // A stored value wins over any default.
    EXPECT_EQ(s.getIntegerForKey("k", 12345), c.asInt);
    EXPECT_EQ(s.getStringForKey("k", "default"), c.asString);
}

const std::vector<ConversionCase>& conversionCases() {
    // Reading as int cuts towards zero, so -3.9 gives -3, and clamps, so 5e9 gives INT_MAX. A
    // string gives its leading number, " 8 apples" being 8. The bool is not taken from the int:
    // -0.5 reads as 0 and yet as true. A float keeps its own short text, "0.1", though as a double
    // it has more digits.
    static const std::vector<ConversionCase> cases = {
        {"bool true", [](Settings& s) { s.setBoolForKey("k", true); }, true, 1, 1.0f, 1.0, "true"},
        {"bool false", [](Settings& s) { s.setBoolForKey("k", false); }, false, 0, 0.0f, 0.0, "false"},
        {"int 1", [](Settings& s) { s.setIntegerForKey("k", 1); }, true, 1, 1.0f, 1.0, "1"},
        {"int 0", [](Settings& s) { s.setIntegerForKey("k", 0); }, false, 0, 0.0f, 0.0, "0"},
        {"int -7", [](Settings& s) { s.setIntegerForKey("k", -7); }, true, -7, -7.0f, -7.0, "-7"},
        {"int max", [](Settings& s) { s.setIntegerForKey("k", INT_MAX); }, true, INT_MAX, 2147483647.0f,
         2147483647.0, "2147483647"},
        {"int min", [](Settings& s) { s.setIntegerForKey("k", INT_MIN); }, true, INT_MIN, -2147483648.0f,
         -2147483648.0, "-2147483648"},
        {"float 2.75", [](Settings& s) { s.setFloatForKey("k", 2.75f); }, true, 2, 2.75f, 2.75, "2.75"},
        {"float -0.5 truncates to 0", [](Settings& s) { s.setFloatForKey("k", -0.5f); }, true, 0, -0.5f, -0.5,
         "-0.5"},
        {"float 0.1 keeps its short text", [](Settings& s) { s.setFloatForKey("k", 0.1f); }, true, 0, 0.1f,
         static_cast<double>(0.1f), "0.1"},
        {"float 0.86", [](Settings& s) { s.setFloatForKey("k", 0.86f); }, true, 0, 0.86f,
         static_cast<double>(0.86f), "0.86"},
        {"double 3.9", [](Settings& s) { s.setDoubleForKey("k", 3.9); }, true, 3, 3.9f, 3.9, "3.9"},
        {"double -3.9", [](Settings& s) { s.setDoubleForKey("k", -3.9); }, true, -3, -3.9f, -3.9, "-3.9"},
        {"double beyond int clamps", [](Settings& s) { s.setDoubleForKey("k", 5e9); }, true, INT_MAX, 5e9f, 5e9,
         "5e+09"},
        {"string true", [](Settings& s) { s.setStringForKey("k", "true"); }, true, 0, 0.0f, 0.0, "true"},
        {"string false", [](Settings& s) { s.setStringForKey("k", "false"); }, false, 0, 0.0f, 0.0, "false"},
        {"string 12", [](Settings& s) { s.setStringForKey("k", "12"); }, true, 12, 12.0f, 12.0, "12"},
        {"string 0", [](Settings& s) { s.setStringForKey("k", "0"); }, false, 0, 0.0f, 0.0, "0"},
        {"string 3.5", [](Settings& s) { s.setStringForKey("k", "3.5"); }, true, 3, 3.5f, 3.5, "3.5"},
        {"string with leading number", [](Settings& s) { s.setStringForKey("k", " 8 apples"); }, true, 8, 8.0f,
         8.0, " 8 apples"},
        {"string abc", [](Settings& s) { s.setStringForKey("k", "abc"); }, false, 0, 0.0f, 0.0, "abc"},
        {"empty string", [](Settings& s) { s.setStringForKey("k", ""); }, false, 0, 0.0f, 0.0, ""},
    };
    return cases;
}

TEST_F(SettingsStoreTest, TypedReadsConvertBeforeAndAfterReopen) {
    for (const ConversionCase& c : conversionCases()) {
        c.write(store());
        expectReads(store(), c);
        ASSERT_TRUE(store().flush());
        expectReads(reopen(), c);
        // Removes the key so the next case cannot pass on the value or the type left by this one.
        store().deleteValueForKey("k");
    }
}

TEST_F(SettingsStoreTest, AWriteReplacesTheValueAndItsType) {
    Settings& s = store();
    s.setIntegerForKey("k", 5);
    s.setStringForKey("k", "x");
    // "x" holds no number, so the answer is 0. A 5 would mean that the old integer was still there
    // beside the new text.
    EXPECT_EQ(s.getIntegerForKey("k"), 0);
    EXPECT_EQ(s.getStringForKey("k"), "x");
    s.setBoolForKey("k", true);
    EXPECT_EQ(s.getIntegerForKey("k"), 1);
    EXPECT_EQ(s.getStringForKey("k"), "true");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(reopen().getStringForKey("k"), "true");
}

// A deleted key behaves like one never written: zero, or the caller's default. The delete has to
// reach the file as well, or the row flushed before it would be back after the reopen.
TEST_F(SettingsStoreTest, DeleteRemovesTheKeyNowAndAfterReopen) {
    Settings& s = store();
    s.setIntegerForKey("gone", 3);
    s.setIntegerForKey("kept", 4);
    ASSERT_TRUE(s.flush());

    s.deleteValueForKey("gone");
    EXPECT_FALSE(s.hasKey("gone"));
    EXPECT_EQ(s.getIntegerForKey("gone"), 0);
    EXPECT_EQ(s.getIntegerForKey("gone", 9), 9);
    s.deleteValueForKey("never-there");  // harmless
    ASSERT_TRUE(s.flush());

    Settings& again = reopen();
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_EQ(again.getIntegerForKey("kept"), 4);
}

TEST_F(SettingsStoreTest, DeleteThenWriteInOneBatchKeepsTheLastWrite) {
    Settings& s = store();
    s.setIntegerForKey("k", 1);
    ASSERT_TRUE(s.flush());
    // Delete and write of one key now wait for the same flush. Applying the writes first and the
    // deletes after them would lose "back".
    s.deleteValueForKey("k");
    s.setStringForKey("k", "back");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(reopen().getStringForKey("k"), "back");

    // The reverse order, with a key the file has never held. The delete must cancel the pending
    // write and not only look for a row to remove.
    store().setIntegerForKey("k2", 2);
    store().deleteValueForKey("k2");
    ASSERT_TRUE(store().flush());
    EXPECT_FALSE(reopen().hasKey("k2"));
}

TEST_F(SettingsStoreTest, AwkwardKeysAndStringsSurviveReopen) {
    // The length is given so the NUL stays inside the string. As a C string it would end after the
    // "a".
    const std::string withNul("a\0b", 3);
    // Quotes and a statement end in a key would change the SQL if it were pasted into the
    // statement text. Bound as a value, it is only bytes.
    const std::string sqlish = "x'); DROP TABLE settings; --";
    const std::string unicode = "Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93";
    // Takes up dozens of pages of 4096 bytes and is also more than one 128 KiB half of the flush
    // file, so this row cannot go the way of a small one.
    const std::string big(200000, 'z');
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {withNul, "value of nul key"}, {"nul value", withNul}, {sqlish, sqlish}, {unicode, unicode},
        {"big", big},  {"", "empty key"}, {"Phase%d_Type%d", "format-looking key"},
    };
    for (const auto& [key, value] : pairs) store().setStringForKey(key, value);
    ASSERT_TRUE(store().flush());
    Settings& s = reopen();
    for (const auto& [key, value] : pairs) EXPECT_EQ(s.getStringForKey(key), value);
    EXPECT_FALSE(s.hasKey("a"));  // the key with a NUL is not cut at the NUL
    EXPECT_FALSE(logged("damaged") || logged("corrupt"));
}

// Numbers at the edges pass their row checks: none is taken for damage.
TEST_F(SettingsStoreTest, EdgeNumbersReopenWithoutBeingTakenForDamage) {
    // These values are easy to change on the way to the file and back: a sign on zero, infinities,
    // a value that is no number, and the ends of the ranges. If the check of a row were worked out
    // from other bytes than those stored, the row would be dropped as damaged.
    const struct {
        const char* key;
        double value;
        bool asFloat;
    } cases[] = {
        {"negative zero", -0.0, false},  {"negative zero float", -0.0, true},
        {"infinity", HUGE_VAL, false},   {"minus infinity float", -HUGE_VAL, true},
        {"not a number", NAN, false},    {"not a number float", NAN, true},
        {"largest", 1.7976931348623157e308, false}, {"smallest float", 1.4e-45, true},
        {"two", 2.0, false},
    };
    for (const auto& c : cases) {
        if (c.asFloat) {
            store().setFloatForKey(c.key, static_cast<float>(c.value));
        } else {
            store().setDoubleForKey(c.key, c.value);
        }
    }
    store().setIntegerForKey("int min", INT_MIN);
    store().setIntegerForKey("int max", INT_MAX);
    Settings& s = reopen();
    for (const auto& c : cases) {
        EXPECT_TRUE(s.hasKey(c.key)) << c.key;
        // NaN is not equal to itself, so for those rows only the presence of the key is checked.
        if (!std::isnan(c.value)) {
            // A value written as float is narrowed first, so the expected number goes through the
            // same cast.
            EXPECT_EQ(s.getDoubleForKey(c.key), c.asFloat ? static_cast<float>(c.value) : c.value) << c.key;
        }
    }
    EXPECT_EQ(s.getIntegerForKey("int min"), INT_MIN);
    EXPECT_EQ(s.getIntegerForKey("int max"), INT_MAX);
    EXPECT_FALSE(logged("damaged") || logged("corrupt"));
}

// No flush is called here: destroying the instance has to write what is pending. The float is
// compared exactly, because it must come back as the same value and not merely close to it.
TEST_F(SettingsStoreTest, DestroyInstanceFlushesPendingWrites) {
    store().setIntegerForKey("unflushed", 17);
    store().setFloatForKey("f", 0.86f);
    Settings& s = reopen();
    EXPECT_EQ(s.getIntegerForKey("unflushed"), 17);
    EXPECT_EQ(s.getFloatForKey("f"), 0.86f);
}

// The path is taken from FileUtils when the store opens, so the folder is changed while no
// instance exists. The new folder starts with an empty store and the old file stays where it was.
TEST_F(SettingsStoreTest, ReopenFollowsTheWritableFolder) {
    store().setIntegerForKey("where", 1);
    Settings::destroyInstance();
    const std::string other = dir + "other/";
    ek::FileUtils::getInstance().setWritablePath(other);
    EXPECT_EQ(store().getPath(), other + "settings.db");
    EXPECT_FALSE(store().hasKey("where"));
}

TEST_F(SettingsStoreTest, FlushWithNothingPendingWritesNothing) {
    store().setIntegerForKey("k", 1);
    ASSERT_TRUE(store().flush());
    // flush() may return while the database has not taken the write yet. Without this wait the log
    // could still grow after its size is read, and the comparison below would fail by chance.
    ASSERT_TRUE(store().waitUntilStored());
    const auto walSize = fs::file_size(dbPath() + "-wal");
    const auto dbSize = fs::file_size(dbPath());
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(store().flush());
    EXPECT_TRUE(store().waitUntilStored());
    EXPECT_EQ(fs::file_size(dbPath() + "-wal"), walSize);
    EXPECT_EQ(fs::file_size(dbPath()), dbSize);
}

// The child writes and flushes, writes more without flushing, then dies without any clean-up.
TEST_F(SettingsStoreTest, ProcessExitLosesOnlyUnflushedWrites) {
    // An SQLite connection must not be carried over a fork, so the parent closes its own first.
    Settings::destroyInstance();  // the child opens its own connection
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings& s = Settings::getInstance();
        s.setIntegerForKey("a", 1);
        s.setStringForKey("s", "flushed");
        s.setBoolForKey("deleteMe", true);
        // _exit runs no destructors or exit handlers, so nothing can flush on the way out. The
        // codes tell the parent what went wrong; 0 means the flush was made and the later writes
        // were not.
        if (!s.flush()) _exit(2);
        s.setIntegerForKey("a", 99);
        s.setIntegerForKey("b", 2);
        s.deleteValueForKey("deleteMe");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    Settings& s = store();
    EXPECT_EQ(s.getIntegerForKey("a"), 1);
    EXPECT_EQ(s.getStringForKey("s"), "flushed");
    // The delete was not flushed either, so the key is back with its flushed value.
    EXPECT_TRUE(s.getBoolForKey("deleteMe"));
    EXPECT_FALSE(s.hasKey("b"));
    s.setIntegerForKey("after", 5);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(reopen().getIntegerForKey("after"), 5);
    EXPECT_FALSE(logged("corrupt"));
}

// SIGKILL while the child flushes as fast as it can: every flush is all or nothing, and every flush
// the child reported as done is there. Each flush writes a first and a last key around a batch, so a
// kill inside a flush that is not one transaction shows as a mismatch.
TEST_F(SettingsStoreTest, KillDuringFlushesKeepsEveryReportedFlushWhole) {
    // A round has 22 writes in one flush: the first key, these 20 and the last key. Only a flush
    // that is stored as one unit can keep them together.
    constexpr int kBatch = 20;
    const auto batchKey = [](int round, int j) { return "key" + std::to_string(round) + "_" + std::to_string(j); };
    Settings::destroyInstance();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Settings& s = Settings::getInstance();
        for (int i = 0;; ++i) {
            s.setIntegerForKey("a_first", i);
            // The length follows the round, 105 characters in round 5, so a value from another
            // round or a cut one does not compare equal.
            for (int j = 0; j < kBatch; ++j) s.setStringForKey(batchKey(i, j), std::string(100 + i % 300, 'v'));
            s.setIntegerForKey("z_last", i);
            if (!s.flush()) _exit(2);
            // The number is sent after flush() has returned true, so whatever the parent reads has
            // been acknowledged as durable.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
    }
    // With the parent's own write end closed, read returns 0 when the child dies early. Left open,
    // it would keep the pipe alive and the loop would wait for ever.
    close(fds[1]);
    int reported = -1;
    int value = 0;
    // Stops at round 300 although the child goes on. Rounds finished after that may sit unread in
    // the pipe, so the last round in the store can be later than the one reported, but not
    // earlier.
    while (reported < 300 && read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        reported = value;
    }
    ASSERT_TRUE(killAndReap(child)) << "the child ended on its own";
    close(fds[0]);
    ASSERT_GE(reported, 300);

    Settings& s = store();
    ASSERT_TRUE(s.hasKey("z_last"));
    const int last = s.getIntegerForKey("z_last");
    EXPECT_EQ(s.getIntegerForKey("a_first"), last);
    EXPECT_GE(last, reported);
    for (int i = 0; i <= last; ++i) {
        for (int j = 0; j < kBatch; ++j) {
            ASSERT_EQ(s.getStringForKey(batchKey(i, j)), std::string(100 + i % 300, 'v')) << i << "_" << j;
        }
    }
    // The round after the last one may have been cut by the kill. None of its keys may show, or
    // part of a flush would have been kept.
    for (int j = 0; j < kBatch; ++j) EXPECT_FALSE(s.hasKey(batchKey(last + 1, j))) << j;
    EXPECT_FALSE(logged("corrupt"));
    EXPECT_FALSE(logged("damaged"));  // a flush the kill tore is no damage
    s.setIntegerForKey("after", 1);
    EXPECT_TRUE(s.flush());
}

TEST_F(SettingsStoreTest, ThreadsWritingAndReadingStayConsistent) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 400;
    Settings& s = store();
    std::vector<std::thread> threads;
    // One counter a thread, so the threads need no lock among themselves. The totals are checked
    // after the join, on the test's own thread.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&s, &failures, t] {
            for (int i = 0; i < kRounds; ++i) {
                const std::string own = "t" + std::to_string(t) + "_" + std::to_string(i);
                // The value is different for each thread and round: thread 3 writes 43 in round 5.
                // A value that landed under another key would be noticed.
                s.setIntegerForKey(own, i * kThreads + t);
                if (s.getIntegerForKey(own) != i * kThreads + t) ++failures[t];
                s.setIntegerForKey("shared", t);
                const int shared = s.getIntegerForKey("shared");
                // Another thread may write between this thread's write and read, so any thread
                // number is right, but nothing outside 0 to 7.
                if (shared < 0 || shared >= kThreads) ++failures[t];
                // Thread 2 writes "ccc". Whichever thread's text is read, its characters must be
                // equal; a mix of two writes would have different ones.
                s.setStringForKey("sharedText", std::string(static_cast<std::size_t>(t + 1), 'a' + t));
                const std::string text = s.getStringForKey("sharedText");
                if (text.empty() || text != std::string(text.size(), text[0])) ++failures[t];
                // Comes to ten flushes a thread, spread over the run, so flushes overlap with the
                // reads and writes of the other threads.
                if (i % 40 == 0 && !s.flush()) ++failures[t];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
    ASSERT_TRUE(s.flush());

    Settings& again = reopen();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_EQ(again.getIntegerForKey("t" + std::to_string(t) + "_" + std::to_string(i)), i * kThreads + t);
        }
    }
    EXPECT_GE(again.getIntegerForKey("shared"), 0);
    EXPECT_LT(again.getIntegerForKey("shared"), kThreads);
}

// What another connection finds in the file once the store has put every flush in it.
std::string onDisk(const std::string& path, const std::string& key) {
    // The store fills the database after flush() has returned, so reading without this wait could
    // find an older state. It also means that calling this opens the singleton if there is none.
    EXPECT_TRUE(Settings::getInstance().waitUntilStored());
    sqlite3* db = nullptr;
    // Differs from an empty string, so a row with empty text is not mistaken for a missing one.
    std::string value = "<absent>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &select, nullptr) ==
            SQLITE_OK) {
            // The length comes from the key, so one with a NUL inside is looked up whole. The
            // bytes are not copied, which is fine as key outlives the statement.
            sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) {
                // SQLite gives a number as text here, so an integer 1 compares as "1" and one
                // function serves all types.
                const unsigned char* text = sqlite3_column_text(select, 0);
                value = text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        // Finalizing and closing accept null, so they can run on the failure paths too. The handle
        // needs closing even when the open failed.
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

// Inside a group flush() returns true but writes nothing; the pending changes go out together when
// the outermost group ends. That makes the writes of several calls, each with its own flush, one
// unit.
TEST_F(SettingsStoreTest, AFlushGroupWritesOnceWhenTheOutermostGroupEnds) {
    Settings& s = store();
    s.setIntegerForKey("before", 1);
    ASSERT_TRUE(s.flush());

    s.beginFlushGroup();
    s.setIntegerForKey("outer", 2);
    EXPECT_TRUE(s.flush());
    {
        // Ends at the closing brace by its destructor. The outer group is still open then, so this
        // end writes nothing either.
        const Settings::FlushGroup inner(s);
        s.setIntegerForKey("inner", 3);
        s.deleteValueForKey("before");
        EXPECT_TRUE(s.flush());
    }
    // Reads see the group's writes; the file has none of them yet.
    EXPECT_EQ(s.getIntegerForKey("inner"), 3);
    EXPECT_FALSE(s.hasKey("before"));
    EXPECT_EQ(onDisk(dbPath(), "outer"), "<absent>");
    EXPECT_EQ(onDisk(dbPath(), "inner"), "<absent>");
    EXPECT_EQ(onDisk(dbPath(), "before"), "1");

    // Ends the outer group and writes the three changes at once, the delete of "before" among
    // them.
    EXPECT_TRUE(s.endFlushGroup());
    EXPECT_EQ(onDisk(dbPath(), "outer"), "2");
    EXPECT_EQ(onDisk(dbPath(), "inner"), "3");
    EXPECT_EQ(onDisk(dbPath(), "before"), "<absent>");

    // Flushes after the group are plain ones again, and an unmatched end is one too.
    s.setIntegerForKey("after", 4);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(onDisk(dbPath(), "after"), "4");
    s.setIntegerForKey("stray", 5);
    EXPECT_TRUE(s.endFlushGroup());
    EXPECT_EQ(onDisk(dbPath(), "stray"), "5");
}

// The flush hook runs once for each flush that made writes durable, with the lock free (it may read
// the store), and the file then holds every write so far.
TEST_F(SettingsStoreTest, TheFlushHookRunsAfterEachFlushThatWroteSomething) {
    Settings& s = store();
    std::vector<std::string> seen;
    // Records the value in memory and the one in the file side by side. Reading the store and
    // waiting for it from inside the hook would hang if the hook ran with the store's lock held.
    s.setFlushHook([&] {
        EXPECT_TRUE(s.waitUntilStored());
        seen.push_back(std::to_string(s.getIntegerForKey("k")) + "/" + onDisk(dbPath(), "k"));
    });
    EXPECT_TRUE(s.flush());  // nothing pending
    s.setIntegerForKey("k", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(s.flush());
    {
        const Settings::FlushGroup outer(s);
        s.setIntegerForKey("k", 2);
        EXPECT_TRUE(s.flush());
        {
            const Settings::FlushGroup inner(s);
            s.setIntegerForKey("k", 3);
        }
        // Of the two flushes before the group, only the one that had something to write ran the
        // hook. The flush and the inner group's end have added nothing.
        EXPECT_EQ(seen.size(), 1u);  // nothing inside the group
    }
    s.deleteValueForKey("k");
    EXPECT_TRUE(s.endFlushGroup());  // an end without a begin is a plain flush
    // The hook refers to seen, so it must be gone before this test's variables are. The write of 4
    // that follows adds no entry, which shows it was removed.
    s.setFlushHook(nullptr);
    s.setIntegerForKey("k", 4);
    EXPECT_TRUE(s.flush());
    // One entry for the first write, one for the whole group with its final value 3, and one for
    // the delete, where memory reads 0 and the row is absent.
    EXPECT_EQ(seen, (std::vector<std::string>{"1/1", "3/3", "0/<absent>"}));
}

// The Java part's thread keeps flushing while the engine thread holds a group open.
TEST_F(SettingsStoreTest, OtherThreadsFlushAsUsualWhileAGroupIsOpen) {
    Settings& s = store();
    // Stays open until the test ends, so nothing this thread writes under it may reach the file
    // before that.
    const Settings::FlushGroup group(s);
    s.setIntegerForKey("grouped", 1);
    s.setIntegerForKey("both", 1);
    std::thread java([&s] {
        const Settings::FlushGroup own(s);  // another thread's group groups nothing
        s.setIntegerForKey("java", 2);
        // This thread writes the key after the grouping thread did. The file gets the later value,
        // 2, while "grouped", changed by the grouping thread alone, stays out.
        s.setIntegerForKey("both", 2);
        EXPECT_TRUE(s.flush());
    });
    java.join();
    EXPECT_EQ(onDisk(dbPath(), "java"), "2");
    EXPECT_EQ(onDisk(dbPath(), "both"), "2");
    EXPECT_EQ(onDisk(dbPath(), "grouped"), "<absent>");
    EXPECT_EQ(s.getIntegerForKey("both"), 2);
    // The other thread's flush has not ended this thread's group: a flush here is still only put
    // off.
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(onDisk(dbPath(), "grouped"), "<absent>");
}

// The group is never ended. Closing the store writes its changes all the same, so a forgotten end
// loses nothing on a normal shutdown, unlike a kill.
TEST_F(SettingsStoreTest, DestroyInstanceWritesAGroupLeftOpen) {
    store().beginFlushGroup();
    store().setIntegerForKey("k", 9);
    EXPECT_EQ(reopen().getIntegerForKey("k"), 9);
}

// Killed inside a group: none of the group's writes are kept, everything flushed before it is.
TEST_F(SettingsStoreTest, KillInsideAFlushGroupKeepsNoneOfItsWrites) {
    Settings::destroyInstance();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Settings& s = Settings::getInstance();
        s.setIntegerForKey("before", 1);
        if (!s.flush()) _exit(2);
        // Has no matching end. The flush calls in the loop return true but stay inside the group,
        // so the kill finds more than 500 acknowledged but unwritten changes.
        s.beginFlushGroup();
        for (int i = 0;; ++i) {
            s.setIntegerForKey("grouped" + std::to_string(i), i);
            if (!s.flush()) _exit(2);
            // Reports once, at 500, and goes on writing. The parent can therefore kill the child
            // while the group is certainly open.
            if (i == 500 && write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
    }
    close(fds[1]);
    int value = 0;
    ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
    ASSERT_TRUE(killAndReap(child));
    close(fds[0]);

    Settings& s = store();
    EXPECT_EQ(s.getIntegerForKey("before"), 1);
    EXPECT_FALSE(s.hasKey("grouped0"));
    EXPECT_FALSE(s.hasKey("grouped500"));
}

TEST_F(SettingsStoreTest, GarbageFileIsMovedAsideAndTheStoreStartsFresh) {
    // Longer than one 4096-byte page, so the file has the size of a database but no header that
    // SQLite accepts.
    const std::string garbage = "this is not a database, just some bytes" + std::string(5000, '\x7f');
    {
        std::ofstream out(dbPath(), std::ios::binary);
        out << garbage;
    }
    // The first call opens the store: it finds the file unreadable, moves it aside and starts an
    // empty one. The rest of the test shows that the new store is durable and that the old bytes
    // are kept unchanged.
    Settings& s = store();
    EXPECT_FALSE(s.hasKey("anything"));
    s.setIntegerForKey("fresh", 7);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(logged("corrupt"));
    EXPECT_EQ(reopen().getIntegerForKey("fresh"), 7);

    std::ifstream in(dbPath() + ".corrupt", std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
}

TEST_F(SettingsStoreTest, DamagedPagesAreMovedAsideAndTheStoreStaysUsable) {
    for (int i = 0; i < 2000; ++i) store().setStringForKey("key" + std::to_string(i), std::string(60, 'q'));
    Settings::destroyInstance();
    const auto size = fs::file_size(dbPath());
    // The junk below covers bytes 16384 to 49151, the fifth to the twelfth page. The file must be
    // longer than that, or the write would add pages to it instead of damaging some.
    ASSERT_GT(size, 16u * 4096u);
    {
        // Smash a run of pages in the middle; the header page stays valid.
        std::fstream f(dbPath(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(4 * 4096));
        const std::string junk(8 * 4096, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    Settings& s = store();
    EXPECT_TRUE(logged("corrupt"));
    EXPECT_TRUE(fs::exists(dbPath() + ".corrupt"));
    s.setIntegerForKey("fresh", 7);
    EXPECT_TRUE(s.flush());
    Settings& again = reopen();
    EXPECT_EQ(again.getIntegerForKey("fresh"), 7);
    // The first open must leave a complete new file behind, so that this second one has nothing to
    // complain about.
    EXPECT_FALSE(logged("cannot open"));
}

TEST_F(SettingsStoreTest, RowsRecoveredFromADamagedStoreAreWrittenToTheFreshOne) {
    const int kKeys = 2000;
    for (int i = 0; i < kKeys; ++i)
        store().setStringForKey("key" + std::to_string(i), "value " + std::to_string(i));
    Settings::destroyInstance();
    {
        // One page near the end: the scan reads the rows before it, then fails.
        std::fstream f(dbPath(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(dbPath()) - 3 * 4096));
        const std::string junk(4096, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    std::vector<int> recovered;
    // Which rows survive depends on where they lay in the file, so the test notes the ones that
    // did and does not expect fixed keys.
    for (int i = 0; i < kKeys; ++i) {
        if (store().hasKey("key" + std::to_string(i))) recovered.push_back(i);
    }
    ASSERT_TRUE(logged("corrupt"));
    ASSERT_FALSE(recovered.empty());

    // Nothing was written since the open: the recovered rows must already be in the new file.
    Settings& again = reopen();
    for (int i : recovered) {
        EXPECT_EQ(again.getStringForKey("key" + std::to_string(i)), "value " + std::to_string(i)) << i;
    }
}

// Damage done to a closed store file of `pages` pages of 4096 bytes.
struct Damage {
    const char* name;
    // Gets the open file and its size. The store must be closed by then, so that the rows are in
    // the file itself and not in its log.
    std::function<void(std::fstream&, std::uintmax_t size)> apply;
    int atLeastKept;  // of 2000 rows
};

// The first byte of a table leaf page (0x0A) in the file, from page `fromPage` (1-based) on.
std::streamoff leafPageAtOrAfter(std::fstream& f, std::uintmax_t size, std::uintmax_t fromPage) {
    // Page numbers start at 1, so page p begins at (p - 1) * 4096. The table has no rowid, and
    // SQLite keeps the rows of such a table in index pages, whose leaves begin with 0x0A. The
    // answer is -1 if none is found, which callers check before they flip a byte there.
    for (std::uintmax_t page = fromPage; page * 4096 < size; ++page) {
        f.seekg(static_cast<std::streamoff>((page - 1) * 4096));
        if (f.get() == 0x0A) return static_cast<std::streamoff>((page - 1) * 4096);
    }
    return -1;
}

void flipByte(std::fstream& f, std::streamoff at) {
    f.seekg(at);
    const char old = static_cast<char>(f.get());
    // Reading moved the position one byte on, and a file stream needs a seek between reading and
    // writing anyway. Turning over the eight bits means the byte written always differs from the
    // old one.
    f.seekp(at);
    f.put(static_cast<char>(old ^ 0xFF));
}

TEST_F(SettingsStoreTest, RecoveryReadsOnPastDamagedPages) {
    // The tail of 50 characters makes the rows long enough to fill many pages, so that losing one
    // page costs only a small share of the 2000 rows.
    const auto valueOf = [](int i) { return "value " + std::to_string(i) + std::string(50, 'q'); };
    const std::vector<Damage> damages = {
        {"one leaf page's type flipped",
         [](std::fstream& f, std::uintmax_t size) {
             // Starts at the middle of the file: with 60 pages the search begins at page 30 and
             // takes the first leaf it meets.
             const std::streamoff leaf = leafPageAtOrAfter(f, size, size / 4096 / 2);
             ASSERT_GE(leaf, 0);
             flipByte(f, leaf);
         },
         1900},
        {"three leaf pages flipped",
         [](std::fstream& f, std::uintmax_t size) {
             // Starts the search at a quarter, a half and three quarters of the file, so the
             // damaged pages lie apart. Recovery has to go on after the first and second of them.
             for (std::uintmax_t at : {size / 4096 / 4, size / 4096 / 2, size / 4096 * 3 / 4}) {
                 const std::streamoff leaf = leafPageAtOrAfter(f, size, at);
                 ASSERT_GE(leaf, 0);
                 // The count takes two bytes, high byte first. A page holds far fewer than 256 of
                 // these rows, so the high byte goes from 0x00 to 0xFF and the page claims at
                 // least 65280 of them.
                 flipByte(f, leaf + 3);  // its cell count
             }
         },
         1750},
        {"the first table page flipped",
         [](std::fstream& f, std::uintmax_t size) {
             const std::streamoff leaf = leafPageAtOrAfter(f, size, 2);
             ASSERT_GE(leaf, 0);
             flipByte(f, leaf);
         },
         1900},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Settings::destroyInstance();
        // Clears the files of the round before, above all its .corrupt file, which would otherwise
        // satisfy the check below. The store must be closed first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int i = 0; i < 2000; ++i) store().setStringForKey("key" + std::to_string(i), valueOf(i));
        Settings::destroyInstance();
        const auto size = fs::file_size(dbPath());
        {
            std::fstream f(dbPath(), std::ios::in | std::ios::out | std::ios::binary);
            damage.apply(f, size);
        }
        logLines.clear();
        int kept = 0;
        for (int i = 0; i < 2000; ++i) {
            const std::string key = "key" + std::to_string(i);
            if (!store().hasKey(key)) continue;
            ++kept;
            // A recovered row must also have the right value. A key with the wrong text would be
            // worse than a missing one.
            ASSERT_EQ(store().getStringForKey(key), valueOf(i)) << key;
        }
        // The lower bound allows for the rows on the damaged pages and no more than a few others.
        // The upper bound shows that the damage did hit rows, so that recovery was really put to
        // work.
        EXPECT_GE(kept, damage.atLeastKept);
        EXPECT_LT(kept, 2000);
        EXPECT_TRUE(logged("corrupt"));
        EXPECT_TRUE(fs::exists(dbPath() + ".corrupt"));
        // The rows are in the new file, not only in memory.
        Settings& again = reopen();
        int keptAfterReopen = 0;
        for (int i = 0; i < 2000; ++i) keptAfterReopen += again.hasKey("key" + std::to_string(i)) ? 1 : 0;
        EXPECT_EQ(keptAfterReopen, kept);
    }
}

TEST_F(SettingsStoreTest, AFileTruncatedToZeroBytesIsReportedAsDamage) {
    store().setIntegerForKey("k", 1);
    Settings::destroyInstance();
    // SQLite takes an empty file for a new database and opens it without an error. The store has
    // to notice the size itself, or the loss would go unreported.
    fs::resize_file(dbPath(), 0);
    Settings& s = store();
    EXPECT_FALSE(s.hasKey("k"));
    EXPECT_TRUE(logged("damaged"));
    EXPECT_TRUE(logged("0 bytes"));
    s.setIntegerForKey("fresh", 2);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(reopen().getIntegerForKey("fresh"), 2);

    // A store that is new is not damaged.
    Settings::destroyInstance();
    logLines.clear();
    // The counterpart: a folder with no file at all is a first start, and must not be logged as
    // damage.
    ek::FileUtils::getInstance().setWritablePath(dir + "new/");
    store().setIntegerForKey("k", 1);
    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(logged("damaged"));
}

TEST_F(SettingsStoreTest, ATruncatedFileKeepsTheRowsBeforeTheCut) {
    for (int i = 0; i < 2000; ++i) store().setStringForKey("key" + std::to_string(i), std::string(60, 'q'));
    Settings::destroyInstance();
    // Keeps six tenths of the bytes, and the cut may fall inside a page. At least half of the rows
    // must survive, which leaves room for rows that lie behind the cut.
    fs::resize_file(dbPath(), fs::file_size(dbPath()) * 6 / 10);
    int kept = 0;
    for (int i = 0; i < 2000; ++i) kept += store().hasKey("key" + std::to_string(i)) ? 1 : 0;
    EXPECT_TRUE(logged("corrupt"));
    EXPECT_GE(kept, 1000);
}

// A store of 2000 rows whose file has one unreadable page; returns the damaged file's bytes.
std::string writeDamagedStore(const std::string& path) {
    for (int i = 0; i < 2000; ++i)
        Settings::getInstance().setStringForKey("key" + std::to_string(i), std::string(60, 'q'));
    // Closing puts the rows into the database file, so the flip below damages the copy that counts
    // and no log can make up for it.
    Settings::destroyInstance();
    const auto size = fs::file_size(path);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        flipByte(f, leafPageAtOrAfter(f, size, size / 4096 / 2));
    }
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Counts keys and does not look at values, so two recoveries of the same damaged bytes can be
// compared by one number.
int keysKept(Settings& s) {
    int kept = 0;
    for (int i = 0; i < 2000; ++i) kept += s.hasKey("key" + std::to_string(i)) ? 1 : 0;
    return kept;
}

// Gives an empty string when the file cannot be opened, so callers that need content check its
// size or what they find in it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What a recovery killed after saving the rows leaves: the damaged file and the complete new one.
TEST_F(SettingsStoreTest, ACompleteSalvageLeftByAKilledRecoveryIsPutInPlace) {
    const std::string garbage = "not a database" + std::string(5000, '\x7f');
    writeFile(dbPath(), garbage);
    {
        sqlite3* db = nullptr;
        // dbPath() returns a new string, so append() changes only that one. The file is made with
        // SQLite directly, because the store must first meet it in the open below.
        ASSERT_EQ(sqlite3_open(dbPath().append(".salvage").c_str(), &db), SQLITE_OK);
        // The row is a finished integer in a complete table, type code 2 as the store itself
        // writes for integers. This table has no crc column, so a salvage file without row checks
        // must be accepted too.
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                         "WITHOUT ROWID; INSERT INTO settings VALUES('saved', 2, 41)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    // The open has to prefer the complete salvage to reading the damaged file again: the salvage
    // becomes the store, the garbage goes to .corrupt, and no .salvage file stays.
    Settings& s = store();
    EXPECT_EQ(s.getIntegerForKey("saved"), 41);
    EXPECT_FALSE(fs::exists(dbPath() + ".salvage"));
    std::ifstream in(dbPath() + ".corrupt", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), garbage);
    s.setIntegerForKey("after", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(reopen().getIntegerForKey("saved"), 41);
    EXPECT_FALSE(logged("cannot"));
}

// Killed while the new file was written: it is dropped and the damaged file is read again.
TEST_F(SettingsStoreTest, AnUnfinishedSalvageIsDroppedAndTheDamagedFileReadAgain) {
    // The damaged bytes are kept in memory, so each round starts from exactly the same file after
    // the open has replaced it.
    const std::string damaged = writeDamagedStore(dbPath());
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } leftovers[] = {
        {"garbage", [](const std::string& p) { writeFile(p, "half a page" + std::string(3000, '\1')); }},
        {"an empty database",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "PRAGMA user_version=3", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"an empty file", [](const std::string& p) { writeFile(p, ""); }},
    };
    int uninterrupted = -1;
    for (const auto& leftover : leftovers) {
        SCOPED_TRACE(leftover.name);
        Settings::destroyInstance();
        for (const char* suffix : {"", "-wal", "-shm", ".corrupt", ".salvage"}) fs::remove(dbPath() + suffix);
        writeFile(dbPath(), damaged);
        leftover.make(dbPath() + ".salvage");
        const int kept = keysKept(store());
        EXPECT_GT(kept, 1900);
        // The first round sets the count, and the others must match it: what kind of leftover was
        // there may not change how many rows are recovered.
        if (uninterrupted < 0) uninterrupted = kept;
        EXPECT_EQ(kept, uninterrupted);
        EXPECT_FALSE(fs::exists(dbPath() + ".salvage"));
        EXPECT_EQ(keysKept(reopen()), kept);
    }
}

// SIGKILL at moments spread over the recovering open: the next open always ends with every row
// that an uninterrupted recovery keeps.
TEST_F(SettingsStoreTest, KillDuringTheRecoveringOpenNeverLosesTheSalvage) {
    const std::string damaged = writeDamagedStore(dbPath());
    // Closes the store and clears the files of the last round before it puts the damaged bytes
    // back. A .corrupt or .salvage file from an earlier kill would let the next open start from a
    // later stage.
    const auto restoreDamaged = [&] {
        Settings::destroyInstance();
        for (const char* suffix :
             {"", "-wal", "-shm", ".corrupt", ".corrupt-wal", ".salvage", ".salvage-journal"})
            fs::remove(dbPath() + suffix);
        writeFile(dbPath(), damaged);
    };
    restoreDamaged();
    const auto start = std::chrono::steady_clock::now();
    // Measures a recovery that runs to its end. Its duration spreads the kills and its row count
    // is what each later open must reach.
    const int uninterrupted = keysKept(store());
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_GT(uninterrupted, 1900);

    constexpr int kKills = 10;
    // Eleven kills, from right at the start to the full measured time. If recovery took 50 ms,
    // round 3 would kill after 15 ms.
    for (int k = 0; k <= kKills; ++k) {
        restoreDamaged();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            const char go = 1;
            // Sent just before the open, so the parent's wait starts at about the same moment as
            // the recovery.
            if (write(fds[1], &go, 1) != 1) _exit(3);
            Settings::getInstance();
            // Keeps the child alive when its recovery has finished, so that the signal is what
            // ends it, as killAndReap requires.
            for (;;) pause();
        }
        close(fds[1]);
        char go = 0;
        ASSERT_EQ(read(fds[0], &go, 1), 1);
        close(fds[0]);
        std::this_thread::sleep_for(took * k / kKills);
        ASSERT_TRUE(killAndReap(child));
        // The parent's open finds whatever stage the kill left: the damaged file alone, part of a
        // salvage, a complete one, or the finished store. The row count has to be the same for
        // them all.
        EXPECT_EQ(keysKept(store()), uninterrupted) << "kill " << k << " of " << kKills;
    }
}

// A plain file stands where a parent folder is needed, so the store's folder cannot be made. Reads
// and writes go on in memory, and the failing flush tells the caller that nothing will outlast the
// process.
TEST_F(SettingsStoreTest, UnusableFolderKeepsWorkingInMemory) {
    {
        std::ofstream blocker(dir + "blocker");
        blocker << "a file where a folder should be";
    }
    ek::FileUtils::getInstance().setWritablePath(dir + "blocker/sub/");
    Settings& s = store();
    s.setIntegerForKey("k", 3);
    s.setStringForKey("t", "text");
    EXPECT_EQ(s.getIntegerForKey("k"), 3);
    EXPECT_EQ(s.getStringForKey("t"), "text");
    EXPECT_FALSE(s.flush());  // not durable, and says so
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getIntegerForKey("k"), 3);
    EXPECT_TRUE(logged("memory only"));
}

// The files a killed process leaves: the database (holding what a first session's close put in it)
// and its log, copied while a second session is open (every flush of it in the log, nothing
// checkpointed yet), then the log damaged. A damaged log is logged as damage once and every commit it
// holds is kept; one whose header cannot be read at all keeps what the database holds. A torn end
// (what a crash leaves) is no damage and keeps every commit before it. The next open finds no damage,
// is not memory-only, and keeps what is written after.
TEST_F(SettingsStoreTest, ADamagedLogIsLoggedAsDamageAndItsCommitsAreKept) {
    constexpr int kBase = 10;  // in the database file
    constexpr int kKeys = 40;  // in the log only
    // One letter repeated 200 times, chosen by the row, so a page restored with the wrong content
    // would not read back as the right value.
    const auto value = [](int i) { return std::string(200, static_cast<char>('a' + i % 26)); };
    {
        // The first session only fills the database file: closing the store moves its log into it.
        // These rows must survive even when the log is useless.
        Settings& s = store();
        for (int i = 0; i < kBase; ++i) s.setStringForKey("base" + std::to_string(i), value(i));
        ASSERT_TRUE(s.flush());
    }
    Settings::destroyInstance();
    {
        Settings& s = store();
        for (int i = 0; i < kKeys; ++i) {
            s.setStringForKey("key" + std::to_string(i), value(i));
            ASSERT_TRUE(s.flush());
            // Waiting after each flush keeps the store from joining several into one commit. The
            // log then has at least one frame for each key, and cutting the last frame costs
            // exactly one key.
            ASSERT_TRUE(s.waitUntilStored());  // one commit in the log per flush
        }
    }
    // As a kill leaves them: copied while the store is open.
    const std::string left = dir + "left/";
    fs::create_directories(left);
    fs::copy_file(dbPath(), left + "settings.db");
    fs::copy_file(dbPath() + "-wal", left + "settings.db-wal");
    // The originals are no longer needed: each case works on a copy of the two files in left, so
    // the damage of one case does not carry over.
    Settings::destroyInstance();
    const std::string copy = dir + "copy/";
    enum class Harm { Flip, Truncate, Zero, Random, RandomLog, Version };
    // damage says whether the store must report the log, and keysKept how many of the 40 keys it
    // must still give. The torn end is the one case with no report: it loses the last commit, so
    // 39 are left.
    struct Case {
        const char* name;
        Harm harm;
        long offset;  // from the start of the log; negative: from its end
        bool damage;
        int keysKept;  // of the log's
    };
    // The page size is 4096: the header is 32 bytes, each frame 24 + 4096.
    const Case cases[] = {
        {"page data of the second frame", Harm::Flip, 32 + 4120 + 24 + 100, true, kKeys},
        {"checksum of the third frame", Harm::Flip, 32 + 2 * 4120 + 17, true, kKeys},
        {"header checksum", Harm::Flip, 25, true, kKeys},
        {"header salt", Harm::Flip, 17, true, kKeys},
        {"magic, first byte", Harm::Flip, 0, true, kKeys},
        {"magic, last byte", Harm::Flip, 3, true, kKeys},
        {"version, byte 4", Harm::Flip, 4, true, kKeys},
        {"version, byte 5", Harm::Flip, 5, true, kKeys},
        {"version, byte 6", Harm::Flip, 6, true, kKeys},
        {"version, byte 7", Harm::Flip, 7, true, kKeys},
        {"page size, byte 8", Harm::Flip, 8, true, kKeys},
        {"page size, byte 10", Harm::Flip, 10, true, kKeys},
        {"page size, byte 11", Harm::Flip, 11, true, kKeys},
        {"header zeroed", Harm::Zero, 0, true, kKeys},
        {"header of random bytes", Harm::Random, 0, true, kKeys},
        // What a mend that kept a damaged version left: a header whose checksum checks.
        {"another version under a checksum that checks", Harm::Version, 0, true, kKeys},
        {"a log of random bytes", Harm::RandomLog, 0, true, 0},
        {"torn last frame", Harm::Truncate, -2000, false, kKeys - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy_file(left + "settings.db", copy + "settings.db");
        fs::copy_file(left + "settings.db-wal", copy + "settings.db-wal");
        const std::string wal = copy + "settings.db-wal";
        const auto size = static_cast<long>(fs::file_size(wal));
        // Makes sure the log was not moved into the database before the copy. 40 frames of 4120
        // bytes and the 32-byte header are 164832 bytes, and the file must be larger.
        ASSERT_GT(size, 32 + kKeys * 4120L) << "every flush is still in the log";
        std::string log = readFile(wal);
        // A fixed seed gives the same random bytes in each run, so a failure can be repeated.
        std::srand(55);
        switch (c.harm) {
            case Harm::Flip:
                // The mask is not zero, so the byte always changes. The first case hits byte 32 +
                // 4120 + 24 + 100 = 4276, inside the page data of the second frame.
                log[static_cast<std::size_t>(c.offset)] = static_cast<char>(log[static_cast<std::size_t>(c.offset)] ^ 0x5a);
                break;
            case Harm::Truncate:
                // The offset is negative: 2000 bytes go from the end, which leaves the last frame
                // of 4120 bytes incomplete.
                log.resize(static_cast<std::size_t>(size + c.offset));
                break;
            case Harm::Zero:
                std::fill(log.begin(), log.begin() + 32, '\0');
                break;
            case Harm::Random:
                for (std::size_t i = 0; i < 32; ++i) log[i] = static_cast<char>(std::rand());
                break;
            case Harm::RandomLog:
                for (char& byte : log) byte = static_cast<char>(std::rand());
                break;
            case Harm::Version: {
                // Changes the log's format number and then makes the header's checksum right
                // again, so that the checksum alone cannot show the damage.
                log[5] = static_cast<char>(log[5] ^ 0x5a);
                // The log's checksum: little-endian words, as this machine's SQLite writes it.
                std::uint32_t s1 = 0, s2 = 0;
                // Takes the first 24 header bytes as three pairs of words. The order inside the
                // loop is part of the sum: s2 is built from the s1 just changed.
                for (std::size_t i = 0; i < 24; i += 8) {
                    std::uint32_t a = 0, b = 0;
                    std::memcpy(&a, log.data() + i, 4);
                    std::memcpy(&b, log.data() + i + 4, 4);
                    s1 += a + s2;
                    s2 += b + s1;
                }
                // The words are summed in little-endian order but the two sums are stored with the
                // high byte first, s1 at 24 to 27 and s2 at 28 to 31. For k = 0 the shift is 24,
                // which takes the top byte.
                for (int k = 0; k < 4; ++k) {
                    log[24 + k] = static_cast<char>(s1 >> (24 - 8 * k));
                    log[28 + k] = static_cast<char>(s2 >> (24 - 8 * k));
                }
                break;
            }
        }
        writeFile(wal, log);
        {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.clear();
        }
        ek::FileUtils::getInstance().setWritablePath(copy);
        // Counts the rows of both sources: those from the database file go to base, those from the
        // log are returned. A row counts only if its whole text is right.
        const auto countKept = [&](Settings& opened, int& base) {
            base = 0;
            for (int i = 0; i < kBase; ++i) base += opened.getStringForKey("base" + std::to_string(i)) == value(i);
            int kept = 0;
            for (int i = 0; i < kKeys; ++i) kept += opened.getStringForKey("key" + std::to_string(i)) == value(i);
            return kept;
        };
        int base = 0;
        Settings& opened = Settings::getInstance();
        EXPECT_EQ(countKept(opened, base), c.keysKept);
        EXPECT_EQ(base, kBase);
        EXPECT_EQ(logged("settings.db-wal\" is damaged"), c.damage);
        // The log is reported once however many of its frames are affected, and the damaged
        // original is kept aside as .corrupt-wal. Without damage there is neither a report nor
        // such a file.
        EXPECT_EQ(logLinesWith("settings.db-wal\" is damaged"), c.damage ? 1 : 0);
        EXPECT_EQ(fs::exists(copy + "settings.db.corrupt-wal"), c.damage);
        EXPECT_FALSE(logged("memory only"));
        // A store that has mended its log must still be durable. The second open reads this value
        // back from disk.
        opened.setIntegerForKey("after", 55);
        EXPECT_TRUE(opened.flush());
        Settings::destroyInstance();

        {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.clear();
        }
        // Shows that the first open left whole files: the same rows, no report, and the value
        // written in between.
        Settings& second = Settings::getInstance();
        EXPECT_EQ(countKept(second, base), c.keysKept) << "second open";
        EXPECT_EQ(base, kBase) << "second open";
        EXPECT_EQ(second.getIntegerForKey("after"), 55) << "second open";
        EXPECT_FALSE(logged("damaged")) << "second open";
        EXPECT_FALSE(logged("corrupt")) << "second open";
        EXPECT_FALSE(logged("memory only")) << "second open";
        Settings::destroyInstance();
        // The next case removes the copy folder, so the closed store is pointed away from it
        // first.
        ek::FileUtils::getInstance().setWritablePath(dir);
    }
}

// A store of the value kinds the game writes, closed (every row in the database file itself).
struct WrittenRow {
    std::string key;
    // Both functions get the key as an argument, so one list can write a store and check it again
    // after each kind of damage.
    std::function<void(Settings&, const std::string&)> write;
    std::function<bool(Settings&, const std::string&)> readsBack;
};

// Makes 400 rows, 80 of each of the five value types, with text of changing length. Row 7, for
// example, is the float 1.75 under Phase3_Key7.
std::vector<WrittenRow> mixedRows() {
    std::vector<WrittenRow> rows;
    for (int i = 0; i < 400; ++i) {
        const std::string key = "Phase" + std::to_string(i % 5 + 1) + "_Key" + std::to_string(i);
        switch (i % 5) {
            case 0:
                // Gives negative and positive numbers up to 14115. The default used for the check,
                // 1 << 30, is none of them, so a lost row cannot pass for a kept one.
                rows.push_back({key, [i](Settings& s, const std::string& k) { s.setIntegerForKey(k, i * 37 - 500); },
                                [i](Settings& s, const std::string& k) { return s.getIntegerForKey(k, 1 << 30) == i * 37 - 500; }});
                break;
            case 1:
                rows.push_back({key, [i](Settings& s, const std::string& k) { s.setBoolForKey(k, i % 2 == 0); },
                                [i](Settings& s, const std::string& k) {
                                    // Read as text because a lost bool would read as false, like
                                    // half of the rows. As text a lost row gives "", which is
                                    // neither "true" nor "false".
                                    return s.getStringForKey(k) == (i % 2 == 0 ? "true" : "false");
                                }});
                break;
            case 2:
                rows.push_back({key, [i](Settings& s, const std::string& k) { s.setFloatForKey(k, 0.25f * i); },
                                [i](Settings& s, const std::string& k) { return s.getFloatForKey(k, -1.0f) == 0.25f * i; }});
                break;
            case 3:
                rows.push_back({key, [i](Settings& s, const std::string& k) { s.setDoubleForKey(k, 1.0 / (i + 1)); },
                                [i](Settings& s, const std::string& k) { return s.getDoubleForKey(k, -1.0) == 1.0 / (i + 1); }});
                break;
            default:
                rows.push_back({key,
                                [i](Settings& s, const std::string& k) {
                                    s.setStringForKey(k, "text " + std::to_string(i) + std::string(i % 40, 'x'));
                                },
                                [i](Settings& s, const std::string& k) {
                                    return s.getStringForKey(k, "absent") == "text " + std::to_string(i) + std::string(i % 40, 'x');
                                }});
                break;
        }
    }
    return rows;
}

// Gives -1 when the file or the table cannot be read, which differs from 0 for an empty table. The
// count comes from SQLite itself and so also covers rows the store does not show.
int rowsInFile(const std::string& path) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

// Flips the byte `offset` bytes into the first place the text is found in the file.
void flipInText(const std::string& path, const std::string& text, std::size_t offset) {
    const std::string bytes = readFile(path);
    const std::size_t at = bytes.find(text);
    // The text must be in the file exactly once. With a second copy, such as an old one in unused
    // space of a page, the flip could hit bytes that no row uses and the test would prove nothing.
    ASSERT_NE(at, std::string::npos) << text;
    ASSERT_EQ(bytes.find(text, at + 1), std::string::npos) << text << " is in the file once";
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    flipByte(f, static_cast<std::streamoff>(at + offset));
}

// A row whose key or value is damaged is logged by its key, never its value, and dropped: it reads
// its default and can be written again; the other rows stay, and the mended file opens clean.
TEST_F(SettingsStoreTest, ARowWhoseCheckFailsIsLoggedByKeyAndDropped) {
    // The key is logged as found in the file. In the second case the byte at 7, the "a" of "Name",
    // is turned over: 0x61 becomes 0x9E, and this altered key is the one to look for in the log.
    const struct {
        const char* name;
        const char* text;  // where the flip goes
        std::size_t offset;
        const char* keyLogged;
    } cases[] = {
        {"in the value", "Secret Ann Smith", 7, "PlayerName"},
        {"in the key", "PlayerName", 7, "PlayerN\x9e" "me"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::destroyInstance();
        fs::remove_all(dir);
        fs::create_directories(dir);
        store().setStringForKey("PlayerName", "Secret Ann Smith");
        store().setIntegerForKey("GameCoin", 150);
        store().setFloatForKey("MusicVolume", 0.5f);
        Settings::destroyInstance();
        flipInText(dbPath(), c.text, c.offset);
        logLines.clear();

        Settings& s = store();
        EXPECT_FALSE(s.hasKey("PlayerName"));
        EXPECT_EQ(s.getStringForKey("PlayerName", "Player"), "Player");
        EXPECT_EQ(s.getIntegerForKey("GameCoin"), 150);
        EXPECT_EQ(s.getFloatForKey("MusicVolume"), 0.5f);
        EXPECT_TRUE(logged(std::string("the row of \"") + c.keyLogged + "\" fails its check"));
        // Values can hold what a player typed, so a log line may name the key but not show any
        // part of the value.
        EXPECT_FALSE(logged("Secret")) << "a value is never logged";
        EXPECT_FALSE(logged("Smith"));
        EXPECT_TRUE(fs::exists(dbPath() + ".corrupt"));

        s.setStringForKey("PlayerName", "Bo");
        ASSERT_TRUE(s.flush());
        logLines.clear();
        Settings& again = reopen();
        EXPECT_EQ(again.getStringForKey("PlayerName"), "Bo");
        EXPECT_EQ(again.getIntegerForKey("GameCoin"), 150);
        EXPECT_FALSE(logged("damaged") || logged("corrupt"));
        Settings::destroyInstance();
        // The new PlayerName and the two rows that were never hit. A fourth row would mean that
        // the damaged one was still in the file, under its old or its altered key.
        EXPECT_EQ(rowsInFile(dbPath()), 3);
    }
}

// A store written before rows had checks keeps every row; its rows get their checks once, and a
// row damaged after that is found.
// The row check is part of the file format: the CRC-32 (IEEE, zlib's) of the key's length and the
// type code (8 bytes each, little-endian), the value's storage class (1 byte), the key, the value
// (an integer as 8 bytes little-endian, a text as its bytes). Files written before keep opening.
TEST_F(SettingsStoreTest, EachRowCarriesTheCheckTheFileFormatGives) {
    store().setIntegerForKey("Coins", 1031);
    store().setStringForKey("Name", "Mia");
    Settings::destroyInstance();
    // Writes the n lowest bytes of a number, lowest first, whatever the byte order of the machine.
    const auto le = [](std::uint64_t v, int n) {
        std::string b;
        for (int i = 0; i < n; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
        return b;
    };
    // Works out the check without the store's own code, so a change of the format in the store
    // makes this test fail. For "Coins" the input is 8 + 8 + 1 + 5 + 8 = 30 bytes, for "Name" 8 +
    // 8 + 1 + 4 + 3 = 24.
    const auto expected = [&](const std::string& key, int type, int storage, const std::string& value) {
        const std::string bytes = le(key.size(), 8) + le(static_cast<std::uint64_t>(type), 8) +
                                  std::string(1, static_cast<char>(storage)) + key + value;
        return static_cast<long long>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto stored = [&](const char* key) {
        sqlite3_stmt* select = nullptr;
        // A CRC-32 is between 0 and 4294967295, so -1 cannot equal one and a missing row fails the
        // comparison.
        long long crc = -1;
        if (sqlite3_prepare_v2(db, "SELECT crc FROM settings WHERE key = ?", -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) crc = sqlite3_column_int64(select, 0);
        }
        sqlite3_finalize(select);
        return crc;
    };
    // Type 2 is the store's code for integers and 5 the one for strings, while 1 and 3 are
    // SQLite's own storage classes for integer and text.
    EXPECT_EQ(stored("Coins"), expected("Coins", 2, 1, le(1031, 8)));
    EXPECT_EQ(stored("Name"), expected("Name", 5, 3, "Mia"));
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, AStoreWithoutRowChecksIsGivenThemOnceAtOpen) {
    {
        // Builds the table with SQLite alone and without a crc column. The rows use the type codes
        // 1 to 5, and one has a code the store does not know.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL;"
                               "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                               "NOT NULL, value) WITHOUT ROWID;"
                               "INSERT INTO settings VALUES('GameCoin', 2, 150), ('MusicOn', 1, 1),"
                               " ('MusicVolume', 3, 0.5), ('Distance', 4, 2.25), ('PlayerName', 5, 'Ann Lee'),"
                               " ('Later', 9, 'a type this store does not know')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Leaves PlayerName out, because the last part of the test damages that row and still expects
    // the others.
    const auto expectRows = [](Settings& s) {
        EXPECT_EQ(s.getIntegerForKey("GameCoin"), 150);
        EXPECT_TRUE(s.getBoolForKey("MusicOn"));
        EXPECT_EQ(s.getStringForKey("MusicOn"), "true");
        EXPECT_EQ(s.getFloatForKey("MusicVolume"), 0.5f);
        EXPECT_EQ(s.getDoubleForKey("Distance"), 2.25);
    };
    expectRows(store());
    EXPECT_EQ(store().getStringForKey("PlayerName"), "Ann Lee");
    EXPECT_FALSE(store().hasKey("Later"));
    // Six, not five: the row of unknown type is not offered to callers but stays in the file and
    // gets its check like the rest.
    EXPECT_TRUE(logged("added a check to each of the 6 rows"));
    EXPECT_FALSE(logged("damaged") || logged("corrupt"));

    logLines.clear();
    expectRows(reopen());
    EXPECT_FALSE(logged("added a check"));
    EXPECT_FALSE(logged("damaged") || logged("corrupt"));

    Settings::destroyInstance();
    // The rows have checks since the first open. The same flip before it could not have been told
    // from a name that was spelled that way.
    flipInText(dbPath(), "Ann Lee", 2);
    expectRows(store());
    EXPECT_FALSE(store().hasKey("PlayerName"));
    EXPECT_TRUE(logged("the row of \"PlayerName\" fails its check"));
}

// Damage to the first page (the file's header, the definition of the table) leaves the rows on the
// pages after it: every one of them is kept, and the damage logged.
TEST_F(SettingsStoreTest, ADamagedFirstPageKeepsEveryRow) {
    const std::vector<WrittenRow> rows = mixedRows();
    for (const WrittenRow& row : rows) row.write(store(), row.key);
    Settings::destroyInstance();
    const std::string original = readFile(dbPath());
    // The text before the name, "CREATE TABLE ", has 13 characters, so this is the place of the
    // "s" in settings. With that letter changed, the definition names another table.
    const std::size_t tableName = original.find("CREATE TABLE settings") + 13;
    // Most of these fields take several bytes with the highest first. At 16 the page size, 0x1000,
    // turns into 0xEF00. 47 and 59 are the last bytes of their four-byte fields, and 100 is where
    // the page's own header starts, behind the 100 bytes of the file header.
    const struct {
        const char* name;
        std::size_t at;
    } cases[] = {
        {"the header's magic text", 3},
        {"the page size", 16},
        {"the schema format", 47},
        {"the text encoding", 59},
        {"the first page's tree header", 100},
        {"the table's name in its definition", tableName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::destroyInstance();
        for (const char* suffix : {"", "-wal", "-shm", ".corrupt", ".corrupt-wal"}) fs::remove(dbPath() + suffix);
        std::string bytes = original;
        bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0xFF);
        writeFile(dbPath(), bytes);
        logLines.clear();
        for (const WrittenRow& row : rows) EXPECT_TRUE(row.readsBack(store(), row.key)) << row.key;
        EXPECT_TRUE(logged("corrupt"));
        EXPECT_TRUE(fs::exists(dbPath() + ".corrupt"));
        // The file used while mending must be gone when the open is done.
        EXPECT_FALSE(fs::exists(dbPath() + ".mend"));
        logLines.clear();
        Settings& again = reopen();
        for (const WrittenRow& row : rows) EXPECT_TRUE(row.readsBack(again, row.key)) << row.key;
        EXPECT_FALSE(logged("damaged") || logged("corrupt"));
    }
}

// One byte flipped anywhere in the closed file changes no value
// silently: every key reads back as written, or it is gone and the damage is logged. The rows kept
// are what the mended file holds, no other, and its next open finds no damage.
TEST_F(SettingsStoreTest, AFlippedByteInTheFileNeverChangesAValueSilently) {
    const std::vector<WrittenRow> rows = mixedRows();
    for (const WrittenRow& row : rows) row.write(store(), row.key);
    Settings::destroyInstance();
    // With the log gone, the database file alone holds the rows. Otherwise the log could repair a
    // flipped byte and hide it from the test.
    ASSERT_FALSE(fs::exists(dbPath() + "-wal"));
    const std::string original = readFile(dbPath());
    ASSERT_GE(original.size(), 5u * 4096u) << "an interior page and several leaves";
    // Opened once an offset: in memory where the machine has a memory folder, as syncs dominate.
    char pattern[] = "/dev/shm/ek-settings-flip-XXXXXX";
    // A null result selects the folder below dir, so the test also runs on a machine without
    // /dev/shm, only more slowly.
    const char* shm = fs::is_directory("/dev/shm") ? mkdtemp(pattern) : nullptr;
    const std::string copy = shm ? std::string(shm) + "/" : dir + "flip/";
    int reported = 0;
    // Every byte of the file header and the first page's tree header, then a spread over the rest.
    for (std::size_t at = 0; at < original.size(); at += at < 112 ? 1 : 97) {
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string bytes = original;
        bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
        fs::remove_all(copy);
        fs::create_directories(copy);
        writeFile(copy + "settings.db", bytes);
        {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.clear();
        }
        ek::FileUtils::getInstance().setWritablePath(copy);
        Settings& opened = Settings::getInstance();
        // Taken right after the open: damage has to be reported then, not when a row happens to be
        // read.
        const bool damage = logged("damaged") || logged("corrupt");
        reported += damage;
        std::vector<bool> kept;
        for (const WrittenRow& row : rows) {
            kept.push_back(opened.hasKey(row.key));
            if (row.readsBack(opened, row.key)) continue;
            // A row that does not read back is allowed in one case only: the damage was logged and
            // the key is gone. A key that is still there with another value fails, logged or not.
            EXPECT_TRUE(damage && !opened.hasKey(row.key))
                << row.key << (opened.hasKey(row.key) ? " changed" : " lost") << " without a word";
        }
        const int keptRows = static_cast<int>(std::count(kept.begin(), kept.end(), true));
        if (damage) {
            EXPECT_TRUE(fs::exists(copy + "settings.db.corrupt"));
        }
        Settings::destroyInstance();
        // Compares the rows in the file with the keys the store showed. More rows in the file
        // would be ones the store hides, fewer would be ones it holds only in memory.
        EXPECT_EQ(rowsInFile(copy + "settings.db"), keptRows);
        logLines.clear();
        Settings& again = Settings::getInstance();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(again.hasKey(rows[i].key), kept[i]) << rows[i].key;
            if (kept[i]) {
                EXPECT_TRUE(rows[i].readsBack(again, rows[i].key)) << rows[i].key;
            }
        }
        EXPECT_FALSE(logged("damaged") || logged("corrupt"));
        Settings::destroyInstance();
    }
    // Some of the flips must have been noticed. If none were, the loop would have passed without
    // testing the damage path at all.
    EXPECT_GT(reported, 0);
    ek::FileUtils::getInstance().setWritablePath(dir);
    // Needed for the memory folder, which lies outside dir and is not removed by TearDown.
    fs::remove_all(copy);
}

// The flush file's layout: two halves of 128 KiB, each a 64-byte header ("EKSJ", version 1, its
// epoch at 8), then batches: size (4), check (4), epoch (8), payload. The offsets of the batches of
// each half's epoch, the older half's first.
std::vector<std::size_t> journalBatches(const std::string& path) {
    const std::string bytes = readFile(path);
    // Reads an n-byte little-endian number. The cast to unsigned char keeps bytes above 0x7F from
    // being extended with their sign.
    const auto le = [&](std::size_t at, int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return v;
    };
    constexpr std::size_t kHalf = 128 * 1024;
    std::vector<std::pair<std::uint64_t, std::vector<std::size_t>>> halves;
    // A file shorter than two halves gives no offsets, so a test's check on the number of batches
    // fails instead of reading past the end.
    for (std::size_t h = 0; h < 2 && bytes.size() >= 2 * kHalf; ++h) {
        const std::uint64_t epoch = le(h * kHalf + 8, 8);
        std::vector<std::size_t> offsets;
        // Follows the batches while they carry the epoch of their half. A different epoch ends the
        // list, so bytes left from an earlier use are not counted, and a half with epoch 0 is
        // taken as unused.
        for (std::size_t at = h * kHalf + 64; epoch != 0 && at + 16 <= (h + 1) * kHalf && le(at + 8, 8) == epoch;) {
            offsets.push_back(at);
            // Batches start at multiples of 8. With a payload of 13 bytes, 16 + 13 = 29 is rounded
            // up to 32.
            at += (16 + le(at, 4) + 7) & ~std::uint64_t{7};
        }
        halves.emplace_back(epoch, offsets);
    }
    // Pairs sort by their first member, the epoch, so the older half comes first wherever it lies
    // in the file. The offsets then follow the order in which the flushes were made.
    std::sort(halves.begin(), halves.end());
    std::vector<std::size_t> all;
    for (const auto& half : halves) all.insert(all.end(), half.second.begin(), half.second.end());
    return all;
}

void zeroBytes(const std::string& path, std::size_t at, std::size_t count) {
    std::string bytes = readFile(path);
    std::fill(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + count), '\0');
    writeFile(path, bytes);
}

// Runs `flushes` in a child process while another connection holds the database's write lock, then
// kills it: what it flushed is in the flush file only.
void killWhileTheDatabaseIsLocked(const std::string& dbPath, const std::function<bool(Settings&)>& flushes) {
    sqlite3* lock = nullptr;
    // The database must exist already, as this mode does not create it, and the caller must have
    // closed its own store before the fork.
    ASSERT_EQ(sqlite3_open_v2(dbPath.c_str(), &lock, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Takes the write lock at once, not at the first write. The child can still open and read the
    // database, but its store cannot move any flush into it.
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        if (!flushes(Settings::getInstance())) _exit(2);
        // Sent after the flushes have returned, so the kill cannot come before they are
        // acknowledged. The child then waits and never closes its store, which would try to write
        // them into the database.
        const char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(fds[1]);
    char done = 0;
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    ASSERT_TRUE(killAndReap(child));
    close(fds[0]);
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    // The log stays, as the killed process left it.
    sqlite3_db_config(lock, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(lock);
}

// A kill before the store has put the flushes into the database (another connection holds its write
// lock): the flushes are still all there at the next open, in order; a flush the kill tore (its
// header not yet stored) is dropped with nothing logged, and the flushes before it are kept.
TEST_F(SettingsStoreTest, FlushesTheDatabaseHasNotTakenYetSurviveAKill) {
    const std::string second = "the second flush's text";
    struct Case {
        const char* name;
        bool tearTheLastFlush;
        int a;
        const char* kept;
        bool secondKept;
    };
    const Case cases[] = {
        {"as the kill left it", false, 2, "<absent>", true},
        {"last flush torn", true, 1, "first", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::destroyInstance();
        // One folder a case, so the files kept by the first cannot be found by the second.
        const std::string folder = dir + (c.tearTheLastFlush ? "torn/" : "whole/");
        fs::create_directories(folder);
        ek::FileUtils::getInstance().setWritablePath(folder);
        const std::string dbPath = folder + "settings.db";
        {
            Settings& s = store();
            // Creates the database with its single row and closes it, so the helper has a file to
            // lock and the count of 1 below means that nothing was added.
            s.setStringForKey("kept", "before");
            ASSERT_TRUE(s.flush());
        }
        Settings::destroyInstance();
        // Two flushes that depend on each other: the second changes a again and deletes the key
        // the first one wrote. Replayed in the wrong order, a would be 1 and kept would be back.
        killWhileTheDatabaseIsLocked(dbPath, [&](Settings& s) {
            s.setIntegerForKey("a", 1);
            s.setStringForKey("kept", "first");
            if (!s.flush()) return false;
            s.setIntegerForKey("a", 2);
            s.deleteValueForKey("kept");
            s.setStringForKey("second", second);
            return s.flush();
        });
        ASSERT_EQ(rowsInFile(dbPath), 1) << "the database took no flush of the killed process";
        if (c.tearTheLastFlush) {
            // The kill came while the payload was copied: nothing of the batch's header is stored.
            const std::vector<std::size_t> batches = journalBatches(dbPath + "-flush");
            ASSERT_EQ(batches.size(), 2u);
            // Clears the 16 bytes of size, check and epoch of the second batch. Its payload is
            // then changed as well, so nothing of that flush may be used.
            zeroBytes(dbPath + "-flush", batches[1], 16);
            flipInText(dbPath + "-flush", second, 3);
        }

        Settings& s = store();
        EXPECT_EQ(s.getIntegerForKey("a"), c.a);
        EXPECT_EQ(s.getStringForKey("kept", "<absent>"), c.kept);
        EXPECT_EQ(s.hasKey("second"), c.secondKept);
        // A flush torn by a kill was never acknowledged, so it is no damage: nothing is logged and
        // no file is kept aside.
        EXPECT_FALSE(logged("damaged"));
        EXPECT_FALSE(fs::exists(dbPath + ".corrupt-flush"));
        // Put into the database at the open: a later kill keeps them without the flush file.
        Settings::destroyInstance();
        EXPECT_FALSE(fs::exists(dbPath + "-flush"));
        EXPECT_EQ(store().getIntegerForKey("a"), c.a);
        // Two rows either way: a and second when both flushes count, a and kept when the second
        // was torn.
        EXPECT_EQ(rowsInFile(dbPath), 2);
    }
}

// A store killed just after a level's pass, its flush group the flush file's one batch, then the file
// damaged: each kind of damage either gives the pass back or is logged (the file kept aside), and
// the next open is clean and keeps what the first one gave.
TEST_F(SettingsStoreTest, ADamagedFlushFileIsReplayedOrLogged) {
    enum class Harm { Payload, Size, Check, Epoch, FirstMagic, SecondMagic, Truncate, Random, Delete };
    struct Case {
        const char* name;
        Harm harm;
        bool replayed;
        bool logged;
    };
    // A flip in the payload, size or check costs the batch and is logged. One in a half's magic is
    // logged too, but the batch is still replayed. With the epoch flipped, the batch is replayed
    // and nothing is logged.
    const Case cases[] = {
        {"a payload byte", Harm::Payload, false, true},
        {"a size byte", Harm::Size, false, true},
        {"a check byte", Harm::Check, false, true},
        {"an epoch byte", Harm::Epoch, true, false},
        {"the first half's magic", Harm::FirstMagic, true, true},
        {"the second half's magic", Harm::SecondMagic, true, true},
        {"truncated inside the batch", Harm::Truncate, false, true},
        {"random bytes", Harm::Random, false, true},
        {"deleted", Harm::Delete, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::destroyInstance();
        const std::string folder = dir + std::to_string(static_cast<int>(c.harm)) + "/";
        fs::create_directories(folder);
        ek::FileUtils::getInstance().setWritablePath(folder);
        const std::string dbPath = folder + "settings.db";
        const std::string journal = dbPath + "-flush";
        {
            Settings& s = store();
            s.setIntegerForKey("Level", 1);
            s.setIntegerForKey("Diamonds", 5);
            ASSERT_TRUE(s.flush());
        }
        Settings::destroyInstance();
        killWhileTheDatabaseIsLocked(dbPath, [](Settings& s) {
            // The group ends when the lambda returns, and its destructor makes the flush. The
            // child reports only after that, so both values are in one batch.
            Settings::FlushGroup pass(s);
            s.setIntegerForKey("Level", 2);
            s.setIntegerForKey("Diamonds", 9);
            return true;
        });
        const std::vector<std::size_t> batches = journalBatches(journal);
        ASSERT_EQ(batches.size(), 1u);
        const std::size_t batch = batches[0];
        std::string bytes = readFile(journal);
        const auto flip = [&](std::size_t at) { bytes[at] = static_cast<char>(bytes[at] ^ 0x5a); };
        switch (c.harm) {
            // The batch header takes 16 bytes, so this is the fourth byte of the payload. In the
            // header the size is at 0, the check at 4 and the epoch at 8, which gives the offsets
            // of the next three cases.
            case Harm::Payload: flip(batch + 16 + 3); break;
            case Harm::Size: flip(batch); break;
            case Harm::Check: flip(batch + 5); break;
            case Harm::Epoch: flip(batch + 8); break;
            case Harm::FirstMagic: flip(1); break;
            case Harm::SecondMagic: flip(128 * 1024 + 2); break;
            // Leaves the whole header and 14 bytes of the payload, so the size given in the header
            // reaches past the end of the file.
            case Harm::Truncate: bytes.resize(batch + 30); break;
            case Harm::Random:
                std::srand(3);
                for (char& b : bytes) b = static_cast<char>(std::rand());
                break;
            case Harm::Delete: break;
        }
        if (c.harm == Harm::Delete) {
            fs::remove(journal);
        } else {
            writeFile(journal, bytes);
        }
        {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.clear();
        }
        Settings& s = store();
        const bool replayed = s.getIntegerForKey("Level") == 2 && s.getIntegerForKey("Diamonds") == 9;
        EXPECT_EQ(replayed, c.replayed);
        // The two values were flushed as one group, so they must both be new or both be old. A new
        // level with the old diamonds would be half a flush.
        if (!replayed) {
            EXPECT_EQ(s.getIntegerForKey("Level"), 1);
            EXPECT_EQ(s.getIntegerForKey("Diamonds"), 5);
        }
        EXPECT_EQ(logLinesWith("settings.db-flush\""), c.logged ? 1 : 0);
        // A damaged flush file is kept aside. A deleted one is reported as well, but there is
        // nothing to keep.
        EXPECT_EQ(fs::exists(dbPath + ".corrupt-flush"), c.logged && c.harm != Harm::Delete);
        Settings::destroyInstance();
        {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.clear();
        }
        Settings& again = store();
        EXPECT_EQ(again.getIntegerForKey("Level"), replayed ? 2 : 1) << "second open";
        // The first open has dealt with the file, so the second must not report the same damage
        // again.
        EXPECT_FALSE(logged("settings.db-flush")) << "second open";
        Settings::destroyInstance();
    }
}

// Many flushes in the flush file and one byte of an early one damaged: that flush is lost and
// logged, every acknowledged flush after it is replayed.
TEST_F(SettingsStoreTest, AFlushFileDamagedInTheMiddleKeepsEveryFlushThatChecks) {
    constexpr int kFlushes = 60;
    constexpr int kDamaged = 10;
    {
        Settings& s = store();
        s.setIntegerForKey("base", 1);
        ASSERT_TRUE(s.flush());
    }
    Settings::destroyInstance();
    killWhileTheDatabaseIsLocked(dbPath(), [](Settings& s) {
        for (int i = 0; i < kFlushes; ++i) {
            // Each flush has a key of its own, which shows whether that flush was replayed, and
            // writes one shared key, which shows that the last flush came last.
            s.setIntegerForKey("row" + std::to_string(i), i + 100);
            s.setIntegerForKey("last", i);
            if (!s.flush()) return false;
        }
        return true;
    });
    const std::vector<std::size_t> batches = journalBatches(dbPath() + "-flush");
    ASSERT_EQ(batches.size(), static_cast<std::size_t>(kFlushes));
    {
        std::string bytes = readFile(dbPath() + "-flush");
        // Changes the third payload byte of flush 10. Its header stays whole, so the place of the
        // next batch can still be worked out.
        bytes[batches[kDamaged] + 16 + 2] ^= 0x5a;
        writeFile(dbPath() + "-flush", bytes);
    }
    Settings& s = store();
    int kept = 0;
    for (int i = 0; i < kFlushes; ++i) kept += s.getIntegerForKey("row" + std::to_string(i)) == i + 100;
    // 59 of the 60 flushes are back. Stopping at the first batch that fails its check would keep
    // only the 10 before it.
    EXPECT_EQ(kept, kFlushes - 1);
    EXPECT_FALSE(s.hasKey("row" + std::to_string(kDamaged)));
    EXPECT_EQ(s.getIntegerForKey("last"), kFlushes - 1);
    EXPECT_EQ(logLinesWith("settings.db-flush\" is damaged"), 1);
    EXPECT_TRUE(fs::exists(dbPath() + ".corrupt-flush"));
}

// A flush larger than the flush file can take goes to the database itself, after the flushes before
// it, and reads back whole.
TEST_F(SettingsStoreTest, AFlushLargerThanTheFlushFileIsWrittenInOrder) {
    // More than the two halves of 128 KiB together, so no state of the flush file could take it.
    const std::string big(600 * 1024, 'b');
    Settings& s = store();
    s.setIntegerForKey("a", 1);
    s.setStringForKey("gone", "x");
    ASSERT_TRUE(s.flush());
    // The large flush also changes a and deletes gone, both written by the flush just before. If
    // it reached the database ahead of that one, a would end as 1 and gone would be back.
    s.setStringForKey("big", big);
    s.setIntegerForKey("a", 2);
    s.deleteValueForKey("gone");
    ASSERT_TRUE(s.flush());
    // A small flush after the large one must take effect after it too, which the reads from the
    // file and the reopen confirm.
    s.setIntegerForKey("after", 3);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(onDisk(dbPath(), "a"), "2");
    EXPECT_EQ(onDisk(dbPath(), "gone"), "<absent>");
    EXPECT_EQ(onDisk(dbPath(), "after"), "3");
    Settings& again = reopen();
    EXPECT_EQ(again.getStringForKey("big"), big);
    EXPECT_EQ(again.getIntegerForKey("a"), 2);
    EXPECT_FALSE(again.hasKey("gone"));
}

}  // namespace
