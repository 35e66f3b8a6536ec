// Generic data: descriptions of a type's constructors, and folds over the
// immediate children of a value.
//
// Data<T> is specialised per type with static members, in this order:
//   gfoldl(k, z, x)      z(g) lifts the constructor function g (curried, one
//                        argument per child; the value itself for a
//                        constructor without children) and k(c, d) feeds it
//                        the next child d, left to right
//   gunfold(k, z, c)     builds a value of the constructor c: k(c, tag) is
//                        given the lifted function and a std::type_identity
//                        of the child type it expects next
//   toConstr(x), dataTypeOf(x)
//   dataCast1<R>(f), dataCast2<R>(f), gmapT, gmapQl, gmapQr, gmapQ<U>,
//   gmapQi<U>, gmapM<M>, gmapMp<M>, gmapMo<M>
// The rank-2 arguments (k, z, the f of the gmap family) are generic
// callables, called with each child's static type. DataBase<Self, T> gives
// the standard definitions of every slot after dataTypeOf in terms of
// gfoldl; the free functions below are the front ends.
//
// Names of types and constructors are identifiers, kept as UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Char.hpp>
#include <Kern/Int128.hpp>
#include <Kern/Monad.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/Once.hpp>

namespace Data::Data {

using ConIndex = int;

enum class Fixity { Prefix, Infix };

// How a constructor is represented: the position of an algebraic
// constructor in its type (from 1), or the value of a primitive one.
struct AlgConstr {
  ConIndex index = 0;
  friend bool operator==(const AlgConstr&, const AlgConstr&) = default;
};
struct IntConstr {
  Kern::Int128 value = 0;  // every machine integer and word
  friend bool operator==(const IntConstr&, const IntConstr&) = default;
};
struct CharConstr {
  Kern::Char value = 0;
  friend bool operator==(const CharConstr&, const CharConstr&) = default;
};
using ConstrRep = std::variant<AlgConstr, IntConstr, CharConstr>;

struct Constr {
  ConstrRep rep;
  std::string name;
  std::vector<std::string> fields;
  Fixity fixity = Fixity::Prefix;
  std::string typeName;  // the name of the data type it belongs to

  // As in the core library, constructors are equal when their
  // representations are.
  friend bool operator==(const Constr& a, const Constr& b) { return a.rep == b.rep; }
};

enum class DataRep { AlgRep, IntRep, CharRep, NoRep };

struct DataType {
  std::string name;
  DataRep rep = DataRep::NoRep;
  std::vector<Constr> constrs;  // of an algebraic type, numbered from 1
};

// An algebraic constructor, to be numbered by mkDataType.
Constr mkConstr(std::string name, std::vector<std::string> fields, Fixity fixity);
// An algebraic type; the constructors get their indexes 1, 2, ... in order
// and the type's name.
DataType mkDataType(std::string name, std::vector<Constr> constrs);
DataType mkNoRepType(std::string name);
DataType mkIntType(std::string name);
DataType mkCharType(std::string name);
// The constructor of a primitive value; the name is its text form.
Constr mkIntegralConstr(const DataType& t, Kern::Int128 value);
Constr mkCharConstr(const DataType& t, Kern::Char c);

const std::string& dataTypeName(const DataType& t) noexcept;
DataRep dataTypeRep(const DataType& t) noexcept;
bool isAlgType(const DataType& t) noexcept;
// Raise, for a type that is not algebraic, "Data.Data.<op> is not supported
// for <type>, as it is not an algebraic data type."
const std::vector<Constr>& dataTypeConstrs(const DataType& t);
const Constr& indexConstr(const DataType& t, ConIndex i);
ConIndex constrIndex(const Constr& c);
const std::string& showConstr(const Constr& c) noexcept;
const std::vector<std::string>& constrFields(const Constr& c) noexcept;
Fixity constrFixity(const Constr& c) noexcept;
const ConstrRep& constrRep(const Constr& c) noexcept;

// The failure of a missing optional value ("Maybe.fromJust: Nothing"), as
// gmapQi raises it for an index without a child.
[[noreturn]] void fromJustNothing();

template <class T, class = void>
struct Data;

template <class T>
concept IsData = requires(const T& x) {
  { Data<T>::toConstr(x) } -> std::convertible_to<Constr>;
  Data<T>::dataTypeOf(x);
};

// The additive interface of a monad, as gmapMp and gmapMo need it:
// mzero<A>() and mplus(a, b).
template <class M>
struct MonadPlus;

template <>
struct MonadPlus<Kern::MaybeF> {
  template <class A>
  static std::optional<A> mzero() {
    return std::nullopt;
  }
  template <class A>
  static std::optional<A> mplus(std::optional<A> a, std::optional<A> b) {
    return a ? std::move(a) : std::move(b);
  }
};

template <>
struct MonadPlus<Kern::VectorF> {
  template <class A>
  static std::vector<A> mzero() {
    return {};
  }
  template <class A>
  static std::vector<A> mplus(std::vector<A> a, std::vector<A> b) {
    for (auto&& x : b) a.push_back(std::move(x));  // a proxy where A is bool
    return a;
  }
};

namespace detail {

template <class V>
struct Box {
  V v;
};
template <class V>
Box(V) -> Box<V>;

// A copyable, assignable handle to a value of any type (a constructor
// function part-way applied), so that it can sit in any monad's container.
template <class V>
struct Held {
  std::shared_ptr<const V> p;
  template <class... A>
  decltype(auto) operator()(A&&... a) const {
    return (*p)(std::forward<A>(a)...);
  }
  const V& get() const noexcept { return *p; }
};
template <class V>
Held<std::decay_t<V>> hold(V&& v) {
  return Held<std::decay_t<V>>{std::make_shared<const std::decay_t<V>>(std::forward<V>(v))};
}

template <class M, class A>
auto mzero() {
  return MonadPlus<M>::template mzero<A>();
}
template <class M, class MA>
MA mplus(MA a, MA b) {
  return MonadPlus<M>::mplus(std::move(a), std::move(b));
}

}  // namespace detail

// The standard definitions of the slots after dataTypeOf, for a type with
// the given gfoldl.
template <class Self, class T>
struct DataBase {
  template <class R, class F>
  static std::optional<R> dataCast1(F&&) {
    return std::nullopt;
  }
  template <class R, class F>
  static std::optional<R> dataCast2(F&&) {
    return std::nullopt;
  }

  template <class F>
  static T gmapT(F&& f, const T& x) {
    auto r = Self::gfoldl([&f](auto c, const auto& d) { return detail::Box{c.v(f(d))}; },
                          [](auto g) { return detail::Box{std::move(g)}; }, x);
    return T(std::move(r.v));
  }

  template <class O, class R, class F>
  static R gmapQl(O&& o, R r, F&& f, const T& x) {
    return Self::gfoldl([&o, &f](R acc, const auto& d) -> R { return o(std::move(acc), f(d)); },
                        [&r](auto&&) -> R { return std::move(r); }, x);
  }

  // o(f(d1), o(f(d2), ... o(f(dn), r))); the queries run left to right.
  template <class O, class R, class F>
  static R gmapQr(O&& o, R r, F&& f, const T& x) {
    using Rest = std::function<R(R)>;
    Rest whole = Self::gfoldl(
        [&o, &f](Rest c, const auto& d) -> Rest {
          return [c = std::move(c), q = f(d), &o](R acc) { return c(o(q, std::move(acc))); };
        },
        [](auto&&) -> Rest { return [](R acc) { return acc; }; }, x);
    return whole(std::move(r));
  }

  template <class U, class F>
  static std::vector<U> gmapQ(F&& f, const T& x) {
    std::vector<U> out;
    Self::gfoldl(
        [&out, &f](int, const auto& d) {
          out.push_back(f(d));
          return 0;
        },
        [](auto&&) { return 0; }, x);
    return out;
  }

  // f of the child at index i (from 0).
  template <class U, class F>
  static U gmapQi(int i, F&& f, const T& x) {
    std::optional<U> q;
    int at = 0;
    Self::gfoldl(
        [&](int, const auto& d) {
          if (at++ == i) q.emplace(f(d));
          return 0;
        },
        [](auto&&) { return 0; }, x);
    if (!q) fromJustNothing();
    return std::move(*q);
  }

  // Each child through f in the monad M, left to right; then the value is
  // rebuilt from the results.
  template <class M, class F>
  static auto gmapM(F&& f, const T& x) {
    auto r = Self::gfoldl(
        [&f](auto c, const auto& d) {
          return Kern::bind(c, [&f, &d](const auto& h) {
            return Kern::bind(f(d), [h](const auto& y) { return Kern::returnM<M>(detail::hold(h(y))); });
          });
        },
        [](auto g) { return Kern::returnM<M>(detail::hold(std::move(g))); }, x);
    return Kern::bind(r, [](const auto& h) { return Kern::returnM<M>(T(h.get())); });
  }

  // f on one child at least (gmapMp) or on exactly one child, the first
  // that succeeds (gmapMo); mzero when no child was transformed.
  template <class M, class F>
  static auto gmapMp(F&& f, const T& x) {
    return mapPlus<M, false>(std::forward<F>(f), x);
  }
  template <class M, class F>
  static auto gmapMo(F&& f, const T& x) {
    return mapPlus<M, true>(std::forward<F>(f), x);
  }

 private:
  template <class M, bool One, class F>
  static auto mapPlus(F&& f, const T& x) {
    auto r = Self::gfoldl(
        [&f](auto c, const auto& d) {
          return Kern::bind(c, [&f, &d](const auto& hb) {
            const auto& h = hb.first;
            const bool done = hb.second;
            using Next = decltype(std::pair(detail::hold(h(d)), true));
            auto keep = Kern::returnM<M>(Next(detail::hold(h(d)), done));
            if constexpr (One) {
              if (done) return keep;
            }
            auto changed =
                Kern::bind(f(d), [h](const auto& y) { return Kern::returnM<M>(Next(detail::hold(h(y)), true)); });
            return detail::mplus<M>(std::move(changed), std::move(keep));
          });
        },
        [](auto g) { return Kern::returnM<M>(std::pair(detail::hold(std::move(g)), false)); }, x);
    return Kern::bind(r, [](const auto& hb) {
      if (hb.second) return Kern::returnM<M>(T(hb.first.get()));
      return detail::mzero<M, T>();
    });
  }
};

// ---- front ends ---------------------------------------------------------

template <class T, class K, class Z>
auto gfoldl(K&& k, Z&& z, const T& x) {
  return Data<T>::gfoldl(std::forward<K>(k), std::forward<Z>(z), x);
}
template <class T, class K, class Z>
auto gunfold(K&& k, Z&& z, const Constr& c) {
  return Data<T>::gunfold(std::forward<K>(k), std::forward<Z>(z), c);
}
template <IsData T>
decltype(auto) toConstr(const T& x) {
  return Data<T>::toConstr(x);
}
template <IsData T>
decltype(auto) dataTypeOf(const T& x) {
  return Data<T>::dataTypeOf(x);
}
template <class T, class R, class F>
std::optional<R> dataCast1(F&& f) {
  return Data<T>::template dataCast1<R>(std::forward<F>(f));
}
template <class T, class R, class F>
std::optional<R> dataCast2(F&& f) {
  return Data<T>::template dataCast2<R>(std::forward<F>(f));
}
template <IsData T, class F>
T gmapT(F&& f, const T& x) {
  return Data<T>::gmapT(std::forward<F>(f), x);
}
template <IsData T, class O, class R, class F>
R gmapQl(O&& o, R r, F&& f, const T& x) {
  return Data<T>::gmapQl(std::forward<O>(o), std::move(r), std::forward<F>(f), x);
}
template <IsData T, class O, class R, class F>
R gmapQr(O&& o, R r, F&& f, const T& x) {
  return Data<T>::gmapQr(std::forward<O>(o), std::move(r), std::forward<F>(f), x);
}
template <class U, IsData T, class F>
std::vector<U> gmapQ(F&& f, const T& x) {
  return Data<T>::template gmapQ<U>(std::forward<F>(f), x);
}
template <class U, IsData T, class F>
U gmapQi(int i, F&& f, const T& x) {
  return Data<T>::template gmapQi<U>(i, std::forward<F>(f), x);
}
template <class M, IsData T, class F>
auto gmapM(F&& f, const T& x) {
  return Data<T>::template gmapM<M>(std::forward<F>(f), x);
}
template <class M, IsData T, class F>
auto gmapMp(F&& f, const T& x) {
  return Data<T>::template gmapMp<M>(std::forward<F>(f), x);
}
template <class M, IsData T, class F>
auto gmapMo(F&& f, const T& x) {
  return Data<T>::template gmapMo<M>(std::forward<F>(f), x);
}

// ---- instances ------------------------------------------------------------

namespace detail {
template <class T>
struct PrimName;
template <>
struct PrimName<signed char> {
  static constexpr const char* name = "Data.Int.Int8";
};
template <>
struct PrimName<short> {
  static constexpr const char* name = "Data.Int.Int16";
};
template <>
struct PrimName<int> {
  static constexpr const char* name = "Data.Int.Int32";
};
template <>
struct PrimName<long> {
  static constexpr const char* name = "Prelude.Int";
};
template <>
struct PrimName<long long> {
  static constexpr const char* name = "Data.Int.Int64";
};
template <>
struct PrimName<unsigned char> {
  static constexpr const char* name = "Data.Word.Word8";
};
template <>
struct PrimName<unsigned short> {
  static constexpr const char* name = "Data.Word.Word16";
};
template <>
struct PrimName<unsigned> {
  static constexpr const char* name = "Data.Word.Word32";
};
template <>
struct PrimName<unsigned long> {
  static constexpr const char* name = "Prelude.Word";
};
template <>
struct PrimName<unsigned long long> {
  static constexpr const char* name = "Data.Word.Word64";
};

const DataType& charType();
const DataType& listType();
// "Data.Data.gunfold: Constructor <c> is not of type <T>."
[[noreturn]] void badPrimGunfold(const Constr& c, const DataType& t);
// "Data.Data.gunfold(List)"
[[noreturn]] void badListGunfold();
}  // namespace detail

// Machine integers and words: a primitive type of integral constructors,
// one per value, without children.
template <class T>
struct Data<T, std::void_t<decltype(detail::PrimName<T>::name)>> : DataBase<Data<T>, T> {
  template <class K, class Z>
  static auto gfoldl(K&&, Z&& z, const T& x) {
    return z(x);
  }
  template <class K, class Z>
  static auto gunfold(K&&, Z&& z, const Constr& c) {
    const auto* i = std::get_if<IntConstr>(&c.rep);
    if (!i) detail::badPrimGunfold(c, dataTypeOf(T{}));
    return z(static_cast<T>(i->value));
  }
  static Constr toConstr(const T& x) { return mkIntegralConstr(dataTypeOf(x), x); }
  static const DataType& dataTypeOf(const T&) {
    static constinit Kern::Once<const DataType> t;
    return t.get([] { return mkIntType(detail::PrimName<T>::name); });
  }
};

template <>
struct Data<Kern::Char> : DataBase<Data<Kern::Char>, Kern::Char> {
  template <class K, class Z>
  static auto gfoldl(K&&, Z&& z, const Kern::Char& x) {
    return z(x);
  }
  template <class K, class Z>
  static auto gunfold(K&&, Z&& z, const Constr& c) {
    const auto* ch = std::get_if<CharConstr>(&c.rep);
    if (!ch) detail::badPrimGunfold(c, detail::charType());
    return z(ch->value);
  }
  static Constr toConstr(const Kern::Char& x) { return mkCharConstr(detail::charType(), x); }
  static const DataType& dataTypeOf(const Kern::Char&) { return detail::charType(); }
};

// Lists: "[]" (index 1) and the infix "(:)" (index 2) with the head and the
// tail as its two children.
template <class List>
struct ListData : DataBase<ListData<List>, List> {
  using T = typename List::value_type;

  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const List& xs) {
    auto cons = [](T h) {
      return [h = std::move(h)](List t) {
        t.insert(t.begin(), h);
        return t;
      };
    };
    using R = decltype(k(k(z(cons), std::declval<const T&>()), std::declval<const List&>()));
    if (xs.empty()) return R(z(List()));
    return k(k(z(cons), xs.front()), List(xs.begin() + 1, xs.end()));
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    auto cons = [](T h) {
      return [h = std::move(h)](List t) {
        t.insert(t.begin(), h);
        return t;
      };
    };
    using R = decltype(k(k(z(cons), std::type_identity<T>{}), std::type_identity<List>{}));
    switch (constrIndex(c)) {
      case 1:
        return R(z(List()));
      case 2:
        return k(k(z(cons), std::type_identity<T>{}), std::type_identity<List>{});
      default:
        detail::badListGunfold();
    }
  }
  static const Constr& toConstr(const List& xs) { return detail::listType().constrs[xs.empty() ? 0 : 1]; }
  static const DataType& dataTypeOf(const List&) { return detail::listType(); }
};

template <class T>
requires IsData<T>
struct Data<std::vector<T>> : ListData<std::vector<T>> {
};
template <>
struct Data<Kern::String> : ListData<Kern::String> {};

}  // namespace Data::Data
