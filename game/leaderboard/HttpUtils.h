#pragma once
// HTTP helpers for the leaderboard's writes: the reading of a write's answer (registration and
// score upload send theirs with HttpClient::postFormAsync, so the game never waits on them),
// and blocking form POST and GET for tools and tests (desktop only), each returning the
// answer's body as UTF-8 text.
//
//   request_ = sd::HttpClient::postFormAsync(base + "/morvu/setname", {{"name", name}},
//       [](const sd::HttpResult& r) { AjaxResult a = HttpUtils::ajaxAnswer(r); ... },
//       HttpUtils::options(HttpUtils::kRegisterTimeout));
//
// Failures (no connection, a time-out, an error status, a broken answer) throw
// HttpUtils::Error; the callers turn them into the game's own messages. Nothing here logs a
// request or an answer: a registration's answer carries the pilot's upload token.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class AjaxResult;
namespace sd {
struct HttpOptions;
struct HttpResult;
}  // namespace sd

class HttpUtils {
public:
    /// Form fields in the order they are sent.
    using Fields = std::vector<std::pair<std::string, std::string>>;

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// Seconds a registration may keep the name console waiting (connect, and again each of
    /// send and read), so a hanging server never freezes the terminal for long.
    static constexpr double kRegisterTimeout = 3.0;
    /// Seconds for the score upload, which runs while the player is back home.
    static constexpr double kUploadTimeout = 8.0;
    /// Seconds for the leaderboard's reads on the home screen.
    static constexpr double kReadTimeout = 5.0;

    /// POST of `fields` as application/x-www-form-urlencoded (UTF-8, percent-encoded, in
    /// order). Returns the answer's body; throws Error on any failure or a non-2xx status.
    static std::string Post(const std::string& url, const Fields& fields,
                            double timeoutSeconds = kUploadTimeout);
    /// GET; the answer's body. Throws Error like Post.
    static std::string GetHttpResponse(const std::string& url, double timeoutSeconds = kReadTimeout);
    /// A request's options with this time-out.
    static sd::HttpOptions options(double timeoutSeconds);
    /// The AjaxResult a write's answer carries; throws Error for a failed request (its error)
    /// or an answer that is not one.
    static AjaxResult ajaxAnswer(const sd::HttpResult& answer);
    /// Parses a write's answer; throws Error when it is not an AjaxResult.
    static AjaxResult formAjaxResult(const std::string& text);
    /// `name=...&score=...` as sent, for checks and tests.
    static std::string formBody(const Fields& fields);
};
