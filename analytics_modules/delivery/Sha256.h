#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel::Modules::Delivery {

// SHA-256 and its HMAC (RFC 2104), for the request signatures a service asks for. Our own, so
// that every platform the game goes to (a browser build too) signs the same way.
std::array<std::uint8_t, 32> Sha256(std::string_view data);
std::array<std::uint8_t, 32> HmacSha256(std::string_view key, std::string_view message);
// Lower-case hexadecimal.
std::string Hex(const std::array<std::uint8_t, 32>& digest);

}  // namespace Quorvel::Modules::Delivery
