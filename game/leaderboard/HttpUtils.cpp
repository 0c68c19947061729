/*
 * Turns finished requests into a body or a thrown Error, so callers have one failure type to
 * catch. Post, GetHttpResponse and ajaxAnswer share bodyOrThrow for this, and ajaxAnswer then
 * passes the body to formAjaxResult, which converts JSON errors to the same type.
 */
#include "game/leaderboard/HttpUtils.h"

#include "engine/platform/HttpClient.h"
#include "game/leaderboard/AjaxResult.h"

namespace {

std::string bodyOrThrow(const sd::HttpResult& r) {
    if (!r.ok) throw HttpUtils::Error(r.error.empty() ? "request failed" : r.error);
    return r.body;
}

}  // namespace

sd::HttpOptions HttpUtils::options(double timeoutSeconds) {
    sd::HttpOptions o;
    o.timeoutSeconds = timeoutSeconds;
    return o;
}

AjaxResult HttpUtils::ajaxAnswer(const sd::HttpResult& answer) {
    return formAjaxResult(bodyOrThrow(answer));
}

std::string HttpUtils::Post(const std::string& url, const Fields& fields, double timeoutSeconds) {
    return bodyOrThrow(sd::HttpClient::postForm(url, fields, options(timeoutSeconds)));
}

std::string HttpUtils::GetHttpResponse(const std::string& url, double timeoutSeconds) {
    sd::HttpOptions o = options(timeoutSeconds);
    o.headers.emplace_back("Content-Type", "text/html;charset=UTF-8");
    return bodyOrThrow(sd::HttpClient::get(url, o));
}

// A refusal is not an error here: an answer with code 1 parses and returns normally, so the caller
// must check code().
AjaxResult HttpUtils::formAjaxResult(const std::string& text) {
    AjaxResult result;
    try {
        sd::fromJsonText(text, result, "AjaxResult");
    } catch (const sd::JsonError& e) {
        throw Error(e.what());
    }
    return result;
}

std::string HttpUtils::formBody(const Fields& fields) { return sd::HttpClient::formEncode(fields); }
