// The generic-data descriptions of the boxed arrays (both array modules)
// and their mutable forms, with their type representations: an array is its
// module's constructor applied to the element type, a mutable array the
// mutable constructor applied to the state type and the element type (so it
// has one in the I/O context, and none for the unnamed state of runST).
#pragma once

#include <Data/Data.hpp>
#include <Data/Primitive/Array.hpp>
#include <Kern/TypeRep.hpp>

#include <type_traits>
#include <vector>
#include <Kern/Once.hpp>

namespace Data::Primitive {

using ::Data::Data::Constr;
using ::Data::Data::DataType;

// The generic-data descriptions of one array module (one constructor,
// fromList; the mutable array has none), kept out of its names struct so that
// the common headers need nothing of Data.Data. Made once in the library for
// both modules.
template <class Tr>
struct BoxedDataNames {
  static const DataType& dataType();
  static const Constr& fromListConstr();
  static const DataType& mutableDataType();
  // The type constructors (package libmemcells): the array's of kind * -> *,
  // the mutable array's of kind * -> * -> *.
  static const Kern::Type::TyCon& tyCon();
  static const Kern::Type::TyCon& mutableTyCon();
};

// The generic-data descriptions of Data.Primitive.Array.
inline const DataType& arrayDataType() { return BoxedDataNames<ArrayNames>::dataType(); }

}  // namespace Data::Primitive

namespace Data::Data {

// An array has one constructor, fromList, and one child, its element list.
template <class Tr, class T>
requires IsData<T>
struct Data<::Data::Primitive::BoxedArray<Tr, T>>
    : DataBase<Data<::Data::Primitive::BoxedArray<Tr, T>>, ::Data::Primitive::BoxedArray<Tr, T>> {
  using Array = ::Data::Primitive::BoxedArray<Tr, T>;

  static auto fromList() {
    return [](const std::vector<T>& xs) { return ::Data::Primitive::detail::fromList<Tr, T>(xs); };
  }

  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const Array& a) {
    return k(z(fromList()), std::vector<T>(a.begin(), a.end()));
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    if (constrIndex(c) != 1) Tr::gunfoldError();
    return k(z(fromList()), std::type_identity<std::vector<T>>{});
  }
  static const Constr& toConstr(const Array&) { return ::Data::Primitive::BoxedDataNames<Tr>::fromListConstr(); }
  static const DataType& dataTypeOf(const Array&) { return ::Data::Primitive::BoxedDataNames<Tr>::dataType(); }

  // Rebuilt as the list builder with the new list's length would.
  template <class F>
  static Array gmapT(F&& f, const Array& a) {
    std::vector<T> xs = f(std::vector<T>(a.begin(), a.end()));
    return ::Data::Primitive::detail::fromListN<Tr, T>(::Data::Primitive::Int(xs.size()), xs);
  }
};

// A mutable array has no constructor to show and no children.
template <class Tr, class S, class T>
struct Data<::Data::Primitive::BoxedMutableArray<Tr, S, T>>
    : DataBase<Data<::Data::Primitive::BoxedMutableArray<Tr, S, T>>, ::Data::Primitive::BoxedMutableArray<Tr, S, T>> {
  using MArray = ::Data::Primitive::BoxedMutableArray<Tr, S, T>;

  template <class K, class Z>
  static auto gfoldl(K&&, Z&& z, const MArray& m) {
    return z(m);
  }
  template <class K, class Z>
  static std::invoke_result_t<Z&, const MArray&> gunfold(K&&, Z&&, const Constr&) {
    Tr::gunfoldMutableError();
  }
  static const Constr& toConstr(const MArray&) {
    Tr::toConstrMutableError();
    return ::Data::Primitive::BoxedDataNames<Tr>::fromListConstr();  // not reached
  }
  static const DataType& dataTypeOf(const MArray&) { return ::Data::Primitive::BoxedDataNames<Tr>::mutableDataType(); }
};

}  // namespace Data::Data

namespace Kern::Type {

// The state type of the I/O context, a type of the runtime.
template <>
struct TypeRepOf<::Data::Primitive::RealWorld> {
  static TypeRep get();
};

template <class Tr, Typeable T>
struct TypeRepOf<::Data::Primitive::BoxedArray<Tr, T>> {
  static TypeRep get() {
    static constinit Kern::Once<const TypeRep> r;
    return r.get([] { return mkTrConApp(::Data::Primitive::BoxedDataNames<Tr>::tyCon(), {TypeRepOf<T>::get()}); });
  }
};

template <class Tr, Typeable S, Typeable T>
struct TypeRepOf<::Data::Primitive::BoxedMutableArray<Tr, S, T>> {
  static TypeRep get() {
    static constinit Kern::Once<const TypeRep> r;
    return r.get([] {
      return mkTrConApp(::Data::Primitive::BoxedDataNames<Tr>::mutableTyCon(),
                        {TypeRepOf<S>::get(), TypeRepOf<T>::get()});
    });
  }
};

}  // namespace Kern::Type
