#pragma once

#include <cstdint>
#include <optional>

namespace runner {

// Whether the title bar should be dark for the system's "AppsUseLightTheme" value: dark when
// it is 0. Nothing when the value could not be read, so the title bar is left as drawn.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace runner
