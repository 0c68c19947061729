#include "game/exploration/RopeManger.h"

RopeManger* RopeManger::instance = nullptr;

void RopeManger::open() { isOpen = true; }
void RopeManger::close() { isOpen = false; }
void RopeManger::clearLine() {}
