// The interfaces over the I/O context and the plain contexts, and the
// derived catch and bracket families.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Control/Monad/Catch.hpp>

#include "KernTest.hpp"

using namespace Control::Monad::Catch;
using Kern::Conc::getMaskingState;
using Kern::Conc::MaskingState;
using KernTest::errorText;

namespace {

// n lets a test see that the exception thrown arrives with its data; the message is the same for
// each n.
struct Boom : std::exception {
  int n;
  explicit Boom(int k) : n(k) {}
  const char* what() const noexcept override { return "boom"; }
};
// Shares only std::exception with Boom, so a handler for Boom does not match it.
struct Other : std::exception {
  const char* what() const noexcept override { return "other"; }
};

TEST(IOContext, ThrowIsRaisedWhenTheActionRunsNotWhenBuilt) {
  // Were the exception raised while building, it would leave the test here, before errorText could
  // run the action.
  auto act = throwM<IO, int>(Boom(1));
  EXPECT_EQ(errorText(act), "boom");
  EXPECT_EQ(errorText(act), "boom");  // an action runs again
}

TEST(IOContext, BracketReleaseRunsOnceAndWhichExceptionWins) {
  struct Case {
    const char* name;
    bool useRaises, releaseRaises;
    std::string seen;  // what the caller sees: the result or the message
  };
  const Case cases[] = {
      {"both return", false, false, "2"},
      {"use raises", true, false, "use"},
      {"release raises after use returned", false, true, "release"},
      {"both raise: release wins", true, true, "release"},
  };
  for (const Case& c : cases) {
    std::vector<int> released;
    auto act = bracket<IO>([] { return 1; },
                           [&](int r) {
                             // Recorded before the raise below, so a release that raises still
                             // counts.
                             released.push_back(r);
                             if (c.releaseRaises) throw Kern::ErrorCall("release");
                           },
                           [&](int r) {
                             if (c.useRaises) throw Kern::ErrorCall("use");
                             return r + 1;
                           });
    std::string seen;
    try {
      seen = std::to_string(act());
    } catch (const std::exception& e) {
      seen = e.what();
    }
    EXPECT_EQ(seen, c.seen) << c.name;
    // One entry with value 1 in each row: release ran once, with acquire's resource, even where it
    // raised itself.
    EXPECT_EQ(released, std::vector<int>{1}) << c.name;
  }
}

TEST(IOContext, AcquireRaisingRunsNothingElse) {
  int ran = 0;
  // Release and use bump the same counter, so 0 rules out both. The written return type is needed
  // because a lambda that only throws would otherwise return void.
  auto act = bracket<IO>([]() -> int { throw Boom(3); }, [&](int) { ++ran; }, [&](int) { return ++ran; });
  EXPECT_EQ(errorText(act), "boom");
  EXPECT_EQ(ran, 0);
}

TEST(IOContext, GeneralBracketTellsReleaseHowUseEnded) {
  std::vector<std::string> cases;
  // Shared by both brackets. Its 7 becomes the pair's second half when use returns (1 + 4 gives
  // (5, 7)) and is lost when use raises, because the exception then goes on to the caller.
  auto release = [&](int, const ExitCase<int>& ec) {
    cases.push_back(KernTest::showAt(11, ec));
    return 7;
  };
  auto ok = generalBracket<IO>([] { return 1; }, release, [](int r) { return r + 4; });
  EXPECT_EQ(ok(), (std::pair<int, int>(5, 7)));
  auto bad = generalBracket<IO>([] { return 1; }, release, [](int) -> int { throw Kern::ErrorCall("bad"); });
  EXPECT_EQ(errorText(bad), "bad");
  EXPECT_EQ(cases, (std::vector<std::string>{"(ExitCaseSuccess 5)", "(ExitCaseException bad)"}));
}

TEST(IOContext, BracketMasksAcquireAndReleaseAndRestoresForUse) {
  std::vector<MaskingState> seen;
  auto act = bracket<IO>([&] { return seen.push_back(getMaskingState()), 0; },
                         [&](int) { seen.push_back(getMaskingState()); },
                         [&](int) { return seen.push_back(getMaskingState()), 0; });
  (void)act();
  EXPECT_EQ(seen, (std::vector{MaskingState::MaskedInterruptible, MaskingState::Unmasked,
                               MaskingState::MaskedInterruptible}));
  seen.clear();
  (void)uninterruptibleMask_<IO>(act)();
  EXPECT_EQ(seen, std::vector<MaskingState>(3, MaskingState::MaskedUninterruptible));
  EXPECT_EQ(getMaskingState(), MaskingState::Unmasked);
}

// In each row restored equals entry: restore goes back to the state the mask was entered in, not
// to unmasked. The body is never masked less than on entry, so a plain mask under an
// uninterruptible one stays uninterruptible.
TEST(IOContext, MaskTable) {
  using MS = MaskingState;
  struct Case {
    bool uninterruptible;
    MS entry, body, restored;
  };
  const Case cases[] = {
      {false, MS::Unmasked, MS::MaskedInterruptible, MS::Unmasked},
      {false, MS::MaskedInterruptible, MS::MaskedInterruptible, MS::MaskedInterruptible},
      {false, MS::MaskedUninterruptible, MS::MaskedUninterruptible, MS::MaskedUninterruptible},
      {true, MS::Unmasked, MS::MaskedUninterruptible, MS::Unmasked},
      {true, MS::MaskedInterruptible, MS::MaskedUninterruptible, MS::MaskedInterruptible},
      {true, MS::MaskedUninterruptible, MS::MaskedUninterruptible, MS::MaskedUninterruptible},
  };
  for (const Case& c : cases) {
    MS body{}, restored{};
    auto bodyFn = [&](auto restore) {
      body = getMaskingState();
      restore([&] { restored = getMaskingState(); })();
    };
    // The two masks may give different closure types; std::function gives both arms of the
    // conditional one type.
    auto act = c.uninterruptible ? std::function<void()>(MonadMask<IO>::uninterruptibleMask(bodyFn))
                                 : std::function<void()>(MonadMask<IO>::mask(bodyFn));
    // The action is built outside the entry state and run inside it, so the state to restore has
    // to be read on running, not on building.
    Kern::Conc::detail::runIn(c.entry, [&] { act(); });
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(restored, c.restored);
  }
}

TEST(IOContext, CatchFamilyPassesWhatItDoesNotTake) {
  // try at one type lets another through unchanged
  auto t = try_<IO, Boom>([]() -> int { throw Other(); });
  EXPECT_EQ(errorText(t), "other");
  auto t2 = try_<IO, Boom>([]() -> int { throw Boom(4); })();
  ASSERT_TRUE(t2.isLeft());
  EXPECT_EQ(t2.fromLeft().n, 4);
  EXPECT_EQ((try_<IO, Boom>([] { return 3; })().fromRight()), 3);

  // catchIf with a false predicate raises that very exception again
  auto ci = catchIf<IO, std::exception>([](const std::exception&) { return false; },
                                        []() -> int { throw Boom(9); }, [](const std::exception&) { return 0; });
  // The outer try catches at Boom, so it gives a left value only if ci lets out a Boom, although
  // ci itself caught at std::exception.
  auto seen = try_<IO, Boom>(ci)();
  ASSERT_TRUE(seen.isLeft());
  EXPECT_EQ(seen.fromLeft().n, 9);  // not cut down to std::exception

  // The selector both decides and extracts: 8 is above 5, so the handler gets 8 and gives 80. In
  // the tryJust below, 2 selects nothing and the Boom goes on.
  auto cj = catchJust<IO, Boom>([](const Boom& b) { return b.n > 5 ? std::optional<int>(b.n) : std::nullopt; },
                                []() -> int { throw Boom(8); }, [](int n) { return n * 10; });
  EXPECT_EQ(cj(), 80);
  auto tj = tryJust<IO, Boom>([](const Boom& b) { return b.n > 5 ? std::optional<int>(b.n) : std::nullopt; },
                              []() -> int { throw Boom(2); });
  EXPECT_EQ(errorText(tj), "boom");

  EXPECT_EQ(handleIOError<IO>([](const Kern::IOError& e) { return e.description(); },
                              []() -> std::string { throw Kern::userError("gone"); })(),
            "gone");
}

TEST(IOContext, CatchesTriesHandlersInOrder) {
  // The second handler would match Boom too, so "first" shows that the earlier match wins; Other
  // passes the first handler and reaches the second.
  auto act = [](auto thrown) {
    return catches<IO>([thrown]() -> std::string { throw thrown; },
                       handler<Boom>([](const Boom&) { return std::string("first"); }),
                       handler<std::exception>([](const std::exception&) { return std::string("second"); }));
  };
  EXPECT_EQ(act(Boom(1))(), "first");
  EXPECT_EQ(act(Other())(), "second");
  auto none = catches<IO>([]() -> int { throw Other(); }, handler<Boom>([](const Boom&) { return 0; }));
  EXPECT_EQ(errorText(none), "other");
  // Mapping a handler changes what it answers, not what it catches: 6 becomes 7.
  auto mapped = catches<IO>([]() -> int { throw Boom(6); },
                            fmap<IO>([](int n) { return n + 1; }, handler<Boom>([](const Boom& b) { return b.n; })));
  EXPECT_EQ(mapped(), 7);
}

TEST(IOContext, FinallyOnErrorAndBracketOnError) {
  // Expected run counts per row: finally's action runs either way, the other three only when the
  // body raises.
  struct Case {
    bool raises;
    int finallyRuns, onErrorRuns, bracketOnErrorRuns, onExceptionRuns;
  };
  for (const Case& c : {Case{false, 1, 0, 0, 0}, Case{true, 1, 1, 1, 1}}) {
    int f = 0, oe = 0, boe = 0, ox = 0;
    auto body = [&] {
      if (c.raises) throw Boom(1);
      return 5;
    };
    // When act raises, the comparison is skipped and errorText takes the Boom, so the counters
    // below are still checked.
    auto run = [](auto act) { return errorText([&] { EXPECT_EQ(act(), 5); }); };
    run(finally<IO>(body, [&] { ++f; }));
    run(onError<IO>(body, [&] { ++oe; }));
    run(bracketOnError<IO>([] { return 0; }, [&](int) { ++boe; }, [&](int) { return body(); }));
    run(onException<IO>(body, [&] { ++ox; }));
    EXPECT_EQ(f, c.finallyRuns);
    EXPECT_EQ(oe, c.onErrorRuns);
    EXPECT_EQ(boe, c.bracketOnErrorRuns);
    EXPECT_EQ(ox, c.onExceptionRuns);
  }
  // the second action's exception replaces the first
  EXPECT_EQ(errorText(onException<IO>([]() -> int { throw Boom(1); }, [] { throw Other(); })), "other");
}

// The resource lives inside the bracket: a use (or a body) that answers
// with a reference into it gives its value, read before release.
TEST(IOContext, TheBracketFamilyReturnsValues) {
  using Strings = std::vector<std::string>;
  const auto acquire = [] { return Strings(32, std::string(100, 'r')); };
  // Overwrites the resource at release. If the bracket kept use's reference instead of a value,
  // the caller would see x's, or a string already destroyed, in place of r's.
  const auto clobber = [](const Strings& v) { const_cast<Strings&>(v).assign(32, std::string(100, 'x')); };
  // The return type is written out because a lambda's deduced type would drop the reference, and
  // the test needs use to answer with one.
  const auto first = [](const Strings& v) -> const std::string& { return v.front(); };
  const std::string r(100, 'r');
  auto b = bracket<IO>(acquire, clobber, first);
  static_assert(std::is_same_v<decltype(b()), std::string>);
  EXPECT_EQ(b(), r);
  auto boe = bracketOnError<IO>(acquire, clobber, first);
  static_assert(std::is_same_v<decltype(boe()), std::string>);
  EXPECT_EQ(boe(), r);
  // This release overwrites nothing; the string must still outlive the resource, which ends with
  // the bracket. The exit case carries the value type too, not a reference.
  auto gb = generalBracket<IO>(acquire, [](const Strings&, const ExitCase<std::string>&) { return true; }, first);
  static_assert(std::is_same_v<decltype(gb()), std::pair<std::string, bool>>);
  EXPECT_EQ(gb().first, r);
  bool flag = true;
  const auto flagRef = [&]() -> bool& { return flag; };
  // fin() has to give true, the value before the finaliser cleared flag. That run leaves flag
  // false, which is why oe() below gives false.
  auto fin = finally<IO>(flagRef, [&] { flag = false; });
  static_assert(std::is_same_v<decltype(fin()), bool>);
  EXPECT_TRUE(fin());
  auto oe = onError<IO>(flagRef, [] {});
  static_assert(std::is_same_v<decltype(oe()), bool>);
  EXPECT_FALSE(oe());
}

TEST(ExitCaseText, FormsAtEachPrecedence) {
  // At precedence 11 a form with an argument is put in parentheses, at 0 it isn't. Abort has no
  // argument and stays bare, and -5 gets its own pair.
  EXPECT_EQ(KernTest::showAt(11, ExitCase<int>::success(5)), "(ExitCaseSuccess 5)");
  EXPECT_EQ(KernTest::showAt(0, ExitCase<int>::success(5)), "ExitCaseSuccess 5");
  EXPECT_EQ(KernTest::showAt(11, ExitCase<int>::success(-5)), "(ExitCaseSuccess (-5))");
  EXPECT_EQ(KernTest::showAt(11, ExitCase<int>::abort()), "ExitCaseAbort");
  EXPECT_EQ(KernTest::showAt(0, ExitCase<int>::exception(toException(Kern::ErrorCall("x")))), "ExitCaseException x");
  std::ostringstream os;
  os << ExitCase<int>::success(5);
  EXPECT_EQ(os.str(), "ExitCaseSuccess 5");
}

TEST(PlainContexts, OptionalAndListDropTheException) {
  // Neither context has room for a reason: the action gives an empty optional or an empty list and
  // raises nothing.
  EXPECT_EQ((throwM<Kern::MaybeF, int>(Boom(1))()), std::nullopt);
  EXPECT_TRUE((throwM<Kern::VectorF, int>(Boom(1))().empty()));
}

// The shape of a local state thread's tag.
template <class S>
struct LocalThread {
  using state_type = S;
  // The flag counts, not just the presence of state_type: with false, as in NotAThread,
  // HasMonadThrow does not hold.
  static constexpr bool prim_base = true;
};
struct NotAThread {
  using state_type = int;
  static constexpr bool prim_base = false;
};

TEST(PlainContexts, LocalStateRaisesWhenTheActionRuns) {
  using St = LocalThread<struct Tag>;
  static_assert(HasMonadThrow<St> && !HasMonadCatch<St> && !HasMonadThrow<NotAThread>);
  auto typed = throwM<St, int>(Boom(3));  // building raises nothing
  // The inner handler checks n and rethrows, so that EXPECT_THROW still sees a Boom leave the
  // block.
  EXPECT_THROW(
      {
        try {
          (void)typed();
        } catch (const Boom& b) {
          EXPECT_EQ(b.n, 3);
          throw;
        }
      },
      Boom);
  // A wrapped exception is raised as the very exception it holds.
  AnyException p = toException(Other());
  try {
    (void)throwM<St, std::string>(p)();
    ADD_FAILURE() << "no exception";
  } catch (...) {
    // Equal exception pointers mean the same exception object, so p was not wrapped a second time.
    EXPECT_EQ(std::current_exception(), p);
  }
}

TEST(PlainContexts, EitherHoldsTheExceptionAndCatchesByType) {
  using Ex = EitherEx;
  using Out = Either<AnyException, int>;
  auto thrown = throwM<Ex, int>(Boom(2));
  ASSERT_TRUE(thrown().isLeft());
  EXPECT_EQ(fromException<Boom>(thrown().fromLeft())->n, 2);
  auto other = catch_<Ex, Other>(thrown, [](const Other&) { return Out::right(0); })();
  EXPECT_TRUE(other.isLeft());
  // thrown runs again here and must give the same exception as the run inside catch_, so it is not
  // made anew on each run.
  EXPECT_EQ(other.fromLeft(), thrown().fromLeft());  // the same left value
  EXPECT_EQ((catch_<Ex, Boom>(thrown, [](const Boom& b) { return Out::right(b.n); })().fromRight()), 2);
  bool identity = false;
  (void)MonadMask<Ex>::uninterruptibleMask([&](auto restore) {
    auto a = [] { return Out::right(1); };
    // This context has no masking state to change, so restore hands back an action of the very
    // type it was given, with no wrapper.
    identity = std::is_same_v<decltype(restore(a)), decltype(a)>;
    return restore(a)();
  })();
  EXPECT_TRUE(identity);
}

TEST(PlainContexts, EitherBracketReleaseLeftWins) {
  using Ex = EitherEx;
  using Out = Either<AnyException, int>;
  auto left = [](const char* m) { return Out::left(toException(Kern::ErrorCall(m))); };
  // Acquire gives 1, use 2 and release 3, hence "2,3". A failed acquire leaves released empty
  // because release does not run. Where use and release both fail, release's left is the result,
  // though release was told of use's. A left here is an exception, so the exit case is
  // ExitCaseException, not ExitCaseAbort.
  struct Case {
    bool acqFails, useFails, relFails;
    std::string result;  // the message of the left value, or the pair
    std::string released;
  };
  const Case cases[] = {
      {true, false, false, "acq", ""},
      {false, true, false, "use", "ExitCaseException use"},
      {false, true, true, "rel", "ExitCaseException use"},
      {false, false, true, "rel", "ExitCaseSuccess 2"},
      {false, false, false, "2,3", "ExitCaseSuccess 2"},
  };
  for (const Case& c : cases) {
    std::string released;
    auto act = generalBracket<Ex>([&] { return c.acqFails ? left("acq") : Out::right(1); },
                                  [&](int, const ExitCase<int>& ec) {
                                    released = KernTest::shown(ec);
                                    return c.relFails ? left("rel") : Out::right(3);
                                  },
                                  [&](int r) { return c.useFails ? left("use") : Out::right(r + 1); });
    auto v = act();
    std::string result = v.isLeft() ? Kern::describe(v.fromLeft())
                                    : std::to_string(v.fromRight().first) + "," + std::to_string(v.fromRight().second);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(released, c.released);
  }
}

TEST(Tables, SlotsReachTheContextsOperations) {
  // The mask table holds the catch table, which holds the throw table, so one value reaches the
  // operations of all three interfaces.
  constexpr auto t = monadMaskTable<IO>();
  auto act = t.generalBracket([] { return 1; }, [](int, const ExitCase<int>&) { return 2; }, [](int r) { return r; });
  EXPECT_EQ(act(), (std::pair<int, int>(1, 2)));
  EXPECT_EQ(errorText(t.monadCatch.monadThrow.throwM<int>(Boom(1))), "boom");
  static_assert(HasMonadMask<IO> && HasMonadMask<EitherEx> && !HasMonadCatch<Kern::MaybeF> &&
                HasMonadThrow<Kern::VectorF>);
  static_assert(HasMonadMask<Kern::Layers::ReaderT<int, Kern::Layers::StateT<int, IO>>>);
  static_assert(HasMonadThrow<Kern::Layers::ContT<int, IO>> && !HasMonadCatch<Kern::Layers::ContT<int, IO>>);
}

}  // namespace
