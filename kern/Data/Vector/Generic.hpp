// Equality, ordering and text form of immutable vectors, shared by the
// three kinds: element by element, as lists.
#pragma once

#include <compare>

#include <Data/Vector/Generic/Mutable.hpp>
#include <Kern/Face.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>

namespace Data::Vector::Generic {

using Int = std::int64_t;

// Equal lengths and equal elements, compared from the first.
template <class V>
bool vectorEq(const V& x, const V& y) {
  const Int n = x.length();
  if (n != y.length()) return false;
  for (Int i = 0; i < n; ++i)
    if (!(x.basicUnsafeIndexM(i) == y.basicUnsafeIndexM(i))) return false;
  return true;
}

// Lexicographic; a proper prefix is the smaller.
template <class V>
Kern::Ordering vectorCompare(const V& x, const V& y) {
  const Int n = x.length(), m = y.length();
  for (Int i = 0; i < n && i < m; ++i) {
    const auto& a = x.basicUnsafeIndexM(i);
    const auto& b = y.basicUnsafeIndexM(i);
    if (a < b) return Kern::Ordering::LT;
    if (b < a) return Kern::Ordering::GT;
  }
  return n < m ? Kern::Ordering::LT : n > m ? Kern::Ordering::GT : Kern::Ordering::EQ;
}

// "[a,b,c]", each element at precedence 0.
template <class V>
void showVector(const V& x, Kern::String& out) {
  out.push_back(U'[');
  for (Int i = 0; i < x.length(); ++i) {
    if (i) out.push_back(U',');
    Kern::showsPrec(0, x.basicUnsafeIndexM(i), out);
  }
  out.push_back(U']');
}

// Equality, ordering and printing of an immutable vector kind V, as hidden
// friends found through V.
template <class V>
struct VectorRelations {
  friend bool operator==(const V& x, const V& y) { return vectorEq(x, y); }
  friend Kern::Ordering compare(const V& x, const V& y) { return vectorCompare(x, y); }
  friend std::strong_ordering operator<=>(const V& x, const V& y) { return Kern::toStd(vectorCompare(x, y)); }
  friend std::ostream& operator<<(std::ostream& os, const V& x) { return Kern::showTo(os, x); }
};

}  // namespace Data::Vector::Generic
