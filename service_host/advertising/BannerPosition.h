/*
 * Tells the two banner edges apart; a value-initialized position is Bottom.
 */
#pragma once

#include <cstdint>

namespace Quorvel::Foundation::Advertising {

enum class BannerPosition : std::int32_t {
    Bottom = 0,
    Top = 1,
};

}  // namespace Quorvel::Foundation::Advertising
