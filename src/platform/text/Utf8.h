#pragma once

// Kept for code that still includes it here; UTF-8 lives in core.
#include "platform/core/Utf8.h"
