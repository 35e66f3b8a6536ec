// A stable reference to a value of type A, as an address: the platform's
// stable pointer, stored as it is by the element interfaces of arrays.
#pragma once

namespace Foreign {

template <class A>
struct StablePtr {
  void* addr = nullptr;
  friend bool operator==(StablePtr, StablePtr) = default;
};

}  // namespace Foreign
