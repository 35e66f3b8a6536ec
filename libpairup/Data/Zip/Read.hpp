// The reader of Zippy: "Zippy {getZippy = v}" with v read at precedence 0,
// inside any number of parentheses, at precedence 11 or less.
#pragma once

#include <Data/Zip.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

template <class F, class A>
requires Kern::Readable<typename F::template apply<A>>
struct Kern::Read<::Data::Zip::Zippy<F, A>> : Kern::ReadDefaults<::Data::Zip::Zippy<F, A>> {
  static Kern::ReadPrec<::Data::Zip::Zippy<F, A>> readPrec() {
    using FA = typename F::template apply<A>;
    return Kern::parens(Kern::readRecord(
        U"Zippy", [](FA v) { return ::Data::Zip::Zippy<F, A>{std::move(v)}; },
        Kern::readField(U"getZippy", Kern::readPrec<FA>())));
  }
};
