// ShotCompare: a script's screenshot held against its reference picture (--references DIR).
//
// The shots of a seeded script run are the same pixels from run to run and from build to build, so
// any differing pixel counts: there is no tolerance. Pixels are compared by their colour (red, green,
// blue; the shots have no alpha), so a reference stored in another PNG form (a palette, another
// compression) still matches. A shot that differs gets a difference picture beside it, FILE.diff.png:
// the reference in grey at a third of its brightness with each differing pixel magenta (a picture of
// another size marks every pixel outside the common part). A matching shot removes a stale one.
#pragma once

#include <string>

namespace desktop {

struct ShotComparison {
    bool referenceFound = false;
    bool readable = false;   // both pictures decoded
    long differing = 0;      // pixels that differ (all of them when the sizes differ)
    bool sizeDiffers = false;
    std::string referencePath;
    std::string diffPath;    // written when differing > 0
};

// Compares the PNG at `shotPath` with `referencesDir`/its file name.
ShotComparison compareShot(const std::string& shotPath, const std::string& referencesDir);

}  // namespace desktop
