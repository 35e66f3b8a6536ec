// The text form of ordered maps: "fromList [(k1,v1),(k2,v2)]", in
// parentheses above precedence 10.
#pragma once

#include <map>

#include <Kern/Show.hpp>

namespace Kern {

template <class K, class V, class C, class A>
struct Show<std::map<K, V, C, A>> : ShowDefaults<std::map<K, V, C, A>> {
  static void showsPrec(int d, const std::map<K, V, C, A>& m, String& out) {
    showParen(d > 10, out, [&] {
      showString("fromList ", out);
      showListWith([](const auto& kv, String& o) { Show<std::pair<K, V>>::showsPrec(0, {kv.first, kv.second}, o); },
                   m, out);
    });
  }
};

}  // namespace Kern
