#pragma once

#include "Dialogs/Dialog.h"
#include "Dialogs/Transitions/DialogTransition.h"

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class SceneManager;

/// Shows and removes every dialog of the game on four numbered layers above everything else.
/// Layers 1 and 2 stack freely; layers 3 and 4 show one dialog at a time and queue the others,
/// first in, first out, with layer 4 drawn above layer 3. Dialogs that ask for it darken the
/// screen below the layers. The current scene and an observer (the heads-up display) are told when the first
/// dialog becomes active and when the last one goes, never in between.
///
/// The manager owns every dialog handed to `displayDialog`, shown or queued, until
/// `removeDialog` has destroyed it; a dialog removed from inside its own button handler stays
/// valid until that handler has returned.
class DialogManager : public display::Sprite {
public:
    /// Told when the first dialog becomes active and when the last one goes (the heads-up
    /// display stops and resumes what runs under the dialogs).
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void dialogActivating() = 0;
        virtual void dialogDeactivating() = 0;
    };

    /// The layer tag of a dialog never shown.
    static constexpr int LAYER_NONE = -1;
    /// The place of the darkening rectangle; no dialogs go here.
    static constexpr int BACKGROUND_LAYER = 0;
    /// Dialogs stack freely.
    static constexpr int LOWER_DIALOG_LAYER = 1;
    /// Dialogs stack freely.
    static constexpr int MESSAGE_LAYER = 2;
    /// One dialog at a time, the others queued.
    static constexpr int DIALOG_LAYER = 3;
    /// One dialog at a time with its own queue, above layer 3.
    static constexpr int ERROR_LAYER = 4;

    /// Thrown (std::invalid_argument) for a layer tag outside 1 to 4; the tag follows.
    static inline const std::string INVALID_LAYER_ERROR = "Invalid dialog layer: ";
    /// Opacity of the darkening rectangle.
    static constexpr float DARKEN_ALPHA = 0.7f;

    /// A manager that tells `sceneManager`'s current scene and `observer` about dialogs (either
    /// may be null). It starts invisible and untouchable.
    DialogManager(SceneManager* sceneManager, Observer* observer);
    ~DialogManager() override;

    /// Shows `dialog` on layer `layerTag` (1 to 4), or queues it when layer 3 or 4 already shows
    /// one. `dialogTransition`, when given, becomes the dialog's transition.
    void displayDialog(const DialogPtr& dialog, int layerTag, const DialogTransitionPtr& dialogTransition = nullptr);
    /// Takes a shown dialog off its layer (showing the next one queued there) or a queued one out
    /// of its queue, then destroys it. A dialog already removed is left alone.
    void removeDialog(Dialog* dialog);
    /// The same for a shared handle.
    void removeDialog(const DialogPtr& dialog) { removeDialog(dialog.get()); }

    /// The lowest dialog of the highest layer that holds one, or null.
    DialogPtr currentDialog() const;
    /// Whether a dialog transition started by `displayDialog` still runs.
    bool isTransitioning() const { return !mRunningTransitions.empty(); }
    /// The dialogs on the layers; queued ones do not count.
    int activeCount() const { return mActiveCount; }
    /// The dialogs on the layers that darken the screen.
    int darkenCount() const { return mDarkenCount; }
    /// Whether the darkening rectangle is shown.
    bool isDarkened() const { return mBackground && mBackground->visible(); }
    /// The dialogs waiting on layer 3 or 4, oldest first (empty for other layers).
    std::vector<DialogPtr> queuedDialogs(int layerTag) const;
    /// The dialogs shown on a layer, bottom first.
    std::vector<DialogPtr> shownDialogs(int layerTag) const;

    /// Removes every dialog: kills the running transitions, destroys the queued dialogs (layer 4,
    /// then 3, oldest first, without `onRemove`), then removes the shown ones of layers 1 to 4.
    void clearDialogs();
    /// `clearDialogs`, then disposes the darkening rectangle and forgets the scene manager and
    /// the observer.
    void destroy();

private:
    display::DisplayObjectContainer* layer(int layerTag) const;
    std::deque<DialogPtr>* queue(int layerTag);
    const std::deque<DialogPtr>* queue(int layerTag) const;
    void dialogTransitionCompleted(const DialogPtr& newDialog, const DialogTransition* transition);

    // A transition that runs, with its dialog: the record keeps the dialog valid until the
    // transition has completed or been killed, even when it was removed meanwhile. The dialog
    // owns its transition and the transition only names its dialog, so when the manager goes,
    // a dialog still rising goes with it.
    struct RunningTransition {
        DialogTransitionPtr transition;
        DialogPtr dialog;
    };
    void destroyDialog(Dialog& dialog);
    void fitBackgroundToStage();

    SceneManager* mSceneManager;
    Observer* mObserver;
    // Index = layer tag; index 0 (the background's place) is unused.
    std::array<display::SpritePtr, 5> mDialogLayers;
    // Queues of layers 3 and 4, oldest first.
    std::array<std::deque<DialogPtr>, 2> mDialogQueue;
    display::QuadPtr mBackground;
    // Every transition that has neither completed nor been killed, oldest first. A dialog shown
    // with a transition while another runs does not end the first one's record.
    std::vector<RunningTransition> mRunningTransitions;
    int mActiveCount = 0;
    int mDarkenCount = 0;
};
