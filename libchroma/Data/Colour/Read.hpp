// The readers of Colour and AlphaColour.
//
// Colour: the word "rgb" or "Data.Colour.SRGB.Linear.rgb" (a run of letters,
// digits, ".", "_" and "'", so that the dotted name is one word), then the
// three linear channels at precedence 11; parentheses required above 10.
// AlphaColour: the lexeme "transparent" (no parentheses), or a colour read
// at precedence 10, " `withOpacity` " and the opacity at precedence 10,
// parentheses required above 9.
#pragma once

#include <Data/Colour/Internal.hpp>
#include <Data/Colour/SRGB/Linear.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Unicode.hpp>

namespace Data::Colour::detail {
// The channel reader's word: "rgb" or the dotted name, after white space.
inline Kern::ReadPrec<std::monostate> rgbWord() {
  return Kern::ReadPrec<std::monostate>(
      [](Kern::StringView in, std::size_t pos, int, Kern::ReadResults<std::monostate>& out) {
        while (pos < in.size() && Kern::isSpace(in[pos])) ++pos;
        std::size_t end = pos;
        while (end < in.size() &&
               (Kern::isAlphaNum(in[end]) || in[end] == U'.' || in[end] == U'_' || in[end] == U'\''))
          ++end;
        const Kern::StringView w = in.substr(pos, end - pos);
        if (w == U"rgb" || w == U"Data.Colour.SRGB.Linear.rgb") out.emplace_back(std::monostate{}, end);
      });
}
}  // namespace Data::Colour::detail

template <class T>
struct Kern::Read<::Data::Colour::Internal::Colour<T>> : Kern::ReadDefaults<::Data::Colour::Internal::Colour<T>> {
  static Kern::ReadPrec<::Data::Colour::Internal::Colour<T>> readPrec() {
    auto ch = Kern::step(Kern::readPrec<T>());
    return Kern::parens(Kern::prec(
        10, ::Data::Colour::detail::rgbWord()
                .then(Kern::detail::readSeq(ch, ch, ch))
                .map([](std::tuple<T, T, T> t) {
                  return ::Data::Colour::SRGB::Linear::rgb(std::move(std::get<0>(t)), std::move(std::get<1>(t)),
                                                         std::move(std::get<2>(t)));
                })));
  }
};

template <class T>
struct Kern::Read<::Data::Colour::Internal::AlphaColour<T>>
    : Kern::ReadDefaults<::Data::Colour::Internal::AlphaColour<T>> {
  static Kern::ReadPrec<::Data::Colour::Internal::AlphaColour<T>> readPrec() {
    using A = ::Data::Colour::Internal::AlphaColour<T>;
    using C = ::Data::Colour::Internal::Colour<T>;
    Kern::ReadPrec<A> clear =
        Kern::expectP(Kern::Lexeme::ident(U"transparent")).map([](std::monostate) {
          return ::Data::Colour::Internal::transparent<T>();
        });
    Kern::ReadPrec<std::monostate> withOp = Kern::expectP(Kern::Lexeme::punc(U"`"))
                                                .then(Kern::expectP(Kern::Lexeme::ident(U"withOpacity")))
                                                .then(Kern::expectP(Kern::Lexeme::punc(U"`")));
    Kern::ReadPrec<A> op = Kern::parens(Kern::prec(
        9, Kern::detail::readSeq(Kern::prec(10, Kern::readPrec<C>()), withOp.then(Kern::prec(10, Kern::readPrec<T>())))
               .map([](std::tuple<C, T> t) { return ::Data::Colour::Internal::withOpacity(std::get<0>(t), std::get<1>(t)); })));
    // "transparent" takes no precedence and no parentheses.
    return Kern::ReadPrec<A>([clear, op](Kern::StringView in, std::size_t pos, int d, Kern::ReadResults<A>& out) {
      clear.run(in, pos, Kern::minPrec, out);
      op.run(in, pos, d, out);
    });
  }
};
