// Starts the game: for now the window with its splash background, until the game's own
// start-up takes over.
#include "platform/runtime/Launcher.h"
#include "platform/runtime/NativeBitmap.h"

int main(int argc, char** argv)
{
    return runtime::Launcher::run(argc, argv, [](runtime::Application& app) {
        app.nativeStage().addChild(runtime::NativeBitmap::filled(app.pixelWidth(), app.pixelHeight(), 0xFF3A3A3A),
                                   runtime::NativePlacement{});
    });
}
