// SHA-256 and HMAC-SHA-256 on bytes in memory. A readiness report names the
// password file a station holds by a keyed hash of its secret lines
// (core/password_fingerprint.h), so that the coordinator can tell the same
// file from another without a secret going over the air.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace holva {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);
// HMAC as RFC 2104 defines it, over SHA-256 (blocks of 64 bytes).
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
// Two lower-case hexadecimal digits a byte.
std::string HexOf(const Sha256Digest& digest);

}  // namespace holva
