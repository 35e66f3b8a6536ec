// The readers of libdyadic's wrappers, record and constructor forms, plain
// and lifted. The first byte picks the type and the reader (the plain
// readers of eleven wrappers from 'a', then the lifted readers of six from
// 'l'); the rest is read as UTF-8 text, and a value it reads must survive
// show then read. Deep Fix text ends in no parse at the readers' bound.
#include <Data/Bifunctor/Classes.hpp>
#include <Data/Bifunctor/Read.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

namespace DB = Data::Bifunctor;
using Fl = DB::Flip::Flip<Kern::Either2F, int, int>;
using Bf = DB::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int, int>;
using Cl = DB::Clown::Clown<Kern::MaybeF, int, int>;
using Jk = DB::Joker::Joker<Kern::VectorF, int, int>;
using Jn = DB::Join::Join<Kern::Pair2F, int>;
using Wr = DB::Wrapped::WrappedBifunctor<Kern::Either2F, int, int>;
using Tn = DB::Tannen::Tannen<Kern::MaybeF, Kern::Pair2F, int, int>;
using Pr = DB::Product::Product<Kern::Either2F, Kern::Pair2F, int, int>;
using Sm = DB::Sum::Sum<Kern::Either2F, Kern::Pair2F, int, int>;
using Fx = DB::Fix::Fix<Kern::Either2F, int>;
using Bp = DB::Biap::Biap<Kern::Pair2F, int, int>;

template <class Tag>
auto lifted2() {
  return Kern::Read2<Tag>::liftReadPrec2(Kern::readPrecOf<int>(), Kern::readListPrecOf<int>(), Kern::readPrecOf<int>(),
                                         Kern::readListPrecOf<int>());
}
template <class Tag>
auto lifted1() {
  return Kern::Read1<Tag>::liftReadPrec(Kern::readPrecOf<int>(), Kern::readListPrecOf<int>());
}

// Where the lifted reader reads the whole text, the value survives the plain
// round trip (both readers accept what both shows write).
template <class T>
void checkLifted(const Kern::ReadPrec<T>& p, std::string_view text) {
  std::optional<T> v;
  try {
    if (Kern::detail::readWholeWith(p, Kern::StringView(Kern::fromUtf8(text)), v) != Kern::detail::WholeRead::One)
      return;
  } catch (const Kern::ErrorCall&) {
    return;
  }
  fuzz::checkRoundTrip(*v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::asText(data + 1, size - 1);
  switch (data[0]) {
    case 'l':
      checkLifted(lifted2<DB::Flip::FlipF<Kern::Either2F>>(), text);
      break;
    case 'm':
      checkLifted(lifted2<DB::Biff::BiffF<Kern::Pair2F, Kern::VectorF, Kern::MaybeF>>(), text);
      break;
    case 'n':
      checkLifted(lifted1<DB::Join::JoinF<Kern::Pair2F>>(), text);
      break;
    case 'o':
      checkLifted(lifted2<DB::Product::ProductF<Kern::Either2F, Kern::Pair2F>>(), text);
      break;
    case 'p':
      checkLifted(lifted2<DB::Sum::SumF<Kern::Either2F, Kern::Pair2F>>(), text);
      break;
    case 'q':
      checkLifted(lifted1<DB::Fix::FixF<Kern::Either2F>>(), text);
      break;
    default:
      fuzz::checkReadOfPickedType<Fl, Bf, Cl, Jk, Jn, Wr, Tn, Pr, Sm, Fx, Bp>(data, size);
  }
  return 0;
}
