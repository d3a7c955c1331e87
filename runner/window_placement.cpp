/*
 * Converts the placement record to and from its fixed byte form and decides whether a stored one
 * may be used. The encoder and decoder share the same offsets, so a field moved in one must move
 * in the other. placementToRestore builds on the decoder, adds the caller's screen test and splits
 * the maximised state from the show command.
 */
#include "window_placement.h"

namespace runner {

namespace {

void put32(std::uint8_t *at, std::uint32_t value)
{
    // Written byte by byte, so the layout does not depend on the host's byte order: 44 is stored
    // as 2C 00 00 00.
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
    at[2] = std::uint8_t(value >> 16);
    at[3] = std::uint8_t(value >> 24);
}

std::uint32_t get32(const std::uint8_t *at)
{
    // Each byte is widened before its shift; left as a promoted int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// Coordinates can be negative on a monitor left of or above the primary one; -1 is stored as FF FF
// FF FF and read back as -1.
void putSigned(std::uint8_t *at, int value) { put32(at, static_cast<std::uint32_t>(value)); }
int getSigned(const std::uint8_t *at) { return static_cast<int>(get32(at)); }

} // namespace

PlacementBytes encodePlacement(const WindowPlacementRecord &r)
{
    PlacementBytes b{};
    put32(&b[0], r.length);
    put32(&b[4], r.flags);
    put32(&b[8], r.showCommand);
    putSigned(&b[12], r.minPosition.x);
    putSigned(&b[16], r.minPosition.y);
    putSigned(&b[20], r.maxPosition.x);
    putSigned(&b[24], r.maxPosition.y);
    putSigned(&b[28], r.normalRect.left);
    putSigned(&b[32], r.normalRect.top);
    putSigned(&b[36], r.normalRect.right);
    putSigned(&b[40], r.normalRect.bottom);
    return b;
}

std::optional<WindowPlacementRecord> decodePlacement(const std::uint8_t *data, std::size_t size)
{
    // Checked before the first read, so the offsets below, up to byte 43, stay inside the buffer.
    if (!data || size != kPlacementSize)
        return std::nullopt;
    WindowPlacementRecord r;
    r.length = get32(data);
    if (r.length != kPlacementSize)
        return std::nullopt;
    r.flags = get32(data + 4);
    r.showCommand = get32(data + 8);
    r.minPosition = {getSigned(data + 12), getSigned(data + 16)};
    r.maxPosition = {getSigned(data + 20), getSigned(data + 24)};
    r.normalRect = {getSigned(data + 28), getSigned(data + 32), getSigned(data + 36), getSigned(data + 40)};
    return r;
}

std::optional<RestoredPlacement> placementToRestore(const std::uint8_t *data, std::size_t size,
                                                    const std::function<bool(const Rect &)> &onConnectedScreen)
{
    std::optional<WindowPlacementRecord> record = decodePlacement(data, size);
    // An empty function counts as no connected screen, since calling it would throw. The order
    // matters: the record is looked into only once it exists.
    if (!record || !onConnectedScreen || !onConnectedScreen(record->normalRect))
        return std::nullopt;
    RestoredPlacement restored;
    // Stored command 3 gives maximised true; 1 and 2 give false.
    restored.maximised = record->showCommand == kShowMaximized;
    restored.record = *record;
    // A window closed while minimised comes back normal, one closed maximised is maximised by
    // the first show; either way it stays hidden until the app has drawn.
    restored.record.showCommand = kShowHide;
    return restored;
}

} // namespace runner
