// An either value as an action of any context with the throwing interface:
// the value through the context's pure, the exception through its throwM.
#pragma once

#include <type_traits>
#include <utility>

#include <Control/Monad/Catch.hpp>
#include <Kern/Either.hpp>
#include <Kern/Layers.hpp>

namespace System::OsString::detail {

template <class M, class E, class A>
[[nodiscard]] auto liftEither(Kern::Either<E, A> r) {
  return [r = std::move(r)](auto&&... ins) {
    using Out = std::decay_t<decltype(Kern::Layers::pure<M>(std::declval<A>())(ins...))>;
    if (r.isLeft()) return Out(Control::Monad::Catch::MonadThrow<M>::template throwM<A>(r.fromLeft())(ins...));
    return Out(Kern::Layers::pure<M>(r.fromRight())(ins...));
  };
}

}  // namespace System::OsString::detail
