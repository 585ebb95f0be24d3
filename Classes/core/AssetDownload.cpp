#include "core/AssetDownload.h"

#include "scene/Create.h"

AssetDownload* AssetDownload::create() {
    return ek::createWithInit<AssetDownload>();
}
