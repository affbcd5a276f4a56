// Counts the heap allocations of this thread made through operator new while a
// CountAllocations is alive (the test program's operator new is replaced to count).
#pragma once

#include <cstddef>

class CountAllocations {
 public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    std::size_t Count() const;
};
