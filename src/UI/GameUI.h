#pragma once

#include "platform/display/Sprite.h"

class SceneManager;

/// The heads-up display: the layer above the scenes and below the dialogs.
///
/// For now this holds only what the dialog manager calls: the two hooks that tell the display
/// when the first dialog is shown and when the last one is removed. The hooks are virtual so that
/// tests can watch them.
class GameUI : public display::Sprite {
public:
    /// A heads-up display over this scene stack; builds nothing yet.
    explicit GameUI(SceneManager* sceneManager);

    /// The first dialog became active: the headers stop taking taps.
    virtual void dialogActivating();
    /// The last active dialog was removed: the headers take taps again.
    virtual void dialogDeactivating();

protected:
    /// The scene stack the display navigates.
    SceneManager* mSceneManager;
};
