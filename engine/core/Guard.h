#pragma once
// Calls into game code through guardedCall: an exception thrown by a hook, a delayed call or
// a routine ends that call only. It is written to the engine log ("异常：" + what) and the
// frame goes on, so one faulty Behaviour cannot stop the game.
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace sd {

template <class F>
void guardedCall(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::write("异常：", e.what(), " (", where, ")");
    } catch (...) {
        Log::write("异常：未知错误 (", where, ")");
    }
}

}  // namespace sd
