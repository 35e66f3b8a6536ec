#include <Data/Time/Format/Read.hpp>

namespace Kern {

ReadPrec<::Data::Time::Day> Read<::Data::Time::Day>::readPrec() {
  static const ReadPrec<::Data::Time::Day> p = parens(::Data::Time::Format::detail::timeReader<::Data::Time::Day>(U"%Y-%m-%d"));
  return p;
}

}  // namespace Kern
