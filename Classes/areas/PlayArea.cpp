#include "areas/PlayArea.h"

#include "base/Log.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "hud/TopPanel.h"

Character* PlayArea::getSelectedCustomer() const {
    return _selectedCustomer.get();
}

void PlayArea::setSelectedCustomer(Character* customer) {
    _selectedCustomer = ek::WeakPtr<Character>(customer);
}

void PlayArea::addLevelCoins(int coins) {
    if (topPanel) {
        topPanel->addCoins(coins);
        return;
    }
    ek::log("addLevelCoins: no HUD to credit %d coins", coins);
}

PlayArea* PlayArea::areaOf(const ek::Node* node) {
    PlayArea* area = node ? dynamic_cast<PlayArea*>(node->getParent()) : nullptr;
    return area && area->getAreaNumber() == CurrentPhase ? area : nullptr;
}

void PlayArea::setStationTable(StationTable<Character>* table) {
    if (_stationTable.get() == table) return;
    if (_stationTable) _stationTable->removeFromParent();
    _stationTable = table;
    if (table) {
        table->setVisible(false);
        if (!table->getParent()) addChild(table);
    }
}
