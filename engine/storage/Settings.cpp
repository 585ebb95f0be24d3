#include "storage/Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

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

bool isKnownKind(long long code) { return code >= static_cast<int>(Kind::Bool) && code <= static_cast<int>(Kind::String); }

// What a damaged file gives at open; SQLITE_ERROR is what a damaged header field that SQLite reads
// first (the schema format, for one) gives.
bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

// ---- the row check ----
//
// Every row carries in its crc column a CRC-32 of its key, its type code and its value as stored.
// SQLite's own checks read the b-tree's structure, not the rows' contents, so a damaged key or value
// shows only there.

std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void putLe64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint64_t realBits(double value) {
    if (value == 0.0) value = 0.0;  // one zero: the sign of a zero is not kept by every path
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A value as SQLite stores it: its storage class (SQLITE_INTEGER, ...) and its content, an integer or
// a real as 8 bytes, a text or blob as its bytes, a null as nothing.
struct StoredValue {
    int storage = SQLITE_NULL;
    unsigned char number[8] = {};
    const void* bytes = nullptr;
    std::size_t size = 0;

    void setInteger(long long value) {
        storage = SQLITE_INTEGER;
        putLe64(number, static_cast<std::uint64_t>(value));
        bytes = number;
        size = 8;
    }
    void setReal(double value) {
        if (std::isnan(value)) return;  // SQLite stores a NaN as a null
        storage = SQLITE_FLOAT;
        putLe64(number, realBits(value));
        bytes = number;
        size = 8;
    }
    void setText(int storageClass, const void* data, std::size_t length) {
        storage = storageClass;
        bytes = data;
        size = length;
    }
};

std::uint32_t rowCheck(const void* key, std::size_t keySize, long long code, const StoredValue& value) {
    unsigned char head[8 + 8 + 1];
    putLe64(head, keySize);
    putLe64(head + 8, static_cast<std::uint64_t>(code));
    head[16] = static_cast<unsigned char>(value.storage);
    std::uint32_t crc = crc32(0, head, sizeof head);
    crc = crc32(crc, key, keySize);
    return crc32(crc, value.bytes, value.size);
}

std::uint32_t entryCheck(const std::string& key, const Entry& entry) {
    StoredValue value;
    switch (entry.kind) {
        case Kind::Bool:
        case Kind::Integer:
            value.setInteger(entry.integer);
            break;
        case Kind::Float:
        case Kind::Double:
            value.setReal(entry.real);
            break;
        case Kind::String:
            value.setText(SQLITE_TEXT, entry.text.data(), entry.text.size());
            break;
    }
    return rowCheck(key.data(), key.size(), static_cast<int>(entry.kind), value);
}

// The check of the row a "SELECT key, type, value, ..." stands on, from its columns as stored. The key
// and texts are taken as bytes, as written, whatever encoding the file's header claims.
std::uint32_t storedCheck(sqlite3_stmt* select, std::string& key) {
    const void* keyBytes = sqlite3_column_blob(select, 0);
    key.assign(keyBytes ? static_cast<const char*>(keyBytes) : "",
               static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const long long code = sqlite3_column_int64(select, 1);
    StoredValue value;
    switch (sqlite3_column_type(select, 2)) {
        case SQLITE_INTEGER:
            value.setInteger(sqlite3_column_int64(select, 2));
            break;
        case SQLITE_FLOAT:
            value.setReal(sqlite3_column_double(select, 2));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const int storage = sqlite3_column_type(select, 2);
            const void* bytes = sqlite3_column_blob(select, 2);
            value.setText(storage, bytes, static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
            break;
        }
        default:
            break;
    }
    return rowCheck(key.data(), key.size(), code, value);
}

enum class RowRead { Good, UnknownType, Damaged };

// A row of the table as read by a "SELECT key, type, value, crc". A row whose check fails is Damaged;
// one of a type this store does not know is skipped. Rows of a table from before the checks
// (`checked` false) are taken as they are. The key is read in every case.
RowRead readRow(sqlite3_stmt* select, bool checked, std::string& key, Entry& entry) {
    const std::uint32_t check = storedCheck(select, key);
    if (checked && (sqlite3_column_type(select, 3) != SQLITE_INTEGER ||
                    sqlite3_column_int64(select, 3) != static_cast<long long>(check)))
        return RowRead::Damaged;
    const long long code = sqlite3_column_int64(select, 1);
    if (!isKnownKind(code)) return RowRead::UnknownType;
    entry = Entry();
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
            const void* text = sqlite3_column_blob(select, 2);
            entry.text.assign(text ? static_cast<const char*>(text) : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
            break;
        }
    }
    return RowRead::Good;
}

// Binds a row to an "INSERT ... (key, type, value, crc) VALUES(?, ?, ?, ?)".
int bindRow(sqlite3_stmt* insert, const std::string& key, const Entry& entry) {
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, static_cast<int>(entry.kind));
    sqlite3_bind_int64(insert, 4, static_cast<long long>(entryCheck(key, entry)));
    switch (entry.kind) {
        case Kind::Bool:
        case Kind::Integer:
            return sqlite3_bind_int64(insert, 3, entry.integer);
        case Kind::Float:
        case Kind::Double:
            return sqlite3_bind_double(insert, 3, entry.real);
        case Kind::String:
            return sqlite3_bind_text(insert, 3, entry.text.data(), static_cast<int>(entry.text.size()),
                                     SQLITE_STATIC);
    }
    return SQLITE_MISUSE;
}

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value,"
    " crc INTEGER) WITHOUT ROWID";
const char* const kUpsert = "INSERT OR REPLACE INTO settings(key, type, value, crc) VALUES(?, ?, ?, ?)";
// The table as SQLite keeps its definition, now and before the row checks were added.
const char* const kSchemaTexts[] = {
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, crc INTEGER) WITHOUT ROWID",
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
};

// ---- recovery of a damaged file ----

// The smallest text above `text`.
std::string successor(const std::string& text) {
    return text + '\0';
}

// A text strictly between low and high (low < high), read as base-256 fractions; false when the two
// are too close for one to be found.
bool textBetween(const std::string& low, const std::string& high, std::string& middle) {
    const std::size_t length = std::max(low.size(), high.size()) + 1;
    std::vector<int> sum(length, 0);
    for (std::size_t i = 0; i < length; ++i) {
        sum[i] = (i < low.size() ? static_cast<unsigned char>(low[i]) : 0) +
                 (i < high.size() ? static_cast<unsigned char>(high[i]) : 0);
    }
    middle.assign(length, '\0');
    int carry = 0;  // halving from the most significant digit down
    for (std::size_t i = 0; i < length; ++i) {
        const int value = carry * 256 + sum[i];
        middle[i] = static_cast<char>(value / 2);
        carry = value % 2;
    }
    return low < middle && middle < high;
}

// Reads what it can of the table of a damaged database, row by row. A scan stops at the first
// unreadable page; the rows beyond it are reached from the other end and by seeking into the gap
// between the last rows read on either side, again and again, within a budget of scans.
class Salvage {
public:
    Salvage(sqlite3* db, std::unordered_map<std::string, Entry>& rows,
            std::function<void(const std::string&)> onDamagedRow)
        : _db(db), _rows(rows), _onDamagedRow(std::move(onDamagedRow)) {}
    ~Salvage() {
        for (sqlite3_stmt* stmt : {_upFrom, _up, _downFrom, _down}) sqlite3_finalize(stmt);
    }

    void run() {
        const char* const sql[] = {
            "SELECT key, type, value, %s FROM settings WHERE key >= ?1 ORDER BY key",
            "SELECT key, type, value, %s FROM settings ORDER BY key",
            "SELECT key, type, value, %s FROM settings WHERE key < ?1 ORDER BY key DESC",
            "SELECT key, type, value, %s FROM settings ORDER BY key DESC",
        };
        sqlite3_stmt** stmts[] = {&_upFrom, &_up, &_downFrom, &_down};
        // A table from before the row checks has no crc column; its rows are taken as they are.
        for (const bool checked : {true, false}) {
            _checked = checked;
            bool prepared = true;
            for (int i = 0; i < 4 && prepared; ++i) {
                std::string text = sql[i];
                text.replace(text.find("%s"), 2, checked ? "crc" : "NULL");
                prepared = sqlite3_prepare_v2(_db, text.c_str(), -1, stmts[i], nullptr) == SQLITE_OK;
            }
            if (prepared) break;
            for (sqlite3_stmt** stmt : stmts) {
                sqlite3_finalize(*stmt);
                *stmt = nullptr;
            }
            if (!checked) return;
        }
        range(nullptr, nullptr, 0);
    }

private:
    static constexpr int kMaxScans = 2000;
    static constexpr int kMaxDepth = 24;

    // Rows with low <= key < high (a null bound is open).
    void range(const std::string* low, const std::string* high, int depth) {
        std::string lastUp;
        bool anyUp = false;
        if (scan(true, low, high, false, lastUp, anyUp)) return;
        std::string lastDown;
        bool anyDown = false;
        // Down to the last row read upwards, or to the range's low end, which is in the range.
        if (anyUp ? scan(false, high, &lastUp, true, lastDown, anyDown)
                  : scan(false, high, low, false, lastDown, anyDown))
            return;
        if (depth >= kMaxDepth || _scans >= kMaxScans) return;

        // The unread gap runs from just above lastUp to just below lastDown.
        const std::string gapLow = anyUp ? successor(lastUp) : (low ? *low : std::string());
        const std::string gapHigh = anyDown ? lastDown : (high ? *high : std::string(4, '\xff'));
        std::string middle;
        if (!textBetween(gapLow, gapHigh, middle)) return;
        range(&gapLow, &middle, depth + 1);
        range(&middle, &gapHigh, depth + 1);
    }

    // Upwards from `from` (inclusive) while below `to`, or downwards from below `from` while above
    // `to` (or at it, unless toRead says it was read already). True when the scan reached its end;
    // false when a page could not be read.
    bool scan(bool up, const std::string* from, const std::string* to, bool toRead, std::string& last,
              bool& any) {
        ++_scans;
        sqlite3_stmt* stmt = up ? (from ? _upFrom : _up) : (from ? _downFrom : _down);
        if (from) sqlite3_bind_text(stmt, 1, from->data(), static_cast<int>(from->size()), SQLITE_TRANSIENT);
        std::string key;
        Entry entry;
        int rc;
        bool done = false;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const RowRead read = readRow(stmt, _checked, key, entry);
            if (to && (up ? key >= *to : (toRead ? key <= *to : key < *to))) {
                done = true;
                break;
            }
            if (read == RowRead::Good) _rows[key] = entry;
            if (read == RowRead::Damaged) _onDamagedRow(key);
            last = key;
            any = true;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return done || rc == SQLITE_DONE;
    }

    sqlite3* _db;
    std::unordered_map<std::string, Entry>& _rows;
    std::function<void(const std::string&)> _onDamagedRow;
    bool _checked = true;
    sqlite3_stmt* _upFrom = nullptr;
    sqlite3_stmt* _up = nullptr;
    sqlite3_stmt* _downFrom = nullptr;
    sqlite3_stmt* _down = nullptr;
    int _scans = 0;
};

bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Makes a rename or unlink in the file's folder durable.
void syncFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void removeDatabaseFiles(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
}

// Keeps `from` under the name `to` without moving it: a hard link, or a copy where links fail.
void keepCopy(const std::string& from, const std::string& to) {
    if (!fileExists(from)) return;
    ::unlink(to.c_str());
    if (::link(from.c_str(), to.c_str()) == 0) return;
    std::error_code ignored;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ignored);
}

// ---- the write-ahead log's own check ----
//
// SQLite replays the log up to its first frame that does not check and silently drops everything
// after it, committed transactions included. Before the store opens, the log is checked frame by
// frame the same way; a frame that fails with checking frames of the same log after it (or a header
// that fails in front of such frames) is damage, not the torn end a crash leaves. The log is then
// kept aside, its salts and checksums are written anew over every frame up to the last commit, and
// SQLite replays all of them: a damaged page that a later frame writes again does no harm, and one
// that stays damaged is found by the open's integrity check, which salvages every readable row.

std::uint32_t readBe32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void writeBe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// The log's checksum over n bytes (a multiple of 8), on from (s1, s2); words are big-endian when the
// header's magic number says so, else little-endian.
void walChecksum(bool bigEndian, const unsigned char* data, std::size_t n, std::uint32_t& s1, std::uint32_t& s2) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        const unsigned char* w = data + i;
        const std::uint32_t a = bigEndian ? readBe32(w) : (w[0] | (w[1] << 8) | (w[2] << 16) | (static_cast<std::uint32_t>(w[3]) << 24));
        const unsigned char* v = w + 4;
        const std::uint32_t b = bigEndian ? readBe32(v) : (v[0] | (v[1] << 8) | (v[2] << 16) | (static_cast<std::uint32_t>(v[3]) << 24));
        s1 += a + s2;
        s2 += b + s1;
    }
}

constexpr std::uint32_t kWalMagic = 0x377f0682;
constexpr std::uint32_t kWalVersion = 3007000;
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    unsigned char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(in);
    return true;
}

// Checks the log at `wal` and mends it in place when it is damaged; the reason goes into `what`.
// False when the log is whole (or absent, or a torn end only).
bool mendDamagedLog(const std::string& wal, const std::string& database, std::string& what) {
    std::vector<unsigned char> log;
    if (!readWholeFile(wal, log) || log.size() < kWalHeader) return false;
    unsigned char* header = log.data();
    std::uint32_t magic = readBe32(header);
    std::uint32_t pageSize = readBe32(header + 8);
    const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    bool headerMended = false;
    if ((magic & 0xfffffffe) != kWalMagic || !pageSizeOk) {
        // The database file's header gives the page size.
        std::vector<unsigned char> db;
        if (!readWholeFile(database, db) || db.size() < 100) return false;
        pageSize = (static_cast<std::uint32_t>(db[16]) << 8) | db[17];
        if (pageSize == 1) pageSize = 65536;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
        if ((magic & 0xfffffffe) != kWalMagic) magic = kWalMagic;
        writeBe32(header, magic);
        writeBe32(header + 8, pageSize);
        headerMended = true;
    }
    const bool bigEndian = (magic & 1) != 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    walChecksum(bigEndian, header, 24, s1, s2);
    const std::size_t frameSize = kFrameHeader + pageSize;
    const std::size_t frames = (log.size() - kWalHeader) / frameSize;
    if (s1 != readBe32(header + 24) || s2 != readBe32(header + 28)) {
        // The salts may be what is damaged: the first frame's are the log's own.
        if (frames > 0) {
            std::memcpy(header + 16, log.data() + kWalHeader + 8, 8);
            s1 = 0;
            s2 = 0;
            walChecksum(bigEndian, header, 24, s1, s2);
        }
        headerMended = true;
    }
    const std::uint32_t salt1 = readBe32(header + 16);
    const std::uint32_t salt2 = readBe32(header + 20);
    auto frameAt = [&](std::size_t i) { return log.data() + kWalHeader + i * frameSize; };
    auto sameLog = [&](std::size_t i) { return readBe32(frameAt(i) + 8) == salt1 && readBe32(frameAt(i) + 12) == salt2; };

    // The first frame that fails as SQLite checks it, and the last commit frame of this log.
    std::size_t firstBad = frames;
    std::size_t lastCommit = frames;
    {
        std::uint32_t c1 = headerMended ? s1 : readBe32(header + 24);
        std::uint32_t c2 = headerMended ? s2 : readBe32(header + 28);
        for (std::size_t i = 0; i < frames; ++i) {
            const unsigned char* f = frameAt(i);
            walChecksum(bigEndian, f, 8, c1, c2);
            walChecksum(bigEndian, f + kFrameHeader, pageSize, c1, c2);
            if (firstBad == frames && (!sameLog(i) || readBe32(f) == 0 || c1 != readBe32(f + 16) || c2 != readBe32(f + 20))) {
                firstBad = i;
            }
            if (sameLog(i) && readBe32(f) != 0 && readBe32(f + 4) != 0) lastCommit = i;
        }
    }
    if (!headerMended && firstBad == frames) return false;
    // Nothing of this log after the failing frame: a torn end, which SQLite rightly drops.
    if (lastCommit == frames || (firstBad != frames && lastCommit <= firstBad && !headerMended)) return false;

    if (headerMended) {
        what = "its header does not check";
    } else {
        what = formatString("frame %zu of %zu does not check", firstBad + 1, frames);
    }
    // The header checksum covers the version too: a damaged one under a new checksum would make
    // SQLite refuse the whole log.
    writeBe32(header + 4, kWalVersion);
    s1 = 0;
    s2 = 0;
    walChecksum(bigEndian, header, 24, s1, s2);
    writeBe32(header + 24, s1);
    writeBe32(header + 28, s2);
    for (std::size_t i = 0; i <= lastCommit; ++i) {
        unsigned char* f = frameAt(i);
        if (readBe32(f) == 0) return false;  // no page to put it on
        writeBe32(f + 8, salt1);
        writeBe32(f + 12, salt2);
        walChecksum(bigEndian, f, 8, s1, s2);
        walChecksum(bigEndian, f + kFrameHeader, pageSize, s1, s2);
        writeBe32(f + 16, s1);
        writeBe32(f + 20, s2);
    }
    log.resize(kWalHeader + (lastCommit + 1) * frameSize);
    const std::string mended = wal + ".mended";
    std::FILE* out = std::fopen(mended.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(log.data(), 1, log.size(), out) == log.size() && std::fflush(out) == 0 &&
                         ::fsync(fileno(out)) == 0;
    std::fclose(out);
    if (!written || ::rename(mended.c_str(), wal.c_str()) != 0) {
        ::unlink(mended.c_str());
        return false;
    }
    return true;
}

// Copies the write-ahead log into the database file on a thread of its own, through a connection of
// its own, so that no commit on the engine thread meets the checkpoint's writes and disk syncs. A
// passive checkpoint never blocks a writer; the log keeps every commit until it is copied, and a
// kill in the middle leaves a log that the next open replays.
class Checkpointer {
public:
    // Log pages after which a checkpoint is asked for (SQLite's own automatic threshold).
    static constexpr int kPages = 1000;

    // `limitPages`: 0, or under a file-size limit the log's size at which the committing connection
    // checkpoints itself: one that lags behind the commits would let the log grow past the limit,
    // and every flush would fail.
    Checkpointer(const std::string& path, int limitPages)
        : _path(path), _limitPages(limitPages), _thread([this] { run(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _thread.join();
    }

    // Called after a commit of `db` with the log's size in pages.
    void onCommit(sqlite3* db, int pages) {
        if (_limitPages > 0 && pages >= _limitPages) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (pages >= kPages) {
            now();
        }
    }

    // Asks for a checkpoint now; returns at once.
    void now() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _asked = true;
        }
        _wake.notify_one();
    }

    // Checkpoints run so far (benchmarks and tests).
    int done() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _done;
    }

private:
    void run() {
        sqlite3* db = nullptr;
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || _asked; });
            if (_stopping) break;
            _asked = false;
            lock.unlock();
            if (!db && sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                sqlite3_close_v2(db);
                db = nullptr;
            }
            if (db) {
                sqlite3_busy_timeout(db, 100);
                // The engine thread's connection closes last and checkpoints then.
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                // A connection that has read nothing does not know the file is in log mode yet, and
                // its checkpoint copies nothing.
                std::string version;
                sqlite3_exec(db, "PRAGMA schema_version", firstValue, &version, nullptr);
                const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                if (rc != SQLITE_OK && rc != SQLITE_BUSY) logError("Settings: checkpoint failed: %s", sqlite3_errstr(rc));
            }
            lock.lock();
            ++_done;
        }
        lock.unlock();
        sqlite3_close_v2(db);
    }

    std::string _path;
    int _limitPages;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _asked = false;
    bool _stopping = false;
    int _done = 0;
    std::thread _thread;  // last: starts once the rest is set up
};

int onWalCommit(void* checkpointer, sqlite3* db, const char*, int pages) {
    static_cast<Checkpointer*>(checkpointer)->onCommit(db, pages);
    return SQLITE_OK;
}

// ---- the flush journal ----
//
// A flush is appended to a small file mapped into memory with MAP_SHARED: its pages are the page
// cache's, which a kill leaves with the file, so a flush is as durable as a write() to the database's
// log without a system call or any SQLite work on the flushing thread. The store's writer thread puts
// the flushes into the database and then empties what it has put in.
// The file is two halves of kHalf bytes; flushes go to one half while the writer puts the other's
// into the database, so emptying a half never waits for the flushes after it. Each half (little-
// endian): a 64-byte header ("EKSJ", version 1, the half's epoch as 8 bytes at offset 8), then
// batches, each 8-byte aligned: the payload's size (4 bytes), a CRC-32 of the epoch, the size and the
// payload (4 bytes), the epoch (8 bytes), the payload. A batch counts when it checks with its half's
// epoch, so emptying a half is one store of a new epoch; the half of the lower epoch holds the older
// flushes. The epoch is stored last: a batch a kill tore still holds an older epoch (or zeros), and
// is the half's end. A batch of the half's epoch that fails its check, a batch that checks after one
// that does not, and a header neither this store's nor all zeros are damage, not a kill's work. The
// file is written in full up front: a store into a mapped page that the disk cannot back would kill
// the process.
class Journal {
public:
    static constexpr std::size_t kHalf = 128 * 1024;  // the mapping counts in the resident size
    static constexpr std::size_t kHeader = 64;
    static constexpr std::size_t kBatchHeader = 16;

    ~Journal() {
        if (_base) ::munmap(_base, 2 * kHalf);
        if (_fd >= 0) ::close(_fd);
    }

    // Maps the journal at `path`, made if need be; what = why not, when false. What damage it holds
    // is in damage() after.
    bool open(const std::string& path, std::string& what) {
        _path = path;
        _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (_fd < 0) {
            what = std::strerror(errno);
            return false;
        }
        struct stat info;
        if (::fstat(_fd, &info) != 0) {
            what = std::strerror(errno);
            return false;
        }
        const auto found = static_cast<std::size_t>(info.st_size);
        if (found < 2 * kHalf) {
            // A write past the process's file-size limit raises SIGXFSZ, which ends the process.
            struct rlimit limit;
            if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
                limit.rlim_cur < 2 * kHalf) {
                what = formatString("its %zu bytes are over the file-size limit of %llu", 2 * kHalf,
                                    static_cast<unsigned long long>(limit.rlim_cur));
                return false;
            }
            if (!writeZerosUpTo(2 * kHalf, what)) return false;
        }
        void* base = ::mmap(nullptr, 2 * kHalf, PROT_READ | PROT_WRITE, MAP_SHARED, _fd, 0);
        if (base == MAP_FAILED) {
            what = std::strerror(errno);
            return false;
        }
        _base = static_cast<unsigned char*>(base);
        // Every page mapped writable now, not at the first flushes that reach it.
        for (std::size_t at = 0; at < 2 * kHalf; at += 4096) {
            volatile unsigned char* page = _base + at;
            *page = *page;
        }
        // Made with zeros before anything is stored in it: a short file holding more was cut.
        if (found > 0 && found < 2 * kHalf &&
            std::any_of(_base, _base + found, [](unsigned char b) { return b != 0; })) {
            noteDamage(formatString("it was cut to %zu bytes", found));
        }
        for (Half& half : _halves) {
            const int index = static_cast<int>(&half - _halves);
            half.base = _base + static_cast<std::size_t>(index) * kHalf;
            if (std::memcmp(half.base, kMagic, 4) != 0 || readLe32(half.base + 4) != kVersion) {
                const bool fresh = std::all_of(half.base, half.base + kHeader, [](unsigned char b) { return b == 0; });
                if (!fresh) noteDamage(formatString("the header of its half %d is not one this store writes", index + 1));
                // The batches behind a damaged header still count when they check with its epoch.
                std::memcpy(half.base, kMagic, 4);
                putLe32(half.base + 4, kVersion);
            }
            half.epoch = readLe64(half.base + 8);
            if (half.epoch >= kMaxEpoch) half.epoch = 0;  // damage: no batch of it counts
            _nextEpoch = std::max(_nextEpoch, half.epoch + 1);
        }
        _active = _halves[1].epoch > _halves[0].epoch ? 1 : 0;
        forEachBatch([](const unsigned char*, std::size_t) { return true; });
        return true;
    }

    // Calls fn(payload, size) for each batch that counts, oldest first, until fn returns false; each
    // half's end is then after its last batch that counted. Damage met on the way is noted.
    template <class Fn>
    void forEachBatch(Fn fn) {
        bool going = true;
        for (Half* half : {&_halves[1 - _active], &_halves[_active]}) {
            std::size_t at = kHeader;
            while (going && half->epoch != 0 && at + kBatchHeader <= kHalf) {
                if (!counts(*half, at)) {
                    const bool ofThisEpoch = readLe64(half->base + at + 8) == half->epoch;
                    const std::size_t next = nextCounting(*half, at + 8);
                    if (ofThisEpoch || next != kHalf) noteDamage("a flush in it fails its check");
                    if (next == kHalf) break;
                    at = next;
                }
                const std::size_t size = readLe32(half->base + at);
                going = fn(half->base + at + kBatchHeader, size);
                if (going) at += aligned(kBatchHeader + size);
            }
            half->end = at;
        }
    }

    // The first damage found, or empty.
    const std::string& damage() const { return _damage; }

    // Whether a payload of this size fits into an empty half.
    static bool fits(std::size_t size) { return aligned(kBatchHeader + size) <= kHalf - kHeader; }

    // False when the payload does not fit in what is left of the half flushes go to.
    bool append(const std::string& payload) {
        Half& half = _halves[_active];
        const std::size_t need = aligned(kBatchHeader + payload.size());
        if (need > kHalf - half.end) return false;
        unsigned char* batch = half.base + half.end;
        std::memcpy(batch + kBatchHeader, payload.data(), payload.size());
        putLe32(batch, static_cast<std::uint32_t>(payload.size()));
        putLe32(batch + 4, batchCheck(half.epoch, batch + kBatchHeader, payload.size()));
        // The epoch last, past the compiler too: until it is stored the batch is a torn one.
        std::atomic_signal_fence(std::memory_order_release);
        putLe64(batch + 8, half.epoch);
        half.end += need;
        return true;
    }

    // Sends the flushes to the other half when it is empty; false when it is not.
    bool rotate() {
        Half& other = _halves[1 - _active];
        if (other.end != kHeader) return false;
        if (_halves[_active].end != kHeader) {
            restart(other);  // its epoch must be the newest
            _active = 1 - _active;
        }
        return true;
    }

    // The ends of the two halves: what the writer takes covers the batches up to them.
    std::array<std::size_t, 2> ends() const { return {_halves[0].end, _halves[1].end}; }

    // Empties each half that holds no batch after `covered`.
    void clearCovered(const std::array<std::size_t, 2>& covered) {
        for (int i = 0; i < 2; ++i) {
            if (_halves[i].end != kHeader && _halves[i].end == covered[static_cast<std::size_t>(i)]) restart(_halves[i]);
        }
    }

    bool empty() const { return _halves[0].end == kHeader && _halves[1].end == kHeader; }
    bool halfFull() const { return _halves[_active].end > kHalf / 2; }

    // Both halves empty, of new epochs: a batch that stayed behind a damaged one never counts again.
    void restartBoth() {
        restart(_halves[0]);
        restart(_halves[1]);
        _active = 1;
    }

    void remove() {
        ::munmap(_base, 2 * kHalf);
        _base = nullptr;
        ::close(_fd);
        _fd = -1;
        ::unlink(_path.c_str());
    }

private:
    struct Half {
        unsigned char* base = nullptr;
        std::uint64_t epoch = 0;
        std::size_t end = kHeader;
    };

    static constexpr unsigned char kMagic[4] = {'E', 'K', 'S', 'J'};
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::uint64_t kMaxEpoch = std::uint64_t{1} << 62;

    // A batch at `at` that checks with its half's epoch, whatever its own epoch field holds: a kill
    // between the check's store and the epoch's leaves it whole.
    static bool counts(const Half& half, std::size_t at) {
        const unsigned char* batch = half.base + at;
        const std::size_t size = readLe32(batch);
        return size <= kHalf - at - kBatchHeader &&
               readLe32(batch + 4) == batchCheck(half.epoch, batch + kBatchHeader, size);
    }

    // The first batch from `from` on stored whole with the half's epoch, or kHalf.
    static std::size_t nextCounting(const Half& half, std::size_t from) {
        for (std::size_t at = aligned(from); at + kBatchHeader <= kHalf; at += 8) {
            if (readLe64(half.base + at + 8) == half.epoch && counts(half, at)) return at;
        }
        return kHalf;
    }

    void noteDamage(const std::string& what) {
        if (_damage.empty()) _damage = what;
    }

    static std::size_t aligned(std::size_t n) { return (n + 7) & ~static_cast<std::size_t>(7); }
    static std::uint32_t readLe32(const unsigned char* p) {
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    static std::uint64_t readLe64(const unsigned char* p) {
        return readLe32(p) | (static_cast<std::uint64_t>(readLe32(p + 4)) << 32);
    }
    static void putLe32(unsigned char* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
    }

    // Zeros written, not only blocks reserved: a first store into a reserved block would make the
    // file system convert it then, on the flushing thread.
    bool writeZerosUpTo(std::size_t size, std::string& what) {
        struct stat info;
        if (::fstat(_fd, &info) != 0) {
            what = std::strerror(errno);
            return false;
        }
        static const unsigned char zeros[4096] = {};
        for (auto at = static_cast<std::size_t>(info.st_size); at < size;) {
            const std::size_t n = std::min(sizeof zeros, size - at);
            const ssize_t written = ::pwrite(_fd, zeros, n, static_cast<off_t>(at));
            if (written <= 0) {
                what = written < 0 ? std::strerror(errno) : "nothing written";
                return false;
            }
            at += static_cast<std::size_t>(written);
        }
        return true;
    }

    static std::uint32_t batchCheck(std::uint64_t epoch, const unsigned char* payload, std::size_t size) {
        unsigned char head[12];
        putLe64(head, epoch);
        putLe32(head + 8, static_cast<std::uint32_t>(size));
        return crc32(crc32(0, head, sizeof head), payload, size);
    }

    // An empty half of the newest epoch: the batches it held no longer count.
    void restart(Half& half) {
        half.epoch = _nextEpoch++;
        putLe64(half.base + 8, half.epoch);
        half.end = kHeader;
    }

    std::string _path;
    int _fd = -1;
    unsigned char* _base = nullptr;
    Half _halves[2];
    int _active = 0;
    std::uint64_t _nextEpoch = 1;
    std::string _damage;
};

// A batch's payload: per write its kind (1 byte: 0 a delete, else the type code), the key's size (4
// bytes) and bytes, then an integer or a real as 8 bytes, a text as its size (4 bytes) and bytes.
using Changes = std::map<std::string, std::optional<Entry>>;

void putBytes(std::string& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
}

void putNumber(std::string& out, std::uint64_t value, int bytes) {
    unsigned char b[8];
    putLe64(b, value);
    putBytes(out, b, static_cast<std::size_t>(bytes));
}

void encodeChanges(const Changes& changes, std::string& out) {
    out.clear();
    for (const auto& [key, entry] : changes) {
        out.push_back(static_cast<char>(entry ? static_cast<int>(entry->kind) : 0));
        putNumber(out, key.size(), 4);
        out += key;
        if (!entry) continue;
        switch (entry->kind) {
            case Kind::Bool:
            case Kind::Integer:
                putNumber(out, static_cast<std::uint64_t>(entry->integer), 8);
                break;
            case Kind::Float:
            case Kind::Double: {
                std::uint64_t bits = 0;
                std::memcpy(&bits, &entry->real, sizeof bits);
                putNumber(out, bits, 8);
                break;
            }
            case Kind::String:
                putNumber(out, entry->text.size(), 4);
                out += entry->text;
                break;
        }
    }
}

// False when the payload is not one encodeChanges wrote; `changes` then holds what came before.
bool decodeChanges(const unsigned char* p, std::size_t size, Changes& changes) {
    std::size_t at = 0;
    const auto take = [&](std::size_t n, std::uint64_t& value) {
        if (size - at < n) return false;
        value = 0;
        for (std::size_t i = 0; i < n; ++i) value |= static_cast<std::uint64_t>(p[at + i]) << (8 * i);
        at += n;
        return true;
    };
    const auto takeText = [&](std::string& text) {
        std::uint64_t length = 0;
        if (!take(4, length) || size - at < length) return false;
        text.assign(reinterpret_cast<const char*>(p + at), static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        return true;
    };
    while (at < size) {
        const int code = p[at++];
        std::string key;
        if (!takeText(key)) return false;
        if (code == 0) {
            changes[key] = std::nullopt;
            continue;
        }
        if (!isKnownKind(code)) return false;
        Entry entry;
        entry.kind = static_cast<Kind>(code);
        std::uint64_t number = 0;
        switch (entry.kind) {
            case Kind::Bool:
            case Kind::Integer:
                if (!take(8, number)) return false;
                entry.integer = static_cast<long long>(number);
                break;
            case Kind::Float:
            case Kind::Double:
                if (!take(8, number)) return false;
                std::memcpy(&entry.real, &number, sizeof number);
                break;
            case Kind::String:
                if (!takeText(entry.text)) return false;
                break;
        }
        changes[key] = std::move(entry);
    }
    return true;
}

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
    Changes pending;
    // The open flush group's writes, held back from other threads' flushes until the group ends.
    Changes groupPending;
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
    bool journalMissing = false;  // found at open: the log of an unclean end without its flush file
    std::set<std::string> damagedKeys;  // rows found failing their check, logged once each
    std::unique_ptr<Checkpointer> checkpointer;
    double flushSeconds = 0.0;
    std::function<void()> flushHook;  // setFlushHook

    // Flushed writes, in the journal, that the writer thread has yet to put into the database.
    Changes queued;
    std::unique_ptr<Journal> journal;  // null: a flush writes the database on the flushing thread
    std::string encoded;               // a flush's payload; the buffer is reused
    std::thread writer;
    std::condition_variable writerWake;
    std::condition_variable writerIdle;
    bool writing = false;       // the writer holds changes taken from `queued`
    bool writerFailed = false;  // its last database write failed; it tries again
    bool stopWriter = false;
    bool writerAsleep = false;  // waits for a flush to wake it, not for its next look
    bool hurryWriter = false;   // someone waits for it: look now
    bool checkpointWhenStored = false;

    explicit Impl(std::string p) : path(std::move(p)) {
        open();
        if (db) {
            checkpointer = std::make_unique<Checkpointer>(path, limitedLogPages());
            sqlite3_wal_hook(db, onWalCommit, checkpointer.get());
            openJournal();
        }
    }
    ~Impl() {
        stopWriting();
        if (db) sqlite3_wal_hook(db, nullptr, nullptr);
        checkpointer.reset();
        closeDatabase();
    }

    // ---- the journal and its writer ----

    std::string journalPath() const { return path + "-flush"; }

    // Replays what the journal holds (the flushes a killed process had not yet put into the
    // database), then starts the writer.
    void openJournal() {
        auto opened = std::make_unique<Journal>();
        std::string what;
        if (!opened->open(journalPath(), what)) {
            logError("Settings: cannot use \"%s\" (%s); flushes write the database directly",
                     journalPath().c_str(), what.c_str());
            return;
        }
        Changes replayed;
        bool readable = true;
        int batches = 0;
        opened->forEachBatch([&](const unsigned char* payload, std::size_t size) {
            Changes batch;
            readable = decodeChanges(payload, size, batch);
            if (!readable) return false;
            for (auto& [key, entry] : batch) replayed[key] = std::move(entry);
            ++batches;
            return true;
        });
        if (!readable) {
            logError("Settings: \"%s\" is damaged: a flush in it cannot be read; the flushes before it are kept",
                     journalPath().c_str());
        } else if (!opened->damage().empty()) {
            const std::string aside = path + ".corrupt-flush";
            std::error_code failed;
            std::filesystem::copy_file(journalPath(), aside, std::filesystem::copy_options::overwrite_existing, failed);
            logError("Settings: \"%s\" is damaged: %s; kept it as \"%s\" and replayed the %d flushes in it that check",
                     journalPath().c_str(), opened->damage().c_str(), failed ? "(not kept)" : aside.c_str(), batches);
        } else if (journalMissing) {
            logError("Settings: \"%s\" is missing after a run that did not end cleanly: the flushes in it that the "
                     "database had not taken are lost",
                     journalPath().c_str());
        }
        for (const auto& [key, entry] : replayed) {
            if (entry) {
                cache[key] = *entry;
            } else {
                cache.erase(key);
            }
        }
        if (replayed.empty() || writeChanges(replayed)) {
            opened->restartBoth();
        } else {
            queued = std::move(replayed);
        }
        journal = std::move(opened);
        writer = std::thread([this] { runWriter(); });
    }

    void runWriter() {
#ifdef __linux__
        // Below the engine thread: woken by a flush, it must not take the flushing thread's core.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
#endif
        // A flush does not wake the writer (waking a thread costs the flushing one a system call and,
        // on some machines, tens of microseconds): the writer looks for flushes every kLook, and only
        // after kIdle with nothing to do waits for the next flush to wake it.
        constexpr auto kLook = std::chrono::milliseconds(50);
        constexpr auto kIdle = std::chrono::seconds(10);
        std::unique_lock<std::mutex> lock(mutex);
        auto lastWork = std::chrono::steady_clock::now();
        for (;;) {
            if (queued.empty() && !stopWriter) {
                writerAsleep = std::chrono::steady_clock::now() - lastWork > kIdle;
                if (writerAsleep) {
                    writerWake.wait(lock, [this] { return stopWriter || !queued.empty(); });
                } else {
                    writerWake.wait_for(lock, kLook, [this] { return stopWriter || hurryWriter; });
                }
                writerAsleep = false;
                hurryWriter = false;
                continue;
            }
            if (queued.empty()) break;
            hurryWriter = false;
            journal->rotate();
            const std::array<std::size_t, 2> covered = journal->ends();
            Changes taken;
            taken.swap(queued);
            writing = true;
            lock.unlock();
            const bool written = writeChanges(taken, !writerFailed);
            lock.lock();
            writing = false;
            lastWork = std::chrono::steady_clock::now();
            if (written) {
                writerFailed = false;
                journal->clearCovered(covered);
                if (checkpointWhenStored && queued.empty()) {
                    checkpointWhenStored = false;
                    checkpointer->now();
                }
                writerIdle.notify_all();
                continue;
            }
            writerFailed = true;
            for (auto& [key, entry] : taken) queued.emplace(key, std::move(entry));  // keeps later writes
            writerIdle.notify_all();
            if (stopWriter) break;  // the journal keeps them for the next open
            writerWake.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopWriter; });
        }
        writerIdle.notify_all();
    }

    // Lets the writer put in what it holds, then closes the journal: removed when the database has
    // all of it.
    void stopWriting() {
        if (!writer.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopWriter = true;
        }
        writerWake.notify_one();
        writer.join();
        if (journal->empty()) journal->remove();
        journal.reset();
    }

    // The writer puts in what is flushed, then the checkpointer copies the log into the file.
    void checkpointNow() {
        if (!checkpointer) return;
        if (!journal || (queued.empty() && !writing)) {
            checkpointer->now();
            return;
        }
        checkpointWhenStored = true;
        hurry();
    }

    // Makes the writer look now, if it has anything to put in.
    void hurry() {
        if (queued.empty()) return;
        hurryWriter = true;
        writerWake.notify_one();
    }

    bool waitUntilStored(std::unique_lock<std::mutex>& lock) {
        if (!journal) return true;
        hurry();
        writerIdle.wait(lock, [this] { return (queued.empty() && !writing) || writerFailed; });
        return queued.empty() && !writing;
    }

    // Appends the pending writes to the journal as one batch for the writer. A full journal waits
    // for the writer to empty a half (only writes faster than the disk fill it); a flush too large
    // for a half waits for the writer to be done and writes the database itself. The batch is made
    // again after each wait: other threads may have written, or flushed all of it, meanwhile.
    bool journalPending(std::unique_lock<std::mutex>& lock) {
        for (;;) {
            if (pending.empty()) return true;
            encodeChanges(pending, encoded);
            const bool fits = Journal::fits(encoded.size());
            if (!fits && queued.empty() && !writing) {
                // The writer, idle, waits for the mutex: the connection is this thread's meanwhile.
                if (!writeChanges(pending)) return false;
                pending.clear();
                return true;
            }
            if (fits && (journal->append(encoded) || (journal->rotate() && journal->append(encoded)))) break;
            if (writerFailed) {
                logError("Settings: flush failed: the database cannot be written and \"%s\" is full",
                         journalPath().c_str());
                return false;
            }
            hurry();
            writerIdle.wait(lock);
        }
        if (queued.empty()) {
            queued.swap(pending);
        } else {
            for (auto& [key, entry] : pending) queued[key] = std::move(entry);
            pending.clear();
        }
        if (writerAsleep) {
            writerAsleep = false;
            writerWake.notify_one();
        } else if (!hurryWriter && journal->halfFull()) {
            hurry();  // before the flushes after it would have to wait
        }
        return true;
    }

    // ---- opening ----

    void open() {
        // A clean close removes the log and the flush file; a kill leaves both.
        journalMissing = fileExists(path + "-wal") && !fileExists(journalPath());
        if (fileExists(scratchPath())) removeDatabaseFiles(scratchPath());  // left by a killed recovery
        finishInterruptedRecovery();
        const bool mended = checkLog();
        struct stat info;
        if (::stat(path.c_str(), &info) == 0 && info.st_size == 0) {
            logError("Settings: \"%s\" is damaged: truncated to 0 bytes; starting with no settings",
                     path.c_str());
        }
        int rc = openDatabase();
        if (rc == SQLITE_OK) return;
        if (isCorruption(rc) && recover()) {
            rc = openDatabase();
            if (rc == SQLITE_OK) return;
        }
        if (fileExists(path + "-wal") && openWithoutLog(rc, mended)) return;
        logError("Settings: cannot open \"%s\" (%s); settings are kept in memory only", path.c_str(),
                 sqlite3_errstr(rc));
        reportedMemoryOnly = true;  // one line per start; the next start tries again
    }

    // A damaged log is kept aside as "<file>.corrupt-wal" and mended (see mendDamagedLog); true when
    // it was.
    bool checkLog() {
        const std::string wal = path + "-wal";
        if (!fileExists(wal) || !fileExists(path)) return false;
        const std::string aside = path + ".corrupt-wal";
        keepCopy(wal, aside + ".tmp");
        std::string what;
        if (!mendDamagedLog(wal, path, what)) {
            ::unlink((aside + ".tmp").c_str());
            return false;
        }
        ::rename((aside + ".tmp").c_str(), aside.c_str());
        // The index of the log is rebuilt from the mended log.
        ::unlink((path + "-shm").c_str());
        syncFolderOf(path);
        logError("Settings: \"%s\" is damaged: %s; kept it as \"%s\" and replayed every commit it holds",
                 wal.c_str(), what.c_str(), aside.c_str());
        return true;
    }

    // A log that SQLite refuses (after a mend, or one that checks but is not of a version SQLite
    // reads) would keep the store from opening at every start: it is kept aside, the database opened
    // without it, and the rows the log holds are read from it by hand and written in.
    bool openWithoutLog(int refused, bool mended) {
        const std::string wal = path + "-wal";
        const std::string aside = path + ".corrupt-wal";
        std::vector<unsigned char> log;
        readWholeFile(wal, log);
        if (!mended) keepCopy(wal, aside);  // a mend kept the log as it was found
        ::unlink(wal.c_str());
        ::unlink((path + "-shm").c_str());
        syncFolderOf(path);
        std::unordered_map<std::string, Entry> fromLog;
        salvageThroughLog(log, fromLog);
        cache.clear();  // rows a refused open may have read
        int rc = openDatabase();
        if (rc != SQLITE_OK && isCorruption(rc) && recover()) rc = openDatabase();
        if (rc != SQLITE_OK) return false;
        Changes changes;
        for (const auto& [key, entry] : fromLog) {
            cache[key] = entry;
            changes[key] = entry;
        }
        if (!changes.empty() && !writeChanges(changes)) pending = std::move(changes);  // the next flush tries again
        logError("Settings: \"%s\" %s (%s); kept it as \"%s\", opened the database without it and put in the %zu "
                 "settings read from it",
                 wal.c_str(), mended ? "still cannot be read after its mend" : "is damaged: SQLite refuses it",
                 sqlite3_errstr(refused), aside.c_str(), fromLog.size());
        return true;
    }

    // The database as its log leaves it, each page's last frame up to the log's last commit copied
    // onto the file by hand (the log's checksums and header taken as they are), then salvaged into
    // `rows`: what a refused log holds.
    void salvageThroughLog(const std::vector<unsigned char>& log, std::unordered_map<std::string, Entry>& rows) {
        std::vector<unsigned char> image;
        if (!readWholeFile(path, image) || image.size() < 100) return;
        std::uint32_t pageSize = (static_cast<std::uint32_t>(image[16]) << 8) | image[17];
        if (pageSize == 1) pageSize = 65536;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return;
        constexpr std::uint32_t kMaxPages = 1u << 20;  // a page number past it is damage
        const std::size_t frameSize = kFrameHeader + pageSize;
        const std::size_t frames = log.size() < kWalHeader ? 0 : (log.size() - kWalHeader) / frameSize;
        auto frameAt = [&](std::size_t i) { return log.data() + kWalHeader + i * frameSize; };
        // The frames of this log carry the first frame's salts; those after them are older.
        std::size_t lastCommit = frames;
        for (std::size_t i = 0; i < frames && std::memcmp(frameAt(i) + 8, frameAt(0) + 8, 8) == 0; ++i) {
            if (readBe32(frameAt(i) + 4) != 0) lastCommit = i;
        }
        if (lastCommit == frames) return;
        for (std::size_t i = 0; i <= lastCommit; ++i) {
            const unsigned char* f = frameAt(i);
            const std::uint32_t page = readBe32(f);
            if (page == 0 || page > kMaxPages) continue;
            const std::size_t end = static_cast<std::size_t>(page) * pageSize;
            if (image.size() < end) image.resize(end, 0);
            std::memcpy(image.data() + end - pageSize, f + kFrameHeader, pageSize);
            const std::uint32_t commitPages = readBe32(f + 4);
            if (commitPages != 0 && commitPages <= kMaxPages) image.resize(static_cast<std::size_t>(commitPages) * pageSize, 0);
        }
        if (image.size() < 100) return;
        image[18] = image[19] = 1;  // read with no log
        const std::string scratch = scratchPath();
        removeDatabaseFiles(scratch);
        std::FILE* out = std::fopen(scratch.c_str(), "wb");
        const bool written = out && std::fwrite(image.data(), 1, image.size(), out) == image.size();
        if (out) std::fclose(out);
        if (written) salvageFrom(scratch, rows);
        removeDatabaseFiles(scratch);
    }

    // 0 (no limit), or the log pages in a quarter of the process's file-size limit.
    int limitedLogPages() {
        struct rlimit limit;
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
        std::string pageSize;
        sqlite3_exec(db, "PRAGMA page_size", firstValue, &pageSize, nullptr);
        const unsigned long long page = static_cast<unsigned long long>(std::max(512, std::atoi(pageSize.c_str())));
        return static_cast<int>(std::clamp<unsigned long long>(limit.rlim_cur / 4 / page, 1, Checkpointer::kPages));
    }

    // Opens, configures and loads the database; on failure the connection is closed and the SQLite
    // result code says why. Rows read before a failure stay in the cache.
    int openDatabase() {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) rc = configure();
        if (rc == SQLITE_OK) rc = load();
        if (rc == SQLITE_OK) rc = checkIntegrity();
        if (rc == SQLITE_OK) rc = prepareStatements();
        if (rc != SQLITE_OK) {
            // Closing would copy the log into a damaged file.
            if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            closeDatabase();
        }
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
        // Switching a new, empty file to WAL goes through a rollback journal, and the table's
        // creation writes the new log's header; with nothing in the file to lose, neither needs a
        // sync of the file or its folder (the first start's slowest steps otherwise). The first
        // checkpoint syncs all of it.
        const bool fresh = pages == "0";
        if (fresh) rc = sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        std::string mode;
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", firstValue, &mode, nullptr);
        if (rc != SQLITE_OK) return rc;
        if (mode != "wal") logError("Settings: WAL journal unavailable for \"%s\" (mode %s)", path.c_str(), mode.c_str());
        if (!fresh) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        // Commits never checkpoint: the Checkpointer does it off this thread.
        rc = sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = checkSchema();
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && fresh) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        return addRowChecks();
    }

    // The file holds the settings table as this store writes it, or nothing yet; anything else (a
    // renamed table or column, a text encoding other than the one written) is damage. A table that
    // is not there would otherwise be made anew, empty, beside the damaged one.
    int checkSchema() {
        std::string encoding;
        int rc = sqlite3_exec(db, "PRAGMA encoding", firstValue, &encoding, nullptr);
        if (rc != SQLITE_OK) return rc;
        if (encoding != "UTF-8") {
            logError("Settings: \"%s\" is damaged: its header gives the text encoding %s", path.c_str(),
                     encoding.c_str());
            return SQLITE_CORRUPT;
        }
        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &select, nullptr);
        if (rc != SQLITE_OK) return rc;
        int entries = 0;
        bool known = false;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            ++entries;
            const auto text = [select](int column) {
                const unsigned char* t = sqlite3_column_text(select, column);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            known = text(0) == "table" && text(1) == "settings" && text(2) == "settings" &&
                    std::find(std::begin(kSchemaTexts), std::end(kSchemaTexts), text(3)) != std::end(kSchemaTexts);
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) return rc;
        if (entries == 0 || (entries == 1 && known)) return SQLITE_OK;
        logError("Settings: \"%s\" is damaged: its table is not the one written", path.c_str());
        return SQLITE_CORRUPT;
    }

    // A table from before the row checks gets its crc column, and every row its check, in one
    // transaction: its rows are trusted as they are.
    int addRowChecks() {
        sqlite3_stmt* columns = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM pragma_table_info('settings') WHERE name = 'crc'", -1,
                                    &columns, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(columns);
        const bool checked = rc == SQLITE_ROW && sqlite3_column_int(columns, 0) == 1;
        sqlite3_finalize(columns);
        if (rc != SQLITE_ROW) return rc;
        if (checked) return SQLITE_OK;

        rc = sqlite3_exec(db, "BEGIN; ALTER TABLE settings ADD COLUMN crc INTEGER", nullptr, nullptr, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* update = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "UPDATE settings SET crc = ?2 WHERE key = ?1", -1, &update, nullptr);
        int rows = 0;
        std::string key;
        while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
            const std::uint32_t check = storedCheck(select, key);
            sqlite3_bind_text(update, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(update, 2, static_cast<long long>(check));
            rc = step(update);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            ++rows;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(select);
        sqlite3_finalize(update);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return rc;
        }
        if (rows > 0) ek::log("Settings: added a check to each of the %d rows of \"%s\"", rows, path.c_str());
        return SQLITE_OK;
    }

    // A row that fails its check makes the file damaged: it is salvaged without that row.
    int load() {
        sqlite3_stmt* select = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value, crc FROM settings", -1, &select, nullptr);
        if (rc != SQLITE_OK) return rc;
        std::string key;
        Entry entry;
        bool damaged = false;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const RowRead read = readRow(select, true, key, entry);
            if (read == RowRead::Good) cache[key] = entry;
            if (read == RowRead::Damaged) {
                reportDamagedRow(key);
                damaged = true;
            }
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) return rc;
        return damaged ? SQLITE_CORRUPT : SQLITE_OK;
    }

    // The key only: a value may be anything the player typed or was given.
    void reportDamagedRow(const std::string& key) {
        if (!damagedKeys.insert(key).second) return;
        logError("Settings: \"%s\" is damaged: the row of \"%s\" fails its check; dropped, so it reads its default",
                 path.c_str(), key.c_str());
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
            rc = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr);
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

    // ---- recovery ----
    //
    // The rows that can still be read go into a new file next to the damaged one, which is committed
    // and synced before it replaces the damaged one by a rename. A kill at any moment leaves either
    // the damaged file (read again at the next open) or a complete new one, possibly still under its
    // own name, which the next open then puts in place.

    std::string salvagePath() const { return path + ".salvage"; }

    bool recover() {
        const std::size_t before = cache.size();
        salvageFrom(path);
        // Nothing read: the first page (the file's header and the table's definition) may be what is
        // damaged. The rows are on the pages after it, read again under a first page made anew.
        if (cache.size() == before) salvageUnderFreshFirstPage();
        if (!writeSalvage()) {
            logError("Settings: \"%s\" is corrupt and the rows read from it could not be saved",
                     path.c_str());
            return false;
        }
        if (!putSalvageInPlace()) return false;
        logError(
            "Settings: \"%s\" was corrupt; kept it as \"%s\" and started a fresh store with the %zu "
            "settings that could still be read",
            path.c_str(), (path + ".corrupt").c_str(), cache.size());
        return true;
    }

    void salvageFrom(const std::string& file) { salvageFrom(file, cache); }

    void salvageFrom(const std::string& file, std::unordered_map<std::string, Entry>& rows) {
        sqlite3* damaged = nullptr;
        if (sqlite3_open_v2(file.c_str(), &damaged, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_db_config(damaged, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            // Lets a file shorter than its header says be read up to where it ends; nothing is
            // written through this connection.
            sqlite3_exec(damaged, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
            Salvage(damaged, rows, [this](const std::string& key) { reportDamagedRow(key); }).run();
        }
        sqlite3_close_v2(damaged);
    }

    std::string scratchPath() const { return path + ".mend"; }

    // A copy of the damaged file (and its log) whose first page is that of a new store: this store
    // makes its table first in a new file, so the table's root is page 2 in every file it writes.
    void salvageUnderFreshFirstPage() {
        std::vector<unsigned char> damaged;
        if (!readWholeFile(path, damaged)) return;
        std::uint32_t pageSize = damaged.size() >= 18 ? (static_cast<std::uint32_t>(damaged[16]) << 8) | damaged[17] : 0;
        if (pageSize == 1) pageSize = 65536;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || damaged.size() % pageSize != 0) pageSize = 4096;
        if (damaged.size() < 2 * static_cast<std::size_t>(pageSize)) return;

        const std::string scratch = scratchPath();
        removeDatabaseFiles(scratch);
        sqlite3* fresh = nullptr;
        int rc = sqlite3_open_v2(scratch.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            const std::string setup = "PRAGMA page_size=" + std::to_string(pageSize) + "; PRAGMA synchronous=OFF";
            rc = sqlite3_exec(fresh, setup.c_str(), nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(fresh, kCreateTable, nullptr, nullptr, nullptr);
        sqlite3_close_v2(fresh);
        std::vector<unsigned char> first;
        if (rc != SQLITE_OK || !readWholeFile(scratch, first) || first.size() < pageSize) {
            removeDatabaseFiles(scratch);
            return;
        }
        std::memcpy(damaged.data(), first.data(), pageSize);
        writeBe32(damaged.data() + 28, static_cast<std::uint32_t>(damaged.size() / pageSize));
        const bool withLog = fileExists(path + "-wal");
        if (withLog) damaged[18] = damaged[19] = 2;  // the log is read in WAL mode only
        std::FILE* out = std::fopen(scratch.c_str(), "wb");
        const bool written = out && std::fwrite(damaged.data(), 1, damaged.size(), out) == damaged.size();
        if (out) std::fclose(out);
        if (written) {
            if (withLog) keepCopy(path + "-wal", scratch + "-wal");
            salvageFrom(scratch);
        }
        removeDatabaseFiles(scratch);
    }

    // The cache into a new file, in one transaction with the table, synced.
    bool writeSalvage() {
        const std::string target = salvagePath();
        removeDatabaseFiles(target);
        sqlite3* out = nullptr;
        int rc = sqlite3_open_v2(target.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(out, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN", nullptr,
                              nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(out, kCreateTable, nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v2(out, kUpsert, -1, &insert, nullptr);
        }
        for (auto it = cache.begin(); rc == SQLITE_OK && it != cache.end(); ++it) {
            rc = bindRow(insert, it->first, it->second);
            if (rc == SQLITE_OK) rc = step(insert);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(insert);
        if (rc == SQLITE_OK) rc = sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(out);
        if (rc != SQLITE_OK) {
            removeDatabaseFiles(target);
            return false;
        }
        syncFile(target);
        syncFolderOf(target);
        return true;
    }

    // A copy of the damaged file (and its log) stays for inspection; the log itself must go, as
    // replayed onto the new file it would bring the damage back.
    bool putSalvageInPlace() {
        const std::string aside = path + ".corrupt";
        keepCopy(path, aside);
        keepCopy(path + "-wal", aside + "-wal");
        ::unlink((path + "-wal").c_str());
        ::unlink((path + "-shm").c_str());
        if (::rename(salvagePath().c_str(), path.c_str()) != 0) {
            logError("Settings: \"%s\" is corrupt and cannot be replaced", path.c_str());
            return false;
        }
        syncFolderOf(path);
        return true;
    }

    // A salvage left by a recovery that was killed: a complete one goes in place; anything else is
    // dropped, and the damaged file is read again.
    void finishInterruptedRecovery() {
        const std::string salvage = salvagePath();
        if (!fileExists(salvage)) return;
        bool complete = false;
        sqlite3* file = nullptr;
        if (sqlite3_open_v2(salvage.c_str(), &file, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            std::string tables;
            std::string check;
            complete =
                sqlite3_exec(file, "SELECT count(*) FROM sqlite_master WHERE name = 'settings'", firstValue,
                             &tables, nullptr) == SQLITE_OK &&
                tables == "1" &&
                sqlite3_exec(file, "PRAGMA quick_check(1)", firstValue, &check, nullptr) == SQLITE_OK &&
                check == "ok";
        }
        sqlite3_close_v2(file);
        if (complete && putSalvageInPlace()) {
            logError("Settings: put the settings saved from the corrupt \"%s\" in place", path.c_str());
            return;
        }
        removeDatabaseFiles(salvage);
    }

    // ---- writing ----

    static int step(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }

    // Makes every pending change durable: into the journal, or where there is none, into the database
    // in one transaction. On failure the changes stay pending. Caller holds the mutex.
    bool writePending(std::unique_lock<std::mutex>& lock) {
        if (pending.empty()) return true;
        if (!db) {
            if (!reportedMemoryOnly) logError("Settings: no database open; changes are kept in memory only");
            reportedMemoryOnly = true;
            return false;
        }
        const auto started = std::chrono::steady_clock::now();
        struct Timed {
            double& total;
            std::chrono::steady_clock::time_point start;
            ~Timed() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
        } timed{flushSeconds, started};
        if (journal) return journalPending(lock);
        if (!writeChanges(pending)) return false;
        pending.clear();
        return true;
    }

    // Writes the changes in one transaction; on failure nothing is written (and it is logged when
    // `report`). Only one thread at a time: the writer, or the opening or flushing one when there is
    // no writer.
    bool writeChanges(const Changes& changes, bool report = true) {
        int rc = step(begin);
        if (rc != SQLITE_DONE) {
            if (report) logError("Settings: flush failed to start: %s", sqlite3_errmsg(db));
            return false;
        }
        for (const auto& [key, entry] : changes) {
            if (entry) {
                rc = bindRow(upsert, key, *entry);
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
            if (report) logError("Settings: flush failed: %s", sqlite3_errmsg(db));
            if (!sqlite3_get_autocommit(db)) step(rollback);
            return false;
        }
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

    bool endGroup(std::unique_lock<std::mutex>& lock) {
        const auto stray = strayGroups.find(std::this_thread::get_id());
        if (stray != strayGroups.end()) {
            if (--stray->second == 0) strayGroups.erase(stray);
            return true;
        }
        if (!inGroup()) return writePending(lock);  // an end without a begin: a plain flush
        if (--groupDepth > 0) return true;
        mergeGroup();
        return writePending(lock);
    }

    void mergeGroup() {
        if (pending.empty()) pending.swap(groupPending);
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
    std::unique_lock<std::mutex> lock(_impl->mutex);
    _impl->mergeGroup();
    _impl->writePending(lock);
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

namespace {

// Runs the flush hook outside the lock: it may read the store.
void runFlushHook(std::unique_lock<std::mutex>& lock, const std::function<void()>& hook) {
    if (!hook) return;
    const std::function<void()> call = hook;
    lock.unlock();
    call();
}

}  // namespace

bool Settings::flush() {
    std::unique_lock<std::mutex> lock(_impl->mutex);
    if (_impl->inGroup()) return true;
    const bool writes = !_impl->pending.empty();
    if (!_impl->writePending(lock)) return false;
    if (writes) runFlushHook(lock, _impl->flushHook);
    return true;
}

void Settings::checkpoint() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->checkpointNow();
}

bool Settings::waitUntilStored() {
    std::unique_lock<std::mutex> lock(_impl->mutex);
    return _impl->waitUntilStored(lock);
}

void Settings::beginFlushGroup() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->beginGroup();
}

bool Settings::endFlushGroup() {
    std::unique_lock<std::mutex> lock(_impl->mutex);
    const bool writes = !_impl->pending.empty() || !_impl->groupPending.empty();
    if (!_impl->endGroup(lock)) return false;
    // An inner end, or another thread's stray one, leaves the group's writes pending.
    if (writes && _impl->pending.empty() && _impl->groupPending.empty()) runFlushHook(lock, _impl->flushHook);
    return true;
}

void Settings::setFlushHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->flushHook = std::move(hook);
}

std::string Settings::getPath() const { return _impl->path; }

double Settings::getFlushSeconds() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->flushSeconds;
}

}  // namespace ek
