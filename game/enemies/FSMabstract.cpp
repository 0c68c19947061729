#include "game/enemies/FSMabstract.h"

float FSMabstract::addBuffCoinPro = 0.0f;
