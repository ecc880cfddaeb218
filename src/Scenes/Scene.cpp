/*
 * Supplies the default scene behaviour: the manager's entry points forward to virtual hooks that
 * mostly do nothing, though the default load throws and the default back-key handler passes the
 * key to the current dialog.
 */
#include "Scenes/Scene.h"

#include "Dialogs/Dialog.h"
#include "Dialogs/DialogManager.h"

#include <stdexcept>

Scene::Scene(const Scene* self)
{
    if (self != this)
        throw std::logic_error(ABSTRACT_CLASS_ERROR);
}

void Scene::destroy()
{
    mSceneManager = nullptr;
    mDialogManager = nullptr;
}

void Scene::internalLoad(SceneManager* organizer, DialogManager* dialogManager, const ScenePtr& prevScene,
                         bool willAnimate)
{
    // Both managers are stored before the virtual call, so an override of load can already use
    // them.
    mSceneManager = organizer;
    mDialogManager = dialogManager;
    load(prevScene, willAnimate);
}

void Scene::internalPreUnload(const ScenePtr& newScene) { preUnload(newScene); }

void Scene::internalUnload(const ScenePtr& newScene) { unload(newScene); }

void Scene::load(const ScenePtr&, bool) { throw std::logic_error(LOAD_NOT_OVERRIDDEN_ERROR); }

void Scene::preUnload(const ScenePtr&) {}

void Scene::unload(const ScenePtr&) {}

void Scene::sceneTransitionStarting(bool) {}

void Scene::sceneTransitionEnding(bool) {}

unsigned Scene::backButtonHandler()
{
    // The manager is null before load and after destroy, and the key then counts as unused.
    if (mDialogManager) {
        if (const std::shared_ptr<Dialog> dialog = mDialogManager->currentDialog()) {
            dialog->backButtonHandler();
            return BACK_ACTION_INTERNAL;
        }
    }
    return BACK_ACTION_EXTERNAL;
}

void Scene::dialogActivating() {}

void Scene::dialogDeactivating() {}
