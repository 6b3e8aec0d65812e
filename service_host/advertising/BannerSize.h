#pragma once

namespace Quorvel::Foundation::Advertising {

// A banner's size in pixels.
struct BannerSize {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const BannerSize&) const = default;
};

}  // namespace Quorvel::Foundation::Advertising
