/*
 * Computes SHA-256 and HMAC-SHA-256 over bytes held in memory and writes digests in hexadecimal. A
 * message is padded to whole blocks, and each block in turn is mixed into eight running words,
 * which become the digest. The keyed hash runs the plain one twice, the second time over the first
 * one's result. Nothing is kept between calls.
 */
#include "core/sha256.h"

#include <cstddef>

namespace holva {

namespace {

constexpr std::size_t kBlockBytes = 64;

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

using State = std::array<std::uint32_t, 8>;

constexpr State kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// `n` must lie between 1 and 31, since a shift by 32 is undefined; the callers use 2 to 25.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// The message schedule of one block: its sixteen big-endian words, and 48
// more drawn from them.
std::array<std::uint32_t, 64> Schedule(const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w{};
  for (std::size_t i = 0; i < 16; ++i) {
    // The casts come before the shifts because a byte would otherwise be promoted to a signed int,
    // which a shift by 24 can overflow. Bytes 61 62 63 80 give 0x61626380.
    w[i] = static_cast<std::uint32_t>(block[4 * i]) << 24 |
           static_cast<std::uint32_t>(block[4 * i + 1]) << 16 |
           static_cast<std::uint32_t>(block[4 * i + 2]) << 8 |
           static_cast<std::uint32_t>(block[4 * i + 3]);
  }
  for (std::size_t i = 16; i < 64; ++i) {
    const std::uint32_t s0 =
        RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 =
        RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    // Each new word reaches back sixteen places, hence the start at 16. The sum wraps at 32 bits,
    // as the algorithm requires.
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  return w;
}

void Compress(State& state, const std::uint8_t* block) {
  const std::array<std::uint32_t, 64> w = Schedule(block);
  // The rounds work on a copy, because the state from before the block is added back at the end.
  State v = state;  // a b c d e f g h
  for (std::size_t i = 0; i < 64; ++i) {
    const std::uint32_t s1 = RotateRight(v[4], 6) ^ RotateRight(v[4], 11) ^ RotateRight(v[4], 25);
    const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const std::uint32_t t1 = v[7] + s1 + choice + kRoundConstants[i] + w[i];
    const std::uint32_t s0 = RotateRight(v[0], 2) ^ RotateRight(v[0], 13) ^ RotateRight(v[0], 22);
    const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // Moves from the top down, so that no word is overwritten before it is copied. All sums over
    // the old words are done by now; after the move v[4] holds the old v[3], to which t1 is added.
    for (std::size_t k = 7; k > 0; --k) v[k] = v[k - 1];
    v[4] += t1;
    v[0] = t1 + s0 + majority;
  }
  for (std::size_t k = 0; k < 8; ++k) state[k] += v[k];
}

// The message, a 1 bit, zeros to 56 bytes past a block's start, and its
// length in bits as a big-endian 64-bit number.
std::string Padded(std::string_view bytes) {
  std::string padded(bytes);
  // A 3-byte message gets this byte, 52 zeros and 8 length bytes: one block of 64. At 56 bytes the
  // length no longer fits, and the padding runs on to 128.
  padded += '\x80';
  while (padded.size() % kBlockBytes != kBlockBytes - 8) padded += '\0';
  // Counts the message alone, without the padding already added.
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  for (int shift = 56; shift >= 0; shift -= 8) padded += static_cast<char>((bits >> shift) & 0xff);
  return padded;
}

}  // namespace

Sha256Digest Sha256(std::string_view bytes) {
  const std::string padded = Padded(bytes);
  State state = kInitialState;
  // The padded size is a multiple of 64 and never zero, so an empty message still gets one block
  // and no read passes the end.
  for (std::size_t at = 0; at < padded.size(); at += kBlockBytes) {
    Compress(state, reinterpret_cast<const std::uint8_t*>(padded.data() + at));
  }
  Sha256Digest digest{};
  for (std::size_t k = 0; k < 8; ++k) {
    for (std::size_t b = 0; b < 4; ++b) {
      // Most significant byte first: the shifts are 24, 16, 8 and 0.
      digest[4 * k + b] = static_cast<std::uint8_t>(state[k] >> (24 - 8 * b));
    }
  }
  return digest;
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
  std::string block(kBlockBytes, '\0');
  // A key of up to 64 bytes is used as it is, with zeros after it; a longer one is replaced by its
  // 32-byte digest.
  if (key.size() > kBlockBytes) {
    const Sha256Digest hashed = Sha256(key);
    block.replace(0, hashed.size(), reinterpret_cast<const char*>(hashed.data()), hashed.size());
  } else {
    block.replace(0, key.size(), key);
  }
  std::string inner(block), outer(block);
  for (std::size_t i = 0; i < kBlockBytes; ++i) {
    inner[i] = static_cast<char>(inner[i] ^ 0x36);
    outer[i] = static_cast<char>(outer[i] ^ 0x5c);
  }
  const Sha256Digest innerHash = Sha256(inner.append(message));
  return Sha256(outer.append(reinterpret_cast<const char*>(innerHash.data()), innerHash.size()));
}

std::string HexOf(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    // High half first, with leading zeros kept: byte 0x0a gives "0a", so a digest is always 64
    // digits.
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0f];
  }
  return hex;
}

}  // namespace holva
