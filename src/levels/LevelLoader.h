#pragma once
// Places the level template the saved profile chooses under posLevel, shows the level
// number and recolours the decorative tower. A level copy lives from one reloadLevel to
// the next; its characters and its set-up die with it.

#include <memory>
#include <vector>

#include "core/MatchManager.h"
#include "platform/core/Game.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"
#include "profile/PlayerProfile.h"

class LevelLoader : public platform::Behaviour<LevelLoader> {
public:
    static constexpr const char* kClassName = "LevelLoader";
    static LevelLoader* instance(platform::Game& game);

    platform::Ref<platform::SceneObject> levelParent;  ///< parent of the level copy
    std::vector<std::shared_ptr<platform::Material>> towerMaterials;
    platform::Ref<platform::MeshRenderer> towerBase;
    platform::Ref<platform::MeshRenderer> tower;
    platform::Ref<platform::TextLabel> levelNumberLabel;
    int levelCount = 1;                                        ///< number of level templates
    std::shared_ptr<platform::ObjectTemplate> placedTemplate;  ///< the template placed last

    void onStart() override;
    void onDestroy() override;

    /// Replaces the level copy with a fresh copy of template LevelGame + 1.
    void reloadLevel();
    /// Gives the tower and its base one random colour of towerMaterials.
    void recolourTower();

    /// "Level/Level" followed by the template number.
    static std::string templatePath(int templateNumber) { return "Level/Level" + std::to_string(templateNumber); }
    /// The template index a saved LevelGame of `nextTemplate` plays among `levelCount`
    /// templates: wrapped round when it is outside them.
    static int templateInRange(int nextTemplate, int levelCount);

private:
    void keepTemplateInRange(PlayerProfile::Profile& profile);
    std::shared_ptr<platform::ObjectTemplate> loadTemplate(int number);

    platform::Ref<MatchManager> match_;  ///< the match manager whose reload requests this follows
};
