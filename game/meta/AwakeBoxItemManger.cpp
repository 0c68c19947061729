/*
 * Hands out one shared instance, built on the first call.
 */
#include "game/meta/AwakeBoxItemManger.h"

AwakeBoxItemManger& AwakeBoxItemManger::Instance() {
    static AwakeBoxItemManger instance;
    return instance;
}
