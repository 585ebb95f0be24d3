// Translated texts: every shown text is written in English in the code and looked up in the
// translation table at the moment it is shown.
//
// The table ("MultiLanguage.plist") maps each English text, exactly as the code writes it, to an
// array of translations indexed by the language id (0 English, up to 31). It is loaded once at
// start-up into the global towerPositions and kept for the run. MultiLanguage(text) gives the
// element of the current LanguageID; a text missing from the table, an index outside its array or a
// table not yet loaded give the text itself, so a label is never left empty by a missing entry.
//
// The chosen language is stored as "HLanguageID"; SetMultilanguage stores it and leaves the global
// LanguageID to the caller. Engine-thread only.
#pragma once

#include <string>

std::string MultiLanguage(const std::string& text);

// Stores `id` as "HLanguageID" and flushes; LanguageID is not changed.
void SetMultilanguage(int id);
// The stored "HLanguageID" (0 when never stored).
int GetMultilanguage();

// Reads the table from `file` into towerPositions (made on the first load, refilled after that). A
// missing or unreadable file leaves an empty table, so every text stays English. The number of
// entries read.
std::size_t loadTranslationTable(const std::string& file);
