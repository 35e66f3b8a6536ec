// A machine address inside a region would not survive an export: raw pointers have no form.
#include <vector>

#include <Kern/Compact.hpp>

int main() {
  int x = 1;
  auto c = Kern::Compact::compact(std::vector<int*>{&x});
  (void)c;
}
