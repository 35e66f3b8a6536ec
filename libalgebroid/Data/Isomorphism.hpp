// Iso<K, A, B>: an arrow of K from A to B (embed) and one back (project);
// nothing checks that they are inverse. Composition composes the embeds
// forwards and the projects backwards; inv swaps them.
#pragma once

#include <utility>

#include <Kern/Arrow.hpp>

#include <Data/Semigroupoid.hpp>

namespace Data::Isomorphism {

template <class K, class A, class B>
struct Iso {
  using from = A;
  using to = B;
  typename K::template apply<A, B> embed;
  typename K::template apply<B, A> project;
};
template <class K>
struct IsoF {
  template <class A, class B>
  using apply = Iso<K, A, B>;
};

}  // namespace Data::Isomorphism

namespace Data::Semigroupoid {
template <class K>
struct Semigroupoid<::Data::Isomorphism::IsoF<K>> {
  // Both Isos are looked at before either arrow is composed.
  template <class F, class G>
  static auto o(const F& fx, const G& gx) {
    const auto& f = forced(fx);
    const auto& g = forced(gx);
    using A = typename std::remove_cvref_t<decltype(g)>::from;
    using C = typename std::remove_cvref_t<decltype(f)>::to;
    return ::Data::Isomorphism::Iso<K, A, C>{Semigroupoid<K>::o(f.embed, g.embed), Semigroupoid<K>::o(g.project, f.project)};
  }
};
}  // namespace Data::Semigroupoid

namespace Kern {
template <class K>
struct Category<::Data::Isomorphism::IsoF<K>> {
  template <class B>
  static ::Data::Isomorphism::Iso<K, B, B> id() {
    return {Category<K>::template id<B>(), Category<K>::template id<B>()};
  }
  template <class A, class B, class C>
  static ::Data::Isomorphism::Iso<K, A, C> compose(const ::Data::Isomorphism::Iso<K, B, C>& f,
                                                 const ::Data::Isomorphism::Iso<K, A, B>& g) {
    return {Category<K>::compose(f.embed, g.embed), Category<K>::compose(g.project, f.project)};
  }
};
}  // namespace Kern
