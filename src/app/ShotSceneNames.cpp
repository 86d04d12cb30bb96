/*
 * Hands out one shared list of names, built on the first call and kept until the program ends.
 */
#include "app/ShotSceneNames.h"

namespace app {

const std::vector<std::string>& shotSceneNames() {
    static const std::vector<std::string> list = {"lobby", "tutorial", "hiding", "cone",     "seek",  "caught",
                                                  "win",   "lose",     "shop",   "settings", "video", "purchase"};
    return list;
}

}  // namespace app
