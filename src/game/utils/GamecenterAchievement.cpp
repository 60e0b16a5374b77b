#include "game/utils/GamecenterAchievement.h"
