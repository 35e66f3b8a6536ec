// Alignment of kern's sequences (Data::Sequence::Seq) by position: lengths
// are stored, so aligning splits the longer sequence once, zips the common
// part and maps the surplus.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include <Data/Semialign/Internal/Classes.hpp>
#include <Data/Sequence.hpp>

namespace Data::Semialign::Internal {

// Connects sequences to the aligning and zipping interfaces through stateless static members
// chosen by the SeqF tag. Only alignWith has logic of its own; the other members forward to the
// sequence library, return an empty sequence or come from the base templates.
template <>
struct Semialign<::Data::Sequence::SeqF> : SemialignBase<::Data::Sequence::SeqF, Semialign<::Data::Sequence::SeqF>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const ::Data::Sequence::Seq<A>& xs, const ::Data::Sequence::Seq<B>& ys) {
    namespace S = ::Data::Sequence;
    using T = These<A, B>;
    const std::int64_t n = S::length(xs), m = S::length(ys);
    // f's result is passed on as it is, not through alignedValue as in the map and vector
    // aligners.
    auto g2 = [&f](const A& a, const B& b) { return f(T(a, b)); };
    if (n == m) return S::zipWith(g2, xs, ys);
    // With lengths 2 and 5, ys splits into 2 and 3: two pairs, then three That values. If xs is
    // empty, every element of ys comes out as That.
    if (n < m) {
      auto [front, back] = S::splitAt(n, ys);
      return S::append(S::zipWith(g2, xs, front), S::map([&f](const B& b) { return f(T::mkThat(b)); }, back));
    }
    // Here n > m, so the surplus is from xs and becomes This; front stays the first argument
    // because g2 takes the A value first.
    auto [front, back] = S::splitAt(m, xs);
    return S::append(S::zipWith(g2, front, ys), S::map([&f](const A& a) { return f(T::mkThis(a)); }, back));
  }
};
template <>
struct Align<::Data::Sequence::SeqF> {
  template <class A>
  static ::Data::Sequence::Seq<A> nil() {
    return {};
  }
};
template <>
struct Zip<::Data::Sequence::SeqF> : ZipBase<::Data::Sequence::SeqF, Zip<::Data::Sequence::SeqF>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const ::Data::Sequence::Seq<A>& xs, const ::Data::Sequence::Seq<B>& ys) {
    return ::Data::Sequence::zipWith(std::move(f), xs, ys);
  }
};
template <>
struct Unzip<::Data::Sequence::SeqF> : UnzipBase<::Data::Sequence::SeqF, Unzip<::Data::Sequence::SeqF>> {
  // Supplies unzipWith to the base, where the map and vector versions supply unzip.
  template <class Fn, class C>
  static auto unzipWith(Fn f, const ::Data::Sequence::Seq<C>& xs) {
    return ::Data::Sequence::unzipWith(std::move(f), xs);
  }
};
template <>
struct SemialignWithIndex<::Data::Sequence::SeqF> : SemialignWithIndexBase<::Data::Sequence::SeqF> {};
// Indexed zipping is inherited, while the maps and vectors define izipWith themselves.
template <>
struct ZipWithIndex<::Data::Sequence::SeqF> : ZipWithIndexBase<::Data::Sequence::SeqF> {};

}  // namespace Data::Semialign::Internal
