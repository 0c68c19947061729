#pragma once
// The answer of the two leaderboard writes (registration and score upload): `code` 0 when the
// request succeeded, any other value a refusal whose `msg` is shown to the player; `id` is the
// registration number of a new pilot. A registration also hands out the pilot's upload token,
// which every later score upload must carry (kept by BoardToken, never shown or logged).
#include <cstdint>
#include <string>

#include "engine/platform/JsonCodec.h"

class AjaxResult {
public:
    std::int32_t code() const { return code_; }
    void setCode(std::int32_t c) { code_ = c; }
    const std::string& msg() const { return msg_; }
    void setMsg(std::string m) { msg_ = std::move(m); }
    const std::string& id() const { return id_; }
    void setId(std::string i) { id_ = std::move(i); }
    /// The upload token a successful registration returns ("" otherwise).
    const std::string& token() const { return token_; }

    template <class V>
    void jsonFields(V& v) {
        v("code", code_);
        v("msg", msg_);
        v("id", id_);
        v("token", token_);
    }

private:
    std::int32_t code_ = -1;  // an answer without a code is no success
    std::string msg_;
    std::string id_;
    std::string token_;
};
