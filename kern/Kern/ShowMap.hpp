// The text form of ordered maps: "fromList [(k1,v1),(k2,v2)]", in
// parentheses above precedence 10. showMapRange writes it for any range of
// key-value pairs (.first, .second) in key order, showSetRange the
// "fromList [x,y]" of a range of keys.
#pragma once

#include <map>

#include <Kern/Show.hpp>

namespace Kern {

template <class K, class V, class Range>
void showMapRange(int d, const Range& m, String& out) {
  showParen(d > 10, out, [&] {
    showString("fromList ", out);
    showListWith(
        [](const auto& kv, String& o) {
          o.push_back(U'(');
          Show<K>::showsPrec(0, kv.first, o);
          o.push_back(U',');
          Show<V>::showsPrec(0, kv.second, o);
          o.push_back(U')');
        },
        m, out);
  });
}

template <class K, class Range>
void showSetRange(int d, const Range& s, String& out) {
  showParen(d > 10, out, [&] {
    showString("fromList ", out);
    showListWith([](const K& x, String& o) { Show<K>::showsPrec(0, x, o); }, s, out);
  });
}

template <class K, class V, class C, class A>
struct Show<std::map<K, V, C, A>> : ShowDefaults<std::map<K, V, C, A>> {
  static void showsPrec(int d, const std::map<K, V, C, A>& m, String& out) { showMapRange<K, V>(d, m, out); }
};

}  // namespace Kern
