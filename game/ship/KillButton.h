#pragma once
// The on-screen fire button: pressing it shows the muzzle flash and fires (one volley, or the
// automatic fire as the fire mode has it); letting go hides the flash.
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

class KillButton : public sd::Behaviour,
                   public sd::ui::PointerDownHandler,
                   public sd::ui::PointerUpHandler {
public:
    void onPointerDown(const sd::ui::PointerEvent& e) override;
    void onPointerUp(const sd::ui::PointerEvent& e) override;

    sd::Entity* kaihuoEffect = nullptr;  // the muzzle flash (scene)
};
