// The pictures a play area's scene shows after it is built (the need bubbles, the activity popups,
// the finish popup): read ahead as the scene is entered, so no frame of play decodes a file. The lists
// are those the level-30 play of each area (every station bought) reads after its scene is built,
// over several draws; tools/make_play_pictures.py regenerates them, and the areas' tests
// (play_pictures_test.cpp) fail when a level-30 play reads a picture they lack.
//
// A level reads ahead only what it can show: an activity whose need is not open at the level (its
// unlock level not reached) is never drawn for a customer, so its popup's pictures (by the name
// prefixes of kNeedPictures) are left out.
#pragma once

#include <functional>
#include <string>
#include <vector>

// 1 to 5; empty for other numbers.
const std::vector<std::string>& playScenePictures(int area);
// The list of the area without the pictures of the activities whose need `open` says is not open.
std::vector<std::string> playScenePictures(int area, const std::function<bool(int need)>& open);
