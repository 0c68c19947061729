/*
 * Holds two fixed pools of lines and measures, cuts and tests UTF-8 text by whole characters. The
 * three text functions share one loop: decode moves the index past a character and returns its
 * code point, which is then counted or classified. The pools are copied into a new vector on each
 * call, so a caller may change its own list freely.
 */
#include "game/narrative/RobotLines.h"

#include "engine/core/Utf8.h"

namespace robotlines {

namespace {

// Trailing spaces and odd punctuation are the lines' own.
const char* const kRandomChats[] = {
    "传说中，这个世界上还存在这一个神奇的箱子，连接着另一个空间",
    "可以点击广告支持一下开发者哦",
    "The world is absurd",
    "有时候我也会想，我们到底是在宇宙中呢，还是在大海中呢",
    "现在，终于没人嘈杂的人群了",
    "这里很安静",
    "我们又身处在哪一个泡泡当中呢",
    "外面的温度有-270℃呢！",
    "你知道不，太阳光其实要7分钟才能到达地球",
    "我说过 我一定回保护你的",
    "走路要靠边走",
    "52HZ，海洋里最孤独的叫声",
    "做点意想不到的事，找到你的跳板",
    "曾经有一名基本不说话的宇航员，却养着一只喜欢到处乱跑猫，他说:那只猫是我灵魂 缺失的那部分",
    "我们还能再次见到 奥陌陌吗？",
    "hhaha，我的眼镜好好像又掉了",
    "旅行者一号，上面有一枚刻录了人类文明的金属唱片",
    "在这点上每个你爱的人、每个你认识的人、每个你曾经听过的人，以及每个曾经存在的人，都在那里过完一生",
    "这个宇宙中除了我们还有其他人嘛",
    "还有已经苏醒的其他人吗",
};

const char* const kDeadStr[] = {
    "Emmm，这次战绩还不错",
    "还有很远的路要走呢",
    "意识已回收",
    "睡一觉去吧",
    "哈，继续加油~",
    "要不要我把电池给你，你充电点~",
    "B114号宇宙，实验完毕~",
    "不错不错",
    "失败乃兵家常事",
};

int units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r' || cp == U'\v' ||
           cp == U'\f' || cp == 0x3000 || cp == 0x00A0;
}

}  // namespace

std::vector<std::string> randomChats() { return {std::begin(kRandomChats), std::end(kRandomChats)}; }

std::vector<std::string> deadStr() { return {std::begin(kDeadStr), std::end(kDeadStr)}; }

int utf16Length(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) n += units(sd::utf8::decode(s, i));
    return n;
}

// A limit of zero or less gives no pieces, even for a text that is not empty.
std::vector<std::string> cutPieces(std::string_view s, int pieceUnits) {
    std::vector<std::string> pieces;
    if (pieceUnits <= 0) return pieces;
    std::string piece;
    int used = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t from = i;
        const int u = units(sd::utf8::decode(s, i));
        // With a limit of 3, "abcde" gives "abc" and "de". The used > 0 test keeps an empty piece
        // from being pushed when a two-unit character meets a limit of 1; that character then
        // forms a piece longer than the limit.
        if (used > 0 && used + u > pieceUnits) {
            pieces.push_back(std::move(piece));
            piece.clear();
            used = 0;
        }
        piece.append(s.substr(from, i - from));
        used += u;
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

bool isBlank(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (!isSpace(sd::utf8::decode(s, i))) return false;
    return true;
}

}  // namespace robotlines
