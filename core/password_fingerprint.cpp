/*
 * Hashes a password file's secret lines into one labelled text.
 */
#include "core/password_fingerprint.h"

#include <algorithm>

#include "core/sha256.h"

namespace holva {

std::string PasswordFingerprint(const std::vector<std::string>& lines) {
  std::string secrets;
  const std::size_t count = std::min(lines.size(), kPasswordSecretLines);
  // The CR LF marks each boundary: "ab", "c" and "a", "bc" hash differently.
  for (std::size_t i = 0; i < count; ++i) secrets += lines[i] + "\r\n";
  return "hmac-sha256:" + HexOf(HmacSha256(kPasswordFingerprintKey, secrets));
}

}  // namespace holva
