#pragma once
// The id of this build: a hash of the engine, the game code and the content, made at build
// time (cmake/BuildId.cmake), the same in every checkout of the same sources, with or without
// git. A replay file carries the id of the build that recorded it; another build may play the
// same input differently, and the player says so instead of diverging silently.
class BuildId {
public:
    /// 16 hex digits.
    static const char* id();
    /// `git describe --always --dirty --tags` of the checkout, or "" without git.
    static const char* source();
};
