#pragma once
// Names of the ship's templates that no pooled kind names.
namespace content {

/// The dash afterimage.
inline constexpr const char* kCanyingTemplate = "ship.canying";

}  // namespace content
