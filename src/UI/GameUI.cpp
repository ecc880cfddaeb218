#include "UI/GameUI.h"

GameUI::GameUI(SceneManager* sceneManager) : mSceneManager(sceneManager) {}

void GameUI::dialogActivating() {}

void GameUI::dialogDeactivating() {}
