// Reading a map back from its text form, as a user would write it: a
// persistent map of whole numbers printed with << and read with >> (the
// reader of this element type is compiled in libtriemap.so, so no reader
// header is needed). Its compile time is held against peer_reader.cpp, the
// same program over gmpxx and std::unordered_map with a >> loop.
#include <Data/HashMap/Strict.hpp>
#include <Kern/Num/Integer.hpp>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

namespace HM = Data::HashMap::Strict;
using Kern::Num::Integer;

int main() {
  HM::HashMap<std::string, Integer> m;
  Integer f(1);
  for (std::int64_t i = 1; i <= 30; ++i) {
    f *= Integer(i);
    m = HM::insert("f" + std::to_string(i), f, m);
  }
  std::stringstream text;
  text << m;
  HM::HashMap<std::string, Integer> back;
  if (!(text >> back)) return 1;
  const std::optional<Integer> f30 = HM::lookup("f30", back);
  std::cout << (back == m ? "read back" : "differs") << ", size " << HM::size(back)
            << ", f30 = " << (f30 ? *f30 : Integer(0)) << "\n";
  return 0;
}
