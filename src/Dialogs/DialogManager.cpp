/*
 * Shows dialogs on stacked layers over a darkening rectangle, and queues them where a layer holds
 * one at a time. A dialog enters through displayDialog, waits or is shown, and leaves through
 * removeDialog, which brings up the next in its queue before destroying it. Two counts, of shown
 * and of darkening dialogs, decide when the scene and observer are notified and when the rectangle
 * is visible. Running transitions are recorded until they complete or clearDialogs kills them.
 */
#include "Dialogs/DialogManager.h"

#include "Scenes/SceneManager.h"
#include "Scenes/ScreenContext.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace {

// One layer of dialogs: a plain container of its own type, so a layer is never mistaken for
// anything else in the manager's children.
class DialogManagerLayer : public display::Sprite {};

} // namespace

DialogManager::DialogManager(SceneManager* sceneManager, Observer* observer)
    : mSceneManager(sceneManager), mObserver(observer)
{
    // The quad measures one by one, so its scale factors are its size: a scaleX of 640 makes it
    // 640 wide.
    mBackground = std::make_shared<display::Quad>(1.0f, 1.0f, 0x000000);
    mBackground->setAlpha(DARKEN_ALPHA);
    mBackground->setVisible(false);
    fitBackgroundToStage();
    insertChild(mBackground, BACKGROUND_LAYER);
    // The tag serves as both array index and child index, so layers must be inserted in ascending
    // order for higher tags to draw on top.
    for (int tag = LOWER_DIALOG_LAYER; tag <= ERROR_LAYER; ++tag) {
        mDialogLayers[tag] = std::make_shared<DialogManagerLayer>();
        insertChild(mDialogLayers[tag], tag);
    }
    setVisible(false);
    setTouchable(false);
    // The rectangle covers the display list's whole stage, which on some devices is taller than
    // the game's logical height; the stage is known for sure once the manager is on it.
    addEventListener(display::Event::ADDED_TO_STAGE, [this](display::Event&) { fitBackgroundToStage(); });
}

DialogManager::~DialogManager() = default;

void DialogManager::fitBackgroundToStage()
{
    float width = static_cast<float>(ScreenContext::stageWidth());
    float height = static_cast<float>(ScreenContext::stageHeight());
    // The manager's own stage wins, then the current host's, and the logical size remains only
    // when neither exists.
    if (const display::Stage* onStage = stage()) {
        width = onStage->stageWidth();
        height = onStage->stageHeight();
    } else if (display::DisplayHost* host = display::DisplayHost::current()) {
        width = host->stage().stageWidth();
        height = host->stage().stageHeight();
    }
    mBackground->setScaleX(width);
    mBackground->setScaleY(height);
}

display::DisplayObjectContainer* DialogManager::layer(int layerTag) const
{
    if (layerTag < LOWER_DIALOG_LAYER || layerTag > ERROR_LAYER)
        return nullptr;
    return mDialogLayers[layerTag].get();
}

std::deque<DialogPtr>* DialogManager::queue(int layerTag)
{
    // Only these two layers queue; on the others, dialogs are shown together. Null tells callers
    // that nothing ever waits there.
    if (layerTag == DIALOG_LAYER || layerTag == ERROR_LAYER)
        return &mDialogQueue[layerTag - DIALOG_LAYER];
    return nullptr;
}

const std::deque<DialogPtr>* DialogManager::queue(int layerTag) const
{
    return const_cast<DialogManager*>(this)->queue(layerTag);
}

void DialogManager::displayDialog(const DialogPtr& dialog, int layerTag, const DialogTransitionPtr& dialogTransition)
{
    display::DisplayObjectContainer* target = layer(layerTag);
    if (!target)
        throw std::invalid_argument(INVALID_LAYER_ERROR + std::to_string(layerTag));

    // Manager, transition and tag are stored before the queue check, because removeDialog later
    // shows or drops a waiting dialog using just these fields.
    dialog->setDialogManager(this);
    if (dialogTransition)
        dialog->setTransition(dialogTransition);
    dialog->setLayerTag(layerTag);

    if (std::deque<DialogPtr>* waiting = queue(layerTag); waiting && target->numChildren() > 0) {
        waiting->push_back(dialog);
        return;
    }

    // Queued dialogs are not counted. Only the step from 0 to 1 wakes the manager and notifies the
    // scene, then the observer.
    if (++mActiveCount == 1) {
        setTouchable(true);
        setVisible(true);
        if (mSceneManager) {
            if (const ScenePtr scene = mSceneManager->currentScene())
                scene->dialogActivating();
        }
        if (mObserver)
            mObserver->dialogActivating();
    }

    target->addChild(dialog);

    if (const DialogTransitionPtr transition = dialog->transition()) {
        // Recorded before the start, so a transition that completes inside startTransition still
        // finds its record to erase.
        mRunningTransitions.push_back({transition, dialog});
        dialog->dialogTransitionStarting();
        // The completion names its own transition, so an earlier transition that ends while a
        // later one runs only ends its own record.
        const std::weak_ptr<DisplayObject> weakSelf = weak_from_this();
        // The raw pointer is only compared, never dereferenced; the weak handle lets a completion
        // arrive after the manager is gone.
        const DialogTransition* identity = transition.get();
        transition->startTransition(dialog, [weakSelf, identity](const DialogPtr& shown) {
            if (const auto self = std::static_pointer_cast<DialogManager>(weakSelf.lock()))
                self->dialogTransitionCompleted(shown, identity);
        });
    }

    if (dialog->darken() && ++mDarkenCount == 1)
        mBackground->setVisible(true);

    dialog->onShow();
}

void DialogManager::removeDialog(Dialog* dialog)
{
    if (!dialog || dialog->mDestroyedByManager)
        return;
    // Held until the last hook on it has returned; the manager lets go of it afterwards.
    const auto held = std::static_pointer_cast<Dialog>(dialog->weak_from_this().lock());

    // The parent, not the tag, tells whether the dialog is shown, since a waiting dialog carries a
    // tag too.
    display::DisplayObjectContainer* shownOn = nullptr;
    for (int tag = LOWER_DIALOG_LAYER; tag <= ERROR_LAYER; ++tag)
        if (dialog->parent() == mDialogLayers[tag].get())
            shownOn = mDialogLayers[tag].get();

    if (!shownOn) {
        // A dialog that was never shown raised no count, so it leaves the queue and is destroyed
        // without onRemove or any change to the counts.
        if (std::deque<DialogPtr>* waiting = queue(dialog->layerTag())) {
            const auto it = std::find_if(waiting->begin(), waiting->end(),
                                         [dialog](const DialogPtr& queued) { return queued.get() == dialog; });
            if (it != waiting->end())
                waiting->erase(it);
        }
        destroyDialog(*dialog);
        return;
    }

    // The layer must be empty before the successor is displayed, or displayDialog would put it
    // back in the queue.
    dialog->removeFromParent();

    // The successor is shown before the counts of the removed dialog drop, so they never pass
    // through 0 between the two: no deactivate/activate pair, and the darkening stays on.
    if (std::deque<DialogPtr>* waiting = queue(dialog->layerTag()); waiting && !waiting->empty()) {
        const DialogPtr next = waiting->front();
        waiting->pop_front();
        // With one dialog shown and one waiting, the active count goes 1, 2, 1.
        displayDialog(next, next->layerTag(), next->transition());
    }

    // The flag is read again here, so it must not change while the dialog is shown, or the count
    // drifts.
    if (dialog->darken() && --mDarkenCount <= 0) {
        mDarkenCount = 0;
        mBackground->setVisible(false);
    }

    if (--mActiveCount <= 0) {
        mActiveCount = 0;
        setTouchable(false);
        setVisible(false);
        if (mSceneManager) {
            if (const ScenePtr scene = mSceneManager->currentScene())
                scene->dialogDeactivating();
        }
        if (mObserver)
            mObserver->dialogDeactivating();
    }

    dialog->onRemove();
    destroyDialog(*dialog);
}

void DialogManager::destroyDialog(Dialog& dialog)
{
    // Marked before destroy runs, so a removeDialog call from inside it returns at once.
    dialog.mDestroyedByManager = true;
    dialog.destroy();
}

DialogPtr DialogManager::currentDialog() const
{
    // Searched from the top layer down; where a layer shows several dialogs, the one at index 0 is
    // returned.
    for (int tag = ERROR_LAYER; tag >= LOWER_DIALOG_LAYER; --tag) {
        if (mDialogLayers[tag]->numChildren() > 0)
            return std::static_pointer_cast<Dialog>(mDialogLayers[tag]->getChildAt(0));
    }
    return nullptr;
}

std::vector<DialogPtr> DialogManager::queuedDialogs(int layerTag) const
{
    const std::deque<DialogPtr>* waiting = queue(layerTag);
    return waiting ? std::vector<DialogPtr>(waiting->begin(), waiting->end()) : std::vector<DialogPtr>{};
}

std::vector<DialogPtr> DialogManager::shownDialogs(int layerTag) const
{
    // A separate list, so clearDialogs can remove dialogs from the layer while looping over it.
    std::vector<DialogPtr> shown;
    if (const display::DisplayObjectContainer* target = layer(layerTag))
        for (const display::DisplayObjectPtr& child : target->children())
            shown.push_back(std::static_pointer_cast<Dialog>(child));
    return shown;
}

void DialogManager::dialogTransitionCompleted(const DialogPtr& newDialog, const DialogTransition* transition)
{
    // The record goes only once the dialog's last transition hook has returned.
    if (newDialog)
        newDialog->dialogTransitionEnding();
    // Looked up after the hook, which may itself have changed the list. Finding nothing is normal
    // once clearDialogs has taken the records.
    const auto it =
        std::find_if(mRunningTransitions.begin(), mRunningTransitions.end(),
                     [transition](const RunningTransition& running) { return running.transition.get() == transition; });
    if (it != mRunningTransitions.end())
        mRunningTransitions.erase(it);
}

void DialogManager::clearDialogs()
{
    // Killed newest first; each kill leaves its dialog at its end position.
    std::vector<RunningTransition> running;
    // Swapped out first, so a completion fired by a kill cannot erase from the list being walked.
    running.swap(mRunningTransitions);
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        it->transition->killTransition();

    for (int tag : {ERROR_LAYER, DIALOG_LAYER}) {
        std::deque<DialogPtr> waiting;
        // Queues are emptied before shown dialogs are removed; otherwise each removal would bring
        // up the next waiting one.
        waiting.swap(*queue(tag));
        for (const DialogPtr& dialog : waiting)
            destroyDialog(*dialog);
    }

    for (int tag = LOWER_DIALOG_LAYER; tag <= ERROR_LAYER; ++tag)
        for (const DialogPtr& dialog : shownDialogs(tag))
            removeDialog(dialog.get());
}

void DialogManager::destroy()
{
    // Clearing comes first because removals still use the rectangle and notify the scene and
    // observer.
    clearDialogs();
    if (mBackground) {
        mBackground->removeFromParent(true);
        mBackground.reset();
    }
    mSceneManager = nullptr;
    mObserver = nullptr;
}
