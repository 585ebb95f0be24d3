// File helpers: the asset-pack folder copy, links, screenshots, stored counters, shortcut labels and
// the two per-level display tables.
//
// The folder copy is the library's only thread of its own: copyDirectory starts a detached thread
// that copies every regular file directly in the source folder (no sub-folders) into the
// destination, and returns at once. The destination is already on the search path while the copy
// runs, so every file is written under a hidden temporary name beside its target and renamed into
// place: a reader finds the old file, the new one, or none, never a part. The thread touches only
// the file system; search-path changes stay with the caller on the engine thread.
//
// The display tables are JSON objects read from a setting the Java part stores (used when it has 2
// characters or more) or else from the file of the same name. A member that is missing, or of the
// wrong type (a root that is not an object, a place that is not an integer), reads as missing; text
// that does not parse writes "Error parsing JSON: <code>" to the error stream, and text over 8 KiB or
// nested too deep is refused (core/JsonText.h). A setting whose text does not read is dropped and the file read
// in its place, so a stored text can never break every start. Everything but the copy thread runs
// on the engine thread.
#pragma once

#include <string>
#include <vector>

namespace ek {
class Node;
}

// --- files ---
bool copyDirectory(const std::string& source, const std::string& destination);
// What the copy thread does, on the calling thread: the number of files copied, -1 when the source
// folder cannot be opened.
int copyDirectoryContents(const std::string& source, const std::string& destination);
// Waits until every copy started so far has ended, for at most `seconds`; false on time-out. The
// game never waits (tests and shutdown).
bool waitForDirectoryCopies(double seconds);
// One file byte for byte; the destination is replaced whole (temporary file, then rename).
bool copyFile(const std::string& source, const std::string& destination);

void OpenURL(const std::string& url);
// "ViewChallenge.png" (with alpha) in the writable folder: the node drawn at the window's centre.
void CapturePhoto(ek::Node* node);
// "PhotoAlbum_View<n>_Photo.png" (without alpha): the running scene at vertical scale 1.
void take_AlbumPhoto(int n);

// --- stored counters ---
void IncrementItem(const char* key);
void DecrementItem(const char* key);
int GetValueForKey(const char* key);

// --- shortcuts and views ---
std::string getAppShortCutName(int type);
void setUpLevelVideoDisplayFromJson();
// Read once per run; a parse error leaves it unread, so the next call tries again.
void setUpLevelDisplaySequenceFromJson();
void SetViewSequence();
int GetViewNum(int index);
int GetViewAtSeq(int view);
void unlockView(int n);
std::vector<std::string> GetLevelName();

// Forgets that the display sequence was read (part of resetGlobals).
void resetDisplaySequenceRead();
