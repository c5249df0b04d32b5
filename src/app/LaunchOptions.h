#pragma once
// The options that override the build configuration are the engine's: the command line has them too.
#include "engine/LaunchOptions.h"
