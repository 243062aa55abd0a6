// Faults that the kernel's calls can give but a test machine never does (a
// disk whose sync fails, a file system without RENAME_NOREPLACE, a close
// that reports a lost write), made by a seccomp filter: from then on the
// calls named fail with the given errno, and every other call goes through.
// The filter stays for the rest of the process, so the tests install it in
// a child (a death test) that runs the steps and exits with their verdict.
#pragma once

#ifdef __linux__
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace holva::testing {

struct SystemCallFault {
  long number;        // the call, __NR_...
  int error;          // its errno; 0: it returns 0 and does nothing
  int argument = -1;  // the argument that must equal `value`; -1: every call fails
  std::uint32_t value = 0;
};

// False when the kernel takes no filter.
inline bool InjectSystemCallFaults(const std::vector<SystemCallFault>& faults) {
  std::vector<sock_filter> program;
  for (const SystemCallFault& fault : faults) {
    const auto number = static_cast<std::uint32_t>(fault.number);
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    if (fault.argument < 0) {
      program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1));
    } else {
      // The argument's low 32 bits, which hold a descriptor or a command.
      const auto at = static_cast<std::uint32_t>(offsetof(seccomp_data, args) +
                                                 sizeof(std::uint64_t) * fault.argument);
      program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 3));
      program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, at));
      program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, fault.value, 0, 1));
    }
    const auto error = static_cast<std::uint32_t>(fault.error) & SECCOMP_RET_DATA;
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Ends the process with 0 when `check` finds all as it should be (""), else
// says what it found and ends with 1.
[[noreturn]] inline void ExitWithVerdict(const std::function<std::string()>& check) {
  const std::string wrong = check();
  if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());
  std::fflush(stderr);
  std::_Exit(wrong.empty() ? 0 : 1);
}

}  // namespace holva::testing
#endif
