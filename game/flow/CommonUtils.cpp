/*
 * Pads numbers below ten with one leading zero, as text.
 */
#include "game/flow/CommonUtils.h"

std::string CommonUtils::bulingNum(int num) {
    return num <= 9 ? "0" + std::to_string(num) : std::to_string(num);
}
