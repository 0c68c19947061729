#include "game/exploration/RopeManger.h"

RopeManger* RopeManger::instance = nullptr;

void RopeManger::open() { isOpen = true; }
void RopeManger::close() { isOpen = false; }
void RopeManger::clearLine() {
    isWriting = false;
    lineStart = lineEnd = {};
}
void RopeManger::writeLine(sd::Vec3 startPoint, sd::Vec3 endPoint) {
    isWriting = true;
    lineStart = startPoint;
    lineEnd = endPoint;
}
