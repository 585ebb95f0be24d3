// The desktop host's script of timed inputs: parsing, errors and when each input comes due.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "EngineFixture.h"
#include "JavaAnswers.h"
#include "NodeTree.h"
#include "Options.h"
#include "Screenshot.h"
#include "Script.h"
#include "ShotCompare.h"
#include "jni/CallbackRegistry.h"
#include "jni/JavaBridge.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"
#include "tilemap/TMXTiledMap.h"
#include "ui/Layout.h"

namespace {

using desktop::ScriptCommand;

TEST(HostScriptTest, ReadsEveryCommandInTimeOrder) {
    const desktop::Script script = desktop::parseScript(
        "# a first session\n"
        "\n"
        "6 java getReward\n"
        "2.5 touch 512 384\n"
        "3 back\n"
        "   # indented comment\n"
        "4 background\r\n"
        "5 foreground\n"
        "6 java ScaleMyView 100\n"
        "7\ttree\n"
        "8 down 10.5 20\n"
        "8.25 move 30 -4\n"
        "8.5 up 30 -4\n");
    // The message is streamed only when the assertion fails, because gtest evaluates the
    // right-hand side in its failure branch. That is what makes errors[0] usable here: on success
    // the list is empty and must not be indexed.
    ASSERT_TRUE(script.ok()) << script.errors[0].message;
    const auto& e = script.events;
    // Fatal rather than an EXPECT, as the checks below index up to e[9] and would read past the
    // end of a shorter list.
    ASSERT_EQ(e.size(), 10u);

    const std::vector<ScriptCommand> commands = {
        ScriptCommand::Touch, ScriptCommand::Back, ScriptCommand::Background, ScriptCommand::Foreground,
        ScriptCommand::Java,  ScriptCommand::Java, ScriptCommand::Tree,       ScriptCommand::Down,
        ScriptCommand::Move,  ScriptCommand::Up,
    };
    for (std::size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(e[i].command, commands[i]) << i;
    EXPECT_DOUBLE_EQ(e[0].time, 2.5);
    EXPECT_FLOAT_EQ(e[0].x, 512.0f);
    EXPECT_FLOAT_EQ(e[0].y, 384.0f);
    EXPECT_EQ(e[0].line, 4);
    // Same time: file order.
    EXPECT_EQ(e[4].name, "getReward");
    EXPECT_TRUE(e[4].args.empty());
    EXPECT_EQ(e[5].name, "ScaleMyView");
    EXPECT_EQ(e[5].args, std::vector<std::string>{"100"});
    EXPECT_FLOAT_EQ(e[7].x, 10.5f);
    EXPECT_FLOAT_EQ(e[8].y, -4.0f);
    // The end time is that of the last event after sorting, here the "up" at 8.5.
    EXPECT_DOUBLE_EQ(script.endTime(), 8.5);
}

// Follows arguments both ways: parseScript strips the quotes and resolves \" and \\, and describe
// puts them back. An empty pair of quotes is an argument of its own, so five arguments come out
// and not four.
TEST(HostScriptTest, QuotesKeepSpacesAndEscapes) {
    const desktop::Script script = desktop::parseScript(
        R"(1 java AssetPackSearchPath "/data/pack one" plain "say \"hi\"" "back\\slash" "")");
    ASSERT_TRUE(script.ok()) << script.errors[0].message;
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].args,
              (std::vector<std::string>{"/data/pack one", "plain", "say \"hi\"", "back\\slash", ""}));
    // describe quotes each argument, even "plain", which was written bare. The text therefore need
    // not equal the script line, but the spaces, quotes and backslashes in it are escaped the way
    // the parser reads them.
    EXPECT_EQ(desktop::describe(script.events[0]),
              R"(java AssetPackSearchPath "/data/pack one" "plain" "say \"hi\"" "back\\slash" "")");
}

// Each bad line is placed between two good ones. One error with line number 2 and two surviving
// events then show that the parser reports the line, drops it and carries on with the next.
TEST(HostScriptTest, BadLinesAreReportedWithTheirLineAndTheRestIsKept) {
    using namespace std::string_literals;
    struct Case {
        // A std::string and not a const char*, since two cases hold a NUL that would cut a C
        // string short. Their literals use the s suffix to keep the full length, and "\0" "00" is
        // split because "\000" in one piece would be read as a single octal escape, losing the two
        // zeros.
        std::string line;
        const char* errorPart;
    };
    // The numeric cases cover forms that strtod would accept but a script may not use: nan, inf
    // and hexadecimal. 1e300 and -1e39 are fine as doubles but lie beyond the largest float, about
    // 3.4e38, and coordinates are compared as floats. 86400.5 is half a second over the longest
    // time allowed.
    const Case cases[] = {
        {"soon touch 1 2", "not a time"},
        {"-1 back", "not a time"},
        {"nan back", "not a time"},
        {"inf back", "not a time"},
        {"1e300 back", "not a time"},
        {"86400.5 back", "not a time"},
        {"1 touch 1e300 2", "touch takes a point"},
        {"1 up 5 -1e39", "up takes a point"},
        {"1", "expected a time and a command"},
        {"1 jump", "unknown command: jump"},
        {"1 touch 5", "touch takes a point"},
        {"1 touch a b", "touch takes a point"},
        {"1 move 1 2 3", "move takes a point"},
        {"1 back now", "back takes no arguments"},
        {"1 tree all", "tree takes no arguments"},
        {"1 java", "java takes a callback name"},
        {"1 java \"\"", "java takes a callback name"},
        {"1 java ScaleMyView \"100", "unterminated quote"},
        {"1 java ScaleMyView \"1\"00", "right after a closing quote"},
        {"1 shot", "shot takes a file"},
        {"1 shot \"\"", "shot takes a file"},
        {"1 shot a.png b.png", "shot takes a file and maybe walk"},
        {"1 shot a.png walk walk", "shot takes a file and maybe walk"},
        {"0x10 back", "not a time"},
        {"0X1p3 back", "not a time"},
        {"1 touch 0x10 2", "touch takes a point"},
        {"1 move 5 0x1A", "move takes a point"},
        {"1 java ScaleMyView 1\0" "00"s, "a NUL character inside the line"},
        {"1 back\0"s, "a NUL character inside the line"},
    };
    for (const Case& c : cases) {
        const desktop::Script script = desktop::parseScript(std::string("0 tree\n") + c.line + "\n2 back\n");
        SCOPED_TRACE(c.line);
        // Exactly one error is wanted: a line with a fault must not produce follow-up messages.
        // The assertion is fatal because the next lines read errors[0].
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_EQ(script.errors[0].line, 2);
        EXPECT_NE(script.errors[0].message.find(c.errorPart), std::string::npos) << script.errors[0].message;
        EXPECT_EQ(script.events.size(), 2u);
        EXPECT_FALSE(script.ok());
    }
}

// The run length on the command line and a script line's time follow one rule.
TEST(HostScriptTest, SecondsAreFiniteFromZeroToOneDay) {
    // Both ends of the range are included: 0 and 86400 pass, 86400.01 does not. Decimal exponents
    // are allowed, so 1e2 gives 100, while hexadecimal, a trailing unit as in "5s" and the empty
    // text are refused.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0", true, 0.0},       {"3", true, 3.0},    {"2.5", true, 2.5}, {"86400", true, 86400.0},
        {"86400.01", false, 0}, {"1e300", false, 0}, {"-1", false, 0},   {"-0.5", false, 0},
        {"inf", false, 0},      {"nan", false, 0},   {"", false, 0},     {"5s", false, 0},
        {"abc", false, 0},      {"0x10", false, 0},  {"1e2", true, 100.0},
    };
    for (const auto& c : cases) {
        // -7 is a value parseSeconds can never produce, as negative numbers are refused. Finding
        // it unchanged after a refusal shows that the output is written on success only, so a
        // caller's default survives bad input.
        double seconds = -7.0;
        EXPECT_EQ(desktop::parseSeconds(c.text, seconds), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(seconds, c.ok ? c.value : -7.0) << c.text;
    }
    // The same upper bound seen through the script parser: a line at exactly one day is still
    // accepted.
    const desktop::Script script = desktop::parseScript("86400 tree\n");
    ASSERT_TRUE(script.ok());
    EXPECT_DOUBLE_EQ(script.endTime(), 86400.0);
}

// due(t) hands out the events whose time is at or before t and moves past them, so asking again
// for the same time gives nothing. Callers have to pass times that do not go backwards, and must
// act on what they get, since it is not offered twice.
TEST(HostScriptTest, InputsComeDueOnceTheirTimeIsReached) {
    const desktop::Script script = desktop::parseScript("0 tree\n2.5 back\n2.5 touch 1 1\n3 tree\n");
    desktop::ScriptPlayer player(script.events);
    EXPECT_EQ(player.due(0.0).size(), 1u);
    EXPECT_TRUE(player.due(0.0).empty()) << "handed out once";
    EXPECT_TRUE(player.due(2.49).empty());
    // Frame 150 of 1/60 s starts at 2.5.
    const auto due = player.due(150.0 / 60.0);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].command, ScriptCommand::Back);
    EXPECT_EQ(due[1].command, ScriptCommand::Touch);
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(player.remaining(), 1u);
    // A large step still delivers what lies in between: the tree at 3 is handed out at 100 and not
    // skipped as too late.
    EXPECT_EQ(player.due(100.0).size(), 1u);
    EXPECT_TRUE(player.finished());
}

// checksLeft counts the expect lines not yet handed out, so that a run which ends early can be
// told from one that passed its checks. Of the four lines three are checks. After 2.0 the back at
// 3 is also still waiting, yet the count is 2.
TEST(HostScriptTest, ChecksAfterTheEndOfTheRunAreCountedAsLeftUnrun) {
    const desktop::Script script =
        desktop::parseScript("1 expect scene MainScreen\n3 back\n10 expect setting Coins 5\n12 expect text Hi\n");
    desktop::ScriptPlayer player(script.events);
    EXPECT_EQ(player.checksLeft(), 3u);
    // The returned events are not needed here; the call is made to move the player forward in
    // time.
    player.due(2.0);
    EXPECT_EQ(player.checksLeft(), 2u);
    player.due(10.0);
    EXPECT_EQ(player.checksLeft(), 1u) << "an input left over is no check";
    player.due(12.0);
    EXPECT_EQ(player.checksLeft(), 0u);
}

TEST(HostScriptTest, ClockLinesSetAUtcTimeOrJumpBySeconds) {
    const desktop::Script script = desktop::parseScript(
        "1 clock \"2026-12-31 23:58:00\"\n"
        "2 clock +100\n"
        "3 clock -86400\n"
        "4 clock 2024-02-29 00:00:09\n"
        "5 restart\n"
        "6 clock -5\n");
    ASSERT_TRUE(script.ok()) << script.errors[0].message;
    const auto& e = script.events;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[5].clock, -5);
    EXPECT_EQ(e[0].command, ScriptCommand::Clock);
    EXPECT_FALSE(e[0].clockBy);
    // Midnight at the start of 2027 is 1798761600, and two minutes earlier is 1798761480.
    EXPECT_EQ(e[0].clock, 1798761480);  // 2026-12-31 23:58:00 UTC
    EXPECT_TRUE(e[1].clockBy);
    EXPECT_EQ(e[1].clock, 100);
    EXPECT_EQ(e[2].clock, -86400);
    EXPECT_EQ(e[3].clock, 1709164809);  // 2024-02-29 00:00:09 UTC
    EXPECT_EQ(e[4].command, ScriptCommand::Restart);
    // describe gives the form back: a date in quotes, a forward jump with its plus sign. The sign
    // matters, since "clock 100" without it is refused by the parser.
    EXPECT_EQ(desktop::describe(e[0]), "clock \"2026-12-31 23:58:00\"");
    EXPECT_EQ(desktop::describe(e[1]), "clock +100");
    EXPECT_EQ(desktop::describe(e[2]), "clock -86400");

    // The cases fall into two groups. Jumps fail without a sign, without digits, with a fraction,
    // in hexadecimal or when far too large. Dates fail when the day does not exist (2026 is no
    // leap year), for month 13 or hour 24, with a one-digit hour, before 1970, with a T between
    // date and time, or with a word after them.
    const char* const bad[] = {
        "1 clock",
        "1 clock 100",
        "1 clock +",
        "1 clock +1.5",
        "1 clock +0x10",
        "1 clock +316224000000",
        "1 clock \"2026-02-29 10:00:00\"",
        "1 clock \"2026-13-01 10:00:00\"",
        "1 clock \"2026-06-01 24:00:00\"",
        "1 clock \"2026-06-01 9:00:00\"",
        "1 clock \"1969-12-31 23:59:59\"",
        "1 clock \"2026-06-01T09:00:00\"",
        "1 clock \"2026-06-01 09:00:00\" +5",
    };
    for (const char* line : bad) {
        const desktop::Script wrong = desktop::parseScript(line);
        // Each line is parsed alone, so one error is expected per parse, and errors[0] below needs
        // this to hold.
        ASSERT_EQ(wrong.errors.size(), 1u) << line;
        EXPECT_NE(wrong.errors[0].message.find("clock takes a UTC time"), std::string::npos) << line;
    }
    EXPECT_FALSE(desktop::parseScript("1 restart now").ok());
}

// The error must contain the path, as it is all the user sees of what went wrong. An empty text,
// in contrast, is a valid script with no events, so a missing file cannot be treated like an empty
// one.
TEST(HostScriptTest, AMissingFileIsAnError) {
    desktop::Script script;
    std::string error;
    EXPECT_FALSE(desktop::loadScript("/nonexistent/dir/script.txt", script, error));
    EXPECT_NE(error.find("/nonexistent/dir/script.txt"), std::string::npos);
    EXPECT_TRUE(desktop::parseScript("").ok());
    EXPECT_TRUE(desktop::parseScript("").events.empty());
}

// On Linux a folder can be opened for reading and fails only when read, so a successful open does
// not prove that there is a script. The message has to say that the path is not a file.
TEST(HostScriptTest, AFolderIsNoScript) {
    desktop::Script script;
    std::string error;
    EXPECT_FALSE(desktop::loadScript("/tmp", script, error));
    EXPECT_NE(error.find("/tmp: not a file"), std::string::npos) << error;
}

// Java lines are checked against the callbacks before the run: a typo would otherwise only log an
// error while the script passes.
TEST(HostScriptTest, JavaLinesTheCallbacksRefuseAreErrorsInLineOrder) {
    desktop::Script script = desktop::parseScript(
        "9 java getReward\n"
        "1 java getRewrd\n"
        "2 touch 1 1\n"
        "3 jump\n"
        "4 java ScaleMyView 1 2\n"
        "5 java ScaleMyView 100\n");
    ASSERT_EQ(script.errors.size(), 1u);
    std::vector<std::string> asked;
    // checkJavaLines leaves the decision to the function it is given, which returns true to accept
    // or fills in error and returns false. This keeps the script code free of the callback
    // registry and lets the test record which names were asked about.
    desktop::checkJavaLines(script, [&](const std::string& name, const std::vector<std::string>& args,
                                        std::string& error) {
        asked.push_back(name);
        if (name == "getReward" && args.empty()) return true;
        if (name == "ScaleMyView" && args.size() == 1) return true;
        error = name == "ScaleMyView" ? "ScaleMyView takes 1 argument, got 2" : "no callback named " + name;
        return false;
    });
    EXPECT_EQ(asked.size(), 4u);
    ASSERT_EQ(script.errors.size(), 3u);
    EXPECT_EQ(script.errors[0].line, 2);
    EXPECT_EQ(script.errors[0].message, "java getRewrd: no callback named getRewrd");
    EXPECT_EQ(script.errors[1].line, 4);
    EXPECT_EQ(script.errors[2].line, 5);
    EXPECT_EQ(script.errors[2].message, "java ScaleMyView: ScaleMyView takes 1 argument, got 2");
    EXPECT_FALSE(script.ok());
}

TEST(HostScriptTest, ActivityAndJavaanswerLines) {
    // javaanswer takes a subject and an answer that fits it: on or off for internet and video,
    // grant or none for reward, close for interstitial. The parser checks this pairing itself, but
    // takes any single activity name, so Jumping passes at this stage.
    desktop::Script script = desktop::parseScript(
        "1 activity BPCheckUp\n"
        "2 javaanswer internet off\n"
        "3 javaanswer video on\n"
        "4 javaanswer reward grant\n"
        "5 javaanswer reward none\n"
        "6 activity Jumping\n"
        "7 javaanswer interstitial close\n");
    ASSERT_TRUE(script.ok()) << script.errors[0].message;
    ASSERT_EQ(script.events.size(), 7u);
    EXPECT_EQ(script.events[0].command, ScriptCommand::Activity);
    EXPECT_EQ(script.events[0].args, std::vector<std::string>{"BPCheckUp"});
    EXPECT_EQ(script.events[1].command, ScriptCommand::JavaAnswer);
    EXPECT_EQ(script.events[1].args, (std::vector<std::string>{"internet", "off"}));
    EXPECT_EQ(desktop::describe(script.events[3]), R"(javaanswer "reward" "grant")");
    EXPECT_EQ(script.events[6].args, (std::vector<std::string>{"interstitial", "close"}));
    // Names are checked against the host's activities before the run.
    desktop::checkActivityLines(script, {"BPCheckUp", "Yoga"});
    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_EQ(script.errors[0].line, 6);
    EXPECT_EQ(script.errors[0].message, "activity: no activity popup named Jumping");

    const desktop::Script bad = desktop::parseScript(
        "1 activity\n"
        "2 activity A B\n"
        "3 javaanswer internet maybe\n"
        "4 javaanswer wifi on\n"
        "5 javaanswer reward on\n"
        "6 javaanswer video\n"
        "7 javaanswer interstitial grant\n");
    // "reward on" and "interstitial grant" use words that are valid for another subject, and must
    // still fail. No event may be left, or a half-understood line would run.
    ASSERT_EQ(bad.errors.size(), 7u);
    // The message lists the answers that the subject accepts, so the script can be corrected from
    // the error alone.
    EXPECT_NE(bad.errors[2].message.find("internet on|off"), std::string::npos) << bad.errors[2].message;
    EXPECT_TRUE(bad.events.empty());
}

// Registers a recorder under each callback name that an ad can answer with. play() counts frames,
// lets the answers run and asks for an ad; whatever fires is noted in `fired` with its frame,
// which turns the timing into a list of strings to compare.
class HostJavaAnswersTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        ektest::EngineTest::SetUp();
        for (const char* name : kCallbacks) {
            // The lambda captures `this` and reads the member `frame` at the moment it is called,
            // so an entry carries the frame in which the answer came, for example "70 getReward".
            ek::CallbackRegistry::getInstance().add(
                name, 0, [this, name](const std::vector<std::string>&, std::string&, std::string&) {
                    fired.push_back(std::to_string(frame) + " " + name);
                    return true;
                });
        }
    }
    void TearDown() override {
        // The registry is shared by the whole process and its recorders point to this fixture.
        // They have to be taken out before the fixture is destroyed, or a later call would reach a
        // dead object.
        for (const char* name : kCallbacks) ek::CallbackRegistry::getInstance().remove(name);
        ektest::EngineTest::TearDown();
    }
    // Runs frames from..to (inclusive) of `answers`, the show asked for during frame `showAt`.
    void play(desktop::JavaAnswers& answers, const char* show, long showAt, long to) {
        // The loop variable is the member, not a local, because the recorders read it. Each call
        // starts again at frame 0.
        for (frame = 0; frame <= to; ++frame) {
            // Answers are handled before the show is asked for, so an ad shown in a frame cannot
            // be answered in that same frame.
            answers.answerDue(frame);
            if (frame == showAt)
                ek::JavaBridge::callStaticVoidMethod("org/stagekit/lib/TevActivity", show, "()V");
        }
    }

    static constexpr const char* kCallbacks[] = {"getReward", "videoFailCallback", "FullAdClosedCallback"};
    long frame = 0;
    std::vector<std::string> fired;
};

TEST_F(HostJavaAnswersTest, AShownAdIsAnsweredOneSecondLaterAsTheLineSays) {
    // Both show methods for interstitials must lead to the same answer, and likewise both for
    // videos. "none" is tested as an explicit setting and gives an empty list, like the pairs
    // where the line is about the other kind of ad.
    struct Case {
        const char* what;
        const char* how;
        const char* show;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {"interstitial", "close", "showInterstitialAd", {"70 FullAdClosedCallback"}},
        {"interstitial", "close", "showISInterstitialAd", {"70 FullAdClosedCallback"}},
        {"interstitial", "none", "showInterstitialAd", {}},
        {"reward", "grant", "showVideoAd", {"70 getReward"}},
        {"reward", "refuse", "showISVideoAd", {"70 videoFailCallback"}},
        {"reward", "none", "showVideoAd", {}},
        // A closing interstitial answers no video, and a granted video closes no interstitial.
        {"interstitial", "close", "showVideoAd", {}},
        {"reward", "grant", "showInterstitialAd", {}},
    };
    for (const Case& c : cases) {
        // The recorders and their list outlive a case, so the list is emptied here. The
        // JavaAnswers object is new each time, which keeps the setting of one case from answering
        // the next.
        fired.clear();
        desktop::JavaAnswers answers;
        answers.set(c.what, c.how);
        // An ad shown in frame 10 is answered in frame 70, one second later at 60 frames a second.
        // Running on to 200 would also reveal a second answer, as the whole list is compared.
        play(answers, c.show, 10, 200);
        EXPECT_EQ(fired, c.fired) << c.what << " " << c.how << " " << c.show;
    }
}

// No set() call is made, so this pins the starting state: both kinds of ad stay unanswered even 90
// frames after the show.
TEST_F(HostJavaAnswersTest, UntilALineSaysSoNoAdIsAnswered) {
    desktop::JavaAnswers answers;
    play(answers, "showInterstitialAd", 10, 100);
    play(answers, "showVideoAd", 10, 100);
    EXPECT_TRUE(fired.empty());
}

TEST_F(HostJavaAnswersTest, AVideoLoadedOrNotIsAnsweredAndKeptInTheStore) {
    desktop::JavaAnswers answers;
    // Asks through the bridge, the same route that game code takes, and not through the answers
    // object. The reply must follow the latest set().
    const auto available = [] {
        return ek::JavaBridge::callStaticBooleanMethod("org/stagekit/lib/TevActivity", "isRewardVideoAvailable",
                                                       "()Z");
    };
    answers.set("video", "on");
    EXPECT_TRUE(available());
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("isRVideoLoaded"), 1);
    answers.set("video", "off");
    EXPECT_FALSE(available());
    // The default of -1 tells a stored 0 from a missing key: "off" has to write the value and not
    // merely leave it out or remove it.
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("isRVideoLoaded", -1), 0);
}

// A key without a value is refused, but the good line before it stays, so both lists hold one
// entry.
TEST(HostScriptTest, JavasetTakesAKeyAndAValue) {
    const desktop::Script script = desktop::parseScript("0 javaset startadflow true\n1 javaset OnlyKey\n");
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].command, ScriptCommand::JavaSetting);
    EXPECT_EQ(script.events[0].args, (std::vector<std::string>{"startadflow", "true"}));
    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_EQ(script.errors[0].line, 2);
}

// The kind of check goes into `expect` and the rest of the line into `args`, so the kind word is
// not among the arguments. Setting takes a key and a value, the others one text. Lines with equal
// times keep their file order, which the indexes below rely on.
TEST(HostScriptTest, ExpectLinesCheckALogTextASettingOrANode) {
    const desktop::Script script = desktop::parseScript(
        "10 expect log \"Level passed\"\n"
        "10 expect setting Phase1_LevelUnlock_2 true\n"
        "11 expect scene LevelFinishPopup\n"
        "11 expect text \"Level Completed\"\n"
        "12 expect noscene DailyBonusPopup\n"
        "12 expect notext Claimed\n");
    ASSERT_TRUE(script.ok()) << script.errors[0].message;
    const auto& e = script.events;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[4].expect, desktop::ExpectKind::NoScene);
    EXPECT_EQ(e[4].args, std::vector<std::string>{"DailyBonusPopup"});
    EXPECT_EQ(e[5].expect, desktop::ExpectKind::NoText);
    EXPECT_EQ(desktop::describe(e[5]), R"(expect notext "Claimed")");
    for (const auto& event : e) EXPECT_EQ(event.command, ScriptCommand::Expect);
    EXPECT_EQ(e[0].expect, desktop::ExpectKind::Log);
    EXPECT_EQ(e[0].args, std::vector<std::string>{"Level passed"});
    EXPECT_EQ(e[1].expect, desktop::ExpectKind::Setting);
    EXPECT_EQ(e[1].args, (std::vector<std::string>{"Phase1_LevelUnlock_2", "true"}));
    EXPECT_EQ(e[2].expect, desktop::ExpectKind::Scene);
    EXPECT_EQ(e[3].expect, desktop::ExpectKind::Text);
    EXPECT_EQ(e[3].args, std::vector<std::string>{"Level Completed"});
    EXPECT_EQ(desktop::describe(e[1]), R"(expect setting "Phase1_LevelUnlock_2" "true")");

    // "log two words" fails because the unquoted text counts as two arguments; a text with spaces
    // needs quotes. An empty scene name is refused as well, like a missing one.
    const desktop::Script bad = desktop::parseScript(
        "1 expect\n"
        "2 expect weather sunny\n"
        "3 expect log two words\n"
        "4 expect setting OnlyKey\n"
        "5 expect scene \"\"\n"
        "6 expect notext\n");
    ASSERT_EQ(bad.errors.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bad.errors[i].line, i + 1);
    EXPECT_TRUE(bad.events.empty());
}

// A shot's arguments are the file name and, if asked for, the word walk. Shots from the command
// line are added to the same event list by addShot, so the player treats both sources alike.
TEST(HostScriptTest, ShotLinesNameAFileAndCommandLineShotsJoinInTimeOrder) {
    desktop::Script script =
        desktop::parseScript("2 shot \"level grid.png\"\n5 tree\n1 shot home.png\n6 shot ways.png walk\n");
    ASSERT_TRUE(script.ok()) << script.errors[0].message;
    ASSERT_EQ(script.events.size(), 4u);
    EXPECT_EQ(script.events[0].command, ScriptCommand::Shot);
    EXPECT_EQ(script.events[0].args, std::vector<std::string>{"home.png"});
    EXPECT_EQ(script.events[3].args, (std::vector<std::string>{"ways.png", "walk"}));
    // Drops the walk shot at 6, leaving home at 1, the grid at 2 and the tree at 5 for the
    // ordering check below.
    script.events.pop_back();
    EXPECT_EQ(script.events[0].line, 3);
    EXPECT_EQ(desktop::describe(script.events[1]), R"(shot "level grid.png")");

    // --shot-at: after the lines of the same time, before later ones; a late one ends the script.
    desktop::addShot(script, 2.0, "after.png");
    desktop::addShot(script, 0.5, "first.png");
    desktop::addShot(script, 9.0, "last.png");
    std::vector<std::string> order;
    for (const auto& e : script.events) order.push_back(e.args.empty() ? "tree" : e.args[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"first.png", "home.png", "level grid.png", "after.png", "tree",
                                               "last.png"}));
    EXPECT_EQ(script.events[3].command, ScriptCommand::Shot);
    EXPECT_EQ(script.events[3].line, 0);
    EXPECT_DOUBLE_EQ(script.endTime(), 9.0);

    // addShot needs no parsed script: the first shot put into an empty one also sets its end time.
    desktop::Script empty;
    desktop::addShot(empty, 3.0, "only.png");
    EXPECT_DOUBLE_EQ(empty.endTime(), 3.0);
}

class HostShotTest : public ektest::EngineTest {};

// The picture must have the design size of 1024 x 768 and be opaque, whatever was drawn. The layer
// covers x from 0 to 512, so one pixel is read inside it and one outside, where the black ground
// shows.
TEST_F(HostShotTest, WritesTheRunningSceneAtTheDesignSizeOverBlack) {
    // A half-transparent red layer over the left half of the window.
    ek::LayerColor* layer = ek::LayerColor::create(ek::Color4B(255, 0, 0, 128), 512.0f, 768.0f);
    ASSERT_NE(layer, nullptr);
    scene()->addChild(layer);
    const std::string path = writableDir() + "/shot.png";
    std::string error;
    ASSERT_TRUE(desktop::takeScreenshot(path, error)) << error;

    ek::RefPtr<ek::Image> image(ek::Image::create());
    ASSERT_TRUE(image->initWithImageFile(path));
    EXPECT_EQ(image->getWidth(), 1024);
    EXPECT_EQ(image->getHeight(), 768);
    EXPECT_FALSE(image->hasAlpha());
    const ek::Color4B left = image->getPixel(100, 700);
    // Red 255 at alpha 128 over black gives 255 * 128 / 255 = 128. The alpha read back is 255, as
    // the blending ends in the colour and not in the file's transparency.
    EXPECT_EQ(left.r, 128);
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(left.a, 255);
    const ek::Color4B right = image->getPixel(900, 10);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(right.a, 255);
}

// Empty subclasses that differ in nothing but their class. screenName has to get the name from the
// runtime type and print it without the unnamed namespace around it.
class TitleScreen : public ek::Layer {};
class QuitPopup : public ek::Layer {};
class CoinPopup : public ek::Layer {};

// Builds the tree step by step. An empty scene gives "Scene", and plain engine nodes such as the
// colour layer and the sprite are left out. Equal popups are folded into one entry with a count,
// and layers placed side by side on the scene are joined with a plus.
TEST_F(HostShotTest, TheScreenNameIsTheShownGameLayersWithTheirPopups) {
    EXPECT_EQ(desktop::screenName(scene()), "Scene");
    scene()->addChild(ek::LayerColor::create(ek::Color4B(0, 0, 0, 255), 10.0f, 10.0f));
    auto* screen = new TitleScreen();
    screen->autorelease();
    scene()->addChild(screen);
    EXPECT_EQ(desktop::screenName(scene()), "TitleScreen");

    for (int i = 0; i < 3; ++i) {
        auto* coin = new CoinPopup();
        coin->autorelease();
        screen->addChild(coin);
    }
    auto* quit = new QuitPopup();
    quit->autorelease();
    screen->addChild(quit);
    auto* hidden = new QuitPopup();
    hidden->autorelease();
    // An invisible popup must not be counted; otherwise the name would read "QuitPopup x2".
    hidden->setVisible(false);
    screen->addChild(hidden);
    screen->addChild(ek::Sprite::create());
    EXPECT_EQ(desktop::screenName(scene()), "TitleScreen (CoinPopup x3, QuitPopup)");

    auto* over = new QuitPopup();
    over->autorelease();
    scene()->addChild(over);
    EXPECT_EQ(desktop::screenName(scene()), "TitleScreen (CoinPopup x3, QuitPopup) + QuitPopup");
    // Hiding the screen also removes its popups from the name, although they are still visible by
    // their own flag. The QuitPopup that remains is the one added directly to the scene.
    screen->setVisible(false);
    EXPECT_EQ(desktop::screenName(scene()), "QuitPopup");
}

// A script's text check sees a label only where a shot would draw it: a label on a panel still at
// scale 0, parked off the window, faded out or clipped out of its list is in the tree, not on screen.
TEST_F(HostShotTest, ATextIsShownOnlyWhereTheShotDrawsIt) {
    struct Case {
        const char* what;
        // Changes the panel or the label after both are in the scene. A case that does nothing is
        // the control: it shows that the starting layout is visible, so a false elsewhere comes
        // from the change.
        std::function<void(ek::Node& panel, ek::Label& label)> arrange;
        bool shown;
    };
    // The label is 200 wide. At x -700 it cannot reach the window, while at -20 a part of it does
    // and that is enough. A scale of 0.05 still leaves about 10 x 2 units, so it counts as shown,
    // but flattening one axis to 0 hides the text completely.
    const std::vector<Case> cases = {
        {"in the window", [](ek::Node&, ek::Label&) {}, true},
        {"its panel hidden", [](ek::Node& panel, ek::Label&) { panel.setVisible(false); }, false},
        {"its panel at scale 0", [](ek::Node& panel, ek::Label&) { panel.setScale(0.0f); }, false},
        {"its panel squeezed flat", [](ek::Node& panel, ek::Label&) { panel.setScaleY(0.0f); }, false},
        {"its panel squeezed thin", [](ek::Node& panel, ek::Label&) { panel.setScaleX(0.0f); }, false},
        {"its panel growing", [](ek::Node& panel, ek::Label&) { panel.setScale(0.05f); }, true},
        {"parked far off", [](ek::Node&, ek::Label& label) { label.setPosition(100000.0f, 100000.0f); }, false},
        {"just left of the window", [](ek::Node&, ek::Label& label) { label.setPosition(-700.0f, 300.0f); },
         false},
        {"half over the window's edge", [](ek::Node&, ek::Label& label) { label.setPosition(-20.0f, 300.0f); },
         true},
        {"transparent", [](ek::Node&, ek::Label& label) { label.setOpacity(0); }, false},
        {"faded out with its panel",
         [](ek::Node& panel, ek::Label& label) {
             // The flag is set on the label: with it the panel's opacity of 0 reaches the text.
             // The next case leaves the flag alone, and the label stays visible on its faded
             // panel.
             label.setCascadeOpacityEnabled(true);
             panel.setOpacity(0);
         },
         false},
        {"its panel faded out, not passing it on", [](ek::Node& panel, ek::Label&) { panel.setOpacity(0); },
         true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene; a label left by an earlier case has the same text
        // and would make the search succeed.
        scene()->removeAllChildren();
        ek::Layer* panel = ek::Layer::create();
        ek::Label* label = ek::Label::createWithSystemFont("Purchase Succesful", "Arial", 30, ek::Size(200, 40));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(label, nullptr);
        label->setPosition(512.0f, 384.0f);
        panel->addChild(label);
        scene()->addChild(panel);
        c.arrange(*panel, *label);
        // The search is for a part of the text: "Succesful" finds "Purchase Succesful". The
        // spelling has to match the label letter for letter.
        EXPECT_EQ(desktop::showsText(scene(), "Succesful"), c.shown) << c.what;
    }

    // A list that clips to its box: a row scrolled out of it is not shown, a row inside it is.
    scene()->removeAllChildren();
    ek::ui::Layout* list = ek::ui::Layout::create();
    ASSERT_NE(list, nullptr);
    list->setContentSize(ek::Size(300, 200));
    list->setPosition(100.0f, 100.0f);
    list->setClippingEnabled(true);
    scene()->addChild(list);
    ek::Label* inside = ek::Label::createWithSystemFont("Level 11", "Arial", 30, ek::Size(100, 40));
    ek::Label* outside = ek::Label::createWithSystemFont("Level 94", "Arial", 30, ek::Size(100, 40));
    inside->setPosition(150.0f, 100.0f);
    // The list is 200 high, so a row at 500 is well outside it, while one at 100 is inside. With
    // the list at y 100 the outer row sits near 600 in the window, which is 768 high, so clipping
    // alone decides whether it is shown.
    outside->setPosition(150.0f, 500.0f);
    list->addChild(inside);
    list->addChild(outside);
    EXPECT_TRUE(desktop::showsText(scene(), "Level 11"));
    EXPECT_FALSE(desktop::showsText(scene(), "Level 94"));
    // The counter-check: the same row in the same place becomes visible once the list no longer
    // clips.
    list->setClippingEnabled(false);
    EXPECT_TRUE(desktop::showsText(scene(), "Level 94"));
}

// A 4 x 3 map of 8-unit tiles: gid 1 floor, gid 2 "Wall" = "false" (still a wall), gid 3 carpet
// (properties, no "Wall"); the top-right cell is empty.
const char* const kWalkMap = R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="4" height="3" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="t" tilewidth="8" tileheight="8">
  <tile id="1"><properties><property name="Wall" value="false"/></properties></tile>
  <tile id="2"><properties><property name="Floor" value="carpet"/></properties></tile>
 </tileset>
 <layer name="Background" width="4" height="3"><data encoding="csv">1,2,3,0,1,1,1,1,2,2,1,1</data></layer>
</map>)";

// With the option, the walkable and blocked tiles are painted over the picture that lies behind
// the map and under whatever is in front of it. The scene offers several wrong candidates for that
// picture, and pixels read from the two files show which one was taken.
TEST_F(HostShotTest, WalkWaysAreDrawnOverTheBackgroundPictureOnlyWhenAsked) {
    // The area: a blue picture over the window at z 0, the map (at z 100, as the areas put it) moved to
    // (100, 200) and a red station at z 1 over the map's top-left tile.
    ek::Node* area = ek::Node::create();
    scene()->addChild(area);
    // A tiny layer at z 5. It is far too small to be the background; ways drawn at its height
    // would hide the station at z 1.
    area->addChild(ek::LayerColor::create(ek::Color4B(0, 0, 0, 255), 4.0f, 4.0f), 5);
    std::vector<unsigned char> blue(4 * 4 * 4, 255);
    // Clears red and green in each RGBA pixel, which leaves opaque blue. Green then tells the
    // cases apart: 0 means picture or station, any more means a tile was drawn.
    for (size_t i = 0; i < blue.size(); i += 4) blue[i] = blue[i + 1] = 0;
    ek::Texture2D* texture = ek::Texture2D::createWithData(blue.data(), 4, 4);
    ek::Sprite* picture = ek::Sprite::createWithTexture(texture);
    ASSERT_NE(picture, nullptr);
    // The texture is 4 x 4, so these scales give 1024 x 768, the whole window when centred at
    // (512, 384).
    picture->setScale(256.0f, 192.0f);
    picture->setPosition(512.0f, 384.0f);
    area->addChild(picture, 0);
    // A picture as large, moved off to the right: it covers no map, so the ways stay under the station.
    ek::Sprite* aside = ek::Sprite::createWithTexture(texture);
    aside->setScale(256.0f, 192.0f);
    // Centred at 1200 with a width of 1024, it starts at x 688, while the map ends at 132. Its z
    // of 3 is above the station, so choosing it by size alone would paint the ways over the
    // station.
    aside->setPosition(1200.0f, 384.0f);
    area->addChild(aside, 3);
    ek::TMXTiledMap* map = ek::TMXTiledMap::createWithXML(kWalkMap, "");
    ASSERT_NE(map, nullptr);
    map->setPosition(100.0f, 200.0f);
    area->addChild(map, 100);
    // A sky behind the picture, added last: drawn first, so the ways do not go on it.
    ek::Sprite* sky = ek::Sprite::createWithTexture(texture);
    sky->setScale(256.0f, 192.0f);
    sky->setPosition(512.0f, 384.0f);
    // It covers the map as fully as the picture does, so what must count is the drawing order and
    // not the order of adding. Ways placed at the sky's height would vanish behind the picture.
    area->addChild(sky, -1);
    ek::LayerColor* station = ek::LayerColor::create(ek::Color4B(255, 0, 0, 255), 8.0f, 8.0f);
    // The map's top row spans y 216 to 224 and its first column x 100 to 108, so the station
    // covers exactly the top-left tile.
    station->setPosition(100.0f, 216.0f);
    area->addChild(station, 1);

    const std::string plain = writableDir() + "/plain.png";
    const std::string ways = writableDir() + "/ways.png";
    std::string error;
    ASSERT_TRUE(desktop::takeScreenshot(plain, error)) << error;
    ASSERT_TRUE(desktop::takeScreenshot(ways, error, true)) << error;
    // Whatever was added for the ways must be gone after the shot: the area keeps its six
    // children, and neither picture has gained one. A leftover would appear in later shots and
    // change the running game.
    EXPECT_EQ(area->getChildrenCount(), 6u);
    EXPECT_EQ(sky->getChildrenCount(), 0u);
    EXPECT_EQ(picture->getChildrenCount(), 0u);

    ek::RefPtr<ek::Image> image(ek::Image::create());
    ASSERT_TRUE(image->initWithImageFile(plain));
    // Scene coordinates count y from the bottom, image rows from the top. y 204 is therefore read
    // from row 767 - 204 = 563.
    const auto at = [&](int x, int yUp) { return image->getPixel(x, 767 - yUp); };
    EXPECT_EQ(at(120, 204).b, 255);  // no tiles without the option
    EXPECT_EQ(at(120, 204).g, 0);

    ASSERT_TRUE(image->initWithImageFile(ways));
    // Rows count from the top: row 2 (bottom, y 200..208) is wall, wall, floor, floor.
    const ek::Color4B wall = at(104, 204);
    const ek::Color4B floor = at(124, 204);
    // Bounds and not exact colours, so the shades may be tuned as long as walls stay low in green
    // and floors high. The checks below compare other tiles with these two samples.
    EXPECT_LT(wall.g, 100);
    EXPECT_GT(floor.g, 150);
    EXPECT_LT(floor.r, floor.g);
    EXPECT_EQ(at(104, 212).g, floor.g);  // row 1: floor all along
    EXPECT_EQ(at(124, 212).g, floor.g);
    // x 112 is column 1, whose tile has "Wall" set to "false". It must look like the wall sampled
    // above, because having the property decides and not its value; the carpet beside it has
    // another property and counts as floor.
    EXPECT_EQ(at(112, 220).g, wall.g);  // row 0: floor (under the station), "Wall" false, carpet, empty
    EXPECT_EQ(at(120, 220).g, floor.g);
    EXPECT_EQ(at(128, 220).b, 255);     // the empty cell shows the picture
    EXPECT_EQ(at(128, 220).g, 0);
    EXPECT_EQ(at(104, 220).r, 255);     // the station stays over the ways
    EXPECT_EQ(at(104, 220).g, 0);
    EXPECT_EQ(at(90, 204).b, 255);      // beside the map: the picture
    EXPECT_EQ(at(90, 204).g, 0);
}

// takeScreenshot does not create missing folders. It returns false and names the path, so the
// failure can be traced to the shot that caused it.
TEST_F(HostShotTest, AFileThatCannotBeWrittenIsAnError) {
    std::string error;
    EXPECT_FALSE(desktop::takeScreenshot(writableDir() + "/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("no/such/folder/shot.png"), std::string::npos) << error;
}

// A picture of one colour, with `odd` at (x, y) when x >= 0, written as RGB (or RGBA) PNG.
void writePicture(const std::string& path, int width, int height, ek::Color4B odd = {}, int x = -1, int y = -1,
                  bool withAlpha = false) {
    // The cast comes before the multiplication, so the size is computed in std::size_t and not in
    // int. The buffer always has four bytes per pixel, also when the file is written without
    // alpha.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 30;
        rgba[i + 1] = 90;
        rgba[i + 2] = 150;
        rgba[i + 3] = 255;
    }
    if (x >= 0) {
        // Rows are stored one after another from the top, so with a width of 4 the pixel (2, 1)
        // starts at byte (1 * 4 + 2) * 4 = 24. The alpha of `odd` is not used.
        unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        p[0] = odd.r;
        p[1] = odd.g;
        p[2] = odd.b;
    }
    ek::RefPtr<ek::Image> image(ek::Image::create());
    // A failed assertion here leaves this helper but not the test that called it; the test is
    // marked as failed and continues with the file missing or old.
    ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height, withAlpha));
    ASSERT_TRUE(image->saveToFile(path, withAlpha));
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// compareShot looks in the references folder for a file with the shot's own name and writes a
// difference picture beside the shot if any pixel differs. The steps reuse one shot path, so each
// also shows what becomes of the previous step's difference picture.
TEST_F(HostShotTest, AShotIsHeldAgainstItsReferencePixelByPixel) {
    const std::string refs = writableDir() + "/refs";
    ASSERT_EQ(std::system(("mkdir -p '" + refs + "'").c_str()), 0);
    const std::string shot = writableDir() + "/home.png";
    writePicture(refs + "/home.png", 4, 3);

    // The same colours stored another way (with alpha) match: no difference picture.
    writePicture(shot, 4, 3, {}, -1, -1, true);
    desktop::ShotComparison same = desktop::compareShot(shot, refs);
    EXPECT_TRUE(same.referenceFound);
    EXPECT_TRUE(same.readable);
    EXPECT_EQ(same.differing, 0);
    EXPECT_EQ(same.referencePath, refs + "/home.png");
    EXPECT_FALSE(exists(shot + ".diff.png"));

    // One pixel off by one in blue: counted, and marked magenta on the greyed reference.
    writePicture(shot, 4, 3, ek::Color4B(30, 90, 151, 255), 2, 1);
    const desktop::ShotComparison one = desktop::compareShot(shot, refs);
    EXPECT_EQ(one.differing, 1);
    EXPECT_FALSE(one.sizeDiffers);
    ASSERT_EQ(one.diffPath, shot + ".diff.png");
    ek::RefPtr<ek::Image> diff(ek::Image::create());
    ASSERT_TRUE(diff->initWithImageFile(one.diffPath));
    const ek::Color4B marked = diff->getPixel(2, 1);
    EXPECT_EQ(marked.r, 255);
    EXPECT_EQ(marked.g, 0);
    EXPECT_EQ(marked.b, 255);
    const ek::Color4B kept = diff->getPixel(0, 0);
    EXPECT_EQ(kept.r, kept.g);
    EXPECT_EQ(kept.g, kept.b);
    // The reference is turned to grey with weights of 30, 59 and 11 per cent and then darkened to
    // a third: 7860 / 300 gives 26 in whole numbers. Unchanged parts stay recognisable while the
    // magenta stands out.
    EXPECT_EQ(kept.r, (30 * 30 + 90 * 59 + 150 * 11) / 300);

    // A match again removes the stale difference picture.
    writePicture(shot, 4, 3);
    // The comparison itself deletes the old difference picture, so one that exists after a run
    // belongs to that run.
    EXPECT_EQ(desktop::compareShot(shot, refs).differing, 0);
    EXPECT_FALSE(exists(shot + ".diff.png"));

    // Another size: every pixel outside the common part differs.
    writePicture(shot, 5, 3);
    const desktop::ShotComparison wider = desktop::compareShot(shot, refs);
    EXPECT_TRUE(wider.sizeDiffers);
    // The shot is one column wider than the reference and 3 rows high, so 1 * 3 pixels have no
    // counterpart. The shared 4 x 3 part is equal and adds nothing.
    EXPECT_EQ(wider.differing, 3);

    // No reference of that name, or one that is no picture.
    const desktop::ShotComparison none = desktop::compareShot(writableDir() + "/other.png", refs);
    // The expected path is filled in even when nothing is there, so a message can say where the
    // reference should be put.
    EXPECT_FALSE(none.referenceFound);
    EXPECT_EQ(none.referencePath, refs + "/other.png");
    ASSERT_EQ(std::system(("echo text > '" + refs + "/broken.png'").c_str()), 0);
    writePicture(writableDir() + "/broken.png", 4, 3);
    const desktop::ShotComparison broken = desktop::compareShot(writableDir() + "/broken.png", refs);
    // Found and readable are separate answers: a damaged reference is not the same as a missing
    // one.
    EXPECT_TRUE(broken.referenceFound);
    EXPECT_FALSE(broken.readable);
}

// Puts the program name in front, as main() would receive it, so the parser's view of the
// arguments is the real one. The options are returned even when parsing fails; callers have to
// look at `ok` before relying on them.
desktop::Options parsed(std::vector<const char*> args, bool& ok, std::string& error) {
    args.insert(args.begin(), "desktop_host");
    desktop::Options options;
    ok = desktop::parseOptions(static_cast<int>(args.size()), args.data(), options, error);
    return options;
}

// The given flags (secondsGiven, seeded, clockGiven) are kept apart from the values, so a default
// can be told from the same value typed by the user. The seed used is 4294967295, the largest that
// fits in 32 bits.
TEST(HostOptionsTest, ReadsEveryFlag) {
    bool ok = false;
    std::string error;
    const desktop::Options o = parsed({"--seconds", "90.5", "--data", "/tmp/d", "--resources", "/tmp/r",
                                       "--script", "play.txt", "--seed", "4294967295"},
                                      ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_DOUBLE_EQ(o.seconds, 90.5);
    EXPECT_TRUE(o.secondsGiven);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resources, "/tmp/r");
    EXPECT_EQ(o.scriptPath, "play.txt");
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_FALSE(o.help);

    const desktop::Options defaults = parsed({}, ok, error);
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(defaults.seconds, 5.0);
    EXPECT_FALSE(defaults.secondsGiven);
    EXPECT_FALSE(defaults.seeded);
    EXPECT_FALSE(defaults.soak);
    EXPECT_TRUE(parsed({"--help"}, ok, error).help);
    EXPECT_TRUE(defaults.shots.empty());

    // --shot-at takes two values and may be repeated, with other flags in between. The shots stay
    // in the order of the command line, 30 before 2.5; putting them in time order is left to
    // addShot.
    const desktop::Options shots =
        parsed({"--shot-at", "30", "grid.png", "--seed", "1", "--shot-at", "2.5", "/tmp/home screen.png"}, ok,
               error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(shots.shots.size(), 2u);
    EXPECT_DOUBLE_EQ(shots.shots[0].time, 30.0);
    EXPECT_EQ(shots.shots[0].path, "grid.png");
    EXPECT_DOUBLE_EQ(shots.shots[1].time, 2.5);
    EXPECT_EQ(shots.shots[1].path, "/tmp/home screen.png");
    EXPECT_TRUE(shots.seeded);
    EXPECT_FALSE(shots.secondsGiven);
    EXPECT_TRUE(shots.referencesDir.empty());
    EXPECT_EQ(parsed({"--references", "tests/scripts/shots/pause"}, ok, error).referencesDir,
              "tests/scripts/shots/pause");
    EXPECT_TRUE(ok) << error;

    const desktop::Options soak = parsed({"--soak", "2700", "--seed", "7"}, ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_TRUE(soak.soak);
    EXPECT_DOUBLE_EQ(soak.soakSeconds, 2700.0);
    EXPECT_EQ(soak.seed, 7u);

    const desktop::Options clock = parsed({"--clock", "2027-01-01 00:00:05", "--seed", "1"}, ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_TRUE(clock.clockGiven);
    // Five seconds after the start of 2027, which is 1798761600 in seconds since 1970.
    EXPECT_EQ(clock.clockStart, 1798761605);
    EXPECT_FALSE(defaults.clockGiven);
    EXPECT_EQ(desktop::defaultSeededClock(), 1780304400);  // 2026-06-01 09:00:00 UTC
}

TEST(HostOptionsTest, AFileForTheDataFolderOrAFolderWithoutResourcesIsRefused) {
    // An array and not a pointer to a literal, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/host_folders_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string root = folder;
    const std::string file = root + "/file";
    std::fclose(std::fopen(file.c_str(), "w"));
    const std::string resources = GAME_RESOURCES_DIR;
    struct Case {
        std::string data, resources;
        const char* reason;  // nullptr: accepted
    };
    // The data folder need not exist yet, but no part of its path may be a file: "file/a/b" fails
    // because of an element two levels up. The resources folder must exist already and must also
    // look like a resource root, which the empty temporary folder does not.
    const Case cases[] = {
        {root + "/new/data", resources, nullptr},
        {root, resources, nullptr},
        {"relative-data", resources, nullptr},
        {file, resources, "is a file, not a folder"},
        {file + "/data", resources, "is a file, not a folder"},
        {file + "/a/b", resources, "is a file, not a folder"},
        {root, root + "/missing", "no such folder"},
        {root, file, "no such folder"},
        {root, root, "no resource root"},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool ok = desktop::checkFolders(c.data, c.resources, error);
        SCOPED_TRACE(c.data + " " + c.resources);
        EXPECT_EQ(ok, c.reason == nullptr) << error;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
        // Also checked for accepted folders. The reason is meant to be printed as a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // rmdir removes empty folders only, so the file has to go first.
    std::remove(file.c_str());
    rmdir(folder);
}

TEST(HostOptionsTest, BadCommandLinesSayWhyInOneLine) {
    // The expected texts are fragments, so wording around them may change. Seed 4294967296 is one
    // past the 32-bit range, and 2026-06-31 fails because June has 30 days. An empty value counts
    // as missing. Two cases are about combinations: --soak with a script, and --script given
    // twice.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--bogus"}, "unknown flag \"--bogus\""},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "not \"-1\""},
        {{"--seconds", "inf"}, "not \"inf\""},
        {{"--seconds", "86401"}, "not \"86401\""},
        {{"--seed", "-3"}, "--seed takes a whole number"},
        {{"--seed", "4294967296"}, "--seed takes a whole number"},
        {{"--seed", "1.5"}, "--seed takes a whole number"},
        {{"--data", ""}, "--data needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--shot-at"}, "--shot-at needs a time and a file"},
        {{"--shot-at", "3"}, "--shot-at needs a time and a file"},
        {{"--shot-at", "-1", "a.png"}, "not \"-1\""},
        {{"--shot-at", "nan", "a.png"}, "not \"nan\""},
        {{"--shot-at", "86401", "a.png"}, "not \"86401\""},
        {{"--shot-at", "3", ""}, "--shot-at needs a file"},
        {{"--soak"}, "--soak needs a value"},
        {{"--soak", "-5"}, "--soak takes a number of seconds"},
        {{"--soak", "nan"}, "--soak takes a number of seconds"},
        {{"--soak", "60", "--script", "play.txt"}, "--soak plays by itself"},
        {{"--script", "a.txt", "--script", "b.txt"}, "--script is given twice"},
        {{"--clock", "2026-06-31 09:00:00"}, "--clock takes a UTC time"},
        {{"--clock", "tomorrow"}, "--clock takes a UTC time"},
        {{"--clock"}, "--clock needs a value"},
    };
    for (const auto& [args, reason] : cases) {
        // Starts as true so that a parser which failed to report the refusal would be noticed.
        bool ok = true;
        std::string error;
        parsed(args, ok, error);
        EXPECT_FALSE(ok) << args[0];
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A plain text search, so entries of two words such as "expect log" must appear in the help with a
// single space and no line break between them.
TEST(HostOptionsTest, HelpDescribesEveryFlagAndTheScriptFormat) {
    const std::string help = desktop::helpText("desktop_host");
    for (const char* word :
         {"--seconds",      "--data",       "--resources", "--script", "--seed", "--soak",
          "--help",         "--shot-at",    "touch",       "down",     "move",   "up",
          "back",           "background",   "foreground",  "java",     "tree",   "expect log",
          "expect setting", "expect scene", "expect text", "expect noscene", "expect notext", "shot", "--clock", "clock", "restart"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
