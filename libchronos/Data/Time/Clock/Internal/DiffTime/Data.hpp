// The generic data forms of DiffTime ("MkDiffTime") and NominalDiffTime
// ("MkNominalDiffTime"): one constructor each, with the length as a Pico.
#pragma once

#include <tuple>

#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Kern/Num/Fixed/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
template <class Tag>
struct TimeLengthFields {
  using Fields = std::tuple<Kern::Num::Pico>;
  static auto fields(const TimeLength<Tag>& x) { return std::tuple<Kern::Num::Pico>(Kern::Num::Pico::MkFixed(x.picoseconds())); }
  static TimeLength<Tag> make(const Kern::Num::Pico& p) { return TimeLength<Tag>::fromPico(p); }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
template <>
const ::Data::Data::DataType& TimeLengthFields<DiffTimeTag>::dataType();
template <>
const ::Data::Data::DataType& TimeLengthFields<NominalDiffTimeTag>::dataType();
}  // namespace Data::Time::detail

namespace Data::Data {
template <class Tag>
struct Data<::Data::Time::TimeLength<Tag>>
    : ::Data::Time::detail::RecordData<::Data::Time::TimeLength<Tag>, ::Data::Time::detail::TimeLengthFields<Tag>> {};
}  // namespace Data::Data
