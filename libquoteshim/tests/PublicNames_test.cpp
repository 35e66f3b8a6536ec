// The public module gives the names it exports: a using-declaration below
// fails to compile when the module stops exporting the name.
#include <Family/quoteshim.hpp>

#include <gtest/gtest.h>

namespace face {
namespace C = Language::Lumen::TH::Syntax::Compat;
using C::bindSplice;
using C::bindSplice_;
using C::examineSplice;
using C::expToSplice;
using C::fromCode;
using C::hoistSplice;
using C::IsCode;
using C::joinSplice;
using C::liftQuote;
using C::liftSplice;
using C::liftStringQuote;
using C::liftTypedFromUntypedSplice;
using C::liftTypedQuote;
using C::QTQ;
using C::QuasiQTQ;
using C::QuoteToQuasi;
using C::QuoteToQuasiF;
using C::refusalPrefix;
using C::toCode;
using C::unQTQ;
using C::unsafeQToQuote;
using C::unsafeSpliceCoerce;
using C::unsafeTExpCoerceQuote;
using C::unTypeQQuote;
using C::unTypeSplice;
}  // namespace face

namespace {

TEST(PublicNames, TheRefusalPrefix) {
  EXPECT_EQ(Language::Lumen::TH::Syntax::Compat::refusalPrefix, "`unsafeQToQuote` does not support code that uses ");
}

}  // namespace
