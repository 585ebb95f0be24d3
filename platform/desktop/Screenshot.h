// Screenshot: the running scene drawn by the software rasteriser (render/Canvas.h) into a PNG file.
//
// The picture is the design size (Director::getWinSize, 1024 x 768 in the host), cleared to opaque
// black, then the scene drawn as the rasteriser draws a node tree (render/Canvas.h): sprites,
// scale-nine sprites, progress timers, coloured layers, labels (in the engine's own bitmap font) and
// particles (as dots), by global z and tree order, clipped where clipping nodes and clipping layouts
// say. Skeletons are not drawn, nor tile-map tiles unless walk ways are asked for: then each tile map's
// tile layers are drawn as flat colours, walls (tiles with a "Wall" property, whatever its value, as
// the characters' path search takes them) dark slate and other tiles pale green, just above the
// background picture (the last drawn of the sprites beside the map that cover all of it; on the map's
// own place when there is none). The file has no alpha: a palette picture when the shot has at
// most 256 colours, else RGB.
#pragma once

#include <string>

namespace desktop {

// Writes the shot to `path` (relative to the current folder). False with a one-line reason when
// there is no running scene or the file cannot be written.
bool takeScreenshot(const std::string& path, std::string& error, bool walkWays = false);

}  // namespace desktop
