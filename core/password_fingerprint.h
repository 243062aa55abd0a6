// The fingerprint of a password file that a station's readiness report
// carries: HMAC-SHA-256 keyed with a fixed public label over the file's
// eight secret lines (its first eight lines that are not comments, each
// ended by CR LF). The code index (line 9) is left out, for it steps on
// with every country-wide message and the report gives it on a line of its
// own; so are comments, which HOLVA never reads.
//
// The secret lines are letters and digits drawn at random (about 460 bits
// in each line of 77), so nobody can find them from the fingerprint; the
// key only keeps it apart from any other hash of the same bytes. Equal
// fingerprints say that two stations hold the same secret lines, byte for
// byte; they say nothing of the secrets themselves.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace holva {

inline constexpr const char* kPasswordFingerprintKey = "HOLVA password file fingerprint 1";
inline constexpr std::size_t kPasswordSecretLines = 8;

// "hmac-sha256:" and 64 hexadecimal digits. `lines` are the file's lines
// that are not comments, without their line ends; only the first eight are
// taken (a file of fewer is fingerprinted as it stands).
std::string PasswordFingerprint(const std::vector<std::string>& lines);

}  // namespace holva
