/*
 * Joins and repeats byte arrays, raises the list-length errors and quotes an array as a syntax
 * tree. The three builders compute the total byte count first, allocate one block of that size,
 * then copy the inputs into it. The filled block is moved into the result, and the inputs are only
 * read.
 */
#include <Data/Primitive/ByteArray.hpp>
#include <Data/Primitive/ByteArray/Lift.hpp>
#include <Kern/Once.hpp>

namespace Data::Primitive {

namespace detail {

void byteArrayFromListNError(bool tooShort) {
  static constinit Kern::Once<const Kern::CallStack> stackOnce;
  const Kern::CallStack& stack = stackOnce.get([] {
    return Kern::CallStack{
        {"error", {"libmemcells", "Data.Primitive.ByteArray", "Data/Primitive/ByteArray", 0, 0, 0, 0}}};
  });
  Kern::error(std::string("Data.Primitive.ByteArray.byteArrayFromListN: ") +
                  (tooShort ? "list length less than specified size" : "list length greater than specified size"),
              stack);
}

}  // namespace detail

ByteArray appendByteArray(const ByteArray& a, const ByteArray& b) {
  Int n;
  if (__builtin_add_overflow(a.size(), b.size(), &n)) Kern::raiseOverflow();
  Internal::BlockRef r = Internal::allocateBlock(n);
  // memcpy needs valid pointers even for a zero count, so empty operands are skipped.
  if (a.size()) std::memcpy(r->payload(), a.contents(), static_cast<std::size_t>(a.size()));
  if (b.size()) std::memcpy(r->payload() + a.size(), b.contents(), static_cast<std::size_t>(b.size()));
  return ByteArray(std::move(r));
}

ByteArray concatByteArrays(const std::vector<ByteArray>& xs) {
  Int n = 0;
  for (const ByteArray& x : xs)
    if (__builtin_add_overflow(n, x.size(), &n)) Kern::raiseOverflow();
  Internal::BlockRef r = Internal::allocateBlock(n);
  std::byte* p = r->payload();
  for (const ByteArray& x : xs) {
    if (x.size()) std::memcpy(p, x.contents(), static_cast<std::size_t>(x.size()));
    // With sizes 2, 0 and 3, the copies start at offsets 0 and 2, and p ends at 5, the total
    // counted above.
    p += x.size();
  }
  return ByteArray(std::move(r));
}

ByteArray stimesByteArray(Int k, const ByteArray& a) {
  if (k < 0) Kern::error("stimes: positive multiplier expected");
  Internal::BlockRef r = Internal::allocateBlock(Internal::byteCount(k, a.size()));
  std::byte* p = r->payload();
  const std::size_t len = static_cast<std::size_t>(a.size());
  // An empty array skips the loop however large k is; k = 3 with len = 2 writes at offsets 0, 2
  // and 4.
  if (len)
    for (Int i = 0; i < k; ++i, p += len) std::memcpy(p, a.contents(), len);
  return ByteArray(std::move(r));
}

}  // namespace Data::Primitive

namespace Language::Lumen::TH::Syntax {

Exp Lift<Data::Primitive::ByteArray>::lift(const Data::Primitive::ByteArray& b) {
  return liftByteArrayContents(b.contents(), static_cast<std::size_t>(b.size()));
}

}  // namespace Language::Lumen::TH::Syntax
