// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <optional>

#include <Kern/Exception.hpp>

#include <Control/Monad/Catch.hpp>
#include <Control/Monad/Catch/Pure.hpp>

namespace face {
using Control::Monad::Catch::bracket;
using Control::Monad::Catch::bracket_;
using Control::Monad::Catch::bracketOnError;
using Control::Monad::Catch::catch_;
using Control::Monad::Catch::catchAll;
using Control::Monad::Catch::catchIf;
using Control::Monad::Catch::catchJust;
using Control::Monad::Catch::catches;
using Control::Monad::Catch::ExitCase;
using Control::Monad::Catch::finally;
using Control::Monad::Catch::generalBracket;
using Control::Monad::Catch::handle;
using Control::Monad::Catch::Handler;
using Control::Monad::Catch::mask_;
using Control::Monad::Catch::MonadCatch;
using Control::Monad::Catch::MonadMask;
using Control::Monad::Catch::MonadThrow;
using Control::Monad::Catch::onError;
using Control::Monad::Catch::onException;
using Control::Monad::Catch::throwM;
using Control::Monad::Catch::try_;
using Control::Monad::Catch::tryJust;
using Control::Monad::Catch::uninterruptibleMask_;
using Control::Monad::Catch::Pure::CatchT;
using Control::Monad::Catch::Pure::mapCatchT;
using Control::Monad::Catch::Pure::runCatch;
using Control::Monad::Catch::Pure::runCatchT;
}  // namespace face

namespace {

// Nothing is asserted about the names in face: their check is done once the file compiles. This
// test adds one run through the qualified name.
TEST(PublicNames, ThrowThroughThePublicModule) {
  // throwM only builds the action, and the empty parentheses after it run it. In the Maybe context
  // a throw has no place to keep the exception, so the ErrorCall is dropped and the result is an
  // empty optional. The extra parentheses around the whole call are needed because the
  // preprocessor would otherwise split the macro argument at the comma in <Kern::MaybeF, int>.
  EXPECT_EQ((Control::Monad::Catch::throwM<Kern::MaybeF, int>(Kern::ErrorCall("x"))()), std::nullopt);
}

}  // namespace
