#pragma once
// Which web pages may read the board's answers: the web build of the game runs on its own
// site, and a browser lets its page read a cross-origin answer only when the answer names
// the page's origin in Access-Control-Allow-Origin. The server is given the origins it
// serves (none by default); an answer to any other origin, or to a request without one,
// carries no Access-Control header at all. The board's routes need no cookies, so
// credentials are never allowed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sd::board {

class CrossOrigin {
public:
    /// The origin in the form browsers send it ("https://host" or "http://host:port", scheme
    /// and host in lower case, no path; one trailing "/" is dropped); nullopt when `text`
    /// is not an http or https origin.
    static std::optional<std::string> normalize(std::string_view text);

    CrossOrigin() = default;
    /// Throws std::invalid_argument naming the first origin that is not one.
    explicit CrossOrigin(const std::vector<std::string>& origins);

    bool enabled() const { return !origins_.empty(); }
    /// Whether a request's Origin header is one of ours (compared exactly, as sent).
    bool allows(std::string_view origin) const;
    /// Header lines for an answer to a request with this Origin ("" when there is none).
    std::string answerHeaders(std::string_view origin) const;
    /// Header lines of the answer to an allowed origin's preflight for a route that takes
    /// `methods`.
    std::string preflightHeaders(std::string_view origin, std::string_view methods) const;

    /// Seconds a browser may keep a preflight's answer.
    static constexpr int kPreflightMaxAge = 600;

private:
    std::vector<std::string> origins_;
};

}  // namespace sd::board
