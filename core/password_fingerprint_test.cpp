#include "core/password_fingerprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holva {
namespace {

std::vector<std::string> Lines() {
  std::vector<std::string> lines = {std::string(77, 'A'), std::string(77, 'B'),
                                    std::string(77, 'C')};
  for (char digit = '1'; digit <= '5'; ++digit) lines.push_back(std::string(78, digit));
  return lines;
}

// The value a coordinator's tools can compute on their own (Python's hmac
// module gave it), so a report made by one version of HOLVA is checked by
// another.
TEST(PasswordFingerprint, IsTheKeyedHashOfTheEightSecretLines) {
  EXPECT_EQ(PasswordFingerprint(Lines()),
            "hmac-sha256:fd1e88b96ba9b8d6edde61bc4b718478394c3021e121919f7b5aeb613d08036c");
}

// The code index steps on and is reported apart: a ninth line leaves the
// fingerprint as it is. Any byte of a secret line changes it.
TEST(PasswordFingerprint, TellsEverySecretByteAndNotTheCodeIndex) {
  const std::string reference = PasswordFingerprint(Lines());
  std::vector<std::string> indexed = Lines();
  indexed.push_back("3");
  EXPECT_EQ(PasswordFingerprint(indexed), reference);
  for (std::size_t line = 0; line < 8; ++line) {
    for (const std::size_t at : {std::size_t{0}, std::size_t{76}}) {
      std::vector<std::string> changed = Lines();
      changed[line][at] = 'x';
      EXPECT_NE(PasswordFingerprint(changed), reference) << line << ":" << at;
    }
  }
  std::vector<std::string> shorter = Lines();
  shorter.pop_back();
  EXPECT_NE(PasswordFingerprint(shorter), reference);
}

}  // namespace
}  // namespace holva
