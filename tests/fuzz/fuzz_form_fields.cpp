// The leaderboard server's form fields (bodies and query strings): any text parses or is
// refused; each decoded value encodes to a text that decodes back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/FormFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto fields = sd::board::FormFields::parse(text)) {
        for (const char* key : {"name", "score", "limit"}) {
            if (auto v = fields->get(key)) {
                auto back = sd::board::FormFields::decode(sd::board::FormFields::encode(*v));
                if (!back || *back != *v) std::abort();
            }
        }
    }
    auto raw = sd::board::FormFields::decode(text);
    if (raw) {
        auto back = sd::board::FormFields::decode(sd::board::FormFields::encode(*raw));
        if (!back || *back != *raw) std::abort();
    }
    return 0;
}
