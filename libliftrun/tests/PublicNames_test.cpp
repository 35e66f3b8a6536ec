// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <string>
#include <type_traits>
#include <utility>

#include <Control/Monad/Trans/Control.hpp>

namespace face {
using Control::Monad::Trans::Control::BaseOf;
using Control::Monad::Trans::Control::control;
using Control::Monad::Trans::Control::controlT;
using Control::Monad::Trans::Control::defaultLiftBaseWith;
using Control::Monad::Trans::Control::defaultLiftWith;
using Control::Monad::Trans::Control::defaultRestoreM;
using Control::Monad::Trans::Control::defaultRestoreT;
using Control::Monad::Trans::Control::embed;
using Control::Monad::Trans::Control::embed_;
using Control::Monad::Trans::Control::liftBaseDiscard;
using Control::Monad::Trans::Control::liftBaseOp;
using Control::Monad::Trans::Control::liftBaseOp_;
using Control::Monad::Trans::Control::liftBaseOpDiscard;
using Control::Monad::Trans::Control::liftBaseWith;
using Control::Monad::Trans::Control::liftThrough;
using Control::Monad::Trans::Control::liftWith;
using Control::Monad::Trans::Control::MonadBaseControl;
using Control::Monad::Trans::Control::MonadTransControl;
using Control::Monad::Trans::Control::restoreM;
using Control::Monad::Trans::Control::restoreT;
using Control::Monad::Trans::Control::SavedM;
using Control::Monad::Trans::Control::SavedT;
}  // namespace face

namespace {

namespace C = Control::Monad::Trans::Control;
namespace L = Kern::Layers;
using OverFn = L::ReaderT<int, L::StateT<int, L::FunctionF<std::string>>>;

// Naming a template in a using-declaration does not instantiate it, so this test calls one through
// the same header and checks both its types and its result.
TEST(PublicNames, LiftingThroughThePublicModule) {
  static_assert(std::is_same_v<C::BaseOf<OverFn>, L::FunctionF<std::string>>);
  // The operation sees only the base context's string; the reader value and the state are already
  // bound inside base, so it can change the argument without knowing the layers.
  auto withBang = [](auto base, const std::string& arg) { return base(arg + "!"); };
  // Parameters follow the stack from the outside in, with the base's argument last. The returned
  // pair is the result and the new state; the reader layer adds nothing to it.
  auto act = C::liftBaseOp_<OverFn>(withBang, [](const int& r, int s, const std::string& arg) {
    return std::pair<int, int>(r + static_cast<int>(arg.size()), s + 1);
  });
  // "ab" becomes "ab!" of length 3, so the result is 100 + 3 = 103 and the state goes from 5 to 6.
  EXPECT_EQ(act(100, 5, std::string("ab")), (std::pair<int, int>(103, 6)));
}

}  // namespace
