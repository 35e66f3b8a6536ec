// The empty type: no value of it can be made, so a function that takes one
// can never be called, and one that returns one can only raise.
#pragma once

namespace Kern {

struct Void {
  Void() = delete;
};

}  // namespace Kern
