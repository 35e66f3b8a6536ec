// The record form shared by the one-field wrappers: a wrapper W says its
// datatype, constructor and field names once, in the RecordMeta that
// RecordForm<W> derives from (con, field and the generic representation's
// descriptions in Meta come from them), and the field itself in held; it
// gets ==, <=> and << of the held value, >> (its reader in
// Data/Bifunctor/Read.hpp) and the text "Con {field = x}" (the
// held value at precedence 0, parentheses at 11 and above). Its namespace
// brings the operators in with `using ::Data::Bifunctor::detail::operator==`
// and the like, so that argument-dependent lookup finds them.
#pragma once

#include <compare>
#include <concepts>
#include <iosfwd>
#include <string_view>
#include <type_traits>

#include <Kern/Generic.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>

namespace Data::Bifunctor::detail {

template <class W>
struct RecordForm;

// The descriptions of a one-field wrapper: its datatype (of the deliverable
// "dyadic", a newtype), its record constructor and its selector; the shown
// and read text uses the same constructor and selector.
template <Kern::GenericRep::MetaText Datatype, Kern::GenericRep::MetaText Module, Kern::GenericRep::MetaText Con,
          Kern::GenericRep::MetaText Field>
struct RecordMeta {
  using Meta = RecordMeta;
  using Data = Kern::GenericRep::MetaData<Datatype, Module, "dyadic", true>;
  using Cons = Kern::GenericRep::MetaCons<Con, Kern::GenericRep::Prefix, true>;
  using Sel = Kern::GenericRep::MetaSel<Field>;
  static constexpr std::string_view con = Cons::conName;
  static constexpr std::string_view field = Sel::selName;
};

template <class W>
concept Record = requires(const W& w) {
  { RecordForm<W>::con } -> std::convertible_to<std::string_view>;
  { RecordForm<W>::field } -> std::convertible_to<std::string_view>;
  RecordForm<W>::held(w);
};

template <Record W>
using HeldOf = std::remove_cvref_t<decltype(RecordForm<W>::held(std::declval<const W&>()))>;

template <Record W>
requires std::equality_comparable<HeldOf<W>>
bool operator==(const W& x, const W& y) { return RecordForm<W>::held(x) == RecordForm<W>::held(y); }
template <Record W>
requires std::three_way_comparable<HeldOf<W>>
auto operator<=>(const W& x, const W& y) { return RecordForm<W>::held(x) <=> RecordForm<W>::held(y); }
template <Record W>
requires Kern::Showable<HeldOf<W>> std::ostream& operator<<(std::ostream& os, const W& x) {
  return Kern::showTo(os, x);
}
template <Record W>
std::istream& operator>>(std::istream& is, W& x) {
  static_assert(Kern::detail::hasReader<W>, "reading a wrapper needs #include <Data/Bifunctor/Read.hpp>");
  return Kern::detail::readThrough(is, x);
}

}  // namespace Data::Bifunctor::detail

template <::Data::Bifunctor::detail::Record W>
requires Kern::Showable<::Data::Bifunctor::detail::HeldOf<W>>
struct Kern::Show<W> : Kern::ShowDefaults<W> {
  static void showsPrec(int d, const W& x, Kern::String& out) {
    using Form = ::Data::Bifunctor::detail::RecordForm<W>;
    showRecord(d, Form::con, out, recordField(Form::field, Form::held(x)));
  }
};
