#pragma once

#include "platform/display/DisplayObject.h"

/// The heads-up display as the root uses it: built at Play, placed between the scenes and the
/// dialogs, asked about the back key, told about a new hint count, and asked to keep a level's
/// progress when the game ends. `GameUI` is the one implementation; the root reaches it as
/// `TalvoroGame::hud`, the screens as `TalvoroGame::ui`.
class HeadsUpDisplay {
public:
    virtual ~HeadsUpDisplay() = default;

    /// The display's own display object, to place it on the root.
    virtual display::DisplayObjectPtr displayObject() = 0;
    /// Builds the headers, timer and panels (once, at Play).
    virtual void initialize() = 0;
    /// The back key; answers whether the application should close.
    virtual bool backButtonHandler() = 0;
    /// The hint count was set: the counters show it.
    virtual void hintsUpdated() = 0;
    /// Keeps the progress of the level shown, if a level is shown, or the records and rewards of
    /// its win when it has been won and they are not written yet.
    virtual void saveLevelProgress() = 0;
};
