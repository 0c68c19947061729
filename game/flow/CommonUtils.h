#pragma once
// Number formatting for the HUD and banners.
#include <string>

#include "engine/scene/Behaviour.h"

class CommonUtils : public sd::Behaviour {
public:
    /// "0" + digits for 9 or less ("7" -> "07", "-1" -> "0-1"), the digits otherwise.
    static std::string bulingNum(int num);
};
