#include "UI/LoadingCover.h"

#include "TalvoroGame.h"
#include "UI/GameUI.h"

#include "platform/runtime/Trace.h"

#include <string>

// The trace shows every raise and lowering with the holders left, so a run shows the balance.
void raiseLoadingCover()
{
    if (GameUI* ui = TalvoroGame::ui()) {
        ui->enableLoadingBackground();
        runtime::Trace::line("Loading cover raised, held " + std::to_string(ui->loadingCount()));
    }
}

void lowerLoadingCover()
{
    if (GameUI* ui = TalvoroGame::ui()) {
        ui->disableLoadingBackground();
        runtime::Trace::line("Loading cover lowered, held " + std::to_string(ui->loadingCount()));
    }
}
