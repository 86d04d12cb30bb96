#pragma once
// The moments `--shot-scene` can picture. The command line checks the name against them; the
// shot scene (a developer tool, after the app) takes the game to each.

#include <string>
#include <vector>

namespace app {

/// Every name `--shot-scene` takes, in the order the README shows them.
const std::vector<std::string>& shotSceneNames();

}  // namespace app
