#pragma once
// The pieces of the ship section (ShipSection.cpp runs them in this order).
namespace content {

struct GameSceneRefs;
struct ShipData;

/// The ship's children: muzzles, shadow, trail, shield, hat, escort gear, flash, texts,
/// sensors (ShipAttachments.cpp).
void buildShipAttachments(GameSceneRefs& refs, const ShipData& data);
/// The play field's wrapping edges and the tutorial's markers (ShipField.cpp).
void buildShipField(GameSceneRefs& refs);
/// The audio manager and its sources (ShipAudio.cpp).
void buildShipAudio(GameSceneRefs& refs);

}  // namespace content
