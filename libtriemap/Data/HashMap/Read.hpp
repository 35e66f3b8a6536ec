// Reading maps: the reader of the text form "fromList [(k,v),...]" and its
// lifted forms.
#pragma once

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <Kern/Lazy.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Kern/Once.hpp>

namespace Data::HashMap::Internal {

namespace detail {
template <class T>
struct ReadOf {
  [[nodiscard]] static Kern::ReadPrec<T> readPrec() { return Kern::Read<T>::readPrec(); }
};
// A deferred value is read as its value.
template <class T>
struct ReadOf<Kern::Lazy<T>> {
  [[nodiscard]] static Kern::ReadPrec<Kern::Lazy<T>> readPrec() {
    return ReadOf<T>::readPrec().map([](T x) { return Kern::Lazy<T>(std::move(x)); });
  }
};
template <class T>
concept ReadableValue = Kern::Readable<Kern::Forced<T>>;

// A key or value read by the compiled reader below, which sees only its box.
using Boxed = std::shared_ptr<const void>;
template <class T>
[[nodiscard]] Kern::ReadPrec<Boxed> boxed(Kern::ReadPrec<T> p) {
  return p.map([](T x) { return Boxed(std::make_shared<const T>(std::move(x))); });
}
// "fromList" and the pair list at precedence 10 or less, in any number of
// parentheses, over boxed keys and values: the structure of the text form,
// compiled once in libtriemap.so (Read.cpp) rather than per element type.
[[nodiscard]] Kern::ReadPrec<std::vector<std::pair<Boxed, Boxed>>> boxedMapReader(Kern::ReadPrec<Boxed> key,
                                                                                   Kern::ReadPrec<Boxed> value);

template <class K, class V>
[[nodiscard]] Kern::ReadPrec<std::pair<K, V>> pairOf(Kern::ReadPrec<K> rk, Kern::ReadPrec<V> rv) {
  using Kern::Lexeme;
  return Kern::parens(
      Kern::paren(Kern::detail::readSeqSep(Kern::expectP(Lexeme::punc(U",")), std::move(rk), std::move(rv))
                      .map([](std::tuple<K, V> t) {
                        return std::pair<K, V>(std::move(std::get<0>(t)), std::move(std::get<1>(t)));
                      })));
}
}  // namespace detail

// The reader of the lifted form: "fromList" and the pair list at
// precedence 11, the values read by rp; parentheses required above 10.
template <class K, class V, class H = DefaultHashing<K>>
[[nodiscard]] Kern::ReadPrec<HashMap<K, V, H>> liftReadPrec(Kern::ReadPrec<V> rp, Kern::ReadPrec<std::vector<V>> = {}) {
  auto pairs = Kern::list(detail::pairOf(detail::ReadOf<K>::readPrec(), std::move(rp)));
  return Kern::readData(Kern::readUnaryWith(std::move(pairs), U"fromList",
                                            [](std::vector<std::pair<K, V>> ps) { return fromList<K, V, H>(ps); }));
}
template <class K, class V, class H = DefaultHashing<K>>
[[nodiscard]] std::vector<std::pair<HashMap<K, V, H>, Kern::String>> liftReadsPrec(Kern::ReadPrec<V> rp,
                                                                                   Kern::ReadPrec<std::vector<V>> rl,
                                                                                   int d, Kern::StringArg s) {
  return Kern::readPrec_to_S(liftReadPrec<K, V, H>(std::move(rp), std::move(rl)), d, s);
}
// A list of maps in the list form, each read as liftReadPrec reads one.
template <class K, class V, class H = DefaultHashing<K>>
[[nodiscard]] Kern::ReadPrec<std::vector<HashMap<K, V, H>>> liftReadListPrec(Kern::ReadPrec<V> rp,
                                                                             Kern::ReadPrec<std::vector<V>> rl = {}) {
  return Kern::list(liftReadPrec<K, V, H>(std::move(rp), std::move(rl)));
}
template <class K, class V, class H = DefaultHashing<K>>
[[nodiscard]] std::vector<std::pair<std::vector<HashMap<K, V, H>>, Kern::String>> liftReadList(
    Kern::ReadPrec<V> rp, Kern::ReadPrec<std::vector<V>> rl, Kern::StringArg s) {
  return Kern::readPrec_to_S(liftReadListPrec<K, V, H>(std::move(rp), std::move(rl)), Kern::minPrec, s);
}

}  // namespace Data::HashMap::Internal

// Any number of enclosing parentheses; "fromList" and the pair list, the
// later of two equal keys winning.
template <class K, class V, class H>
requires Kern::Readable<K> && Data::HashMap::Internal::detail::ReadableValue<V>
struct Kern::Read<Data::HashMap::Internal::HashMap<K, V, H>>
    : Kern::ReadDefaults<Data::HashMap::Internal::HashMap<K, V, H>> {
  using M = Data::HashMap::Internal::HashMap<K, V, H>;
  [[nodiscard]] static Kern::ReadPrec<M> readPrec() {
    namespace D = Data::HashMap::Internal::detail;
    static constinit Kern::Once<const Kern::ReadPrec<M>> p;
    return p.get([] {
      return D::boxedMapReader(D::boxed(D::ReadOf<K>::readPrec()), D::boxed(D::ReadOf<V>::readPrec()))
          .map([](const std::vector<std::pair<D::Boxed, D::Boxed>>& ps) {
            std::vector<std::pair<K, V>> kvs;
            kvs.reserve(ps.size());
            for (const auto& [k, v] : ps)
              kvs.emplace_back(*static_cast<const K*>(k.get()), *static_cast<const V*>(v.get()));
            return Data::HashMap::Internal::fromList<K, V, H>(kvs);
          });
    });
  }
};
