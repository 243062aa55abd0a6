/*
 * Threads draw item numbers from one shared counter until it reaches the count, and each failure
 * is kept in its item's own slot, so the slots need no lock.
 */
#include "drill/network/parallel.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace holva::drill {

void ForEachInParallel(std::size_t count, int jobs, const std::function<void(std::size_t)>& item) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        item(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  // The calling thread works too, so 3 items and 8 jobs start 2 helpers; with no items nothing is
  // subtracted, which would wrap around below zero.
  const std::size_t helpers =
      std::min<std::size_t>(count, static_cast<std::size_t>(std::max(jobs, 1))) - (count > 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

int CoreCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace holva::drill
