// The asset-pack folder copy (also through the Java callback), the display tables read from JSON,
// views, stored counters, shortcut labels and screenshots.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "core/FileHelpers.h"
#include "core/JniCallbacks.h"
#include "jni/JavaEnv.h"
#include "platform/Device.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace ektest {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and zeros as they are. A file that cannot be opened also reads as
// empty, so an empty result does not prove that the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the next
    // line can already read the file. Old content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Folder iteration has no fixed order, hence the sort. Sub-folders and dot files are listed too,
// so a leftover temporary would show up in a comparison.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileHelpersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pack = writableDir() + "pack";
        // Only named here, not created: the folder copy has to make it, and tests that need it
        // beforehand create it themselves.
        target = writableDir() + "copy";
        fs::create_directories(pack + "/sub");
        writeFile(pack + "/a.png", png);
        writeFile(pack + "/b.plist", "<plist/>");
        writeFile(pack + "/empty.txt", "");
        writeFile(pack + "/sub/c.png", "deep");
    }
    static ek::Settings& store() { return ek::Settings::getInstance(); }

    // The shipped display tables out of reach, so the fallbacks run as on a build without them.
    void withoutShippedFiles() {
        // The folder is created but stays empty, so a lookup below the resource root finds no
        // table.
        const std::string empty = writableDir() + "no-resources/";
        ek::FileUtils::getInstance().createDirectory(empty);
        ek::FileUtils::getInstance().setDefaultResourceRootPath(empty);
    }

    // Bytes with a zero and line ends inside, as a picture has.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(3000, '\xff');
    std::string pack;
    std::string target;
};

// --- folder copy ---

TEST_F(FileHelpersTest, CopiesTheFilesOfThePackFolderButNotItsSubFolders) {
    // The count covers plain files only: a.png, b.plist and the empty one make 3, while sub and
    // what it holds are left out.
    EXPECT_EQ(copyDirectoryContents(pack, target), 3);
    EXPECT_EQ(entriesOf(target),
              (std::vector<std::string>{"a.png", "b.plist", "empty.txt"}));  // no temporary left
    // Means something only together with the list of names above, as readFile gives the same
    // result for a missing file.
    EXPECT_EQ(readFile(target + "/empty.txt"), "");
    // The first zero stands after 8 of the 3016 bytes, so a copy that treated the content as a C
    // string would end there.
    EXPECT_EQ(readFile(target + "/a.png"), png);
    EXPECT_EQ(readFile(target + "/b.plist"), "<plist/>");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits to compare.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(FileHelpersTest, AFileBeingReadKeepsItsOldContentWhileTheCopyReplacesIt) {
    fs::create_directories(target);
    const std::string old(5000, 'o');
    writeFile(target + "/a.png", old);
    // Opened before the copy and kept open across it. Putting a new file in place of the old name
    // leaves the opened one whole, while writing into it would change the file under its reader.
    std::ifstream reader(target + "/a.png", std::ios::binary);
    char first[10];
    reader.read(first, sizeof first);

    ASSERT_TRUE(copyFile(pack + "/a.png", target + "/a.png"));
    // The reader that opened the old file reads the old file to its end, not a mix.
    const std::string rest((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string(first, sizeof first) + rest, old);
    // The old file was longer, 5000 bytes against 3016, so a tail left over from it would show
    // here.
    EXPECT_EQ(readFile(target + "/a.png"), png);
    EXPECT_EQ(entriesOf(target), std::vector<std::string>{"a.png"});
}

TEST_F(FileHelpersTest, AFailedFileCopyReportsAndLeavesTheTargetAlone) {
    fs::create_directories(target);
    writeFile(target + "/keep.png", "kept");
    testing::internal::CaptureStderr();
    // The target exists and the source does not, so the source has to be found missing before the
    // target is touched.
    EXPECT_FALSE(copyFile(pack + "/missing.png", target + "/keep.png"));
    // copyFile does not create folders: a target below a missing one is a failure.
    EXPECT_FALSE(copyFile(pack + "/a.png", writableDir() + "no/such/folder/a.png"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Failed to open file: " + pack + "/missing.png or " + target + "/keep.png\n"),
              std::string::npos);
    EXPECT_EQ(readFile(target + "/keep.png"), "kept");
    EXPECT_EQ(entriesOf(target), std::vector<std::string>{"keep.png"});
}

TEST_F(FileHelpersTest, AMissingPackFolderIsReportedAndCopiesNothing) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(copyDirectoryContents(writableDir() + "nopack", target), -1);
    // True only says that the copy was started. The missing folder is found later on the copying
    // thread and shows up in the error output alone.
    EXPECT_TRUE(copyDirectory(writableDir() + "nopack", target));
    // Has to come before the captured output is fetched, since the copying thread may still be
    // writing to it.
    EXPECT_TRUE(waitForDirectoryCopies(5.0));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Failed to open source directory: " + writableDir() + "nopack\n"),
              std::string::npos);
    // The source is opened first, so a failed copy does not even leave an empty target folder.
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(FileHelpersTest, TheCopyRunsOnItsOwnThreadAndReturnsAtOnce) {
    EXPECT_TRUE(copyDirectory(pack, target));
    // The target may be half filled until this returns. Asserted, because listing a folder that
    // was never made would throw.
    ASSERT_TRUE(waitForDirectoryCopies(5.0));
    EXPECT_EQ(entriesOf(target), (std::vector<std::string>{"a.png", "b.plist", "empty.txt"}));
    EXPECT_EQ(readFile(target + "/a.png"), png);
}

TEST_F(FileHelpersTest, ThePackCallbackCopiesThePackIntoTheWritableFolder) {
    ek::FileUtils& files = ek::FileUtils::getInstance();
    const std::vector<std::string> before = files.getSearchPaths();
    ek::JavaEnv env;
    // From the Java part's own thread: nothing moves on the search path until the engine's tick.
    std::thread java([&] { EK_JNI(AssetPackSearchPath)(env.get(), env.thiz(), env.newString(pack)); });
    // Once joined, the callback has fully returned. The checks that follow show that it only
    // queued its work and neither changed the search paths nor copied a file.
    java.join();
    EXPECT_EQ(files.getSearchPaths(), before);
    EXPECT_FALSE(fs::exists(writableDir() + "a.png"));
    // Runs the queued work on the engine's side. The copy it starts has a thread of its own, hence
    // the wait after it.
    tick();
    ASSERT_TRUE(waitForDirectoryCopies(5.0));
    EXPECT_EQ(readFile(writableDir() + "a.png"), png);
    EXPECT_EQ(readFile(writableDir() + "b.plist"), "<plist/>");
    EXPECT_FALSE(fs::exists(writableDir() + "sub"));
    // The writable folder also holds the pack itself, so instead of a fixed list only the names
    // are checked: a leading dot would be a temporary left behind.
    for (const std::string& name : entriesOf(writableDir())) EXPECT_NE(name[0], '.') << name;
}

// --- display tables ---

TEST_F(FileHelpersTest, OnlyTheLiteralTrueOffersAVideo) {
    store().setBoolForKey("IsVideoForLevel7", true);
    // Set to true beforehand so that the check can tell a stored false from a skipped member: the
    // number 1 in the table must overwrite it.
    store().setBoolForKey("IsVideoForLevel4", true);
    store().setStringForKey(
        "levelvideodisplay",
        R"({"Level3": true, "Level4": 1, "Level5": "true", "Level6": false, "Level51": true})");
    setUpLevelVideoDisplayFromJson();
    EXPECT_TRUE(store().getBoolForKey("IsVideoForLevel3"));
    EXPECT_FALSE(store().getBoolForKey("IsVideoForLevel4"));
    EXPECT_FALSE(store().getBoolForKey("IsVideoForLevel5"));
    EXPECT_FALSE(store().getBoolForKey("IsVideoForLevel6"));
    EXPECT_TRUE(store().getBoolForKey("IsVideoForLevel7"));  // no member: untouched
    // The table is read for levels 1 to 50, so a member beyond them has no effect, even with a
    // literal true.
    EXPECT_FALSE(store().getBoolForKey("IsVideoForLevel51"));
    EXPECT_TRUE(IsLevelVideoJsonParsed);
}

TEST_F(FileHelpersTest, AOneCharacterSettingGivesWayToTheFile) {
    withoutShippedFiles();
    ek::FileUtils& files = ek::FileUtils::getInstance();
    // With the shipped tables out of reach, the file written below is the one the lookup finds.
    files.addSearchPath(writableDir());
    writeFile(writableDir() + "levelvideodisplay.json", R"({"Level1": true})");
    store().setStringForKey("levelvideodisplay", "x");
    setUpLevelVideoDisplayFromJson();
    EXPECT_TRUE(store().getBoolForKey("IsVideoForLevel1"));
}

TEST_F(FileHelpersTest, BrokenOrWrongShapedVideoTablesStoreNothing) {
    withoutShippedFiles();
    struct Case {
        const char* text;
        bool parseError;
    };
    // Two kinds of bad input: text that does not parse prints an error, while valid JSON whose
    // root is not an object is dropped silently. Neither may store a level or set the parsed flag.
    const Case cases[] = {
        {R"({"Level1": tru)", true}, {"", true}, {R"([true, true])", false}, {R"("Level1")", false}};
    for (const Case& c : cases) {
        store().setStringForKey("levelvideodisplay", c.text);
        testing::internal::CaptureStderr();
        setUpLevelVideoDisplayFromJson();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store().getBoolForKey("IsVideoForLevel1")) << c.text;
        EXPECT_FALSE(IsLevelVideoJsonParsed) << c.text;
        // rfind with position 0 can match only at the very start, so this asks whether the output
        // begins with the error text.
        EXPECT_EQ(errors.rfind("Error parsing JSON: ", 0) == 0, c.parseError) << c.text << ": " << errors;
    }
}

TEST_F(FileHelpersTest, AKeptTableOverEightKiBIsDropped) {
    const std::string table = R"({"Level1": true})";
    // The table has 16 characters and gets 8176 spaces, which makes exactly 8192, the largest size
    // accepted. Spaces after the object are valid JSON, so it still parses.
    store().setStringForKey("levelvideodisplay", table + std::string(8 * 1024 - table.size(), ' '));
    setUpLevelVideoDisplayFromJson();
    EXPECT_TRUE(store().getBoolForKey("IsVideoForLevel1"));
    // Put back to false, otherwise the true from the first round would hide whether the longer
    // table was read.
    store().setBoolForKey("IsVideoForLevel1", false);
    store().setStringForKey("levelvideodisplay", table + std::string(8 * 1024 - table.size() + 1, ' '));
    setUpLevelVideoDisplayFromJson();
    EXPECT_FALSE(store().getBoolForKey("IsVideoForLevel1"));
    // The refused table is also deleted from the settings, so the next start does not meet it
    // again.
    EXPECT_FALSE(store().hasKey("levelvideodisplay"));
    EXPECT_TRUE(logged("levelvideodisplay: 8193 bytes refused (at most 8192)"));
}

TEST_F(FileHelpersTest, TheShippedTablesHoldTheDefaults) {
    testing::internal::CaptureStderr();
    setUpLevelVideoDisplayFromJson();
    setUpLevelDisplaySequenceFromJson();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(IsLevelVideoJsonParsed);
    for (int level : {1, 25, 50}) {
        // A missing key reads as false too, so the key itself has to be checked to know that the
        // table was applied. The levels are the first, one in the middle and the last.
        EXPECT_TRUE(store().hasKey("IsVideoForLevel" + std::to_string(level))) << level;
        EXPECT_FALSE(store().getBoolForKey("IsVideoForLevel" + std::to_string(level))) << level;
    }
    EXPECT_FALSE(store().hasKey("IsVideoForLevel51"));
    EXPECT_EQ(ViewSequence,
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(FileHelpersTest, TheDisplaySequenceReplacesThePlacesItNames) {
    store().setStringForKey("leveldisplaysequece", R"({"Level1": 7})");
    // Level1 is place 0, so the sequence becomes 7, 2, 3 and so on up to 20; places that are not
    // named keep their default of index plus one.
    setUpLevelDisplaySequenceFromJson();
    EXPECT_EQ(GetViewNum(0), 7);
    EXPECT_EQ(GetViewNum(1), 2);
    EXPECT_EQ(GetViewNum(19), 20);
    // Place 19 is the last of the 20. From 20 on, and below 0, the argument comes back unchanged.
    EXPECT_EQ(GetViewNum(20), 20);
    EXPECT_EQ(GetViewNum(25), 25);
    EXPECT_EQ(GetViewNum(-1), -1);
    // 7 now stands at place 0 and still at place 6; the search returns the first. A view that is
    // not in the list, such as 99, comes back as it is.
    EXPECT_EQ(GetViewAtSeq(7), 0);
    EXPECT_EQ(GetViewAtSeq(2), 1);
    EXPECT_EQ(GetViewAtSeq(99), 99);
}

TEST_F(FileHelpersTest, PlacesThatAreNotIntegersReadAsMissing) {
    store().setStringForKey("leveldisplaysequece",
                            R"({"Level1": "7", "Level2": 3.5, "Level3": true, "Level4": 9, "Level5": null})");
    setUpLevelDisplaySequenceFromJson();
    // Only Level4 holds an integer, so place 3 becomes 9. The string, the fraction, the boolean
    // and the null leave 1, 2, 3 and 5. Duplicates are allowed: 9 also stays at place 8.
    EXPECT_EQ(ViewSequence,
              (std::vector<int>{1, 2, 3, 9, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(FileHelpersTest, ADisplaySequenceWhoseRootIsNotAnObjectKeepsTheDefault) {
    store().setStringForKey("leveldisplaysequece", "[7, 8, 9]");
    setUpLevelDisplaySequenceFromJson();
    // An array is not read by position either: place 0 stays 1 and does not become 7.
    EXPECT_EQ(GetViewNum(0), 1);
    EXPECT_EQ(GetViewNum(2), 3);
}

TEST_F(FileHelpersTest, TheDisplaySequenceIsReadOncePerRunUnlessItFailedToParse) {
    withoutShippedFiles();
    store().setStringForKey("leveldisplaysequece", R"({"Level1": )");
    testing::internal::CaptureStderr();
    setUpLevelDisplaySequenceFromJson();
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Error parsing JSON: ", 0), 0u);
    // The failed parse leaves the default sequence in use but does not count as read, so the next
    // call may try again.
    EXPECT_EQ(GetViewNum(0), 1);

    store().setStringForKey("leveldisplaysequece", R"({"Level1": 5})");
    setUpLevelDisplaySequenceFromJson();
    EXPECT_EQ(GetViewNum(0), 5);
    store().setStringForKey("leveldisplaysequece", R"({"Level1": 6})");
    setUpLevelDisplaySequenceFromJson();
    // The 5 was read successfully, which closes the table for this run: the 6 stored afterwards is
    // not looked at.
    EXPECT_EQ(GetViewNum(0), 5);
}

TEST_F(FileHelpersTest, ViewsWithoutASequence) {
    // While the sequence is empty, both lookups hand back their argument: place 0 is view 0 here,
    // but view 1 once the default is in place.
    EXPECT_EQ(GetViewNum(0), 0);
    EXPECT_EQ(GetViewNum(3), 3);
    EXPECT_EQ(GetViewAtSeq(4), 4);
    SetViewSequence();
    EXPECT_EQ(ViewSequence.size(), 20u);
    ViewSequence[0] = 42;
    SetViewSequence();  // a sequence already there stays
    EXPECT_EQ(GetViewNum(0), 42);
    unlockView(3);
    EXPECT_TRUE(store().getBoolForKey("IsUnlock3"));
}

TEST_F(FileHelpersTest, LevelNamesComeOnlyForDeliveredPacks) {
    EXPECT_TRUE(GetLevelName().empty());
    // GetLevelName fills the view sequence even when it has no names to return.
    EXPECT_EQ(ViewSequence.size(), 20u);
    AssetPackNameList = {"AssetPack1"};
    const std::vector<std::string> names = GetLevelName();
    EXPECT_EQ(names.size(), 18u);
    // Twelve packs give the same 18 names as one, so a higher number of packs must neither repeat
    // names nor read past the lists.
    AssetPackNameList.assign(12, "pack");
    EXPECT_EQ(GetLevelName(), names);  // the other lists are empty
}

// --- counters, shortcuts, links, pictures ---

TEST_F(FileHelpersTest, StoredCountersStepByOne) {
    EXPECT_EQ(GetValueForKey("Hint_Count"), 0);
    IncrementItem("Hint_Count");
    IncrementItem("Hint_Count");
    DecrementItem("Hint_Count");
    EXPECT_EQ(store().getIntegerForKey("Hint_Count"), 1);
    DecrementItem("Other");
    // There is no floor at zero: a counter that was never stored starts at 0 and steps down to -1.
    EXPECT_EQ(GetValueForKey("Other"), -1);
}

TEST_F(FileHelpersTest, ShortcutLabels) {
    const std::pair<int, const char*> labels[] = {
        {2, "Play Levels"},         {3, "More Games"}, {4, "Support"}, {5, "More Videos"},
        {6, "Notification Remove"}, {1, ""},           {7, ""}};
    for (const auto& [type, label] : labels) EXPECT_EQ(getAppShortCutName(type), label) << type;
}

TEST_F(FileHelpersTest, LinksGoToTheApplicationObject) {
    // The record may already hold links from elsewhere, so the test compares its size before and
    // after.
    const std::size_t before = ek::Device::openedURLs().size();
    OpenURL("https://example.org/store");
    // Without an application object nothing is handed over.
    EXPECT_EQ(ek::Device::openedURLs().size(), before);
}

TEST_F(FileHelpersTest, ScreenshotsLandInTheWritableFolder) {
    const std::vector<unsigned char> pixels = [] {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < 100 * 100; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
        return rgba;
    }();
    ek::Sprite* red = ek::Sprite::createWithTexture(ek::Texture2D::createWithData(pixels.data(), 100, 100));
    ASSERT_NE(red, nullptr);
    // With the anchor in its lower left corner the square covers 0 to 100 on both axes, which the
    // pixel positions below rely on.
    red->setAnchorPoint(ek::Vec2(0, 0));
    scene()->addChild(red);
    // Squeezes the scene so that the square is drawn 86 units high instead of 100. The album photo
    // has to undo this for its picture.
    scene()->setScaleY(0.86f);
    CapturePhoto(red);
    ek::Image* photo = ek::Image::create();
    ASSERT_TRUE(photo->initWithImageFile(writableDir() + "ViewChallenge.png"));
    EXPECT_TRUE(photo->hasAlpha());
    EXPECT_EQ(photo->getWidth(), 1024);
    // Image rows count from the top and scene units from the bottom: 10 units up in a picture of
    // 768 rows is row 757.
    EXPECT_EQ(photo->getPixel(10, 767 - 10), ek::Color4B(255, 0, 0, 255));
    // A point outside the square: the background stays transparent in this picture, unlike the
    // album photo, which has no alpha.
    EXPECT_EQ(photo->getPixel(500, 300).a, 0);

    take_AlbumPhoto(3);
    // The album photo is drawn at scale 1, so the scene's own 0.86 has to be put back afterwards.
    EXPECT_FLOAT_EQ(scene()->getScaleY(), 0.86f);
    ek::Image* album = ek::Image::create();
    ASSERT_TRUE(album->initWithImageFile(writableDir() + "PhotoAlbum_View3_Photo.png"));
    EXPECT_FALSE(album->hasAlpha());
    // Drawn at scale 1: the square reaches 99 units up, not 86.
    EXPECT_EQ(album->getPixel(10, 767 - 95).r, 255);
}

}  // namespace
}  // namespace ektest
