/*
 * Finds, reads, writes and lists files, checks references that come from other data files, and
 * converts property lists to and from Value trees. Reading methods send a name through resolve(),
 * which tries front search paths, then the resource root, then the remaining search paths. Writing
 * methods take the path as given and finish in atomicWrite(), so a target is replaced whole or not
 * at all. The search order lives in _searchPaths and _frontCount, which must change together.
 * Methods that alter the search folders or write, rename or remove files also call filesChanged().
 */
#include "storage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <pugixml.hpp>

#include "base/Log.h"
#include "storage/NumberText.h"

namespace ek {
namespace {

namespace fs = std::filesystem;

// A function-local static is built on first use, so callers do not depend on the order in which
// static objects are initialised. The unique_ptr lets destroyInstance() empty the slot.
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::mutex& writableMutex() {
    static std::mutex m;
    return m;
}

// An empty path stays empty: adding a slash would turn "no folder" into the root of the file
// system.
std::string withTrailingSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + '/';
}

// stat follows symbolic links, so the helpers below treat a link to a file as a file and a link to
// a folder as a folder.
bool statPath(const std::string& path, struct stat* st) { return !path.empty() && ::stat(path.c_str(), st) == 0; }

bool isRegularFile(const std::string& path) {
    struct stat st;
    return statPath(path, &st) && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return statPath(path, &st) && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return statPath(path, &st);
}

// Relative folders are taken from the current folder now: paths built as folder + name must not
// be resolved again through the search paths, nor change with a later change of folder.
std::string absoluteFolder(const std::string& path) {
    if (path.empty() || path[0] == '/') return withTrailingSlash(path);
    std::error_code ec;
    // The error_code form does not throw; if the current folder cannot be determined, the path is
    // used as given.
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return withTrailingSlash(path);
    return withTrailingSlash(absolute.lexically_normal().string());
}

std::string defaultWritablePath() {
    // An unset and an empty TMPDIR both fall back to "/tmp". The process id keeps two running
    // processes apart, as in "/tmp/ek-writable-1234/".
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    return absoluteFolder(base) + "ek-writable-" + std::to_string(::getpid()) + "/";
}

// Reads a regular file to its end; out is assigned only on success, so a failed read leaves it as
// it was.
bool readWholeFile(const std::string& path, std::string* out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Checks the open descriptor, not the path, so the answer is about the very file that will be
    // read. A folder can be opened for reading too, and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string data;
    // The size is only a hint that saves reallocations. The loop reads until read() returns 0, so
    // a file that changes length meanwhile is still read to its actual end.
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the call before any data arrives; that is no error, and the read
        // is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    *out = std::move(data);
    return true;
}

// write() may take fewer bytes than offered, so the loop advances by what was accepted. A result
// of 0 counts as failure, since repeating it could loop forever.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary file beside the target, so the final rename stays on one file system and is atomic.
// The name starts with '.' and carries the pid and a counter so concurrent writers never share one.
bool atomicWrite(const char* data, std::size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        logError("FileUtils: cannot write to \"%s\": not a file path", fullPath.c_str());
        return false;
    }
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = fullPath.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);

    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = dir + "." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name that already exists is worth another try, with the next counter value. Other
        // errors, such as a missing folder, would come back for each name.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        logError("FileUtils: cannot create a temporary file for \"%s\": %s", fullPath.c_str(),
                 std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at a file with incomplete contents.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (::close(fd) != 0) ok = false;
    // Renaming only after write, sync and close have all succeeded means that a failure leaves an
    // existing target with its old contents. On success rename replaces that target in one step.
    if (ok && ::rename(tempPath.c_str(), fullPath.c_str()) != 0) ok = false;
    if (!ok) {
        logError("FileUtils: writing \"%s\" failed: %s", fullPath.c_str(),
                 std::strerror(errno ? errno : savedErrno));
        ::unlink(tempPath.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to open or sync the folder does not change the result, because the new file is
    // already in place under its final name.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// ---- plist reading ----

std::string elementText(const pugi::xml_node& node) {
    // The parser can split an element's text into several nodes, so all of them are joined:
    // "a<![CDATA[<b]]>c" gives "a<bc".
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// Deeper documents are refused: the reader recurses once a level, and no game file nests past a few.
constexpr int kMaxPlistDepth = 256;

// Set when a document nests deeper than kMaxPlistDepth; its containers are then read empty.
struct PlistReader {
    bool tooDeep = false;
    Value node(const pugi::xml_node& node, int depth);
    ValueMap dict(const pugi::xml_node& dict, int depth);
    ValueVector array(const pugi::xml_node& array, int depth);
};

// In a plist dict, keys and values are siblings, so haveKey pairs each value with the key before
// it. A value with no key before it is skipped, and a repeated key keeps its last value. The depth
// was already raised by node(), so it is passed on unchanged.
ValueMap PlistReader::dict(const pugi::xml_node& dict, int depth) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (const pugi::xml_node& child : dict.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            // A key with no value after it is dropped when the next key comes.
            key = elementText(child);
            haveKey = true;
        } else if (haveKey) {
            map[key] = node(child, depth);
            haveKey = false;
        }
    }
    return map;
}

ValueVector PlistReader::array(const pugi::xml_node& array, int depth) {
    ValueVector vector;
    for (const pugi::xml_node& child : array.children()) {
        if (child.type() == pugi::node_element) vector.push_back(node(child, depth));
    }
    return vector;
}

Value PlistReader::node(const pugi::xml_node& node, int depth) {
    const char* name = node.name();
    const bool container = std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0;
    // The root has depth 0, so 256 nested containers are read and the next one is refused. Once
    // the flag is set, further containers are refused at once, which ends the walk early.
    if (container && (tooDeep || depth >= kMaxPlistDepth)) {
        tooDeep = true;
        return Value();
    }
    if (std::strcmp(name, "dict") == 0) return Value(dict(node, depth + 1));
    if (std::strcmp(name, "array") == 0) return Value(array(node, depth + 1));
    // Dates and data blocks are kept as their text; nothing is decoded here.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        return Value(elementText(node));
    }
    if (std::strcmp(name, "integer") == 0) {
        const numtext::Parsed n = numtext::parse(elementText(node));
        // Text that is not a number becomes 0 instead of failing the whole document. A number that
        // is not an integer goes through clampToInt, so the element still yields an integer value.
        if (!n.ok) return Value(0);
        return n.isInteger ? Value(n.integer) : Value(static_cast<long long>(numtext::clampToInt(n.real)));
    }
    if (std::strcmp(name, "real") == 0) {
        const numtext::Parsed n = numtext::parse(elementText(node));
        return Value(n.ok ? n.real : 0.0);
    }
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    // An unknown element becomes a null value, and inside an array it still takes up a position.
    return Value();
}

// The root value: the first element inside <plist>, or the document's first element when the
// <plist> wrapper is missing. Null when the text is not well-formed XML.
Value parsePlistRoot(const std::string& xml) {
    if (xml.empty()) return Value();
    pugi::xml_document doc;
    // The whitespace flag keeps blank text that is an element's only child, so "<string>
    // </string>" stays one space, while the indentation between elements is dropped.
    const pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        logError("FileUtils: plist does not parse: %s at offset %ld", result.description(),
                 static_cast<long>(result.offset));
        return Value();
    }
    pugi::xml_node root = doc.document_element();
    if (root && std::strcmp(root.name(), "plist") == 0) root = root.find_child([](const pugi::xml_node& n) {
        return n.type() == pugi::node_element;
    });
    // Covers a <plist> with no element inside, where the search above returns an empty node.
    if (!root) return Value();
    PlistReader reader;
    Value value = reader.node(root, 0);
    // The whole document is refused, because a tree whose deepest containers were read as null
    // would look complete to the caller.
    if (reader.tooDeep) {
        logError("FileUtils: plist nests deeper than %d levels", kMaxPlistDepth);
        return Value();
    }
    return value;
}

// ---- plist writing ----

void writePlistValue(pugi::xml_node parent, const Value& value) {
    switch (value.getType()) {
        case Value::Type::Null:
            break;
        case Value::Type::Bool:
            parent.append_child(value.asBool() ? "true" : "false");
            break;
        case Value::Type::Integer:
            parent.append_child("integer").text().set(value.asString().c_str());
            break;
        case Value::Type::Double:
            parent.append_child("real").text().set(value.asString().c_str());
            break;
        case Value::Type::String:
            parent.append_child("string").text().set(value.asString().c_str());
            break;
        case Value::Type::Vector: {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asValueVector()) writePlistValue(array, item);
            break;
        }
        case Value::Type::Map: {
            pugi::xml_node dict = parent.append_child("dict");
            for (const auto& [key, item] : value.asValueMap()) {
                // A plist has no null: a null entry is left out rather than written as a key alone.
                if (item.isNull()) continue;
                dict.append_child("key").text().set(key.c_str());
                writePlistValue(dict, item);
            }
            break;
        }
    }
}

// pugixml hands over its output in several chunks, so write() appends instead of assigning.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

}  // namespace

FileUtils& FileUtils::getInstance() {
    std::unique_ptr<FileUtils>& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return *slot;
}

// References obtained from getInstance() are invalid after this. The next getInstance() builds a
// new object, and search paths and root have to be set again.
void FileUtils::destroyInstance() { instanceSlot().reset(); }

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    _resourceRoot = withTrailingSlash(path);
    filesChanged();
}

// The first _frontCount entries are searched before the resource root, the others after it. Adding
// a known path to the back changes nothing in the order, while adding it to the front moves it
// there.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string normalized = withTrailingSlash(path);
    if (normalized.empty()) return;
    filesChanged();
    const auto it = std::find(_searchPaths.begin(), _searchPaths.end(), normalized);
    if (it != _searchPaths.end()) {
        if (!front) return;
        // An entry taken out of the front part must lower the count before the insertion raises it
        // again, or the boundary would slide onto a back path. With front paths a/ and b/ and a
        // count of 2, adding b/ to the front goes to 1, then back to 2, in the order b/, a/.
        if (static_cast<std::size_t>(it - _searchPaths.begin()) < _frontCount) --_frontCount;
        _searchPaths.erase(it);
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), normalized);
        ++_frontCount;
    } else {
        _searchPaths.push_back(normalized);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    _frontCount = 0;
    filesChanged();
    // Going through addSearchPath gives every entry its trailing slash and drops empty ones and
    // duplicates.
    for (const std::string& path : paths) addSearchPath(path);
}

std::string FileUtils::getWritablePath() {
    std::string path;
    {
        // The lock covers only choosing and copying the path; the file system work below runs on
        // the copy without holding it.
        std::lock_guard<std::mutex> lock(writableMutex());
        if (_writablePath.empty()) _writablePath = defaultWritablePath();
        path = _writablePath;
    }
    // Checked on every call, so a folder deleted in the meantime is created again. If that fails,
    // the path is still returned and the error is logged.
    if (!isDirectory(path)) {
        std::error_code ec;
        fs::create_directories(path, ec);
        if (ec) logError("FileUtils: cannot create the writable folder \"%s\": %s", path.c_str(), ec.message().c_str());
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(writableMutex());
    // An empty path stays empty here, which makes the next getWritablePath() choose the default
    // folder again.
    _writablePath = absoluteFolder(path);
}

namespace {

// First candidate for a name that satisfies the test: absolute names as they are, relative ones
// through the search paths (relative search paths sit under the resource root), then the root.
template <typename Test>
std::string resolve(const std::string& filename, const std::vector<std::string>& searchPaths,
                    std::size_t frontCount, const std::string& root, Test test) {
    if (filename.empty()) return std::string();
    if (filename[0] == '/') return test(filename) ? filename : std::string();
    auto tryPath = [&](const std::string& searchPath) {
        // Reading the first character relies on addSearchPath() not storing empty paths. With root
        // "res/" and search path "hd/", the name "a.png" is tried as "res/hd/a.png".
        const std::string candidate = (searchPath[0] == '/' ? searchPath : root + searchPath) + filename;
        return test(candidate) ? candidate : std::string();
    };
    for (std::size_t i = 0; i < frontCount && i < searchPaths.size(); ++i) {
        std::string found = tryPath(searchPaths[i]);
        if (!found.empty()) return found;
    }
    // An empty root is skipped, so this step does not try a bare relative name against the current
    // folder.
    if (!root.empty() && test(root + filename)) return root + filename;
    for (std::size_t i = frontCount; i < searchPaths.size(); ++i) {
        std::string found = tryPath(searchPaths[i]);
        if (!found.empty()) return found;
    }
    return std::string();
}

}  // namespace

namespace {

// "a/./b//../c" -> "a/c", lexically (links are not followed). ".." at the top of an absolute path
// stays at "/"; at the top of a relative one it is kept.
std::string normalizedPath(const std::string& path) {
    // For the relative path "../a/../../b", the first ".." is kept, "a" is added and removed
    // again, the next ".." is kept because only ".." precedes it, and the result is "../../b". A
    // trailing slash is lost, so callers that need a folder add it again.
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Folders end with '/'.
bool isInside(const std::string& path, const std::string& folder) {
    // A plain text comparison, so both sides must be normalised first. The closing slash of the
    // folder matters: "/res-old/a" does not count as inside "/res/".
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

}  // namespace

// Resolves a name found inside a data file, where ".." must not lead out of the permitted folders.
// The folder of the naming file is tried first, then each search folder. Absolute names are
// rejected before any lookup.
std::string FileUtils::fullPathForReference(const std::string& reference,
                                            const std::string& namingDir) const {
    if (reference.empty()) return std::string();
    if (isAbsolutePath(reference)) {
        logError("FileUtils: refused \"%s\" named in \"%s\": an absolute path", reference.c_str(),
                 namingDir.c_str());
        return std::string();
    }
    // The search folders in search order, as resolve() tries them.
    std::vector<std::string> folders;
    // Folders are normalised in the same way as the candidates, since isInside() compares text
    // only.
    auto addFolder = [&](const std::string& searchPath) {
        const std::string full = searchPath[0] == '/' ? searchPath : _resourceRoot + searchPath;
        folders.push_back(withTrailingSlash(normalizedPath(full)));
    };
    for (std::size_t i = 0; i < _frontCount && i < _searchPaths.size(); ++i) addFolder(_searchPaths[i]);
    if (!_resourceRoot.empty()) folders.push_back(withTrailingSlash(normalizedPath(_resourceRoot)));
    for (std::size_t i = _frontCount; i < _searchPaths.size(); ++i) addFolder(_searchPaths[i]);
    auto insideSearchPaths = [&](const std::string& path) {
        return std::any_of(folders.begin(), folders.end(),
                           [&](const std::string& f) { return isInside(path, f); });
    };

    bool refused = false;
    if (!namingDir.empty()) {
        const std::string dir = withTrailingSlash(normalizedPath(namingDir));
        const std::string candidate = normalizedPath(dir + reference);
        // A naming file inside the search folders may refer to anything within them; one outside,
        // such as in a save folder, may refer only to files below its own folder. With search
        // folder "/res/" and naming folder "/res/ui/", "../img/a.png" becomes "/res/img/a.png" and
        // is permitted, while "../../a.png" becomes "/a.png" and is not.
        if (insideSearchPaths(candidate) || (!insideSearchPaths(dir) && isInside(candidate, dir))) {
            // A permitted file that does not exist is no refusal; the search goes on in the search
            // folders.
            if (isRegularFile(candidate)) return candidate;
        } else {
            refused = true;
        }
    }
    for (const std::string& folder : folders) {
        const std::string candidate = normalizedPath(folder + reference);
        // Here the reference must stay within the one folder being tried, even if ".." would lead
        // into another search folder.
        if (!isInside(candidate, folder)) {
            refused = true;
        } else if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    // Logged only when no folder supplied the file, so a refusal in one place is silent if another
    // has it. A file that is simply missing gives "" without a log line, and reporting it is left
    // to the caller.
    if (refused) {
        logError("FileUtils: refused \"%s\" named in \"%s\": it leaves the search paths", reference.c_str(),
                 namingDir.c_str());
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    // The test is exists, so a folder is found too, unlike in isFileExist(), which accepts regular
    // files only.
    return resolve(filename, _searchPaths, _frontCount, _resourceRoot, exists);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !resolve(filename, _searchPaths, _frontCount, _resourceRoot, isRegularFile).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return !resolve(path, _searchPaths, _frontCount, _resourceRoot, isDirectory).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string data;
    const std::string path = resolve(filename, _searchPaths, _frontCount, _resourceRoot, isRegularFile);
    // A missing file, an unreadable one and an empty one all give "", so callers cannot tell them
    // apart by the result; getFileSize() returns 0 for an empty file and -1 for a missing one.
    if (path.empty() || !readWholeFile(path, &data)) return std::string();
    return data;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string data = getStringFromFile(filename);
    return std::vector<unsigned char>(data.begin(), data.end());
}

long FileUtils::getFileSize(const std::string& filename) const {
    const std::string path = resolve(filename, _searchPaths, _frontCount, _resourceRoot, isRegularFile);
    struct stat st;
    if (path.empty() || !statPath(path, &st)) return -1;
    return static_cast<long>(st.st_size);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    filesChanged();
    // The path is used as given and does not go through the search paths. The folder must already
    // exist, since the temporary file is created in it.
    return atomicWrite(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    filesChanged();
    return atomicWrite(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    filesChanged();
    std::error_code ec;
    fs::create_directories(path, ec);
    // The result comes from looking at the folder, not from the error code, so a folder that
    // another process created in the meantime counts as success.
    return isDirectory(path);
}

bool FileUtils::removeDirectory(const std::string& path) const {
    // lstat: a symlink to a folder is not a folder to remove (remove_all would only unlink it anyway,
    // but the caller asked for a directory).
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    filesChanged();
    std::error_code ec;
    // Without throwing, a failure part of the way returns false, and by then some of the contents
    // may already be gone.
    fs::remove_all(path, ec);
    return !ec;
}

bool FileUtils::removeFile(const std::string& path) const {
    struct stat st;
    // lstat does not follow links, so a link to a folder passes this test and unlink removes the
    // link, not the folder behind it.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    filesChanged();
    return ::unlink(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    if (from.empty() || to.empty()) return false;
    filesChanged();
    // An existing file at the target is replaced. The call fails when the two paths are on
    // different file systems, because rename does not copy.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> names;
    const std::string dir = resolve(dirPath, _searchPaths, _frontCount, _resourceRoot, isDirectory);
    if (dir.empty()) return names;
    std::error_code ec;
    // Advancing with increment(ec) avoids the exception that ++ could throw; an error ends the
    // loop and the names gathered so far are returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
    }
    // The file system returns entries in no fixed order, so sorting makes the result the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    const std::string xml = getStringFromFile(filename);
    if (xml.empty()) return ValueMap();
    Value root = parsePlistRoot(xml);
    // A root of another type gives an empty map, just as a missing file does. Moving the contents
    // out is fine because root is a local value that is not used again.
    return root.getType() == Value::Type::Map ? std::move(root.asValueMap()) : ValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    const std::string xml = getStringFromFile(filename);
    if (xml.empty()) return ValueVector();
    Value root = parsePlistRoot(xml);
    return root.getType() == Value::Type::Vector ? std::move(root.asValueVector()) : ValueVector();
}

ValueMap FileUtils::getValueMapFromData(const std::string& xml) const {
    Value root = parsePlistRoot(xml);
    return root.getType() == Value::Type::Map ? std::move(root.asValueMap()) : ValueMap();
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    pugi::xml_document doc;
    // The declaration is added by hand as a node. The no-declaration flag used when saving only
    // stops pugixml from adding a default one, so this node is still written.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writePlistValue(plist, Value(map));
    StringWriter writer;
    // The document is first rendered into memory, so the file is written by a single atomicWrite()
    // and its old contents remain if that fails.
    doc.save(writer, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    filesChanged();
    return atomicWrite(writer.text.data(), writer.text.size(), fullPath);
}

}  // namespace ek
