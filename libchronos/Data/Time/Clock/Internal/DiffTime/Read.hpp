// The reader of the time lengths: a Pico number read by the core number
// reader (white space before it, "-", parentheses), then "s" at once. A
// fraction beyond twelve decimals is cut ("0.0000000000019s" is 1 ps);
// "1.5 s" and "1.5" do not read.
#pragma once

#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Kern/Num/Fixed/Read.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Once.hpp>

namespace Data::Time::detail {
[[nodiscard]] Kern::ReadPrec<Integer> readPicosecondsS();
}  // namespace Data::Time::detail

namespace Kern {

template <class Tag>
struct Read<::Data::Time::TimeLength<Tag>> : ReadDefaults<::Data::Time::TimeLength<Tag>> {
  static ReadPrec<::Data::Time::TimeLength<Tag>> readPrec() {
    static constinit Kern::Once<const ReadPrec<::Data::Time::TimeLength<Tag>>> p;
    return p.get([] {
      return ::Data::Time::detail::readPicosecondsS().map(
          [](Num::Integer ps) { return ::Data::Time::TimeLength<Tag>::fromPicoseconds(std::move(ps)); });
    });
  }
};

}  // namespace Kern
