#include "platform/assets/AssetManager.h"
