// Quotation of maps and node arrays as syntax trees.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <Language/Lumen/TH/Syntax.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Array.hpp>

// ---------------------------------------------------------------------------
// Quotation: the exact node structure, so that nothing is hashed or
// inserted again when the tree is spliced.

namespace Data::HashMap::Internal::detail {
namespace TH = ::Language::Lumen::TH::Syntax;
[[nodiscard]] inline TH::Exp nodeCon(const char* occ) {
  return TH::ConE{TH::mkNameG_d("libtriemap", "Data.HashMap.Internal", occ)};
}
[[nodiscard]] inline TH::Exp wordLit(std::uint64_t w) { return TH::LitE{TH::IntegerL(w)}; }
}  // namespace Data::HashMap::Internal::detail

// L k $! v: the value is evaluated before the record is rebuilt.
template <class K, class V>
requires Language::Lumen::TH::Syntax::Liftable<K> && Language::Lumen::TH::Syntax::Liftable<V>
struct Language::Lumen::TH::Syntax::Lift<Data::HashMap::Internal::Leaf<K, V>> {
  [[nodiscard]] static Exp lift(const Data::HashMap::Internal::Leaf<K, V>& l) {
    Exp con = Data::HashMap::Internal::detail::nodeCon("L");
    Exp left = AppE{std::move(con), Lift<K>::lift(l.key)};
    return infixApp(std::move(left), VarE{mkNameG_v("base", "Kern.Base", "$!")}, Lift<V>::lift(l.value));
  }
};

template <class K, class V, class H>
requires Language::Lumen::TH::Syntax::Liftable<K> && Language::Lumen::TH::Syntax::Liftable<V>
struct Language::Lumen::TH::Syntax::Lift<Data::HashMap::Internal::HashMap<K, V, H>> {
  using M = Data::HashMap::Internal::HashMap<K, V, H>;
  [[nodiscard]] static Exp lift(const M& t) {
    namespace D = Data::HashMap::Internal::detail;
    using Data::HashMap::Internal::Kind;
    switch (t.kind()) {
      case Kind::Empty:
        return D::nodeCon("Empty");
      case Kind::BitmapIndexed: {
        Exp con = D::nodeCon("BitmapIndexed");
        Exp f = AppE{std::move(con), D::wordLit(t.bitmap())};
        return AppE{std::move(f), Lift<Data::HashMap::Internal::Array::Array<M>>::lift(t.childArray())};
      }
      case Kind::Leaf: {
        Exp con = D::nodeCon("Leaf");
        Exp f = AppE{std::move(con), D::wordLit(t.hash())};
        return AppE{std::move(f), Lift<Data::HashMap::Internal::Leaf<K, V>>::lift(t.leaf())};
      }
      case Kind::Full: {
        Exp con = D::nodeCon("Full");
        return AppE{std::move(con), Lift<Data::HashMap::Internal::Array::Array<M>>::lift(t.childArray())};
      }
      case Kind::Collision: {
        Exp con = D::nodeCon("Collision");
        Exp f = AppE{std::move(con), D::wordLit(t.hash())};
        return AppE{
            std::move(f),
            Lift<Data::HashMap::Internal::Array::Array<Data::HashMap::Internal::Leaf<K, V>>>::lift(t.leafArray())};
      }
    }
    return D::nodeCon("Empty");
  }
};

// The quotation of an array: fromList' applied to its length and the quoted
// elements, so that splicing rebuilds an array with the same, evaluated,
// elements.
template <class T>
requires Language::Lumen::TH::Syntax::Liftable<T>
struct Language::Lumen::TH::Syntax::Lift<Data::HashMap::Internal::Array::Array<T>> {
  [[nodiscard]] static Exp lift(const Data::HashMap::Internal::Array::Array<T>& a) {
    std::vector<Exp> es;
    es.reserve(a.size());
    for (const T& x : a) es.push_back(Lift<T>::lift(x));
    Exp f = VarE{mkNameG_v("libtriemap", "Data.HashMap.Internal.Array", "fromList'")};
    return AppE{AppE{std::move(f), LitE{IntegerL(a.length())}}, ListE{std::move(es)}};
  }
};
