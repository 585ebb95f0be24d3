/*
 * Checks how FileUtils resolves names, reads, writes, lists and removes files, and how it turns
 * plists into Value trees and back, against real files in a fresh folder below /tmp. The fixture
 * hands a test that folder and a new singleton; put() lays out files with the standard library,
 * the test sets a resource root or search paths, then compares what files() returns with what
 * std::filesystem sees. Order matters inside a test, because search paths and the writable folder
 * stay in the singleton until it is destroyed. Tests that look at log lines swap the fixture's
 * silent sink for one that fills a local vector.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "storage/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using ek::FileUtils;
using ek::Value;
using ek::ValueMap;
using ek::ValueVector;

// googletest builds a new fixture object for each test, but FileUtils is a process-wide singleton,
// so a fresh object alone would not clear its search paths. SetUp and TearDown therefore both
// destroy the instance.
class FileUtilsTest : public ::testing::Test {
protected:
    // The old instance is destroyed before the writable path is set. The other way round, the
    // setting would go to an instance that is thrown away on the next line.
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal. The pointer it returns leads into this array,
        // which is why the name is copied into dir.
        char pattern[] = "/tmp/ek-files-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        // The closing slash lets tests build paths by plain joining, as in dir + "root".
        dir = std::string(made) + "/";
        FileUtils::destroyInstance();
        // Only sets the name. Nothing creates this folder until it is asked for, and
        // PlistRoundTripKeepsEveryValueAndType counts on that when it lists dir and expects a
        // single entry.
        FileUtils::getInstance().setWritablePath(dir + "writable/");
        ek::setLogSink([](const std::string&, const std::string&) {});
    }

    // The singleton goes first, while its folder still exists. The overload with an error code
    // keeps a failed removal from throwing out of TearDown.
    void TearDown() override {
        FileUtils::destroyInstance();
        ek::setLogSink({});
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Asks for the instance on each call instead of keeping a reference, because a kept one would
    // dangle after destroyInstance, which one of the tests calls in its body.
    static FileUtils& files() { return FileUtils::getInstance(); }

    // Writes a file below the test folder (folders made as needed) and returns its full path.
    std::string put(const std::string& relative, const std::string& content) {
        const std::string path = dir + relative;
        fs::create_directories(fs::path(path).parent_path());
        // Binary mode stores the bytes as given. The stream is closed by its destructor on return,
        // so the content is in the file before the caller goes on to read it.
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path;
    }

    // Lists files, folders and dot names alike, so a temporary file left behind by a write shows
    // up in the comparison. The sort is needed because directory_iterator promises no order.
    std::vector<std::string> allEntries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

// The text in a file names the folder it lies in, and the names lie in different sets of folders,
// so reading a name tells which place won. For example onlyAB.txt is in a and b but not in the
// root, which leaves the order of the two appended paths to decide.
TEST_F(FileUtilsTest, FrontPathsThenTheResourceRootThenAppendedPathsInOrder) {
    put("a/both.txt", "from a");
    put("a/onlyAB.txt", "from a");
    put("b/onlyAB.txt", "from b");
    put("b/both.txt", "from b");
    put("b/onlyB.txt", "only b");
    put("root/both.txt", "from root");
    put("root/onlyRoot.txt", "only root");
    files().setDefaultResourceRootPath(dir + "root");
    // One path is given without a closing slash and the next with one. The list read back further
    // down has a slash on both.
    files().addSearchPath(dir + "a");
    files().addSearchPath(dir + "b/");

    // Appended paths come after the app's own files, in the order they were added.
    EXPECT_EQ(files().fullPathForFilename("both.txt"), dir + "root/both.txt");
    EXPECT_EQ(files().getStringFromFile("onlyAB.txt"), "from a");
    EXPECT_EQ(files().getStringFromFile("onlyB.txt"), "only b");
    EXPECT_EQ(files().getStringFromFile("onlyRoot.txt"), "only root");

    // b is already in the list as "b/". Given here without the slash, it still counts as the same
    // path: it moves to the front and the list keeps two entries.
    files().addSearchPath(dir + "b", true);
    EXPECT_EQ(files().getStringFromFile("both.txt"), "from b");
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{dir + "b/", dir + "a/"}));

    files().addSearchPath(dir + "a");  // already there: no duplicate
    EXPECT_EQ(files().getSearchPaths().size(), 2u);

    // Clearing the list drops front and appended paths but leaves the resource root, so both.txt
    // now comes from the root and onlyB.txt, which lies in b alone, is not found.
    files().setSearchPaths({});
    EXPECT_EQ(files().getStringFromFile("both.txt"), "from root");
    EXPECT_EQ(files().getStringFromFile("onlyB.txt"), "");
}

// getSearchPaths does not show where the resource root sits between front and appended paths. Only
// reading files that lie in several folders shows it, hence the extra files put down between the
// steps.
TEST_F(FileUtilsTest, ALaterFrontPathGoesFirstAndKeepsEarlierFrontPathsBeforeTheRoot) {
    for (const char* folder : {"a", "b", "c", "root"}) put(std::string(folder) + "/mine.txt", folder);
    put("a/ac.txt", "a");
    put("c/ac.txt", "c");
    put("root/ac.txt", "root");
    files().setDefaultResourceRootPath(dir + "root");
    files().addSearchPath(dir + "c");  // appended: after the root
    files().addSearchPath(dir + "a", true);
    files().addSearchPath(dir + "b", true);
    // Where each name is found: b, then a (still ahead of the root), then the root, then c.
    EXPECT_EQ(files().getStringFromFile("mine.txt"), "b");
    // ac.txt is not in b, so the search goes on to a. It would give "root" if adding b at the
    // front had pushed a behind the root.
    EXPECT_EQ(files().getStringFromFile("ac.txt"), "a");
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{dir + "b/", dir + "a/", dir + "c/"}));

    // Moving a front path to the front again keeps the other one ahead of the root too.
    files().addSearchPath(dir + "a", true);
    EXPECT_EQ(files().getStringFromFile("mine.txt"), "a");
    // bc.txt lies in b and in the root only. The front paths are now a and b, so "b" shows that
    // moving a did not cost b its place ahead of the root.
    put("b/bc.txt", "b");
    put("root/bc.txt", "root");
    EXPECT_EQ(files().getStringFromFile("bc.txt"), "b");
    put("c/rc.txt", "c");
    put("root/rc.txt", "root");
    EXPECT_EQ(files().getStringFromFile("rc.txt"), "root");  // c is still behind the root
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{dir + "a/", dir + "b/", dir + "c/"}));

    // An appended path moved to the front joins them; the root then comes last.
    files().addSearchPath(dir + "c", true);
    // With c moved, the front paths are c, a, b and no appended path is left. This name is in the
    // last front path and in the root, the closest pair that can still come out wrong.
    put("b/onlyBRoot.txt", "b");
    put("root/onlyBRoot.txt", "root");
    EXPECT_EQ(files().getStringFromFile("onlyBRoot.txt"), "b");
    EXPECT_EQ(files().getStringFromFile("ac.txt"), "c");
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{dir + "c/", dir + "a/", dir + "b/"}));
}

// "fonts" is joined to the root, so title.ttf is found by its bare name. The same file is also
// found as fonts/title.ttf straight from the root, and both ways give one full path.
TEST_F(FileUtilsTest, RelativeSearchPathsSitUnderTheResourceRoot) {
    put("root/fonts/title.ttf", "font");
    files().setDefaultResourceRootPath(dir + "root/");
    files().addSearchPath("fonts");
    EXPECT_EQ(files().fullPathForFilename("title.ttf"), dir + "root/fonts/title.ttf");
    EXPECT_EQ(files().fullPathForFilename("fonts/title.ttf"), dir + "root/fonts/title.ttf");
}

// A lookup that fails gives an empty value and does not throw. The size is the exception: it gives
// -1, because 0 is the size of an empty file that exists.
TEST_F(FileUtilsTest, MissingFilesGiveEmptyResults) {
    files().setDefaultResourceRootPath(dir);
    // A search path whose folder does not exist is accepted, and the lookups below pass over it.
    files().addSearchPath(dir + "nowhere");
    EXPECT_EQ(files().fullPathForFilename("missing.txt"), "");
    // The root itself exists and folder names do resolve, so an empty name joined to it would give
    // the root's path. An empty name has to be turned down before that.
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_FALSE(files().isFileExist("missing.txt"));
    EXPECT_EQ(files().getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files().getDataFromFile("missing.txt").empty());
    EXPECT_EQ(files().getFileSize("missing.txt"), -1);
    EXPECT_TRUE(files().getValueMapFromFile("missing.plist").empty());
    EXPECT_TRUE(files().getValueVectorFromFile("missing.plist").empty());
    EXPECT_TRUE(files().listFiles(dir + "nowhere").empty());
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyAre) {
    const std::string path = put("abs/file.bin", "abc");
    // path begins with a slash, so this lands at dir + "root" + path. A lookup that joined the
    // root and the absolute name would find this file and read the wrong text.
    put("root" + path, "shadow under the root");  // never consulted for an absolute name
    files().setDefaultResourceRootPath(dir + "root");
    files().addSearchPath(dir + "root");
    EXPECT_TRUE(files().isAbsolutePath(path));
    EXPECT_FALSE(files().isAbsolutePath("abs/file.bin"));
    EXPECT_FALSE(files().isAbsolutePath(""));
    EXPECT_EQ(files().fullPathForFilename(path), path);
    EXPECT_EQ(files().getStringFromFile(path), "abc");
    // An absolute name is checked for existence too: it gives an empty path when nothing is there,
    // not the name back.
    EXPECT_EQ(files().fullPathForFilename(dir + "abs/none.bin"), "");
}

// fullPathForFilename accepts a folder, while isFileExist, the reads and getFileSize treat it as
// no file. A caller that holds a full path can therefore not take it for a readable file.
TEST_F(FileUtilsTest, FoldersResolveButAreNotFiles) {
    fs::create_directories(dir + "res/sub");
    put("res/sub.txt", "x");
    files().addSearchPath(dir + "res");
    EXPECT_EQ(files().fullPathForFilename("sub"), dir + "res/sub");
    EXPECT_FALSE(files().isFileExist("sub"));
    EXPECT_TRUE(files().isDirectoryExist("sub"));
    EXPECT_TRUE(files().isDirectoryExist(dir + "res"));
    EXPECT_FALSE(files().isDirectoryExist("sub.txt"));
    EXPECT_TRUE(files().isFileExist("sub.txt"));
    EXPECT_EQ(files().getStringFromFile("sub"), "");
    EXPECT_EQ(files().getFileSize("sub"), -1);
}

TEST_F(FileUtilsTest, ReadsGiveExactBytesAndSizes) {
    // The length is given because the text starts with a NUL: built from the pointer alone, the
    // string would be empty. The ten bytes also hold a lone line feed, a CR LF pair and a closing
    // NUL, which a text-mode or C-string read would change or cut.
    const std::string binary("\0\x01\xff\n\r\nend\0", 10);
    const std::string path = put("data.bin", binary);
    put("empty.txt", "");
    files().addSearchPath(dir);
    EXPECT_EQ(files().getStringFromFile("data.bin"), binary);
    const std::vector<unsigned char> bytes = files().getDataFromFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
    EXPECT_EQ(files().getFileSize("data.bin"), 10);
    // An empty file and a missing one both read as "". Existence and the size, 0 against -1, tell
    // them apart.
    EXPECT_TRUE(files().isFileExist("empty.txt"));
    EXPECT_EQ(files().getStringFromFile("empty.txt"), "");
    EXPECT_EQ(files().getFileSize("empty.txt"), 0);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFiles) {
    fs::create_directories(dir + "out");
    const std::string target = dir + "out/icon.png";
    // The first text is longer than the second on purpose. Writing over the old file without
    // cutting it would leave the tail of these 21 characters behind the 6 of "second".
    ASSERT_TRUE(files().writeStringToFile("first version, longer", target));
    EXPECT_EQ(files().getStringFromFile(target), "first version, longer");
    ASSERT_TRUE(files().writeStringToFile("second", target));
    EXPECT_EQ(files().getStringFromFile(target), "second");
    const std::vector<unsigned char> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(files().writeDataToFile(bytes, target));
    EXPECT_EQ(files().getDataFromFile(target), bytes);
    // Empty content is a valid write: the file stays and its size becomes 0.
    ASSERT_TRUE(files().writeStringToFile("", target));
    EXPECT_EQ(files().getFileSize(target), 0);
    EXPECT_EQ(allEntries(dir + "out"), std::vector<std::string>{"icon.png"});
}

// A write does not create the missing parent folder, does not replace a folder of that name, and
// needs a file name after the last slash. The listing at the end shows that the refused writes
// left no temporary file in out.
TEST_F(FileUtilsTest, FailedWritesReturnFalseAndLeaveNothingBehind) {
    fs::create_directories(dir + "out/aFolder");
    EXPECT_FALSE(files().writeStringToFile("x", dir + "missing-folder/file.txt"));
    EXPECT_FALSE(fs::exists(dir + "missing-folder"));
    EXPECT_FALSE(files().writeStringToFile("x", dir + "out/aFolder"));  // a folder is in the way
    EXPECT_TRUE(fs::is_directory(dir + "out/aFolder"));
    EXPECT_FALSE(files().writeStringToFile("x", dir + "out/"));
    EXPECT_FALSE(files().writeStringToFile("x", ""));
    EXPECT_EQ(allEntries(dir + "out"), std::vector<std::string>{"aFolder"});
}

// Setting the path touches nothing on disk; asking for it creates the folder with its parents and
// gives the name with a closing slash.
TEST_F(FileUtilsTest, WritableFolderEndsWithSlashAndIsCreatedOnUse) {
    files().setWritablePath(dir + "deep/er/folder");
    EXPECT_FALSE(fs::exists(dir + "deep"));
    EXPECT_EQ(files().getWritablePath(), dir + "deep/er/folder/");
    EXPECT_TRUE(fs::is_directory(dir + "deep/er/folder"));
    // Not searched unless added.
    put("deep/er/folder/saved.txt", "x");
    EXPECT_FALSE(files().isFileExist("saved.txt"));
    files().addSearchPath(files().getWritablePath());
    EXPECT_TRUE(files().isFileExist("saved.txt"));
}

// A relative folder is taken from the current folder when it is set, and stays there.
TEST_F(FileUtilsTest, ARelativeWritableFolderIsStoredAbsolute) {
    // The current folder belongs to the whole process, so it is put back at the end. Nothing in
    // between may leave the test early, which is why the checks here are EXPECT and not ASSERT.
    const fs::path before = fs::current_path();
    fs::create_directories(dir + "cwd/elsewhere");
    fs::current_path(dir + "cwd");
    // Read back from the system after the change, so the expected paths have the form in which the
    // system names the folder.
    const std::string cwd = fs::current_path().string() + "/";
    // A relative name is joined to the current folder and tidied. For "a/../data/." the folder a
    // and the ".." cancel out and the last dot goes, which leaves cwd/data/. No folder a exists
    // here, so the result cannot depend on one.
    const struct {
        const char* given;
        std::string expected;
    } cases[] = {
        {"data", cwd + "data/"},
        {"data/", cwd + "data/"},
        {"./data", cwd + "data/"},
        {"a/../data/.", cwd + "data/"},
        {".", cwd},
        {"../up", dir + "up/"},
    };
    for (const auto& c : cases) {
        files().setWritablePath(c.given);
        EXPECT_EQ(files().getWritablePath(), c.expected) << c.given;
    }
    // Set in one folder and read from another. A path kept relative until it is read would give
    // cwd/elsewhere/data/.
    files().setWritablePath("data");
    fs::current_path(dir + "cwd/elsewhere");
    EXPECT_EQ(files().getWritablePath(), cwd + "data/") << "the folder does not follow the current folder";
    // Folder + name is found as it is, not again under the search paths.
    put("cwd/data/saved.txt", "kept");
    // The root is the writable folder itself here. Joining it with the full name would look for
    // the folder's path inside the folder and find nothing.
    files().setDefaultResourceRootPath(dir + "cwd/data/");
    EXPECT_EQ(files().fullPathForFilename(files().getWritablePath() + "saved.txt"), cwd + "data/saved.txt");
    EXPECT_EQ(files().getStringFromFile(files().getWritablePath() + "saved.txt"), "kept");
    fs::current_path(before);
}

TEST_F(FileUtilsTest, DefaultWritableFolderIsUnderTheTemporaryFolder) {
    // SetUp has given the instance a writable path. Only a new instance shows the default, which
    // carries the process id in its name.
    FileUtils::destroyInstance();
    const std::string path = files().getWritablePath();
    const std::string expected = "/ek-writable-" + std::to_string(getpid()) + "/";
    // Must stop the test on failure: with a shorter path the subtraction below would wrap round
    // and substr would throw.
    ASSERT_GE(path.size(), expected.size());
    EXPECT_EQ(path.substr(path.size() - expected.size()), expected);
    EXPECT_TRUE(fs::is_directory(path));
    // This folder is outside dir, so TearDown does not remove it.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// createDirectory reports whether the folder is there afterwards, so a second call also gives
// true. removeDirectory reports whether it removed a folder, so a second call gives false, and a
// plain file is refused and left alone.
TEST_F(FileUtilsTest, DirectoriesAreCreatedWithParentsAndRemovedRecursively) {
    const std::string nested = dir + "x/y/z";
    EXPECT_TRUE(files().createDirectory(nested));
    EXPECT_TRUE(files().createDirectory(nested));  // already there
    EXPECT_TRUE(fs::is_directory(nested));
    put("x/y/z/file.txt", "1");
    put("x/top.txt", "2");
    const std::string blocker = put("blocker", "file");
    EXPECT_FALSE(files().createDirectory(blocker + "/sub"));

    EXPECT_TRUE(files().removeDirectory(dir + "x"));
    EXPECT_FALSE(fs::exists(dir + "x"));
    EXPECT_FALSE(files().removeDirectory(dir + "x"));
    EXPECT_FALSE(files().removeDirectory(blocker));
    EXPECT_TRUE(fs::exists(blocker));
}

TEST_F(FileUtilsTest, RemovingAFolderDoesNotFollowLinksOutOfIt) {
    put("keep/precious.txt", "keep me");
    fs::create_directories(dir + "trash");
    // One link lies inside the folder to be removed and one is itself the name given. Inside, the
    // link goes and its target stays; as the name given, it is refused. Following either would
    // delete the file in keep.
    fs::create_directory_symlink(dir + "keep", dir + "trash/link");
    fs::create_directory_symlink(dir + "keep", dir + "linkToKeep");
    EXPECT_FALSE(files().removeDirectory(dir + "linkToKeep"));
    EXPECT_TRUE(files().removeDirectory(dir + "trash"));
    EXPECT_EQ(files().getStringFromFile(dir + "keep/precious.txt"), "keep me");
}

TEST_F(FileUtilsTest, RemoveAndRenameFiles) {
    const std::string a = put("a.txt", "A");
    fs::create_directories(dir + "folder");
    EXPECT_TRUE(files().renameFile(a, dir + "b.txt"));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(files().getStringFromFile(dir + "b.txt"), "A");
    // The source was renamed above, so there is nothing to move and c.txt is not made.
    EXPECT_FALSE(files().renameFile(a, dir + "c.txt"));
    EXPECT_TRUE(files().removeFile(dir + "b.txt"));
    EXPECT_FALSE(files().removeFile(dir + "b.txt"));
    // The folder is empty, and std::filesystem::remove would delete an empty folder. removeFile
    // has to check the kind of entry first.
    EXPECT_FALSE(files().removeFile(dir + "folder"));
    EXPECT_TRUE(fs::is_directory(dir + "folder"));
}

// The dot file is listed, and comes first because "." sorts before the letters. The folder sub and
// the file in it are left out, and a path that names a file gives an empty list.
TEST_F(FileUtilsTest, ListFilesGivesSortedNamesOfRegularFilesOnly) {
    put("pack/b.png", "b");
    put("pack/a.plist", "a");
    put("pack/.hidden", "h");
    put("pack/sub/inner.txt", "i");
    EXPECT_EQ(files().listFiles(dir + "pack"), (std::vector<std::string>{".hidden", "a.plist", "b.png"}));
    EXPECT_EQ(files().listFiles(dir + "pack/"), (std::vector<std::string>{".hidden", "a.plist", "b.png"}));
    EXPECT_TRUE(files().listFiles(dir + "pack/b.png").empty());
}

// Holds a value for each kind of loss a text format can cause: markup characters, outer spaces,
// empty strings, lists and maps, mixed types in one list, and numbers near the limits of their
// type.
ValueMap sampleTree() {
    ValueMap inner;
    inner["flag"] = Value(false);
    inner["list"] = Value(ValueVector{Value(1), Value("two"), Value(3.5), Value(true), Value(ValueVector{})});
    ValueMap map;
    map["string"] = Value("plain");
    map["escaped"] = Value("a < b & c > \"d\" 'e'");
    map["spaces"] = Value("  padded  ");
    map["onlySpaces"] = Value("   ");
    map["empty"] = Value("");
    // The literal is split because a hex escape takes in as many hex digits as follow, and "e" is
    // one of them.
    map["unicode"] = Value("Gr\xc3\xbc\xc3\x9f" "e");
    map["negative"] = Value(-42);
    // This is 2 to the power 53 plus 1, the first whole number a double cannot hold. Read by way
    // of a double it would come back as 9007199254740992.
    map["wide"] = Value(9007199254740993LL);
    map["real"] = Value(0.1);
    // Needs an exponent in the text: written with a fixed number of decimals it would read back as
    // 0.
    map["tiny"] = Value(1e-300);
    map["whole real"] = Value(2.0);
    map["yes"] = Value(true);
    map["inner"] = Value(inner);
    map["emptyDict"] = Value(ValueMap{});
    map["key with spaces & <marks>"] = Value(1);
    return map;
}

TEST_F(FileUtilsTest, PlistRoundTripKeepsEveryValueAndType) {
    const ValueMap map = sampleTree();
    const std::string path = dir + "tree.plist";
    ASSERT_TRUE(files().writeValueMapToFile(map, path));
    const ValueMap back = files().getValueMapFromFile(path);
    EXPECT_EQ(back, map);
    // Checks the types by themselves, so the result does not rest on how Value compares numbers of
    // different kinds. 2.0 written as plain "2" could come back as an integer.
    EXPECT_EQ(back.at("whole real").getType(), Value::Type::Double);
    EXPECT_EQ(back.at("wide").getType(), Value::Type::Integer);
    EXPECT_EQ(allEntries(dir), std::vector<std::string>{"tree.plist"});  // no temporary left
}

// A plist has no element for null, so the entry is left out together with its key. A key without a
// value would break the key and value pairs after it.
TEST_F(FileUtilsTest, PlistWriteLeavesNullEntriesOut) {
    ValueMap map;
    map["null"] = Value();
    map["kept"] = Value(1);
    const std::string path = dir + "nulls.plist";
    ASSERT_TRUE(files().writeValueMapToFile(map, path));
    const ValueMap back = files().getValueMapFromFile(path);
    EXPECT_EQ(back.size(), 1u);
    EXPECT_EQ(back.at("kept").asInt(), 1);
}

TEST_F(FileUtilsTest, PlistReadsEveryElementKind) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <key>name</key>     <string>Hello &amp; bye</string>
    <key>count</key>    <integer> 12 </integer>
    <key>scale</key>    <real>0.86</real>
    <key>on</key>       <true/>
    <key>off</key>      <false/>
    <key>when</key>     <date>2026-03-15T10:00:00Z</date>
    <key>blob</key>     <data>AAEC</data>
    <key>cdata</key>    <string><![CDATA[<raw>]]></string>
    <!-- a comment between entries -->
    <key>languages</key>
    <array>
      <string>Hello</string>
      <string>Hola</string>
    </array>
    <key>dangling</key>
  </dict>
</plist>)";
    // Nine of the ten keys arrive: the last has no value after it and is dropped without spoiling
    // the rest. Spaces around an integer are ignored, and dates and data blocks stay the text they
    // were, so "AAEC" is not decoded.
    const ValueMap map = files().getValueMapFromData(xml);
    EXPECT_EQ(map.at("name").asString(), "Hello & bye");
    EXPECT_EQ(map.at("count").getType(), Value::Type::Integer);
    EXPECT_EQ(map.at("count").asInt(), 12);
    EXPECT_DOUBLE_EQ(map.at("scale").asDouble(), 0.86);
    EXPECT_TRUE(map.at("on").asBool());
    EXPECT_EQ(map.at("off").getType(), Value::Type::Bool);
    EXPECT_FALSE(map.at("off").asBool());
    EXPECT_EQ(map.at("when").asString(), "2026-03-15T10:00:00Z");
    EXPECT_EQ(map.at("blob").asString(), "AAEC");
    EXPECT_EQ(map.at("cdata").asString(), "<raw>");
    ASSERT_EQ(map.at("languages").asValueVector().size(), 2u);
    EXPECT_EQ(map.at("languages").asValueVector()[1].asString(), "Hola");
    EXPECT_EQ(map.count("dangling"), 0u);
    EXPECT_EQ(map.size(), 9u);
}

TEST_F(FileUtilsTest, PlistWithoutWrapperAndArrayRoots) {
    // A bare dict is accepted as the root, without the plist element around it.
    EXPECT_EQ(files().getValueMapFromData("<dict><key>a</key><integer>1</integer></dict>").at("a").asInt(), 1);
    const std::string path = put("list.plist", "<plist><array><integer>1</integer><string>x</string></array></plist>");
    const ValueVector vector = files().getValueVectorFromFile(path);
    ASSERT_EQ(vector.size(), 2u);
    EXPECT_EQ(vector[1].asString(), "x");
    EXPECT_TRUE(files().getValueMapFromFile(path).empty());  // an array is not a map
}

TEST_F(FileUtilsTest, MalformedPlistsGiveAnEmptyMap) {
    // The NUL case gives its length, 13 + 1 + 15 = 29, since the string would otherwise end at the
    // NUL and become just another unclosed document. Well-formed documents whose root is a string
    // or an array are in the list too, because they are no map either.
    const std::vector<std::string> cases = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>unclosed</dict></plist>",
        "<plist><dict><key>a</key>",
        "<plist></plist>",
        "<plist><string>just a string</string></plist>",
        "<plist><array><integer>1</integer></array></plist>",
        std::string("<plist><dict>\0</dict></plist>", 29),
    };
    for (const std::string& xml : cases) {
        SCOPED_TRACE(xml);
        EXPECT_TRUE(files().getValueMapFromData(xml).empty());
        // The same text once more through a file, which each round overwrites.
        const std::string path = put("bad.plist", xml);
        EXPECT_TRUE(files().getValueMapFromFile(path).empty());
    }
}

// Nesting as deep as the reader allows still reads; one level more, or a document deep enough to
// overflow a recursive reader's stack, is refused with a log line.
TEST_F(FileUtilsTest, PlistsNestedDeeperThan256LevelsAreRefused) {
    // The outer dict is level 1 and the loops start at 1, so a depth of 256 puts 255 elements
    // inside it, with inner in the deepest one.
    auto nested = [](int depth, const char* open, const char* close, const std::string& inner) {
        std::string xml = "<plist><dict><key>k</key>";
        for (int i = 1; i < depth; ++i) xml += open;
        xml += inner;
        for (int i = 1; i < depth; ++i) xml += close;
        return xml + "</dict></plist>";
    };
    std::vector<std::string> lines;
    ek::setLogSink([&](const std::string&, const std::string& line) { lines.push_back(line); });

    const ValueMap ok =
        files().getValueMapFromData(nested(256, "<array>", "</array>", "<integer>7</integer>"));
    ASSERT_EQ(ok.count("k"), 1u);
    const Value* v = &ok.at("k");
    for (int i = 1; i < 256; ++i) {  // the 255 arrays inside the outer dict
        ASSERT_EQ(v->getType(), Value::Type::Vector) << i;
        v = &v->asValueVector().at(0);
    }
    EXPECT_EQ(v->asInt(), 7);
    EXPECT_TRUE(lines.empty());

    // Arrays and dicts both count towards the limit, so one level too many is tried with each
    // kind.
    const struct {
        int depth;
        const char* open;
        const char* close;
    } cases[] = {{257, "<array>", "</array>"},
                 {257, "<dict><key>a</key>", "</dict>"},
                 {100000, "<array>", "</array>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        lines.clear();
        const std::string xml = nested(c.depth, c.open, c.close, "");
        EXPECT_TRUE(files().getValueMapFromData(xml).empty());
        EXPECT_TRUE(files().getValueMapFromFile(put("deep.plist", xml)).empty());
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // logged. The line checked below comes from the second read, the one through the file.
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("nests deeper than 256 levels"), std::string::npos) << lines.back();
    }
}

// References inside data files (a tileset, a sheet's texture, an atlas page) accepted absolute paths
// and "..": they are looked for beside the naming file, then through the search paths, and may not
// leave them.
TEST_F(FileUtilsTest, ReferencesFromDataFilesStayInsideTheSearchPaths) {
    // near.tsx lies beside the file that names it, tiles.png in the root, packed.png in an added
    // search path. The folder outside and loose.png are reachable by no search path, so finding
    // them depends on the naming folder alone.
    put("res/maps/near.tsx", "near");
    put("res/tiles.png", "tiles");
    put("pack/packed.png", "packed");
    put("outside/secret.png", "secret");
    put("loose.png", "loose");
    files().setDefaultResourceRootPath(dir + "res");
    files().addSearchPath(dir + "pack");
    std::vector<std::string> lines;
    ek::setLogSink([&](const std::string&, const std::string& line) { lines.push_back(line); });

    // What counts is where a reference ends, not whether it holds "..". "../tiles.png" from
    // res/maps/ ends in the root and is found, while "maps/../../outside/secret.png" starts at the
    // root, steps out of it and is refused.
    const struct {
        std::string reference, namingDir, found, logged;
    } cases[] = {
        {"near.tsx", dir + "res/maps/", dir + "res/maps/near.tsx", ""},
        {"./near.tsx", dir + "res/maps", dir + "res/maps/near.tsx", ""},
        {"../tiles.png", dir + "res/maps/", dir + "res/tiles.png", ""},
        {"tiles.png", dir + "res/maps/", dir + "res/tiles.png", ""},  // through the search paths
        {"packed.png", dir + "res/maps/", dir + "pack/packed.png", ""},
        {"tiles.png", "", dir + "res/tiles.png", ""},
        {"missing.png", dir + "res/maps/", "", ""},
        {"../outside/secret.png", dir + "res/", "", "leaves the search paths"},
        {"../../outside/secret.png", dir + "res/maps/", "", "leaves the search paths"},
        {"maps/../../outside/secret.png", "", "", "leaves the search paths"},
        {dir + "outside/secret.png", dir + "res/", "", "an absolute path"},
        {"/etc/passwd", "", "", "an absolute path"},
        // A naming file outside the search paths keeps its references in its own folder.
        {"secret.png", dir + "outside/", dir + "outside/secret.png", ""},
        {"../res/tiles.png", dir + "outside/", dir + "res/tiles.png", ""},
        {"../loose.png", dir + "outside/", "", "leaves the search paths"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference + " in " + c.namingDir);
        lines.clear();
        EXPECT_EQ(files().fullPathForReference(c.reference, c.namingDir), c.found);
        // A reference that is allowed but not found gives an empty path in silence. Only a refused
        // one is logged, with one line that holds the reason and the reference.
        if (c.logged.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.reference), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
