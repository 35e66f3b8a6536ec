/*
 * Checks that EnvT can be taken apart, mapped, rebuilt and described through the generic Data
 * interface, and that its type representation shows and compares properly. A value is treated as a
 * constructor with two children, the environment and then the inner value, and small function
 * objects act on them by type. Some cases use fields that throw when forced, to show that
 * descriptions come from the type alone. The rest pin the failures: an index past the last child,
 * a constructor that cannot be built, and a cast to the wrong type.
 */
#include <Control/Comonad/Trans/Env/Data.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace E = Control::Comonad::Trans::Env;
namespace D = Data::Data;
using V = E::EnvT<int, Kern::VectorF, int>;
using Ints = std::vector<int>;

// The children's text forms, in order.
struct Shown {
  // A template because the children differ in type, here an int and a vector; both come out as
  // strings so that they fit in one list.
  template <class X>
  std::string operator()(const X& x) const {
    return KernTest::shown(x);
  }
};

// Builds a value from a constructor, each child a default one.
struct Defaults {
  // Carries the partly applied constructor between steps: a function that awaits the next child,
  // and at the end the finished value.
  template <class F>
  struct Id {
    F v;
  };
  // Feeds one child to the function held in c. The type_identity names the child's type without
  // needing a value, and B{} makes one, 0 for an int and an empty vector for Ints.
  template <class C, class B>
  auto operator()(C c, std::type_identity<B>) const {
    return Id<decltype(c.v(B{}))>{c.v(B{})};
  }
};

TEST(EnvTData, ChildrenAreTheEnvironmentThenTheInnerValue) {
  const V v{Kern::Lazy<int>(1), Kern::Lazy<Ints>(Ints{2})};
  EXPECT_EQ(D::gmapQ<std::string>(Shown{}, v), (std::vector<std::string>{"1", "[2]"}));
  EXPECT_EQ(D::gmapQi<std::string>(1, Shown{}, v), "[2]");
  // The children have indices 0 and 1, so 2 is past the end and must fail rather than read on.
  EXPECT_EQ(KernTest::errorText([&] { (void)D::gmapQi<std::string>(2, Shown{}, v); }), "Maybe.fromJust: Nothing");
  // One overload per child type lets a single object change both: the environment 1 becomes 11 and
  // the inner {2} becomes {2, 0}.
  struct Bump {
    int operator()(int x) const { return x + 10; }
    Ints operator()(Ints xs) const {
      xs.push_back(0);
      return xs;
    }
  };
  const V t = D::gmapT(Bump{}, v);
  EXPECT_EQ(E::ask(t), 11);
  EXPECT_EQ(E::lowerEnvT(t), (Ints{2, 0}));
}

TEST(EnvTData, DescriptionsLookAtNoValue) {
  // Both fields throw when forced, so each check below holds only if it reads neither.
  const V bottom{Kern::Lazy<int>::failing(std::runtime_error("env")),
                 Kern::Lazy<Ints>::failing(std::runtime_error("w"))};
  EXPECT_EQ(D::showConstr(D::toConstr(bottom)), "EnvT");
  EXPECT_EQ(D::dataTypeOf(bottom).name, "Control.Comonad.Trans.Env.EnvT");
  EXPECT_EQ(D::constrFixity(D::toConstr(bottom)), D::Fixity::Prefix);
  EXPECT_TRUE(D::constrFields(D::toConstr(bottom)).empty());
}

TEST(EnvTData, UnfoldBuildsTheFirstConstructorAndRefusesOthersWithTheCallSite) {
  // Starts the unfold by wrapping the bare constructor function in the same Id that Defaults takes
  // and returns.
  auto z = [](auto g) { return Defaults::Id<decltype(g)>{g}; };
  const auto built = D::gunfold<V>(Defaults{}, z, D::toConstr(V{Kern::Lazy<int>(0), Kern::Lazy<Ints>(Ints{})})).v;
  EXPECT_EQ(E::ask(built), 0);
  // A separate type with two constructors is needed because EnvT has one. Index 2 picks B, as
  // constructors are counted from 1.
  const D::DataType other =
      D::mkDataType("T", {D::mkConstr("A", {}, D::Fixity::Prefix), D::mkConstr("B", {}, D::Fixity::Prefix)});
  try {
    (void)D::gunfold<V>(Defaults{}, z, D::indexConstr(other, 2));
    FAIL() << "gunfold of a second constructor returned";
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "gunfold");
    // This must stop the test when there is no call stack, since the next line reads through the
    // optional.
    ASSERT_TRUE(e.callStack().has_value());
    const Kern::CallSite& site = e.callStack()->at(0);
    // The recorded site is part of the expected behaviour, so its function, module, file, line and
    // column must stay exactly as they are here.
    EXPECT_EQ(site.function, "error");
    EXPECT_EQ(site.loc.module, "Control.Comonad.Trans.Env");
    EXPECT_EQ(site.loc.file, "src/Control/Comonad/Trans/Env");
    EXPECT_EQ(site.loc.startLine, 124);
    EXPECT_EQ(site.loc.startCol, 14);
  }
}

TEST(EnvData, TypeRepresentationAndCastAtTheElement) {
  namespace KT = Kern::Type;
  using T = E::EnvT<std::int64_t, Kern::MaybeF, bool>;
  const KT::TypeRep t = KT::typeRep<T>();
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(t)), "EnvT Int Maybe Bool");
  // The constructor is shown without arguments, so its kind still lists all three: the environment
  // type, the functor and the element type.
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(KT::typeRepKind(KT::mkTrCon(E::envTTyCon(), {})))),
            "* -> (* -> *) -> * -> *");
  EXPECT_EQ(Kern::toUtf8(E::envTTyCon().module), "Control.Comonad.Trans.Env");
  // Changing only the functor, or below only the element type, must give a different
  // representation.
  EXPECT_FALSE((t == KT::typeRep<E::EnvT<std::int64_t, Kern::VectorF, bool>>()));
  EXPECT_FALSE((t == KT::typeRep<E::EnvT<std::int64_t, Kern::MaybeF, std::int64_t>>()));
  // The cast gives f's result at the element type when that is what is asked for.
  const auto sized = [](auto a) { return sizeof(typename decltype(a)::type); };
  // sized is called with a holder for the element type int, and its result is a std::size_t as
  // asked, so the cast yields sizeof(int).
  EXPECT_EQ((D::dataCast1<V, std::size_t>(sized)), std::optional<std::size_t>(sizeof(int)));
  const auto listOf = [](auto a) { return std::vector<typename decltype(a)::type>{}; };
  EXPECT_EQ((D::dataCast1<V, std::vector<int>>(listOf)), std::optional<std::vector<int>>(std::vector<int>{}));
  // listOf still gives a vector of int, which is not the vector of char asked for, so the answer
  // is empty and nothing is converted.
  EXPECT_FALSE((D::dataCast1<V, std::vector<char>>(listOf)));
  EXPECT_FALSE((D::dataCast2<V, std::size_t>(sized)));
}

}  // namespace
