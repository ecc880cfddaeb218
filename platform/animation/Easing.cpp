#include "platform/animation/Easing.h"
