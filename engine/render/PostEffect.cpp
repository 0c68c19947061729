/*
 * Stores an effect's four-float parameters by name; the transparent std::less<> comparator lets
 * lookups use a string_view directly, so a std::string is built only when a name is first set.
 */
#include "engine/render/PostEffect.h"

namespace sd {

void PostEffect::setVector(std::string_view name, Value v) {
    auto it = values_.find(name);
    if (it == values_.end())
        values_.emplace(std::string(name), v);
    else
        it->second = v;
}

PostEffect::Value PostEffect::vector(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? Value{0, 0, 0, 0} : it->second;
}

bool PostEffect::has(std::string_view name) const {
    return values_.find(name) != values_.end();
}

}  // namespace sd
