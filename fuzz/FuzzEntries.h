// Entry functions for the readers of outside data, one per fuzz harness.
//
// Each takes any bytes, feeds them to one reader the way the game does and uses what comes out (a map's
// cells, a sheet's frames drawn, a particle system run for a while, a skeleton animated). None may
// crash, leak or hit undefined behaviour on any input. The libFuzzer harnesses (fuzz/harness.cpp) and
// the regression replay in the test suite (tests/fuzz/) call the same functions.
//
// The first call sets up a scratch resource folder (removed at exit) with a small picture and a
// tileset for the inputs to name, and a running scene for the screens; log lines are dropped while
// an entry runs. Web requests go to a closed port of this machine (a proxy on 127.0.0.1:9), so an
// address in an input never leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using EntryFunction = void (*)(const uint8_t* data, std::size_t size);

struct Entry {
    const char* name;  // also the name of its regression and seed folders
    EntryFunction run;
};

void tileMap(const uint8_t* data, std::size_t size);     // a TMX document
void tileLayer(const uint8_t* data, std::size_t size);   // a layer's <data>: one byte of kind, then the data
void sheetPlist(const uint8_t* data, std::size_t size);  // a sprite sheet plist, its frames drawn
void particlePlist(const uint8_t* data, std::size_t size);  // a particle plist, the system run
void translationPlist(const uint8_t* data, std::size_t size);  // every text shown in a label
void png(const uint8_t* data, std::size_t size);
void skeletonJson(const uint8_t* data, std::size_t size);  // the skeleton animated
void atlas(const uint8_t* data, std::size_t size);
void soundLengths(const uint8_t* data, std::size_t size);  // sounds/lengths.csv
void hostScript(const uint8_t* data, std::size_t size);    // the desktop host's --script file
// The promotion text as this run's download and as the kept text: the tables, the house-ad layer and
// the More Games screen built from it. Its icon links are blanked first, so nothing is requested.
void promotionText(const uint8_t* data, std::size_t size);
void definitionsAnswer(const uint8_t* data, std::size_t size);  // shown, kept, then shown from the cache
void displayTables(const uint8_t* data, std::size_t size);      // both tables, as the Java part keeps them
void wordFiles(const uint8_t* data, std::size_t size);  // one byte of level number, then the file text

const std::vector<Entry>& entries();
// Null when there is no entry of that name.
EntryFunction entryNamed(const std::string& name);

}  // namespace fuzz
