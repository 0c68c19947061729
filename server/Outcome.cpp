/*
 * Translates request outcomes and name problems into fixed texts, and outcomes into HTTP statuses.
 * Nothing is stored, and the returned views point at string literals, so they stay valid for the
 * whole run. A new Outcome needs its own case in message, and one in httpStatus unless it should
 * travel with 200.
 */
#include "server/Outcome.h"

namespace sd::board {

std::string_view OutcomeText::message(Outcome o) {
    switch (o) {
        case Outcome::Ok:
            return "成功";
        case Outcome::NameTaken:
            return "这个名字已被其他宇航员使用，请换一个";
        case Outcome::NameInvalid:
            return "名字无效";
        case Outcome::UnknownName:
            return "没有找到这位宇航员";
        case Outcome::BadScore:
            return "分数无效";
        case Outcome::CheckFailed:
            return "身份校验失败，分数未记录";
        case Outcome::TooManyRequests:
            return "请求太频繁，请稍后再试";
        case Outcome::BadRequest:
            return "请求格式有误";
        case Outcome::BodyTooLarge:
            return "请求内容过长";
        case Outcome::StorageFailed:
            return "服务器暂时无法保存，请稍后再试";
        case Outcome::NotFound:
            return "没有这个接口";
        case Outcome::MethodNotAllowed:
            return "不支持这种请求方式";
    }
    // Reached only by a value without a case above. Leaving out a default label lets compilers
    // warn when an enumerator is missing.
    return "未知错误";
}

std::string_view OutcomeText::nameMessage(NameProblem p) {
    switch (p) {
        case NameProblem::Length:
            return "名字需为1到16个字";
        case NameProblem::BadCharacter:
            return "名字含有无法使用的字符";
        case NameProblem::Spaces:
            return "名字不能只有空格，首尾也不能是空格";
        case NameProblem::Invisible:
            return "名字里至少要有一个看得见的字";
        // None has no text of its own and gets the general bad-name message.
        case NameProblem::None:
            break;
    }
    return message(Outcome::NameInvalid);
}

int OutcomeText::httpStatus(Outcome o) {
    switch (o) {
        case Outcome::TooManyRequests:
            return 429;
        case Outcome::BadRequest:
            return 400;
        case Outcome::BodyTooLarge:
            return 413;
        case Outcome::StorageFailed:
            return 503;
        case Outcome::NotFound:
            return 404;
        case Outcome::MethodNotAllowed:
            return 405;
        // Ok shares this with the refusals the player can act on, so a client must read the code
        // to tell them apart.
        default:
            return 200;
    }
}

}  // namespace sd::board
