// Reading a class template with >>: with its reader header the program
// compiles; without it the static_assert names the header. READER_CASE picks
// the type, WITH_HEADER includes the header.
#include <Data/Array/Base.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>
#include <Data/Functor/These.hpp>
#include <Data/Primitive/Array.hpp>
#include <Data/These.hpp>
#include <Data/Zip.hpp>
#include <Kern/Either.hpp>
#include <Kern/NonEmpty.hpp>

#include <istream>
#include <string>

#if WITH_HEADER
#include <Data/Array/Base/Read.hpp>
#include <Data/Bifunctor/Read.hpp>
#include <Data/HashMap/Read.hpp>
#include <Data/HashSet/Read.hpp>
#include <Data/Functor/These/Read.hpp>
#include <Data/Primitive/Array/Read.hpp>
#include <Data/These/Read.hpp>
#include <Data/Zip/Read.hpp>
#include <Kern/ReadFace.hpp>
#endif

#if READER_CASE == 1
using T = Data::HashMap::Strict::HashMap<std::string, double>;
#elif READER_CASE == 2
using T = Data::HashSet::HashSet<std::string>;
#elif READER_CASE == 3
using T = Data::Primitive::Array<int>;
#elif READER_CASE == 4
using T = Data::Array::Base::Array<int, double>;
#elif READER_CASE == 5
using T = Kern::Either<int, double>;
#elif READER_CASE == 6
using T = Kern::NonEmpty<int>;
#elif READER_CASE == 7
using T = Data::These::These<int, double>;
#elif READER_CASE == 8
using T = Data::Functor::These::These1<Kern::VectorF, Kern::MaybeF, int>;
#elif READER_CASE == 9
using T = Data::Bifunctor::Flip::Flip<Kern::Either2F, int, double>;
#elif READER_CASE == 10
using T = Data::Bifunctor::Product::Product<Kern::Pair2F, Kern::Either2F, int, double>;
#elif READER_CASE == 11
using T = Data::Zip::Zippy<Kern::VectorF, int>;
#endif

// Compiling this body is the whole check, and nothing has to call it. Because the function is not
// a template, its >> is instantiated for T as soon as the file is compiled, which is where the
// static_assert fires when the reader header is absent. READER_CASE must be 1 to 11, since any
// other value leaves T undeclared and the build fails for a different reason. An undefined
// WITH_HEADER counts as 0 in #if, so the reader headers are then left out.
void readOne(std::istream& is, T& x) { is >> x; }
