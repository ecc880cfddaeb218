/*
 * The defaults do nothing, so a subclass must itself call the completion.
 */
#include "Scenes/Transitions/SceneTransition.h"

void SceneTransition::startTransition(const std::shared_ptr<Scene>&, const std::shared_ptr<Scene>&, bool, Completion) {}

void SceneTransition::transitionOnUpdate() {}

void SceneTransition::transitionOnCompleted() {}
