/*
 * Hands out one function-local static, constructed on the first call.
 */
#include "game/enemies/FSMStateFactory.h"

FSMStateFactory& FSMStateFactory::Instance() {
    static FSMStateFactory factory;
    return factory;
}
