#pragma once
// Opens another sample on a number key (1..9, in the hub's list order) and the hub on 0 or
// Escape. Lives in every sample scene. Keys do nothing while a text field has the focus.
#include "engine/app/AppEvents.h"
#include "engine/scene/Behaviour.h"

namespace sd::samples {

class SampleSwitcher : public Behaviour {
public:
    void onEnable() override;
    void onDisable() override;

private:
    AppEvents::Subscription keys_;
};

}  // namespace sd::samples
