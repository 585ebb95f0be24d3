// File utilities: search paths, the writable folder, file tests, reads and atomic writes, plists.
//
// Relative names are resolved against the search paths (the first match wins); absolute paths are
// used as they are. The resource root (Resources/ on the desktop, the app's assets on a device) is set
// by the host with setDefaultResourceRootPath. Search order: paths added with `front` (the latest
// first), then the resource root, then the other paths in the order they were added. The writable folder is where the game may write (settings, downloaded
// icons, the copied asset pack); it is not searched unless added. A relative search path lies under
// the resource root. Adding a path that is already there does not repeat it (with `front` it moves to
// the front). Folders given without a trailing '/' get one.
//
// Files generation: a number that changes whenever what a name resolves to may have changed: a search
// path or the resource root set, a file written, renamed or removed, or a folder created or removed
// through this class, or filesChanged() called by code that puts files under a search path by other
// means (an asset pack copied in). Caches of resolved paths compare it (the texture cache does).
//
// Reads return empty results on failure; writes return false. Nothing throws.
// Engine-thread only, except getWritablePath/setWritablePath and the functions given full paths
// (reads, writes, file tests, directory functions on absolute paths), which are safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/Value.h"

namespace ek {

class FileUtils {
public:
    static FileUtils& getInstance();
    // Forgets search paths, the resource root and the writable folder (tests).
    static void destroyInstance();

    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Ends with '/'; created on first use. Defaults to a folder under the system's temporary folder
    // until the host sets one. Always absolute: a relative folder is taken from the current folder
    // when it is set, so writable folder + name is a full path.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    // Full path of a name through the search paths; "" when no file or folder of that name exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    // Full path of a file that a data file names (a tileset, a sheet's texture, an atlas page): looked
    // for in the naming file's folder first, then through the search paths. A reference must be
    // relative and stay inside the search paths (inside `namingDir` when that lies outside them):
    // absolute ones and ones whose ".." climb out are refused with a log line. "" when refused or
    // not found.
    std::string fullPathForReference(const std::string& reference, const std::string& namingDir) const;

    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    long getFileSize(const std::string& filename) const;  // -1 when missing

    // Writes to a temporary file beside the target (fsynced), then renames it over the target, so a
    // reader sees the old content or the new, never a part. The folder must exist. On failure the
    // target is untouched and no temporary file is left.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;

    bool createDirectory(const std::string& path) const;  // with parents
    bool removeDirectory(const std::string& path) const;  // recursive; links inside are not followed
    bool removeFile(const std::string& path) const;       // not a folder
    bool renameFile(const std::string& from, const std::string& to) const;
    // Names (not paths) of the regular files directly in a folder, sorted.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    std::uint64_t getFilesGeneration() const { return _filesGeneration.load(std::memory_order_relaxed); }
    // Any thread.
    void filesChanged() const { _filesGeneration.fetch_add(1, std::memory_order_relaxed); }

    // Property lists (XML plist): dictionary, array, string, integer, real, true/false; date and data
    // are read as their text. Missing or malformed files, or a root of the other kind, give an empty
    // map or vector. Writing leaves out null values (a plist has none) and is atomic as above.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const std::string& xml) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;

private:
    FileUtils() = default;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::size_t _frontCount = 0;  // leading entries of _searchPaths searched before the root
    std::string _writablePath;
    mutable std::atomic<std::uint64_t> _filesGeneration{1};
};

}  // namespace ek
