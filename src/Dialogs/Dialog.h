#pragma once

#include "platform/display/Sprite.h"

#include <functional>
#include <memory>
#include <string>

class DialogManager;
class DialogTransition;

/// The base of every pop-up. A dialog is built by its owner (with `darken` and maybe a
/// `transition` set), handed to `DialogManager::displayDialog`, shown or queued, and ends its life
/// with `DialogManager::removeDialog`, which destroys it.
///
/// Close convention of the game's dialogs: a dismissing button plays "menu_sound" at 0.75, calls
/// the dialog's answer function while the dialog is still shown, then removes the dialog through
/// its manager; the back key does the same, but only while the manager runs no dialog
/// transition. The dialog stays valid until the handler that removed it has returned.
class Dialog : public display::Sprite {
public:
    /// Thrown when the constructor is not given the dialog under construction.
    static inline const std::string ABSTRACT_CLASS_ERROR =
        "Dialog is an abstract class and cannot be instantiated directly.";

    ~Dialog() override;

    /// Ends the dialog's service: drops the dialog manager and its handle on the transition (a
    /// transition that still runs goes on to its end). Overrides release their own display parts
    /// and texture registrations, then call the base. Called once, by the manager.
    virtual void destroy();

    /// The layer the dialog was given to; `DialogManager::LAYER_NONE` (-1) before.
    int layerTag() const { return mLayerTag; }
    /// Sets the layer (done by `displayDialog`).
    void setLayerTag(int layerTag) { mLayerTag = layerTag; }
    /// Whether the screen is darkened while the dialog is shown.
    bool darken() const { return mDarken; }
    /// Asks for darkening; set before the dialog is shown.
    void setDarken(bool darken) { mDarken = darken; }
    /// The transition started when the dialog is shown, or null.
    const std::shared_ptr<DialogTransition>& transition() const { return mTransition; }
    /// Sets the transition; set before the dialog is shown.
    void setTransition(std::shared_ptr<DialogTransition> transition);
    /// The manager that shows the dialog; set by `displayDialog`, null after `destroy`.
    DialogManager* dialogManager() const { return mDialogManager; }
    /// Sets the manager.
    void setDialogManager(DialogManager* dialogManager) { mDialogManager = dialogManager; }

    /// The back key, handed on by the current scene. The base swallows it.
    virtual void backButtonHandler();
    /// The dialog went onto its layer (the last step of showing it).
    virtual void onShow();
    /// The dialog was taken off its layer, after the counts were lowered, before `destroy`.
    virtual void onRemove();
    /// The dialog's transition is about to start.
    virtual void dialogTransitionStarting();
    /// The dialog's transition has completed or was killed (also on a dialog already removed).
    virtual void dialogTransitionEnding();

    /// Whether the dialog has been closed (by `closeOnce`).
    bool isClosed() const { return mClosed; }

protected:
    /// Each subclass passes itself (`Dialog(this)`); anything else throws std::logic_error with
    /// `ABSTRACT_CLASS_ERROR`.
    explicit Dialog(const Dialog* self);

    /// Closes the dialog once: runs `beforeRemoval` (the dismissing sound and the answer
    /// function, while the dialog is still shown), then removes it through its manager. A second
    /// call (another button or a back key delivered in the same frame) does nothing; answers
    /// whether this call closed the dialog.
    bool closeOnce(const std::function<void()>& beforeRemoval);
    /// Whether the back key may act on the dialog now: its manager runs no dialog transition.
    bool backKeyAllowed() const;

private:
    friend class DialogManager;

    DialogManager* mDialogManager = nullptr;
    int mLayerTag = -1;
    bool mDarken = false;
    std::shared_ptr<DialogTransition> mTransition;
    // Set by the manager when it destroys the dialog, so a second removal destroys nothing.
    bool mDestroyedByManager = false;
    bool mClosed = false;
};

/// Shared handle of a dialog.
using DialogPtr = std::shared_ptr<Dialog>;
