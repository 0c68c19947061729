#pragma once
// Everything the game's content registers before the first scene loads: the templates of
// every pooled kind and prefab-like object, and the two scenes ("新主界面", "SampleScene").
namespace content {

/// Registers templates and scenes once per process; later calls do nothing.
void registerGameContent();

}  // namespace content
