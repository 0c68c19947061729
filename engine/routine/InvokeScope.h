#pragma once
// How long a delayed call (Behaviour::invoke) stays scheduled.
namespace sd {

enum class InvokeScope {
    Behaviour,   // runs even if the Entity was deactivated meanwhile
    Activation,  // cancelled when the Entity is deactivated before it is due
};

}  // namespace sd
