#include "UI/LoadingCover.h"

#include "TalvoroGame.h"
#include "UI/GameUI.h"

void raiseLoadingCover()
{
    if (GameUI* ui = TalvoroGame::ui())
        ui->enableLoadingBackground();
}

void lowerLoadingCover()
{
    if (GameUI* ui = TalvoroGame::ui())
        ui->disableLoadingBackground();
}
