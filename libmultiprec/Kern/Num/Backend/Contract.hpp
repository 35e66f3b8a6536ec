// The limb backend contract as a compile-time check of a backend namespace:
// KERN_NUM_BACKEND_CONTRACT(NS) fails to compile unless NS offers every
// operation that Backend.hpp describes, each with its exact signature.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include <Kern/Num/WordArray.hpp>

// X(C, op, signature) for every operation of the contract.
#define KERN_NUM_BACKEND_OPERATIONS(X, C)             \
  X(C, bignat_compare, std::int64_t(W, W))            \
  X(C, bignat_add, void(M, W, W))                     \
  X(C, bignat_add_word, void(M, W, U))                \
  X(C, bignat_sub, bool(M, W, W))                     \
  X(C, bignat_sub_word, bool(M, W, U))                \
  X(C, bignat_mul, void(M, W, W))                     \
  X(C, bignat_mul_word, void(M, W, U))                \
  X(C, bignat_popcount, U(W))                         \
  X(C, bignat_shiftl, void(M, W, U))                  \
  X(C, bignat_shiftr, void(M, W, U))                  \
  X(C, bignat_shiftr_neg, void(M, W, U))              \
  X(C, bignat_or, void(M, W, W))                      \
  X(C, bignat_xor, void(M, W, W))                     \
  X(C, bignat_and, void(M, W, W))                     \
  X(C, bignat_and_not, void(M, W, W))                 \
  X(C, bignat_quotrem, void(M, M, W, W))              \
  X(C, bignat_quot, void(M, W, W))                    \
  X(C, bignat_rem, void(M, W, W))                     \
  X(C, bignat_quotrem_word, U(M, W, U))               \
  X(C, bignat_quot_word, void(M, W, U))               \
  X(C, bignat_rem_word, U(W, U))                      \
  X(C, bignat_gcd, void(M, W, W))                     \
  X(C, bignat_gcd_word, U(W, U))                      \
  X(C, bignat_gcd_word_word, U(U, U))                 \
  X(C, bignat_encode_double, double(W, std::int64_t)) \
  X(C, bignat_powmod_word, U(W, W, U))                \
  X(C, bignat_powmod_words, U(U, U, U))               \
  X(C, bignat_powmod, void(M, W, W, W))

namespace Kern::Num::Backend::contract {
using W = const WordArray&;
using M = MutableWordArray&;
using U = std::uint64_t;
template <class F, class Sig>
inline constexpr bool has = std::is_convertible_v<F, Sig*>;

// sig::op is the function type that the contract gives op.
namespace sig {
#define KERN_NUM_BACKEND_SIGNATURE_(C, op, ...) using op = __VA_ARGS__;
KERN_NUM_BACKEND_OPERATIONS(KERN_NUM_BACKEND_SIGNATURE_, _)
#undef KERN_NUM_BACKEND_SIGNATURE_
}  // namespace sig
}  // namespace Kern::Num::Backend::contract

#define KERN_NUM_BACKEND_HAS_(NS, op, ...)                                                                       \
  static_assert(::Kern::Num::Backend::contract::has<decltype(&NS::op), ::Kern::Num::Backend::contract::sig::op>, \
                #NS "::" #op " does not have the contract's signature");

// Usable at namespace scope, once per backend namespace.
#define KERN_NUM_BACKEND_CONTRACT(NS)                                                 \
  KERN_NUM_BACKEND_OPERATIONS(KERN_NUM_BACKEND_HAS_, NS)                              \
  static_assert(std::is_convertible_v<decltype(NS::backendName()), std::string_view>, \
                #NS "::backendName does not give a name");

// A backend's face, by name, for a namespace that re-exports one (at
// namespace scope): the contract's operations, the operations on whole values
// and the name. A backend's own helpers stay in its namespace.
#define KERN_NUM_BACKEND_USING_(NS, op, ...) using NS::op;
#define KERN_NUM_BACKEND_EXPORTS(NS)                         \
  KERN_NUM_BACKEND_OPERATIONS(KERN_NUM_BACKEND_USING_, NS)   \
  using NS::integer_gcde;                                    \
  using NS::integer_recip_mod;                               \
  using NS::integer_powmod;                                  \
  using NS::backendName;
