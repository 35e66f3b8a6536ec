// Commands and key maps: the step type CmdM that a line's editing is written
// in, key maps that answer a key with the next step, and the combinators.
//
// A CmdM over a context Ctx (the command context the loop runs commands in)
// and a result A is one of: GetKey (a key map of next steps), DoEffect (a
// display effect, then the next step), CmdM (an action in Ctx yielding the
// next step; called Act here, as the type owns the name) and Result. Steps
// are built on demand: a GetKey's continuation is made only when a key
// arrives, so a key map may name itself (bind it lazily, through a function).
//
// Operators: `+>` is bindKey, `>+>` is thenCmd, `>|>` is composeCmd.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Unicode.hpp>
#include <System/Console/Promptly/Key.hpp>
#include <System/Console/Promptly/LineState.hpp>

namespace System::Console::Promptly::Command {

using Key::Key;
using LineState::Graphemes;
using LineState::LineChars;

// What a key map answers for a key it knows: the payload and whether the key is used up. A key the
// map doesn't know gives no KeyConsumed at all, so "unknown" and "known but left pending" stay
// distinct.
template <class P>
struct KeyConsumed {
  bool consumed = true;  // Consumed, or NotConsumed: the key stays pending
  P payload;
  template <class F>
  [[nodiscard]] auto fmap(F&& f) const -> KeyConsumed<std::invoke_result_t<F, const P&>> {
    return {consumed, f(payload)};
  }
};
template <class P>
[[nodiscard]] KeyConsumed<P> Consumed(P p) {
  return {true, std::move(p)};
}
template <class P>
[[nodiscard]] KeyConsumed<P> NotConsumed(P p) {
  return {false, std::move(p)};
}

template <class P>
struct KeyMap {
  // An empty optional means the key isn't bound here, which lets choiceCmd go on to the next map.
  std::function<std::optional<KeyConsumed<P>>(const Key&)> lookupKM;
  template <class F>
  [[nodiscard]] auto fmap(F f) const -> KeyMap<std::invoke_result_t<F, const P&>> {
    using Q = std::invoke_result_t<F, const P&>;
    // The new map holds copies of the old lookup and of f, so it outlives both. f runs at each
    // successful lookup and not when the map is built; bindCmd and keyCommand rely on this to put
    // off building the next step. The consumed flag passes through unchanged.
    return {[look = lookupKM, f = std::move(f)](const Key& k) -> std::optional<KeyConsumed<Q>> {
      if (auto r = look(k)) return r->fmap(f);
      return std::nullopt;
    }};
  }
};

// A display request as plain data: a kind, and the payload fields, of which just the one belonging
// to the kind is filled. Read kind() first: lineChange() of another kind is an empty function, and
// calling it throws std::bad_function_call.
class Effect {
 public:
  enum class Kind : std::uint8_t { LineChange, PrintLines, ClearScreen, RingBell };
  using Redraw = std::function<LineChars(const Graphemes& prefix)>;
  // Takes a function rather than finished characters because the prefix is supplied only when the
  // line is drawn.
  [[nodiscard]] static Effect LineChange(Redraw f) { return Effect(Kind::LineChange, std::move(f), {}); }
  [[nodiscard]] static Effect PrintLines(std::vector<Kern::String> ls) {
    return Effect(Kind::PrintLines, {}, std::move(ls));
  }
  [[nodiscard]] static Effect ClearScreen() { return Effect(Kind::ClearScreen, {}, {}); }
  [[nodiscard]] static Effect RingBell() { return Effect(Kind::RingBell, {}, {}); }
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const Redraw& lineChange() const noexcept { return redraw_; }
  [[nodiscard]] const std::vector<Kern::String>& printLines() const noexcept { return lines_; }

 private:
  Effect(Kind k, Redraw r, std::vector<Kern::String> ls) : kind_(k), redraw_(std::move(r)), lines_(std::move(ls)) {}
  Kind kind_;
  Redraw redraw_;
  std::vector<Kern::String> lines_;
};

// An immutable handle on a shared node: copying a step copies one pointer, and the same step can
// be the continuation of several keys, as the paging code does with its final step.
template <class Ctx, class A>
class CmdM {
 public:
  enum class Kind : std::uint8_t { GetKey, DoEffect, Act, Result };
  using Action = std::function<CmdM(Ctx&)>;

  [[nodiscard]] static CmdM GetKey(KeyMap<CmdM> km) { return CmdM(std::make_shared<Node>(Node{Kind::GetKey, std::move(km), {}, {}, {}, {}})); }
  [[nodiscard]] static CmdM DoEffect(Effect e, CmdM next) {
    return CmdM(std::make_shared<Node>(Node{Kind::DoEffect, {}, std::move(e), std::move(next.n_), {}, {}}));
  }
  [[nodiscard]] static CmdM Act(Action act) {
    return CmdM(std::make_shared<Node>(Node{Kind::Act, {}, {}, {}, std::move(act), {}}));
  }
  [[nodiscard]] static CmdM Result(A x) {
    return CmdM(std::make_shared<Node>(Node{Kind::Result, {}, {}, {}, {}, std::move(x)}));
  }

  [[nodiscard]] Kind kind() const noexcept { return n_->kind; }
  [[nodiscard]] const KeyMap<CmdM>& keyMap() const { return n_->km; }
  // Like value(), this dereferences an optional without a check, so it is valid only when kind()
  // is DoEffect; value() likewise needs Result.
  [[nodiscard]] const Effect& effect() const { return *n_->effect; }
  [[nodiscard]] CmdM next() const { return CmdM(n_->next); }
  [[nodiscard]] const Action& action() const { return n_->act; }
  [[nodiscard]] const A& value() const { return *n_->value; }

 private:
  struct Node {
    Kind kind;
    KeyMap<CmdM> km;
    std::optional<Effect> effect;
    // Held as a node pointer because CmdM is still incomplete inside its own definition. Set for
    // DoEffect alone; in the other kinds next() would wrap a null pointer.
    std::shared_ptr<const Node> next;
    Action act;
    std::optional<A> value;
  };
  explicit CmdM(std::shared_ptr<const Node> n) : n_(std::move(n)) {}
  std::shared_ptr<const Node> n_;
};

template <class Ctx, class A>
[[nodiscard]] CmdM<Ctx, A> pure(A x) {
  return CmdM<Ctx, A>::Result(std::move(x));
}

// Sequencing: m, then k of its result.
template <class Ctx, class A, class K>
[[nodiscard]] auto bindCmd(const CmdM<Ctx, A>& m, K k) -> std::invoke_result_t<K, const A&> {
  using Out = std::invoke_result_t<K, const A&>;
  using M = CmdM<Ctx, A>;
  // Replaces the Result at the end of m by the step k makes from it. GetKey and Act put the work
  // off until the key or the context arrives, but Result and DoEffect are handled at once: binding
  // k to setState(s) calls k(s) during this call and gives the LineChange effect followed by k(s).
  // A command that calls itself therefore needs a GetKey or an Act on the way, or building it
  // never ends.
  switch (m.kind()) {
    case M::Kind::Result:
      return k(m.value());
    case M::Kind::GetKey:
      return Out::GetKey(m.keyMap().fmap([k](const M& step) { return bindCmd(step, k); }));
    case M::Kind::DoEffect:
      return Out::DoEffect(m.effect(), bindCmd(m.next(), std::move(k)));
    case M::Kind::Act:
      // k is copied, not moved, since an action may be run more than once and must find k intact
      // each time.
      return Out::Act([act = m.action(), k](Ctx& c) { return bindCmd(act(c), k); });
  }
  return k(m.value());
}

// An action of the context as a step.
template <class Ctx, class F>
[[nodiscard]] auto liftAct(F f) {
  using A = std::invoke_result_t<F, Ctx&>;
  // f runs each time the step is performed, not when it is built, so it sees the context as it is
  // then. Its result is stored in a Result, so f can't return void.
  return CmdM<Ctx, A>::Act([f = std::move(f)](Ctx& c) { return CmdM<Ctx, A>::Result(f(c)); });
}

template <class Ctx, class S, class T>
using Command = std::function<CmdM<Ctx, T>(const S&)>;
// The payload is a function of the state, so one key map can be built once and used with whatever
// state is current when keyCommand is called.
template <class Ctx, class S, class T>
using KeyCommand = KeyMap<Command<Ctx, S, T>>;

// `+>`: exactly that key.
template <class P>
[[nodiscard]] KeyMap<P> bindKey(Key k, P c) {
  return {[k, c = std::move(c)](const Key& x) -> std::optional<KeyConsumed<P>> {
    // c is copied out, since the same map can be looked up again.
    if (x == k) return Consumed(c);
    return std::nullopt;
  }};
}

// A key with no modifier and a printable character.
template <class F>
[[nodiscard]] auto useChar(F f) -> KeyMap<std::invoke_result_t<F, Kern::Char>> {
  using P = std::invoke_result_t<F, Kern::Char>;
  return {[f = std::move(f)](const Key& k) -> std::optional<KeyConsumed<P>> {
    // The modifier test keeps a character typed with a modifier from being taken as text, and the
    // kind is tested before the character value is read.
    if (k.modifier == System::Console::Promptly::Key::noModifier && k.baseKey.kind() == System::Console::Promptly::Key::BaseKey::Kind::KeyChar &&
        Kern::isPrint(k.baseKey.keyCharValue()))
      return Consumed(f(k.baseKey.keyCharValue()));
    return std::nullopt;
  }};
}

template <class P>
[[nodiscard]] KeyMap<P> withoutConsuming(P c) {
  // Answers every key, so in a choice it belongs last: maps after it are never reached.
  return {[c = std::move(c)](const Key&) -> std::optional<KeyConsumed<P>> { return NotConsumed(c); }};
}

template <class P>
[[nodiscard]] KeyMap<P> choiceCmd(std::vector<KeyMap<P>> maps) {
  return {[maps = std::move(maps)](const Key& k) -> std::optional<KeyConsumed<P>> {
    // The first map that knows the key wins, so earlier maps shadow later ones. A NotConsumed
    // answer counts as a hit too and ends the search. An empty list knows no key.
    for (const KeyMap<P>& m : maps)
      if (auto r = m.lookupKM(k)) return r;
    return std::nullopt;
  }};
}

template <class Ctx, class S, class T>
[[nodiscard]] CmdM<Ctx, T> keyCommand(const KeyCommand<Ctx, S, T>& kc, const S& s) {
  // The state is copied into the map, because the key arrives after this call has returned. The
  // command f itself is called only for the key found.
  return CmdM<Ctx, T>::GetKey(kc.fmap([s](const Command<Ctx, S, T>& f) { return f(s); }));
}

template <class Ctx, class S, class T>
[[nodiscard]] Command<Ctx, S, T> keyChoiceCmd(std::vector<KeyCommand<Ctx, S, T>> kcs) {
  // The maps are joined once, here; each call of the command only adds its state.
  return [kc = choiceCmd(std::move(kcs))](const S& s) { return keyCommand(kc, s); };
}

template <class Ctx, class A>
[[nodiscard]] CmdM<Ctx, A> keyChoiceCmdM(std::vector<KeyMap<CmdM<Ctx, A>>> maps) {
  return CmdM<Ctx, A>::GetKey(choiceCmd(std::move(maps)));
}

// The bound key's command, or the state unchanged with the key left pending.
template <class Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> try_(const KeyCommand<Ctx, S, S>& kc, const S& s) {
  Command<Ctx, S, S> stay = [](const S& x) { return CmdM<Ctx, S>::Result(x); };
  // The fallback comes second so that the bound keys are tried first. With kc bound to Tab and the
  // key x arriving, kc has no answer, the fallback yields s unchanged, and x is still pending for
  // whatever reads keys next.
  return keyCommand(choiceCmd<Command<Ctx, S, S>>({kc, withoutConsuming(stay)}), s);
}

// `>|>`
template <class Ctx, class S, class T, class U>
[[nodiscard]] Command<Ctx, S, U> composeCmd(Command<Ctx, S, T> f, Command<Ctx, T, U> g) {
  // The state T that f ends with is the one g starts from; g isn't called before f has reached its
  // Result.
  return [f = std::move(f), g = std::move(g)](const S& s) { return bindCmd(f(s), g); };
}
// `>+>`
template <class Ctx, class S, class T, class U>
[[nodiscard]] KeyCommand<Ctx, S, U> thenCmd(const KeyCommand<Ctx, S, T>& kc, Command<Ctx, T, U> g) {
  // Only the payload changes, so a key that kc leaves pending is still pending after g is added.
  return kc.fmap([g = std::move(g)](const Command<Ctx, S, T>& f) { return composeCmd(f, g); });
}
template <class Ctx, class S, class T, class U>
[[nodiscard]] KeyCommand<Ctx, S, U> doBefore(Command<Ctx, S, T> b, const KeyCommand<Ctx, T, U>& kc) {
  // The key is matched first and b runs after it, ahead of the key's own command. A key that kc
  // doesn't know therefore never runs b.
  return kc.fmap([b = std::move(b)](const Command<Ctx, T, U>& f) { return composeCmd(b, f); });
}

// ---- commands ------------------------------------------------------------

template <class Ctx, class S>
[[nodiscard]] CmdM<Ctx, std::optional<Kern::String>> finish(const S& s) {
  return CmdM<Ctx, std::optional<Kern::String>>::Result(LineState::toResult(s));
}
template <class Ctx, class T>
[[nodiscard]] CmdM<Ctx, std::optional<T>> failCmd() {
  return CmdM<Ctx, std::optional<T>>::Result(std::nullopt);
}
template <class Ctx>
[[nodiscard]] CmdM<Ctx, std::monostate> effect(Effect e) {
  return CmdM<Ctx, std::monostate>::DoEffect(std::move(e), CmdM<Ctx, std::monostate>::Result({}));
}
template <class Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> setState(const S& s) {
  // s is captured by value, as the drawing happens later than this call. The same s is then the
  // result, so what is shown and what the next command receives agree.
  return CmdM<Ctx, S>::DoEffect(Effect::LineChange([s](const Graphemes& p) { return LineState::lineChars(p, s); }),
                                CmdM<Ctx, S>::Result(s));
}
template <class Ctx, class S, class F>
[[nodiscard]] CmdM<Ctx, S> change(F&& f, const S& s) {
  // f is applied at once, while the step is being built; use simpleCommand when the change needs
  // the context.
  return setState<Ctx, S>(f(s));
}
template <class Ctx, class S, class F>
[[nodiscard]] KeyCommand<Ctx, S, S> changeFromChar(F f) {
  return useChar([f = std::move(f)](Kern::Char c) -> Command<Ctx, S, S> {
    // Two stages: c is fixed when the key is looked up, s when the resulting command is called.
    return [f, c](const S& s) { return setState<Ctx, S>(f(c, s)); };
  });
}
template <class Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> clearScreenCmd(const S& s) {
  return CmdM<Ctx, S>::DoEffect(Effect::ClearScreen(), CmdM<Ctx, S>::Result(s));
}
// f(ctx, s) gives an effect (the state stays) or a new state (drawn).
template <class Ctx, class S>
using EffectOrState = std::variant<Effect, S>;
template <class Ctx, class S, class F>
[[nodiscard]] CmdM<Ctx, S> simpleCommand(F f, const S& s) {
  // An Act, because f needs the context, which is there only when the step is performed.
  return CmdM<Ctx, S>::Act([f = std::move(f), s](Ctx& c) {
    EffectOrState<Ctx, S> r = f(c, s);
    // With an effect, the old s goes on and no LineChange is issued; only a new state is drawn
    // through setState.
    if (auto* e = std::get_if<Effect>(&r)) return CmdM<Ctx, S>::DoEffect(*e, CmdM<Ctx, S>::Result(s));
    return setState<Ctx, S>(std::get<S>(r));
  });
}

}  // namespace System::Console::Promptly::Command
