// The promotion tables: the entry procedure, groups and entry numbers, the rotation list, the
// sources and their fall-through, rebuilds, and the lookups of the house ad on show.
#include <gtest/gtest.h>

#include "PromotionTestKit.h"
#include "promotion/LocalAds.h"
#include "promotion/PromotionData.h"

namespace ektest {
namespace {

// Feeds promotion texts through the same globals the game uses. setupMoreAppsMap reads
// MoreAppJsonContent and fills two tables (group, then entry number as text, then field), the
// rotation list and the ad on show. A table of more apps that is already filled is kept, so a test
// that builds twice from different texts has to clear the tables in between.
class DataTest : public PromotionTest {
protected:
    // Builds the tables from this text as this run's download.
    void build(const std::string& text) {
        MoreAppJsonContent = text;
        setupMoreAppsMap();
    }
    // The shipped lists out of reach, so the fallbacks run as on a build without them.
    void withoutShippedFiles() {
        // The directory must exist but hold nothing: as the resource root it makes lookups of the
        // shipped names fail. Tests that want a list file there write their own and add its
        // directory as a search path.
        const std::string empty = writableDir() + "no-resources/";
        ek::FileUtils::getInstance().createDirectory(empty);
        ek::FileUtils::getInstance().setDefaultResourceRootPath(empty);
    }
    // Uses at(), so a missing group or number throws and fails the test. The result refers into
    // the table and is valid until that table is cleared.
    static const std::map<std::string, std::string>& entry(const PromotionTable& table,
                                                           const std::string& group,
                                                           const std::string& number) {
        return table.at(group).at(number);
    }
};

// Three fields read package_name, because the store address is built from it. MAPP_IMAGENAME has
// no member: its value is worked out from the icon on disk or a shipped picture.
TEST_F(DataTest, FieldNamesAndTheirMembers) {
    const std::pair<const char*, const char*> table[] = {{"MAPP_APPID", "package_name"},
                                                         {"MAPP_ANDROIDPACKAGE", "package_name"},
                                                         {"MAPP_ANDROIDICONURL", "image"},
                                                         {"MAPP_ANDROIDAPPNAME", "app_name"},
                                                         {"MAPP_ANDROIDURL", "package_name"},
                                                         {"MAPP_CATEGORY", "category"},
                                                         {"MAPP_ISFAMILY", "designed_for_family"},
                                                         {"MAPP_PLATFORMTYPE", "platform_type"},
                                                         {"MAPP_PRIMARYTYPE", "primary_type"},
                                                         {"MAPP_STATUS", "status"},
                                                         {"MAPP_IMAGENAME", ""}};
    // The row's position serves as the field's enum value, so the rows must keep the order of the
    // enum.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(getMoreAppStringForEnum(i), table[i].first) << i;
        EXPECT_EQ(getMoreAppJsonMemberName(i), table[i].second) << i;
    }
    // Numbers just outside 0 to 10 give an empty name instead of reading past the known fields.
    EXPECT_EQ(getMoreAppJsonMemberName(11), "");
    EXPECT_EQ(getMoreAppJsonMemberName(-1), "");
}

TEST_F(DataTest, EntryProcedureSkipsTheOwnAppAndReadsEveryField) {
    // An icon already on disk for one entry; the other falls back to the shipped picture.
    ek::FileUtils::getInstance().writeStringToFile("x", iconPath("com.maker.farm"));
    build(R"({"more_apps":[
        {"package_name":"com.brisvane.velamorn.free","image":"http://127.0.0.1:9/own.png","category":"A"},
        {"package_name":"com.maker.puzzle","image":"","app_name":"Puzzle","category":"1.Puzzles",
         "designed_for_family":true,"platform_type":"android","status":"live"},
        {"package_name":"com.maker.farm","app_name":"Farm","category":"1.Puzzles","designed_for_family":"true",
         "status":true}],
      "primary_app":{"android":[
        {"package_name":"com.maker.cars","app_name":"Cars","designed_for_family":"yes","primary_type":"primary",
         "status":true},
        {"package_name":"com.maker.zoo","primary_type":"primary","status":"true"}]}})");

    // The own app was the one entry in category "A"; as it is skipped before grouping, that group
    // does not exist.
    ASSERT_EQ(MoreAppDetailsNew.size(), 1u);
    const auto& puzzle = entry(MoreAppDetailsNew, "1.Puzzles", "1");
    // Compares the whole map, so an unexpected field fails too. An empty image in the text is kept
    // as an empty field, while the absent primary type has no field.
    EXPECT_EQ(puzzle,
              (std::map<std::string, std::string>{
                  {"MAPP_APPID", "com.maker.puzzle"},
                  {"MAPP_ANDROIDPACKAGE", "com.maker.puzzle"},
                  {"MAPP_ANDROIDICONURL", ""},
                  {"MAPP_ANDROIDAPPNAME", "Puzzle"},
                  {"MAPP_ANDROIDURL", "https://play.google.com/store/apps/details?id=com.maker.puzzle"},
                  {"MAPP_CATEGORY", "1.Puzzles"},
                  {"MAPP_ISFAMILY", "1"},
                  {"MAPP_PLATFORMTYPE", "android"},
                  {"MAPP_STATUS", "live"},
                  {"MAPP_IMAGENAME", "MoreGamesIconButton1515.png"}}));
    const auto& farm = entry(MoreAppDetailsNew, "1.Puzzles", "2");
    EXPECT_EQ(farm.at("MAPP_ISFAMILY"), "0");  // the text "true" is not JSON true
    EXPECT_EQ(farm.count("MAPP_STATUS"), 0u);  // a boolean where text is read counts as absent
    EXPECT_EQ(farm.at("MAPP_IMAGENAME"), iconPath("com.maker.farm"));

    // The two lists read their types the other way round. Under more_apps the family mark is a
    // JSON boolean and the status is text; under primary_app the family mark is text and the
    // status a boolean, so JSON true gives "1" and the text "true" gives "0".
    const auto& cars = entry(PrimaryAppDetailsNew, "primary", "1");
    EXPECT_EQ(cars.at("MAPP_ISFAMILY"), "yes");
    EXPECT_EQ(cars.at("MAPP_STATUS"), "1");
    EXPECT_EQ(entry(PrimaryAppDetailsNew, "primary", "2").at("MAPP_STATUS"), "0");

    // The rotation takes the primary apps first and then the others, each in the order of the
    // text. The own app is absent here as well.
    EXPECT_EQ(Str_LocalAdsList, (std::vector<std::string>{"com.maker.cars", "com.maker.zoo",
                                                          "com.maker.puzzle", "com.maker.farm"}));
    // The first build already puts the first app of the rotation on show and leaves the counter at
    // 1, the index of the one to follow.
    EXPECT_EQ(Str_CurrentLocalAds, "com.maker.cars");
    EXPECT_EQ(store().getIntegerForKey("CurrentLocalAdsCounter"), 1);
    EXPECT_FALSE(logged("ProfilePic 2 : http://127.0.0.1:9/own.png"));
}

TEST_F(DataTest, GroupsNumberTheirEntriesAsTextInOrderOfArrival) {
    std::string apps;
    for (int i = 1; i <= 11; ++i) {
        // App 2 goes to group B and the other ten to group A, so A reaches a number with two
        // digits while B shows that each group counts for itself.
        apps += (i > 1 ? "," : "") + std::string(R"({"package_name":"com.maker.g)") + std::to_string(i) +
                R"(","category":")" + (i == 2 ? "B" : "A") + "\"}";
    }
    build(R"({"more_apps":[)" + apps + R"(],"primary_app":{"android":[{"package_name":"com.maker.p"}]}})");
    ASSERT_EQ(MoreAppDetailsNew.size(), 2u);
    std::vector<std::string> numbers;
    for (const auto& e : MoreAppDetailsNew.at("A")) numbers.push_back(e.first);
    // The keys are strings in a sorted map, so "10" comes before "2". Code that walks a group gets
    // this order, not the order of arrival.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // App 3 is the second to arrive in group A, since app 2 went to B; app 11 is the tenth.
    EXPECT_EQ(entry(MoreAppDetailsNew, "A", "2").at("MAPP_APPID"), "com.maker.g3");
    EXPECT_EQ(entry(MoreAppDetailsNew, "A", "10").at("MAPP_APPID"), "com.maker.g11");
    EXPECT_EQ(entry(MoreAppDetailsNew, "B", "1").at("MAPP_APPID"), "com.maker.g2");
    // No primary type: the empty group.
    EXPECT_EQ(entry(PrimaryAppDetailsNew, "", "1").at("MAPP_APPID"), "com.maker.p");
}

TEST_F(DataTest, EntriesWithoutAPlainPackageNameAreDropped) {
    // Two of these six entries have a usable name. The one with "../" matters most, because the
    // package name becomes part of the icon's file path.
    build(R"({"more_apps":[
        {"package_name":"com.maker.a","category":"A"},
        {"app_name":"No name","category":"A"},
        {"package_name":7,"category":"A"},
        {"package_name":"../../etc/x","image":"http://127.0.0.1:9/x.png","category":"A"},
        "not an object",
        {"package_name":"com.maker.b","category":"A"}],
      "primary_app":{"android":[{"package_name":"com.maker.p"}]}})");
    ASSERT_EQ(MoreAppDetailsNew.at("A").size(), 2u);
    // The dropped entries between a and b use up no number, so b is "2" and the numbering has no
    // gap.
    EXPECT_EQ(entry(MoreAppDetailsNew, "A", "2").at("MAPP_APPID"), "com.maker.b");
    EXPECT_EQ(Str_LocalAdsList, (std::vector<std::string>{"com.maker.p", "com.maker.a", "com.maker.b"}));
    EXPECT_FALSE(logged("ProfilePic 2 : http://127.0.0.1:9/x.png"));
}

// Cut at the NUL, the first name was "com.maker.a" and its icon overwrote the real one's.
TEST_F(DataTest, PackageNamesWithANulOrAControlCharacterInsideAreDropped) {
    // In this raw string the backslash sequences reach the JSON parser unchanged, and it turns
    // them into real NUL, control and delete characters. The last entry has the plain name and
    // must survive alone.
    build(R"({"more_apps":[
        {"package_name":"com.maker.a\u0000evil","image":"http://127.0.0.1:9/evil.png","category":"A"},
        {"package_name":"com.maker.a\u0001","image":"http://127.0.0.1:9/one.png","category":"A"},
        {"package_name":"com.maker.a\n","category":"A"},
        {"package_name":"com.maker.a\u007f","category":"A"},
        {"package_name":"com.maker.a","category":"A"}]})");
    ASSERT_EQ(MoreAppDetailsNew.at("A").size(), 1u);
    EXPECT_EQ(entry(MoreAppDetailsNew, "A", "1").at("MAPP_APPID"), "com.maker.a");
    EXPECT_EQ(Str_LocalAdsList, (std::vector<std::string>{"com.maker.a"}));
    EXPECT_FALSE(logged("evil.png"));
    EXPECT_FALSE(logged("one.png"));
    // The log writes the NUL as \x00 and goes on after it, so the message shows the full name and
    // not the part that looks harmless.
    EXPECT_TRUE(logged("promotion entry dropped: package name \"com.maker.a\\x00evil\""));
}

TEST_F(DataTest, SourcesFallThroughUntilOneParsesWithAnObjectRoot) {
    // Comes before the test's own LocalAds.json is added as a search path; otherwise a shipped
    // list could answer in its place.
    withoutShippedFiles();
    ek::FileUtils::getInstance().addSearchPath(writableDir());
    ek::FileUtils::getInstance().writeStringToFile(
        R"({"more_apps":[{"package_name":"com.maker.asset"}],"primary_app":{"android":[{"package_name":"com.maker.p"}]}})",
        writableDir() + "LocalAds.json");
    const std::string kept =
        R"({"more_apps":[{"package_name":"com.maker.kept"}],"primary_app":{"android":[{"package_name":"com.maker.p"}]}})";
    struct Case {
        const char* name;
        std::string download;
        std::string setting;
        const char* expected;
    };
    // The order is download, kept setting, then file, and each row spoils one more source. "[1,2]"
    // is valid JSON, but its root is not an object, so it is passed over like a text that does not
    // parse.
    const Case cases[] = {
        {"this run's download", R"({"more_apps":[{"package_name":"com.maker.new"}]})", kept, "com.maker.new"},
        {"download does not parse", "<html>", kept, "com.maker.kept"},
        {"kept text does not parse", "", "<html>", "com.maker.asset"},
        {"kept text is an array", "", "[1,2]", "com.maker.asset"},
        {"nothing downloaded or kept", "", "", "com.maker.asset"},
    };
    for (const Case& c : cases) {
        // Without clearing, the table filled by the previous case would be kept and the next case
        // would check the old entry.
        MoreAppDetailsNew.clear();
        PrimaryAppDetailsNew.clear();
        store().setStringForKey("MoreAppJsonContent", c.setting);
        build(c.download);
        ASSERT_EQ(MoreAppDetailsNew.size(), 1u) << c.name;
        EXPECT_EQ(entry(MoreAppDetailsNew, "", "1").at("MAPP_APPID"), c.expected) << c.name;
    }
}

// The lists are what the More Games rows and the house-ad rotation show: some dozens of apps.
TEST_F(DataTest, TextsOverTheLimitsAreRefusedAndTheNextSourceIsRead) {
    // Writes an object with one list of numbered apps: for count 2 and prefix "com.maker.n" it
    // holds com.maker.n1 and com.maker.n2.
    const auto list = [](const char* member, int count, const char* prefix) {
        std::string entries;
        for (int i = 1; i <= count; ++i)
            entries += std::string(i > 1 ? "," : "") + R"({"package_name":")" + prefix + std::to_string(i) + "\"}";
        return std::string(R"({")") + member + R"(":[)" + entries + "]}";
    };
    const std::string kept = R"({"more_apps":[{"package_name":"com.maker.kept"}]})";
    struct Case {
        const char* name;
        std::string download;
        std::string setting;
        const char* first;      // the first entry of group ""
        bool settingStays;
    };
    // The name alone has 256 * 1024 = 262144 characters, which is the limit. The JSON around it
    // adds 62, giving the 262206 bytes of the log message below.
    const std::string padded = R"({"more_apps":[{"package_name":"com.maker.big","app_name":")" +
                               std::string(256 * 1024, 'x') + "\"}]}";
    // 100 entries pass and 101 do not, and a list that is too long is refused whole, not cut to
    // its first 100. The row with 20,000 entries of some 35 bytes each is also over the size
    // limit.
    const Case cases[] = {
        {"100 entries", list("more_apps", 100, "com.maker.n"), kept, "com.maker.n1", true},
        {"101 entries", list("more_apps", 101, "com.maker.n"), kept, "com.maker.kept", true},
        {"20,000 entries", list("more_apps", 20000, "com.maker.n"), kept, "com.maker.kept", true},
        {"more than 256 KiB", padded, kept, "com.maker.kept", true},
        {"a kept text with 101 entries", "", list("more_apps", 101, "com.maker.k"), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoreAppDetailsNew.clear();
        PrimaryAppDetailsNew.clear();
        store().setStringForKey("MoreAppJsonContent", c.setting);
        build(c.download);
        if (c.first) {
            ASSERT_EQ(MoreAppDetailsNew.count(""), 1u);
            EXPECT_EQ(entry(MoreAppDetailsNew, "", "1").at("MAPP_APPID"), c.first);
        } else {
            // Here the kept text is refused too, and the shipped list that comes next promotes no
            // app, so no group appears.
            EXPECT_EQ(MoreAppDetailsNew.count(""), 0u);
        }
        // A refused download leaves the kept setting alone, since it is still a usable source. A
        // kept text that is itself refused is removed, so it is not tried again on the next start.
        EXPECT_EQ(store().hasKey("MoreAppJsonContent"), c.settingStays);
    }
    EXPECT_TRUE(logged("promotion text refused: 101 entries in \"more_apps\" (at most 100)"));
    EXPECT_TRUE(logged("promotion text: 262206 bytes refused (at most 262144)"));
}

TEST_F(DataTest, TheShippedListsParseAndPromoteNoApp) {
    // Both reads happen under the capture, so any complaint written to stderr about a shipped list
    // makes the comparison below fail.
    testing::internal::CaptureStderr();
    setupMoreAppsMap();
    rapidjson::Document screenList;
    // The root of this list is an array. With true as the last argument that is accepted, whereas
    // the sources of the tables need an object.
    EXPECT_TRUE(loadPromotionText("MoreApp.json", screenList, true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(screenList.IsArray());
    EXPECT_TRUE(MoreAppDetailsNew.empty());
    EXPECT_TRUE(PrimaryAppDetailsNew.empty());
    EXPECT_TRUE(Str_LocalAdsList.empty());
}

// Two characters are enough for a source to count: "{}" is a list without apps, not a missing one.
TEST_F(DataTest, ATwoCharacterSourceIsReadAndHidesTheNextOne) {
    // Puts the directory in front of the shipped resources. Should the reader wrongly go on to the
    // file, it would find com.maker.asset and the table would not stay empty.
    ek::FileUtils::getInstance().addSearchPath(writableDir(), true);
    ek::FileUtils::getInstance().writeStringToFile(R"({"more_apps":[{"package_name":"com.maker.asset"}]})",
                                                   writableDir() + "LocalAds.json");
    const std::string kept = R"({"more_apps":[{"package_name":"com.maker.kept"}]})";
    // The first pair has "{}" as the download, hiding the kept text; the second has it as the kept
    // text, hiding the file.
    for (const auto& [download, setting] : {std::pair<std::string, std::string>{"{}", kept},
                                            std::pair<std::string, std::string>{"", "{}"}}) {
        SCOPED_TRACE(download + " / " + setting);
        MoreAppDetailsNew.clear();
        store().setStringForKey("MoreAppJsonContent", setting);
        build(download);
        EXPECT_TRUE(MoreAppDetailsNew.empty());
    }
}

TEST_F(DataTest, NothingThatParsesBuildsNothingAndLeavesTheCounter) {
    withoutShippedFiles();
    // Starts from a known 0, because a build that succeeds leaves 1 and the two outcomes have to
    // be told apart.
    store().setIntegerForKey("CurrentLocalAdsCounter", 0);
    // This text does not parse, nothing is kept and the file is out of reach, so every source
    // fails in one call.
    build("{not json");
    EXPECT_TRUE(MoreAppDetailsNew.empty());
    EXPECT_TRUE(Str_LocalAdsList.empty());
    EXPECT_EQ(store().getIntegerForKey("CurrentLocalAdsCounter"), 0);
}

TEST_F(DataTest, FilledTablesStayButATextWithoutMoreAppsRebuildsWithoutDuplicates) {
    const std::string both = R"({"more_apps":[{"package_name":"com.maker.a"}],
        "primary_app":{"android":[{"package_name":"com.maker.p","primary_type":"primary"}]}})";
    build(both);
    // The table of more apps is already filled, so this text is ignored: com.maker.a stays and the
    // counter does not move on.
    build(R"({"more_apps":[{"package_name":"com.maker.other"}]})");
    EXPECT_EQ(entry(MoreAppDetailsNew, "", "1").at("MAPP_APPID"), "com.maker.a");
    EXPECT_EQ(store().getIntegerForKey("CurrentLocalAdsCounter"), 1);

    MoreAppDetailsNew.clear();
    PrimaryAppDetailsNew.clear();
    Str_LocalAdsList.clear();
    const std::string primaryOnly =
        R"({"primary_app":{"android":[{"package_name":"com.maker.p","primary_type":"primary"}]}})";
    // This text leaves the table of more apps empty, so each call builds again. The primary group
    // and the rotation must be started afresh each time, or three calls would leave three copies
    // of com.maker.p.
    for (int i = 0; i < 3; ++i) build(primaryOnly);
    ASSERT_EQ(PrimaryAppDetailsNew.at("primary").size(), 1u);
    EXPECT_EQ(Str_LocalAdsList, std::vector<std::string>{"com.maker.p"});
}

TEST_F(DataTest, PrimaryDetailNeedsAPrimaryTypeUnlessThereIsOnlyOneGroup) {
    build(R"({"more_apps":[{"package_name":"com.maker.a","app_name":"A"}],"primary_app":{"android":[
        {"package_name":"com.maker.x","app_name":"X","primary_type":"secondary"},
        {"package_name":"com.maker.y","app_name":"Y","primary_type":"MyPrimary"},
        {"package_name":"com.maker.z","app_name":"Z"}]}})");
    // "MyPrimary" is accepted although it is not equal to "primary", while "secondary" and the
    // empty group are passed over.
    EXPECT_EQ(getPrimaryAdsDetail(MAPP_ANDROIDAPPNAME), "Y");

    MoreAppDetailsNew.clear();
    PrimaryAppDetailsNew.clear();
    build(R"({"more_apps":[{"package_name":"com.maker.a"}],"primary_app":{"android":[
        {"package_name":"com.maker.x","primary_type":"featured"},
        {"package_name":"com.maker.y","app_name":"Y","primary_type":"featured"}]}})");
    // With a single group its name does not matter. The first entry has no app_name, so the answer
    // comes from the second.
    EXPECT_EQ(getPrimaryAdsDetail(MAPP_ANDROIDAPPNAME), "Y");
    // A field that no entry carries gives an empty text, not an error.
    EXPECT_EQ(getPrimaryAdsDetail(MAPP_CATEGORY), "");
}

TEST_F(DataTest, TheHouseAdOnShowFallsBackToThePrimaryAppFieldByField) {
    build(R"({"more_apps":[{"package_name":"com.maker.a","app_name":"A"}],
        "primary_app":{"android":[{"package_name":"com.maker.p","app_name":"P","platform_type":"phone",
                                   "primary_type":"primary"}]}})");
    // Sets the ad on show directly instead of going through the rotation, which would have chosen
    // com.maker.p first.
    Str_CurrentLocalAds = "com.maker.a";
    EXPECT_EQ(getLocalAdsDetail(MAPP_ANDROIDAPPNAME), "A");
    // The app on show is known but has no platform type, so this one field comes from the primary
    // app while the name above was its own.
    EXPECT_EQ(getLocalAdsDetail(MAPP_PLATFORMTYPE), "phone");
    // For a package in neither table, the fields come from the primary app.
    Str_CurrentLocalAds = "com.maker.unknown";
    EXPECT_EQ(getLocalAdsDetail(MAPP_ANDROIDURL),
              "https://play.google.com/store/apps/details?id=com.maker.p");
}

}  // namespace
}  // namespace ektest
