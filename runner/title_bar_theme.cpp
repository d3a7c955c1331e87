/*
 * Maps an optional setting to an optional flag; nonzero values give false.
 */
#include "title_bar_theme.h"

namespace runner {

std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace runner
