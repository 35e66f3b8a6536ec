// Reading a CI: the element's own form, folded afresh.
#pragma once

#include <Data/CaseInsensitive/Internal.hpp>
#include <Kern/Read.hpp>

namespace Kern {
template <class S>
struct Read<Data::CaseInsensitive::Internal::CI<S>> : ReadDefaults<Data::CaseInsensitive::Internal::CI<S>> {
  static ReadPrec<Data::CaseInsensitive::Internal::CI<S>> readPrec() {
    return Read<S>::readPrec().map([](S s) { return Data::CaseInsensitive::Internal::mk(std::move(s)); });
  }
};
}  // namespace Kern
