// A function has no compact form: compacting one must not compile.
#include <functional>

#include <Kern/Compact.hpp>

int main() {
  auto c = Kern::Compact::compact(std::function<int(int)>([](int x) { return x + 1; }));
  (void)c;
}
