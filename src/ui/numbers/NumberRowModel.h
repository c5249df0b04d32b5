#pragma once
// The rows of held numbers live in the number engine; the windows show them.
#include "engine/NumberRowModel.h"
