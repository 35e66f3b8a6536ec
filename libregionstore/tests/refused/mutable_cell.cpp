// A mutable structure (a lock that may be empty) has no compact form.
#include <Kern/Compact.hpp>

int main() {
  auto c = Kern::Compact::compact(Kern::Conc::newMVar(1));
  (void)c;
}
