// AssetDownload: the popup that follows the download of an asset pack.
//
// Minimal for now: an empty layer, so the bridge can open it where the full popup (panel, progress
// bar fed by DW_Percentage, its 0.1 s poll) will go.
#pragma once

#include "scene/Layer.h"

class AssetDownload : public ek::Layer {
public:
    static AssetDownload* create();
};
