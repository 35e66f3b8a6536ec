// What the formatting and parsing tests share: a table of (format, text)
// cases over one value, and the text of a value under an invertible format.
#pragma once

#include <Data/Format.hpp>
#include <Data/Time/Format/Class.hpp>
#include <Data/Time/Format/Locale.hpp>

#include <gtest/gtest.h>

#include <string>

#include "KernTest.hpp"

namespace FormatTest {

struct Case {
  const char32_t* format;
  const char* text;
};

// Each format of the table gives its text for x.
template <class T, std::size_t N>
void expectAll(const T& x, const Case (&cases)[N],
               const Data::Time::Format::TimeLocale& l = Data::Time::Format::defaultTimeLocale()) {
  for (const auto& c : cases)
    EXPECT_EQ(KernTest::utf8(Data::Time::Format::formatTime(l, c.format, x)), c.text) << KernTest::utf8(c.format);
}

// The text of x, or "<declined>".
template <class T>
std::string shown(const Data::Format::Format<T>& f, const T& x) {
  auto t = Data::Format::formatShowText(f, x);
  return t ? KernTest::utf8(*t) : "<declined>";
}

}  // namespace FormatTest
