#include "game/exploration/RopeManger.h"

#include "game/flow/RunState.h"

RopeManger* RopeManger::instance = nullptr;

void RopeManger::awake() {
    instance = this;
    sectorSub_ = RunState::events().subscribe<SectorStarted>(
        RunListener::Exploration, [this](const SectorStarted&) { clearLine(); });
}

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
