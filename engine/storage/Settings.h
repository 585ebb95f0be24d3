// The key-value settings store: all of the game's persistent state.
//
// Values are typed on write (bool, int, float, double, string) and read back with conversions:
// - a key never written reads false, 0, 0.0f, 0.0 or "" (or the default passed in);
// - a bool read of a number is "non-zero"; a bool read of a string is true for "true" or a non-zero
//   number; an int written and read as bool works and a bool read as int gives 0 or 1;
// - an int read of a float truncates toward zero and clamps to the int range; a number read of a
//   string takes its numeric prefix (" 8 apples" is 8, "abc" is 0);
// - a string read of a number gives its shortest decimal text ("0.1" for 0.1f), of a bool "true" or
//   "false".
// A write replaces both the value and its type; a delete is a write, made durable by the next flush.
//
// Writes are visible to reads at once. `flush()` makes every write so far durable: the store lives in
// an SQLite database (WAL journal) in the writable folder, so a process killed at any moment loses at
// most the writes not yet flushed and never corrupts what was flushed. A flush with nothing pending
// costs nothing, and one after each write stays cheap (the game flushes after nearly every write): a
// flush is appended to "settings.db-flush", a file mapped into memory whose pages a kill leaves with
// the file, so the flushing thread does no SQLite work and writes nothing to the disk (at most it
// wakes the writer). The store's writer thread, below the engine thread's priority, puts the flushes
// into the database in order, whole flushes per transaction, and then drops them from that file; an
// open replays what a killed process left in it, and a clean close (destroyInstance) removes it. A
// damaged flush file (a flush of it that fails its check where a kill cannot have torn it, one that
// checks after one that does not, a header not of this store, a file cut short) is logged as damage,
// kept as "settings.db.corrupt-flush", and every flush in it that checks is replayed; a flush file
// missing after a run that did not end cleanly is logged too. The
// database's log is copied into the file (with its syncs) on another thread of the store's, so
// nothing waits for the disk. Only a power loss, not a kill, can drop the last flushes. Writes faster
// than the disk fill the flush file; a flush then waits for the writer (never in play), and returns
// false when the database cannot be written. A flush too large for it (over 128 KiB) waits for the
// writer and writes the database itself, as does every flush where the flush file cannot be made or
// its size is over the process's file-size limit (logged once at open). Under such a limit the log is
// copied into the database each time it holds a quarter of the limit, so no write of the store's
// goes past it.
//
// Flush groups. Between beginFlushGroup() and the matching endFlushGroup() on one thread, that
// thread's flush() calls write nothing and return true; the outermost endFlushGroup() makes every
// write of the group durable in one transaction, so a kill inside the group leaves none of its writes
// (a seeding that writes its guard key inside the group is then either whole or redone in full).
// Groups nest; only the outermost end flushes. Writes and flushes of other threads are not part of
// the group and go through as usual (a key another thread writes later leaves the group). One thread
// groups at a time: a group begun while another thread's is open does not group anything.
// FlushGroup ends its group with the scope. destroyInstance() writes a group still open; such a group
// must not be ended afterwards.
//
// Opening never fails the caller. A damaged file is logged and replaced by a fresh store holding
// every row that can still be read: the scan reads on past unreadable pages, from both ends and by
// seeking into the gaps. The rows are written to "settings.db.salvage", committed and synced, and only
// then renamed over the damaged file, of which a copy stays as "settings.db.corrupt" (with its log);
// a kill at any moment leaves the damaged file, salvaged again at the next open, or the complete new
// one, which the next open puts in place. A file of 0 bytes is logged as damage and opens empty.
// A damaged journal (a frame or header that fails its checksum with committed frames of the same
// journal after it; SQLite alone would drop them all without a word) is logged as damage, kept as
// "settings.db.corrupt-wal", and mended so that every commit in it is replayed; a torn end, as a kill
// leaves it, is no damage. A log that SQLite still refuses is moved aside to that name: the database
// is opened without it, and the rows of its commits are read from it by hand and written in.
// File format: one table, settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value,
// crc INTEGER) WITHOUT ROWID. type is 1 bool, 2 int, 3 float, 4 double, 5 string; value holds an
// integer (bool, int), a real (float, double) or a text (string). crc is written with every row: the
// CRC-32 (IEEE) of the key's length and the type (8 bytes each, little-endian), the value's SQLite
// storage class (1 byte: 1 integer, 2 real, 3 text, 4 blob, 5 null), the key's bytes, then the
// value's content: an integer as its 8 bytes little-endian, a real as the 8 bytes of its IEEE double
// (-0.0 taken as 0.0), a text or blob as its bytes, a null (SQLite stores a NaN so) as nothing.
// SQLite's checks read the pages' structure, not what a row holds, so the open checks every row: a
// row that fails is logged as damage by its key (never its value) and dropped, so the key reads its
// default, and the file is salvaged as above without it. A table other than the one written (renamed,
// or a header giving a text encoding other than UTF-8) is damage too. A file from before the crc
// column gets it at its first open, every row's check taken as the row then is, in one transaction.
// When no database can be opened at all (the folder cannot be written), the error is logged (one
// line at each start, and each start tries again) and the store keeps working in memory: reads and
// writes behave as usual, flush() returns false.
//
// Thread-safe: the Java part writes from its own thread. getInstance() and destroyInstance() may be
// called from any thread, but destroyInstance() must not race with users of the old instance.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ek {

class Settings {
public:
    // The process-wide store, opened on first use at FileUtils' writable folder + "settings.db".
    static Settings& getInstance();
    // Closes the store (flushing first) and forgets it; the next getInstance() opens it again, from
    // wherever the writable folder then points. Tests use it for a fresh store.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Makes every write so far durable (inside a flush group: see above). Returns false (and logs)
    // when the disk write failed; the writes stay pending for the next flush.
    bool flush();
    // Waits until every flushed write is in the database file itself, for tools and tests that read
    // the file past the store. False when the database cannot be written just now (the flushes stay
    // durable and are put in later).
    bool waitUntilStored();

    // Asks for every flushed write to be copied into the database file itself, out of its log, on the
    // store's own threads; returns at once. Until then a lost log (deleted, cut short) loses them.
    void checkpoint();

    void beginFlushGroup();
    // Returns what the group's flush returned (true for an inner group, or one that grouped nothing).
    bool endFlushGroup();

    class FlushGroup {
    public:
        explicit FlushGroup(Settings& settings) : _settings(settings) { _settings.beginFlushGroup(); }
        ~FlushGroup() { _settings.endFlushGroup(); }
        FlushGroup(const FlushGroup&) = delete;
        FlushGroup& operator=(const FlushGroup&) = delete;

    private:
        Settings& _settings;
    };

    // Test seam: called after each flush() or outermost endFlushGroup() that made writes durable,
    // on the flushing thread and outside the store's lock (a flush with nothing pending, one inside
    // a group and one that failed call nothing). Right then the file holds every write so far, so a
    // test that reads the store there sees what a kill before the next flush leaves, and one that
    // raises SIGKILL there stops the store between two flushes. A flush that another thread's
    // writes overtake may call nothing. Empty by default; kept until the instance is destroyed.
    void setFlushHook(std::function<void()> hook);

    // Path of the database file.
    std::string getPath() const;
    // Wall-clock seconds the flushing threads have spent in flushes so far (benchmarks).
    double getFlushSeconds() const;

    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    explicit Settings(const std::string& path);
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace ek
