#pragma once

#include <functional>
#include <memory>
#include <string>

class Dialog;

/// The base of the animations that show a dialog. The `DialogManager` starts one when its
/// dialog goes onto a layer; the transition calls its completion once when it has finished.
///
/// Ownership runs one way: a dialog owns its transition, and a transition only names its dialog.
/// Whoever runs a transition keeps its dialog alive from the start until the transition has
/// completed or been killed (the manager does, so a dialog removed meanwhile stays valid until
/// then); once that owner lets go, nothing that the two hold leads back to the dialog.
class DialogTransition : public std::enable_shared_from_this<DialogTransition> {
public:
    /// Thrown by the base `killTransition`: every transition must know how to stop at once.
    static inline const std::string KILL_NOT_OVERRIDDEN_ERROR =
        "MUST OVERRIDE THE KILL FUNCTION FOR A DIALOG TRANSITION!";

    /// Told the dialog that was shown.
    using Completion = std::function<void(const std::shared_ptr<Dialog>& dialog)>;

    virtual ~DialogTransition() = default;

    /// Stores the dialog and the completion. Subclasses call the base, then start moving.
    virtual void startTransition(const std::shared_ptr<Dialog>& dialog, Completion onCompleted);
    /// Stops at once and leaves the dialog at its end position, without the completion. The
    /// base throws std::logic_error with `KILL_NOT_OVERRIDDEN_ERROR`.
    virtual void killTransition();

    /// The dialog being shown; null before the start, after the end, and once the dialog is gone.
    std::shared_ptr<Dialog> dialog() const { return mDialog.lock(); }

protected:
    /// For subclasses; nothing calls it.
    virtual void transitionOnUpdate();
    /// Calls the completion with the dialog, then lets go of both. Subclasses call it when
    /// they have finished.
    virtual void transitionOnCompleted();
    /// Lets go of the dialog and the completion (the end of a kill).
    void release();

    Completion mOnCompleted;
    std::weak_ptr<Dialog> mDialog;
};

/// Shared handle of a dialog transition.
using DialogTransitionPtr = std::shared_ptr<DialogTransition>;
