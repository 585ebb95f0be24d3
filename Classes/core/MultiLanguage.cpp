/*
 * Looks texts up in the table held by the global towerPositions and keeps the chosen language in
 * the settings. LanguageID is read at each lookup, so changing it affects the next texts asked for
 * without reloading the table.
 */
#include "core/MultiLanguage.h"

#include "core/Globals.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

std::string MultiLanguage(const std::string& text) {
    if (!towerPositions) return text;
    const auto entry = towerPositions->find(text);
    if (entry == towerPositions->end()) return text;
    const ek::ValueVector& translations = entry->second.asValueVector();
    // An array of 5 translations accepts ids 0 to 4.
    if (LanguageID < 0 || static_cast<std::size_t>(LanguageID) >= translations.size()) return text;
    return translations[static_cast<std::size_t>(LanguageID)].asString();
}

void SetMultilanguage(int id) {
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setIntegerForKey("HLanguageID", id);
    settings.flush();
}

int GetMultilanguage() {
    return ek::Settings::getInstance().getIntegerForKey("HLanguageID");
}

std::size_t loadTranslationTable(const std::string& file) {
    ek::ValueMap table = ek::FileUtils::getInstance().getValueMapFromFile(file);
    // The map object is kept across reloads; only its contents are replaced.
    if (!towerPositions) towerPositions = new ek::ValueMap();
    *towerPositions = std::move(table);
    return towerPositions->size();
}
