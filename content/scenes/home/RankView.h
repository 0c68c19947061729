#pragma once
// The world leaderboard's view on the home screen's canvas, and the row template it clones.
class RankUI;
namespace sd {
class Entity;
}

namespace content {

/// Name of the leaderboard row template.
inline constexpr const char* kRankItemTemplate = "RankItem";

/// Registers the row template (once per process).
void registerRankTemplates();
/// Builds the view under `canvas`, hidden; returns its RankUI.
RankUI& buildRankView(sd::Entity& canvas);

}  // namespace content
