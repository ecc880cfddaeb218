#pragma once

// The running game's loading cover, held while a platform sheet or a game-service call is busy.

/// Raises the heads-up display's loading cover (counted; nothing before the display exists).
void raiseLoadingCover();
/// Lowers it (counted; nothing before the display exists).
void lowerLoadingCover();
