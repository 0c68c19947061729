/*
 * Turns a module number into its display name; a value outside the enum gives "?".
 */
#include "game/profile/MoudleType.h"

const char* moudleTypeName(MoudleType t) {
    switch (t) {
        case MoudleType::NULL_: return "NULL";
        case MoudleType::HP: return "HP";
        case MoudleType::Speed: return "Speed";
        case MoudleType::Att: return "Att";
        case MoudleType::SmallPlan: return "SmallPlan";
    }
    return "?";
}
