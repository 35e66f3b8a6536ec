// Helpers that test programs of every library share.
#pragma once

#include <exception>
#include <sstream>
#include <string>
#include <utility>

#include <Kern/Char.hpp>
#include <Kern/Show.hpp>

namespace KernTest {

// The what() of the exception f throws, or "" when it throws none.
template <class F>
std::string errorText(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The text form of x at precedence d, as UTF-8.
template <class T>
std::string showAt(int d, const T& x) {
  Kern::String out;
  Kern::showsPrec(d, x, out);
  return Kern::toUtf8(out);
}

// The text form of x at precedence 0, as UTF-8.
template <class T>
std::string shown(const T& x) {
  return Kern::showUtf8(x);
}

// Text as UTF-8.
inline std::string utf8(Kern::StringView s) { return Kern::toUtf8(s); }

// Reads x from text with >>, then prints what x holds: "fail " before it
// when the read set failbit.
template <class T>
std::string streamRead(const std::string& text, T x) {
  std::istringstream is(text);
  is >> x;
  std::ostringstream os;
  if (is.fail()) os << "fail ";
  os << x;
  return os.str();
}

}  // namespace KernTest
