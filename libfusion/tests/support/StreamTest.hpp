// Fixtures for the stream tests: scripted input streams that log their
// steps, a consumer that records the outcomes of a stream step by step, and
// elements that fail when they are read.
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Stream/Monadic.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace StreamTest {

namespace SM = Data::Stream::Monadic;
using SM::Int;
using IO = Control::Monad::Primitive::IO;
using Box = SM::BoxF;
using Log = std::vector<std::string>;

// One scripted outcome: an element, a skip, or the end.
struct Out {
  enum Kind { Y, S, D } kind;
  Int value = 0;
};
inline Out Y(Int v) { return {Out::Y, v}; }
inline const Out S{Out::S};
inline const Out D{Out::D};

// A stream of M stepping through the script; step i logs "<name><i>".
// Past the script's end it reports Done.
template <class M = IO>
auto scripted(std::vector<Out> script, std::shared_ptr<Log> log = nullptr, std::string name = "s") {
  using St = std::size_t;
  using Step = SM::Step<Int, St>;
  auto sc = std::make_shared<const std::vector<Out>>(std::move(script));
  return SM::makeStream<M>(
      [sc, log, name](const St& i) {
        if (log) log->push_back(name + std::to_string(i));
        if (i >= sc->size() || (*sc)[i].kind == Out::D) return SM::ret<M>(Step(SM::Done{}));
        if ((*sc)[i].kind == Out::S) return SM::ret<M>(Step(SM::Skip<St>{i + 1}));
        return SM::ret<M>(Step(SM::Yield<Int, St>{(*sc)[i].value, i + 1}));
      },
      St{0});
}

// The stream 1, 2, ..., n in the direct context M.
template <class M = IO>
auto upTo(Int n, std::shared_ptr<Log> log = nullptr, std::string name = "s") {
  std::vector<Out> script;
  for (Int i = 1; i <= n; ++i) script.push_back(Y(i));
  return scripted<M>(std::move(script), std::move(log), std::move(name));
}

template <class T>
std::string text(const T& x) {
  if constexpr (Kern::IsLazy<T>::value)
    return text(x.value());
  else
    return KernTest::shown(x);
}

// The outcomes of stepping s from its initial state: "Y <element>", "S",
// "D", at most limit steps. show = false records yields as "Y" alone, so
// that elements are never read.
template <class Str>
std::vector<std::string> trace(const Str& s, bool show = true, int limit = 64) {
  using M = typename Str::monad_type;
  std::vector<std::string> out;
  std::optional<typename Str::state_type> st(std::in_place, s.state);
  for (int n = 0; n < limit; ++n) {
    auto a = s.step(*st);
    auto& o = SM::Context<M>::get(a);
    if (o.isDone()) {
      out.push_back("D");
      return out;
    }
    if (o.isSkip()) {
      out.push_back("S");
      st.emplace(std::move(o.skip().state));
      continue;
    }
    out.push_back(show ? "Y " + text(o.yield().element) : "Y");
    st.emplace(std::move(o.yield().state));
  }
  out.push_back("...");
  return out;
}

// The elements a consumer (toList) reads, and those that stepping gives
// (the trace without its skips).
template <class Str>
std::vector<std::string> consumed(const Str& s) {
  std::vector<std::string> out;
  for (const auto& x : SM::toList(s)) out.push_back("Y " + text(x));
  out.push_back("D");
  return out;
}
template <class Str>
std::vector<std::string> stepped(const Str& s) {
  std::vector<std::string> out;
  for (std::string& t : trace(s, true, 1000))
    if (t != "S") out.push_back(std::move(t));
  return out;
}

// The elements of a pure or direct stream, read.
template <class Str>
auto elems(const Str& s) {
  std::vector<Kern::Forced<SM::ElemOf<Str>>> out;
  for (const auto& x : s) out.push_back(Kern::whnf(x));
  return out;
}

inline std::vector<std::string> strings(std::initializer_list<const char*> xs) { return {xs.begin(), xs.end()}; }

// A deferred value that fails with "bottom" when it is read.
template <class T>
Kern::Lazy<T> bottom(std::string what = "bottom") {
  return Kern::Lazy<T>::failing(Kern::ErrorCall(std::move(what)));
}

inline Kern::CallStack callerChain() {
  return {Kern::CallSite{"caller", Kern::SrcLoc{"app", "Main", "app/Main", 1, 2, 1, 8}}};
}

}  // namespace StreamTest
