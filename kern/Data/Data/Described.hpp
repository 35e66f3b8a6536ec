// The generic data form of a type described with KERN_DESCRIBE, as a derived
// one is: the algebraic type "<Module>.<Name>" with the described
// constructors (indexes from 1 in order, their field names, Prefix or Infix
// as described), the fields of a value its children in order. gunfold of a
// type with one constructor does not look at the description it is given;
// with several, an index outside 1 to n - 1 builds the last constructor, and
// a description that is not algebraic raises constrIndex's failure. gmapQi
// of a position without a child raises "Maybe.fromJust: Nothing" with the
// call-site record of the core library's default gmapQi. Opt in per type:
//   template <> struct Data::Data::Data<T> : Data::Data::DescribedData<T> {};
#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Data.hpp>
#include <Kern/Describe.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Data::Data {

namespace detail {
// fromJust's failure with the default gmapQi's call site.
[[noreturn]] void gmapQiNoChild();

// The curried constructor function of field I onwards of constructor C,
// the fields before it already in `got`; it ends in the value of T.
template <class D, std::size_t Ci, std::size_t I, class... Got>
auto curried(std::tuple<Got...> got) {
  using C = std::tuple_element_t<Ci, typename D::cons>;
  using Fields = typename C::fields;
  if constexpr (I == std::tuple_size_v<Fields>) {
    return std::apply([](auto&&... a) { return D::template inject<Ci>(typename C::type{std::move(a)...}); },
                      std::move(got));
  } else {
    using F = std::tuple_element_t<I, Fields>;
    return [got = std::move(got)](typename F::type x) {
      return curried<D, Ci, I + 1>(std::tuple_cat(got, std::tuple<typename F::type>(std::move(x))));
    };
  }
}

template <class D, std::size_t Ci, std::size_t I, class K, class Acc>
auto foldFields(K& k, Acc acc, const typename std::tuple_element_t<Ci, typename D::cons>::type& c) {
  using Fields = typename std::tuple_element_t<Ci, typename D::cons>::fields;
  if constexpr (I == std::tuple_size_v<Fields>) {
    return acc;
  } else {
    using F = std::tuple_element_t<I, Fields>;
    return foldFields<D, Ci, I + 1>(k, k(std::move(acc), c.*F::member), c);
  }
}

template <class D, std::size_t Ci, std::size_t I, class K, class Acc>
auto unfoldFields(K& k, Acc acc) {
  using Fields = typename std::tuple_element_t<Ci, typename D::cons>::fields;
  if constexpr (I == std::tuple_size_v<Fields>)
    return acc;
  else
    return unfoldFields<D, Ci, I + 1>(k, k(std::move(acc), std::type_identity<typename std::tuple_element_t<I, Fields>::type>{}));
}

template <class C>
std::vector<std::string> fieldNames() {
  return std::apply([](auto... f) { return std::vector<std::string>{std::string(decltype(f)::name)...}; },
                    typename C::fields{});
}
}  // namespace detail

template <Kern::Describe::Described T>
struct DescribedData : DataBase<Data<T>, T> {
  using D = typename Kern::Generic<T>::Description;
  static constexpr std::size_t size = D::size;

  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const T& x) {
    return at<0>(D::index(x), [&]<std::size_t I>() {
      using C = std::tuple_element_t<I, typename D::cons>;
      if constexpr (std::tuple_size_v<typename C::fields> == 0)
        return z(x);
      else
        return detail::foldFields<D, I, 0>(k, z(detail::curried<D, I, 0>(std::tuple<>())), D::template alternative<I>(x));
    });
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    std::size_t i = 0;
    if constexpr (size > 1) {
      const ConIndex n = constrIndex(c);
      i = n >= 1 && static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n - 1) : size - 1;
    }
    return at<0>(i, [&]<std::size_t I>() {
      using C = std::tuple_element_t<I, typename D::cons>;
      if constexpr (std::tuple_size_v<typename C::fields> == 0)
        return z(D::template inject<I>(constantOf<C>()));
      else
        return detail::unfoldFields<D, I, 0>(k, z(detail::curried<D, I, 0>(std::tuple<>())));
    });
  }
  static const Constr& toConstr(const T& x) { return dataType().constrs[D::index(x)]; }
  static const DataType& dataTypeOf(const T&) { return dataType(); }

  template <class U, class F>
  static U gmapQi(int i, F&& f, const T& x) {
    std::optional<U> q;
    int at = 0;
    gfoldl(
        [&](int, const auto& d) {
          if (at++ == i) q.emplace(f(d));
          return 0;
        },
        [](auto&&) { return 0; }, x);
    if (!q) detail::gmapQiNoChild();
    return std::move(*q);
  }

  static const DataType& dataType() {
    static constinit Kern::Once<const DataType> t;
    return t.get([] {
      using M = typename D::data::meta;
      std::vector<Constr> cs;
      std::apply(
          [&](auto... c) {
            (cs.push_back(mkConstr(std::string(decltype(c)::name), detail::fieldNames<decltype(c)>(),
                                   decltype(c)::fixity.infix ? Fixity::Infix : Fixity::Prefix)),
             ...);
          },
          typename D::cons{});
      return mkDataType(std::string(M::moduleName) + "." + std::string(M::datatypeName), std::move(cs));
    });
  }

 private:
  template <class C>
  static typename C::type constantOf() {
    if constexpr (requires { C::value; })
      return C::value;
    else
      return typename C::type{};
  }
  // f.template operator()<I>() for the runtime index i.
  template <std::size_t I, class F>
  static auto at(std::size_t i, F&& f) -> decltype(f.template operator()<0>()) {
    if constexpr (I + 1 < size) {
      if (i != I) return at<I + 1>(i, std::forward<F>(f));
    }
    return f.template operator()<I>();
  }
};

}  // namespace Data::Data
