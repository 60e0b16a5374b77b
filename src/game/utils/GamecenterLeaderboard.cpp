#include "game/utils/GamecenterLeaderboard.h"
