#pragma once

// The runner's plain geometry values as QtTest data columns, declared once for every test file
// of the program (a second declaration of the same type does not compile).
#include "window_geometry.h"

#include <QMetaType>
#include <cstdint>
#include <optional>

Q_DECLARE_METATYPE(runner::Point)
Q_DECLARE_METATYPE(runner::Size)
Q_DECLARE_METATYPE(runner::Rect)
Q_DECLARE_METATYPE(runner::WindowRect)
Q_DECLARE_METATYPE(std::optional<runner::Rect>)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)
Q_DECLARE_METATYPE(std::optional<bool>)
