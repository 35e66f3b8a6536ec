// Short names for the trees the tests build.
#pragma once

#include <Language/Lumen/TH/Datatype.hpp>

namespace ReifierTest {

namespace S = Language::Lumen::TH::Syntax;
using S::Name;
using S::Type;

inline Name n(const char* s) { return S::mkName(s); }
inline Type v(const char* s) { return S::VarT{n(s)}; }
inline Type c(const char* s) { return S::ConT{n(s)}; }
inline Type app(Type f, Type x) { return S::AppT{std::move(f), std::move(x)}; }

}  // namespace ReifierTest
