// Work spread over threads: each of `count` items is done once, by one of
// at most `jobs` threads (this one among them). An item that throws does
// not stop the others; the first failure, in item order, is thrown again
// when all are done.
#pragma once

#include <cstddef>
#include <functional>

namespace holva::drill {

void ForEachInParallel(std::size_t count, int jobs, const std::function<void(std::size_t)>& item);

// The number of cores, at least 1.
int CoreCount();

}  // namespace holva::drill
