#pragma once

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <limits>
#include <utility>

namespace kit {

// A box layout that remembers its height for the last few widths it was asked. A plain box layout
// keeps one width only, and a list asks each row for two or three (its hint's width, the width it
// gives, the narrowest), so every pass over a long list laid out each row's wrapped texts again.
// Anything that changes what the layout holds or a child's size invalidates the layout, and with
// it what was remembered.
template <typename Box> class HeightMemoLayout : public Box {
public:
    using Box::Box;

    int heightForWidth(int width) const override
    {
        for (const auto &[w, h] : m_memo)
            if (w == width)
                return h;
        const int h = Box::heightForWidth(width);
        m_memo[m_next] = {width, h};
        m_next = (m_next + 1) % int(m_memo.size());
        return h;
    }

    void invalidate() override
    {
        m_memo.fill(kNone);
        Box::invalidate();
    }

private:
    static constexpr std::pair<int, int> kNone {std::numeric_limits<int>::min(), 0};
    mutable std::array<std::pair<int, int>, 4> m_memo {kNone, kNone, kNone, kNone};
    mutable int m_next = 0;
};

using HeightMemoVBoxLayout = HeightMemoLayout<QVBoxLayout>;
using HeightMemoHBoxLayout = HeightMemoLayout<QHBoxLayout>;

} // namespace kit
