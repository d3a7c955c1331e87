#pragma once

// The saved window placement: the 44-byte Windows WINDOWPLACEMENT record, little-endian,
// read and written the same way on every platform.

#include "window_geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace runner {

inline constexpr std::size_t kPlacementSize = 44;

// Show commands as Windows numbers them.
inline constexpr std::uint32_t kShowHide = 0;
inline constexpr std::uint32_t kShowNormal = 1;
inline constexpr std::uint32_t kShowMinimized = 2;
inline constexpr std::uint32_t kShowMaximized = 3;

struct WindowPlacementRecord {
    std::uint32_t length = kPlacementSize;
    std::uint32_t flags = 0;
    std::uint32_t showCommand = kShowNormal;
    Point minPosition{-1, -1};
    Point maxPosition{-1, -1};
    Rect normalRect;
    friend bool operator==(const WindowPlacementRecord &, const WindowPlacementRecord &) = default;
};

using PlacementBytes = std::array<std::uint8_t, kPlacementSize>;

PlacementBytes encodePlacement(const WindowPlacementRecord &record);

// The record, when the value is exactly 44 bytes and its length field says 44.
std::optional<WindowPlacementRecord> decodePlacement(const std::uint8_t *data, std::size_t size);

struct RestoredPlacement {
    WindowPlacementRecord record; // show command replaced by "hide": the window stays hidden
    bool maximised = false;       // the first show maximises it
};

// What to apply at start from a stored value, or nothing when the value is not a valid record
// or its normal rectangle touches no connected screen.
std::optional<RestoredPlacement> placementToRestore(const std::uint8_t *data, std::size_t size,
                                                    const std::function<bool(const Rect &)> &onConnectedScreen);

} // namespace runner
