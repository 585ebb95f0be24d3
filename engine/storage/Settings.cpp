#include "storage/Settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "base/Log.h"
#include "storage/FileUtils.h"
#include "storage/NumberText.h"

namespace ek {
namespace {

// Stored in the table's type column; the numbers are part of the file format.
enum class Kind : int { Bool = 1, Integer = 2, Float = 3, Double = 4, String = 5 };

struct Entry {
    Kind kind = Kind::Integer;
    long long integer = 0;  // Bool and Integer
    double real = 0.0;      // Float and Double
    std::string text;       // String
};

// sqlite3_exec callback: keeps the first column of the last row in a std::string.
int firstValue(void* out, int, char** values, char**) {
    if (values[0]) *static_cast<std::string*>(out) = values[0];
    return 0;
}

bool isKnownKind(int code) { return code >= static_cast<int>(Kind::Bool) && code <= static_cast<int>(Kind::String); }

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID";

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<Settings>& instanceSlot() {
    static std::unique_ptr<Settings> instance;
    return instance;
}

}  // namespace

struct Settings::Impl {
    std::string path;
    std::mutex mutex;
    std::unordered_map<std::string, Entry> cache;
    // Writes since the last successful flush; an empty optional is a delete.
    std::map<std::string, std::optional<Entry>> pending;
    // The open flush group's writes, held back from other threads' flushes until the group ends.
    std::map<std::string, std::optional<Entry>> groupPending;
    std::thread::id groupOwner;
    int groupDepth = 0;
    // Groups begun on other threads while one was open; they group nothing.
    std::map<std::thread::id, int> strayGroups;

    sqlite3* db = nullptr;  // null: the store works in memory only
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    bool reportedMemoryOnly = false;

    explicit Impl(std::string p) : path(std::move(p)) { open(); }
    ~Impl() { closeDatabase(); }

    // ---- opening ----

    void open() {
        int rc = openDatabase();
        if (rc == SQLITE_OK) return;
        if (isCorruption(rc)) {
            if (moveCorruptFileAside()) {
                rc = openDatabase();
                if (rc == SQLITE_OK) {
                    // Whatever could still be read from the old file goes into the fresh one.
                    for (const auto& [key, entry] : cache) pending[key] = entry;
                    if (!pending.empty() && !writePending()) {
                        logError("Settings: could not save the values recovered from the old database");
                    }
                    return;
                }
            }
        }
        logError("Settings: cannot open \"%s\" (%s); settings are kept in memory only", path.c_str(),
                 sqlite3_errstr(rc));
    }

    // Opens, configures and loads the database; on failure the connection is closed and the SQLite
    // result code says why. Rows read before a failure stay in the cache.
    int openDatabase() {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) rc = configure();
        if (rc == SQLITE_OK) rc = load();
        if (rc == SQLITE_OK) rc = checkIntegrity();
        if (rc == SQLITE_OK) rc = prepareStatements();
        if (rc != SQLITE_OK) closeDatabase();
        return rc;
    }

    int configure() {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_extended_result_codes(db, 1);
        // WAL: a commit appends to the log and a crashed process leaves at most an unfinished
        // transaction behind, which the next open discards. NORMAL skips the fsync per commit; only
        // power loss (not a process crash) can then drop the last commits, and never corrupts.
        std::string pages;
        int rc = sqlite3_exec(db, "PRAGMA page_count", firstValue, &pages, nullptr);
        if (rc != SQLITE_OK) return rc;
        // Switching a new, empty file to WAL goes through a rollback journal; with nothing in the
        // file to lose, that needs no syncs (the first start's slowest step otherwise).
        if (pages == "0") rc = sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        std::string mode;
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", firstValue, &mode, nullptr);
        if (rc != SQLITE_OK) return rc;
        if (mode != "wal") logError("Settings: WAL journal unavailable for \"%s\" (mode %s)", path.c_str(), mode.c_str());
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        return sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    }

    int load() {
        sqlite3_stmt* select = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const int code = sqlite3_column_int(select, 1);
            if (!isKnownKind(code)) continue;
            const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            Entry entry;
            entry.kind = static_cast<Kind>(code);
            switch (entry.kind) {
                case Kind::Bool:
                case Kind::Integer:
                    entry.integer = sqlite3_column_int64(select, 2);
                    break;
                case Kind::Float:
                case Kind::Double:
                    entry.real = sqlite3_column_double(select, 2);
                    break;
                case Kind::String: {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                    entry.text.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
                    break;
                }
            }
            cache[std::move(key)] = std::move(entry);
        }
        sqlite3_finalize(select);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // A damaged page that the table scan did not touch would otherwise only show at a later write.
    int checkIntegrity() {
        std::string result;
        const int rc = sqlite3_exec(db, "PRAGMA quick_check(1)", firstValue, &result, nullptr);
        if (rc != SQLITE_OK) return rc;
        return result == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }

    int prepareStatements() {
        int rc = sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "ROLLBACK", -1, &rollback, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, ?, ?)", -1,
                                    &upsert, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?", -1, &remove, nullptr);
        return rc;
    }

    void closeDatabase() {
        for (sqlite3_stmt** stmt : {&begin, &commit, &rollback, &upsert, &remove}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Keeps the damaged file for inspection and clears the way for a fresh one. The old log goes
    // with it: replayed onto a new file it would bring the damage back.
    bool moveCorruptFileAside() {
        const std::string aside = path + ".corrupt";
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            logError("Settings: \"%s\" is corrupt and cannot be moved aside", path.c_str());
            return false;
        }
        ::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
        ::unlink((path + "-shm").c_str());
        logError("Settings: \"%s\" was corrupt; moved it to \"%s\" and started a fresh store", path.c_str(),
                 aside.c_str());
        return true;
    }

    // ---- writing ----

    static int step(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }

    int bindEntry(const std::string& key, const Entry& entry) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, static_cast<int>(entry.kind));
        switch (entry.kind) {
            case Kind::Bool:
            case Kind::Integer:
                return sqlite3_bind_int64(upsert, 3, entry.integer);
            case Kind::Float:
            case Kind::Double:
                return sqlite3_bind_double(upsert, 3, entry.real);
            case Kind::String:
                return sqlite3_bind_text(upsert, 3, entry.text.data(), static_cast<int>(entry.text.size()),
                                         SQLITE_STATIC);
        }
        return SQLITE_MISUSE;
    }

    // Writes every pending change in one transaction; on failure nothing is written and the changes
    // stay pending. Caller holds the mutex.
    bool writePending() {
        if (pending.empty()) return true;
        if (!db) {
            if (!reportedMemoryOnly) logError("Settings: no database open; changes are kept in memory only");
            reportedMemoryOnly = true;
            return false;
        }
        int rc = step(begin);
        if (rc != SQLITE_DONE) {
            logError("Settings: flush failed to start: %s", sqlite3_errmsg(db));
            return false;
        }
        for (const auto& [key, entry] : pending) {
            if (entry) {
                rc = bindEntry(key, *entry);
                if (rc == SQLITE_OK) rc = step(upsert);
                sqlite3_clear_bindings(upsert);
            } else {
                sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                rc = step(remove);
                sqlite3_clear_bindings(remove);
            }
            if (rc != SQLITE_DONE) break;
        }
        if (rc == SQLITE_DONE) rc = step(commit);
        if (rc != SQLITE_DONE) {
            logError("Settings: flush failed: %s", sqlite3_errmsg(db));
            if (!sqlite3_get_autocommit(db)) step(rollback);
            return false;
        }
        pending.clear();
        return true;
    }

    // ---- reading ----

    const Entry* find(const std::string& key) const {
        const auto it = cache.find(key);
        return it == cache.end() ? nullptr : &it->second;
    }

    // ---- flush groups ----

    bool inGroup() const { return groupDepth > 0 && std::this_thread::get_id() == groupOwner; }

    void record(const std::string& key, std::optional<Entry> entry) {
        if (inGroup()) {
            groupPending[key] = std::move(entry);
            return;
        }
        // A later write from another thread replaces the group's value for good.
        groupPending.erase(key);
        pending[key] = std::move(entry);
    }

    void beginGroup() {
        const std::thread::id self = std::this_thread::get_id();
        if (groupDepth > 0 && self != groupOwner) {
            ++strayGroups[self];
            return;
        }
        groupOwner = self;
        ++groupDepth;
    }

    bool endGroup() {
        const auto stray = strayGroups.find(std::this_thread::get_id());
        if (stray != strayGroups.end()) {
            if (--stray->second == 0) strayGroups.erase(stray);
            return true;
        }
        if (!inGroup()) return writePending();  // an end without a begin: a plain flush
        if (--groupDepth > 0) return true;
        mergeGroup();
        return writePending();
    }

    void mergeGroup() {
        for (auto& [key, entry] : groupPending) pending[key] = std::move(entry);
        groupPending.clear();
        groupDepth = 0;
    }

    void set(const std::string& key, Entry entry) {
        cache[key] = entry;
        record(key, std::move(entry));
    }
};

namespace {

Entry makeInteger(Kind kind, long long value) {
    Entry e;
    e.kind = kind;
    e.integer = value;
    return e;
}

Entry makeReal(Kind kind, double value) {
    Entry e;
    e.kind = kind;
    e.real = value;
    return e;
}

bool entryAsBool(const Entry& e) {
    switch (e.kind) {
        case Kind::Bool:
        case Kind::Integer:
            return e.integer != 0;
        case Kind::Float:
        case Kind::Double:
            return e.real != 0.0;
        case Kind::String: {
            if (e.text == "true") return true;
            const numtext::Parsed n = numtext::parse(e.text);
            return n.ok && n.real != 0.0;
        }
    }
    return false;
}

int entryAsInt(const Entry& e) {
    switch (e.kind) {
        case Kind::Bool:
        case Kind::Integer:
            return numtext::clampToInt(e.integer);
        case Kind::Float:
        case Kind::Double:
            return numtext::clampToInt(e.real);
        case Kind::String: {
            const numtext::Parsed n = numtext::parse(e.text);
            if (!n.ok) return 0;
            return n.isInteger ? numtext::clampToInt(n.integer) : numtext::clampToInt(n.real);
        }
    }
    return 0;
}

double entryAsDouble(const Entry& e) {
    switch (e.kind) {
        case Kind::Bool:
        case Kind::Integer:
            return static_cast<double>(e.integer);
        case Kind::Float:
        case Kind::Double:
            return e.real;
        case Kind::String: {
            const numtext::Parsed n = numtext::parse(e.text);
            return n.ok ? n.real : 0.0;
        }
    }
    return 0.0;
}

std::string entryAsString(const Entry& e) {
    switch (e.kind) {
        case Kind::Bool:
            return e.integer ? "true" : "false";
        case Kind::Integer:
            return std::to_string(e.integer);
        case Kind::Float:
            return numtext::formatFloat(static_cast<float>(e.real));
        case Kind::Double:
            return numtext::formatDouble(e.real);
        case Kind::String:
            return e.text;
    }
    return std::string();
}

}  // namespace

Settings& Settings::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    std::unique_ptr<Settings>& slot = instanceSlot();
    if (!slot) slot.reset(new Settings(FileUtils::getInstance().getWritablePath() + "settings.db"));
    return *slot;
}

void Settings::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

Settings::Settings(const std::string& path) : _impl(new Impl(path)) {}

Settings::~Settings() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->mergeGroup();
    _impl->writePending();
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const Entry* e = _impl->find(key);
    return e ? entryAsBool(*e) : defaultValue;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const Entry* e = _impl->find(key);
    return e ? entryAsInt(*e) : defaultValue;
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const Entry* e = _impl->find(key);
    return e ? numtext::toFloat(entryAsDouble(*e)) : defaultValue;
}

double Settings::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const Entry* e = _impl->find(key);
    return e ? entryAsDouble(*e) : defaultValue;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const Entry* e = _impl->find(key);
    return e ? entryAsString(*e) : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->set(key, makeInteger(Kind::Bool, value ? 1 : 0));
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->set(key, makeInteger(Kind::Integer, value));
}

void Settings::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->set(key, makeReal(Kind::Float, value));
}

void Settings::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->set(key, makeReal(Kind::Double, value));
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    Entry e;
    e.kind = Kind::String;
    e.text = value;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->set(key, std::move(e));
}

bool Settings::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->find(key) != nullptr;
}

void Settings::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Every stored or pending key is in the cache, so a key not there has nothing to delete.
    if (_impl->cache.erase(key) == 0) return;
    _impl->record(key, std::nullopt);
}

bool Settings::flush() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    if (_impl->inGroup()) return true;
    return _impl->writePending();
}

void Settings::beginFlushGroup() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->beginGroup();
}

bool Settings::endFlushGroup() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->endGroup();
}

std::string Settings::getPath() const { return _impl->path; }

}  // namespace ek
