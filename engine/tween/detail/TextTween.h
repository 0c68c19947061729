#pragma once
// Engine-internal: the body of text typing. The setter is called only when the number of
// typed characters changes, with a string whose storage is reused from call to call.
#include <functional>
#include <string>

#include "engine/tween/detail/TweenRecord.h"

namespace sd::detail {

class TextTween final : public Tweener {
public:
    TextTween(std::function<void(const std::string&)> set, std::string text)
        : set_(std::move(set)), text_(std::move(text)) {}

    void capture(TweenRecord& r) override;
    void apply(TweenRecord& r, float e, int loop) override;

private:
    std::function<void(const std::string&)> set_;
    std::string text_;
    std::string typed_;
    int length_ = 0;
    int shown_ = -1;
};

}  // namespace sd::detail
