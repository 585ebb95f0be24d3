// Desktop host: runs the library headless on the virtual clock.
//
//   desktop_host [--seconds N] [--data DIR] [--resources DIR]
//
// Runs frames of 1/60 s for N seconds (default 5), keeps the game's data in DIR (default: host-data
// under the build folder), prints the log as it goes and the running scene's node tree at the end.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

void printTree(ek::Node* node, int depth) {
    std::printf("%*s%s tag=%d name=\"%s\" pos=(%.1f, %.1f) size=(%.1f x %.1f)%s\n", depth * 2, "",
                typeid(*node).name(), node->getTag(), node->getName().c_str(), node->getPositionX(),
                node->getPositionY(), node->getContentSize().width, node->getContentSize().height,
                node->isVisible() ? "" : " hidden");
    for (ek::Node* child : node->getChildren()) printTree(child, depth + 1);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5.0;
    std::string dataDir = GAME_DEFAULT_DATA_DIR;
    std::string resources = GAME_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--data" && hasValue) {
            dataDir = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            resources = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--data DIR] [--resources DIR]\n", argv[0]);
            return 2;
        }
    }

    ek::FileUtils& files = ek::FileUtils::getInstance();
    files.setDefaultResourceRootPath(resources);
    files.setWritablePath(dataDir);

    ek::Director* director = ek::Director::getInstance();
    director->getOpenGLView()->setFrameSize(1024, 768);
    ek::log("desktop host: no application object yet, running an empty scene");
    director->runWithScene(ek::Scene::create());

    const long frames = static_cast<long>(seconds * 60.0 + 0.5);
    for (long i = 0; i < frames; ++i) director->mainLoop(1.0f / 60.0f);

    ek::log("desktop host: ran %ld frames (%.2f s)", frames, director->getTotalTime());
    if (ek::Scene* scene = director->getRunningScene()) printTree(scene, 0);
    ek::Settings::getInstance().flush();
    ek::Director::destroyInstance();
    return 0;
}
