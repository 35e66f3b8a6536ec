// Choice, look-ahead, isolation and labels over the decoder engine; included
// by Data/Binary/Get/Internal.hpp.
#pragma once

#include <Data/Binary/Get/Internal.hpp>

namespace Data::Binary {
namespace detail {

// Clears a failure and makes the recorded input current again.
inline void restore(Cursor& c, const std::vector<Strict>& rec) {
  // The count of delivered bytes is left alone, so putting the bytes back also rewinds consumed():
  // with chunks of 4 and 6 recorded and 10 delivered, the joined chunk holds 10 and consumed() is
  // 0 again.
  c.stop = Cursor::Stop::None;
  c.message.clear();
  c.frame.reset();
  c.setInput(::Data::ByteString::concat(rec));
}

// Runs an inner action while recording every chunk delivered to it, so that
// its input can be restored: done(c, value, rec, out) when it succeeds,
// failed(c, rec, out) when it fails (the failure still in c).
template <class A, class B, class Done, class Failed>
struct RecordFrame final : Frame<B> {
  // Both continuations are held by value, because the frame outlives the call that created them.
  RecordFrame(Kern::Ref<const Frame<A>> i, std::vector<Strict> r, Done d, Failed f)
      : inner(std::move(i)), rec(std::move(r)), done(std::move(d)), failed(std::move(f)) {}
  bool resume(Cursor& c, B& out, bool owned) const override;
  Kern::Ref<const Frame<A>> inner;
  std::vector<Strict> rec;
  Done done;
  Failed failed;
};

// Called once the inner action has returned false. A suspension carries the record on in a new
// frame; for a failure the answer of failed becomes the result, so it may recover, run another
// action or suspend in turn.
template <class A, class B, class Done, class Failed>
bool recordStopped(Cursor& c, std::vector<Strict>&& rec, B& out, const Done& done, const Failed& failed) {
  if (c.suspended()) {
    c.frame = makeFrame<B, RecordFrame<A, B, Done, Failed>>(c.takeFrame<A>(), std::move(rec), done, failed);
    return false;
  }
  return failed(c, rec, out);
}

template <class A, class B, class Done, class Failed>
bool RecordFrame<A, B, Done, Failed>::resume(Cursor& c, B& out, bool owned) const {
  // The inner frame may be emptied only when this frame has no other holder: another holder could
  // resume this frame later and would reach the same inner frame.
  owned = owned && this->refCount() == 1;
  std::vector<Strict> r = rec;
  // Recorded before the inner frame runs, since running it moves c.p. Working on the copy r leaves
  // rec intact for another resume.
  if (c.avail() > 0) r.push_back(c.rest());
  A a = blank<A>();
  if (inner->resume(c, a, owned)) return done(c, std::move(a), r, out);
  return recordStopped<A, B>(c, std::move(r), out, done, failed);
}

template <class A, class B, class Done, class Failed>
bool recordRun(Cursor& c, const Get<A>& g, B& out, const Done& done, const Failed& failed) {
  // The record starts at the read position, not at the start of the chunk, so bytes consumed
  // earlier are not given back.
  std::vector<Strict> rec{c.rest()};
  A a = blank<A>();
  if (g.run(c, a)) return done(c, std::move(a), rec, out);
  return recordStopped<A, B>(c, std::move(rec), out, done, failed);
}

// ---- isolate ----

std::string isolateShort(std::int64_t consumed, std::int64_t n);

template <class A, class Inner>
bool isolateRun(Cursor& c, std::int64_t n, std::int64_t k, std::int64_t start, A& out, const Inner& inner);

// A suspended region: n is its full size, k the bytes not yet handed to the inner action, start
// the absolute offset where it began. Resuming goes through isolateRun again, which cuts the next
// chunk to at most k bytes.
template <class A>
struct IsolateFrame final : Frame<A> {
  IsolateFrame(Kern::Ref<const Frame<A>> i, std::int64_t nn, std::int64_t kk, std::int64_t s)
      : inner(std::move(i)), n(nn), k(kk), start(s) {}
  bool resume(Cursor& c, A& out, bool owned) const override {
    owned = owned && this->refCount() == 1;
    return isolateRun(c, n, k, start, out, [&](Cursor& c2, A& o) { return inner->resume(c2, o, owned); });
  }
  Kern::Ref<const Frame<A>> inner;
  std::int64_t n, k, start;
};

// Hands the inner action the region's bytes that this chunk holds (k of the
// region's n bytes not handed over yet); the region's end is its end of input.
template <class A, class Inner>
bool isolateRun(Cursor& c, std::int64_t n, std::int64_t k, std::int64_t start, A& out, const Inner& inner) {
  // With n = 10 and chunks of 6 and 7 bytes, the first call takes 6 and leaves k = 4; the second
  // takes 4, which brings k to 0, and keeps the last 3 bytes from the inner action.
  const std::int64_t take = std::min<std::int64_t>(k, static_cast<std::int64_t>(c.avail()));
  const std::uint8_t* const oldE = c.e;
  const bool oldEof = c.eof;
  const std::int64_t oldHidden = c.hidden, oldBase = c.base;
  // Sliced while c.p still stands at the region's first byte; needed only when the inner action
  // replaces the chunk.
  const Strict outerRest = Strict::fromShared(c.chunk.buffer(), c.p + take, static_cast<std::size_t>(oldE - c.p - take));
  const std::uint8_t* const cut = c.p + take;
  const std::uint8_t* const chunkData = c.chunk.data();
  c.e = cut;
  // The bytes cut off are delivered but no longer in avail(), so without this consumed() would be
  // too high by their number.
  c.hidden += oldE - cut;
  k -= take;
  // Once the whole region is handed over, a short read inside it has to fail instead of waiting
  // for bytes that lie outside.
  c.eof = oldEof || k == 0;
  // Set on every entry, because a resumed decoding starts with a new cursor whose base is 0.
  c.base = start;
  const bool ok = inner(c, out);
  c.base = oldBase;
  c.eof = oldEof;
  c.hidden = oldHidden;
  if (c.suspended()) {
    c.frame = makeFrame<A, IsolateFrame<A>>(c.takeFrame<A>(), n, k, start);
    // While k is above 0 the region took all of the current chunk, so marking it used up loses
    // nothing from outside the region.
    c.p = c.e = oldE;
    return false;
  }
  // The inner action's leftover, then the outer chunk.
  const std::int64_t left = static_cast<std::int64_t>(c.avail());
  // Same data and same end mean the outside bytes still follow in memory, so moving the end back
  // is enough. An inner action that replaced its input, as alt does when it restores, has only its
  // own bytes in the chunk, and the outside ones must be joined on behind them.
  if (c.chunk.data() == chunkData && c.e == cut)
    c.e = oldE;
  else if (!outerRest.empty())
    c.setInput(::Data::ByteString::append(c.rest(), outerRest));
  if (!ok) return false;
  // The region must be handed over in full and leave nothing. If n = 10 and the inner action stops
  // after 4 bytes of a long chunk, k is 0 and left is 6, so the message reports 10 - 0 - 6 = 4
  // bytes consumed.
  if (k == 0 && left == 0) return true;
  return c.fail(isolateShort(n - k - left, n));
}

}  // namespace detail

template <class A>
Get<A> isolate(std::int64_t n, Get<A> act) {
  return Get<A>::fromStep([n, act](detail::Cursor& c, A& out) {
    // Checked when the action runs, so a negative size is a decoding failure at the current
    // offset. A size of 0 is allowed: the inner action sees the end of input at once.
    if (n < 0) return c.fail("isolate: negative size");
    return detail::isolateRun(c, n, n, c.consumed(), out, [&](detail::Cursor& c2, A& o) { return act.run(c2, o); });
  });
}

namespace detail {
// Keeps the text across a suspension, so that a failure in a later chunk is labelled too.
template <class A>
struct LabelFrame final : Frame<A> {
  LabelFrame(Kern::Ref<const Frame<A>> i, std::string t) : inner(std::move(i)), text(std::move(t)) {}
  bool resume(Cursor& c, A& out, bool owned) const override {
    if (inner->resume(c, out, owned && this->refCount() == 1)) return true;
    return stopped(c, text);
  }
  // Shared by the first run and by resumes. Nested labels add their text from the inside out: the
  // inner label's line comes before the outer one's.
  static bool stopped(Cursor& c, const std::string& text) {
    if (c.suspended())
      c.frame = makeFrame<A, LabelFrame>(c.takeFrame<A>(), text);
    else
      c.message += "\n" + text;
    return false;
  }
  Kern::Ref<const Frame<A>> inner;
  std::string text;
};
}  // namespace detail

template <class A>
Get<A> label(std::string text, Get<A> act) {
  return Get<A>::fromStep([text, act](detail::Cursor& c, A& out) {
    if (act.run(c, out)) return true;
    return detail::LabelFrame<A>::stopped(c, text);
  });
}

template <class A>
Get<A> alt(Get<A> f, Get<A> g) {
  return Get<A>::fromStep([f, g](detail::Cursor& c, A& out) {
    // Success of f settles the choice: the record is dropped, and a later failure does not come
    // back to g.
    auto done = [](detail::Cursor&, A&& v, const std::vector<Strict>&, A& o) {
      o = std::move(v);
      return true;
    };
    // g is captured by value because this closure may be stored in a frame. Restoring clears f's
    // message, so when both fail only g's failure is reported.
    auto failed = [g](detail::Cursor& c2, const std::vector<Strict>& rec, A& o) {
      detail::restore(c2, rec);
      return g.run(c2, o);
    };
    return detail::recordRun<A, A>(c, f, out, done, failed);
  });
}

template <class A>
Get<A> lookAhead(Get<A> g) {
  return Get<A>::fromStep([g](detail::Cursor& c, A& out) {
    auto done = [](detail::Cursor& c2, A&& v, const std::vector<Strict>& rec, A& o) {
      detail::restore(c2, rec);
      o = std::move(v);
      return true;
    };
    // A failure is not rewound: the input stays as the failing action left it, and the reported
    // offset follows from that.
    auto failed = [](detail::Cursor&, const std::vector<Strict>&, A&) { return false; };
    return detail::recordRun<A, A>(c, g, out, done, failed);
  });
}

template <class L, class R>
Get<Kern::Either<L, R>> lookAheadE(Get<Kern::Either<L, R>> g) {
  using E = Kern::Either<L, R>;
  return Get<E>::fromStep([g](detail::Cursor& c, E& out) {
    auto done = [](detail::Cursor& c2, E&& v, const std::vector<Strict>& rec, E& o) {
      // Only Left gives the input back; after Right the bytes read stay consumed.
      if (v.isLeft()) detail::restore(c2, rec);
      o = std::move(v);
      return true;
    };
    auto failed = [](detail::Cursor&, const std::vector<Strict>&, E&) { return false; };
    return detail::recordRun<E, E>(c, g, out, done, failed);
  });
}

template <class A>
Get<std::optional<A>> lookAheadM(Get<std::optional<A>> g) {
  using O = std::optional<A>;
  return Get<O>::fromStep([g](detail::Cursor& c, O& out) {
    auto done = [](detail::Cursor& c2, O&& v, const std::vector<Strict>& rec, O& o) {
      // An empty optional gives the input back; one with a value keeps the bytes consumed.
      if (!v) detail::restore(c2, rec);
      o = std::move(v);
      return true;
    };
    auto failed = [](detail::Cursor&, const std::vector<Strict>&, O&) { return false; };
    return detail::recordRun<O, O>(c, g, out, done, failed);
  });
}

namespace detail {
// Repeats p until it fails; the failed attempt's input is restored.
template <class A>
bool manyLoop(Cursor& c, const Get<A>& p, std::vector<A>& acc, std::vector<A>& out);

// A list waiting in the middle of an element: rec holds the input of that attempt only, acc the
// elements already complete.
template <class A>
struct ManyFrame final : Frame<std::vector<A>> {
  ManyFrame(Kern::Ref<const Frame<A>> i, std::vector<Strict> r, std::vector<A> a, Get<A> pp)
      : inner(std::move(i)), rec(std::move(r)), acc(std::move(a)), p(std::move(pp)) {}
  bool resume(Cursor& c, std::vector<A>& out, bool owned) const override {
    owned = owned && this->refCount() == 1;
    std::vector<Strict> r = rec;
    if (c.avail() > 0) r.push_back(c.rest());
    // Moving the elements out of a solely owned frame avoids copying the whole list at each new
    // chunk.
    std::vector<A> a = takeKept(acc, owned);
    A x = blank<A>();
    if (inner->resume(c, x, owned)) {
      a.push_back(std::move(x));
      return manyLoop(c, p, a, out);
    }
    if (c.suspended()) {
      c.frame = makeFrame<std::vector<A>, ManyFrame>(c.takeFrame<A>(), std::move(r), std::move(a), p);
      return false;
    }
    // A failed attempt ends the list and is not an error, so the result is true even when no
    // element was read.
    restore(c, r);
    out = std::move(a);
    return true;
  }
  Kern::Ref<const Frame<A>> inner;
  std::vector<Strict> rec;
  std::vector<A> acc;
  Get<A> p;
};

template <class A>
bool manyLoop(Cursor& c, const Get<A>& p, std::vector<A>& acc, std::vector<A>& out) {
  // The loop leaves only when p fails or suspends, so p must not go on succeeding without
  // consuming input.
  for (;;) {
    std::vector<Strict> rec{c.rest()};
    A x = blank<A>();
    if (p.run(c, x)) {
      acc.push_back(std::move(x));
      continue;
    }
    if (c.suspended()) {
      c.frame = makeFrame<std::vector<A>, ManyFrame<A>>(c.takeFrame<A>(), std::move(rec), std::move(acc), p);
      return false;
    }
    // For 2-byte elements in 5 bytes of ended input, the third attempt fails and its 1 byte
    // becomes the leftover after two elements.
    restore(c, rec);
    out = std::move(acc);
    return true;
  }
}
}  // namespace detail

template <class A>
Get<std::vector<A>> many(Get<A> p) {
  return Get<std::vector<A>>::fromStep([p](detail::Cursor& c, std::vector<A>& out) {
    std::vector<A> acc;
    return detail::manyLoop(c, p, acc, out);
  });
}

template <class A>
Get<std::vector<A>> some(Get<A> p) {
  // The first run of p is outside many, so its failure fails the whole action and a successful
  // list has at least one element.
  return bind(p, [p](A&& first) {
    return fmap(
        [first](std::vector<A>&& rest) {
          std::vector<A> all{first};
          all.insert(all.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
          return all;
        },
        many(p));
  });
}

// ---- gathering input chunks ----

namespace detail {
template <class A, class S, class Step, class Fin, class OnEof>
struct ChunksFrame final : Frame<A> {
  ChunksFrame(S st, std::vector<Strict> ps, Step s, Fin f, OnEof e)
      : state(std::move(st)), pieces(std::move(ps)), step(std::move(s)), fin(std::move(f)), onEof(std::move(e)) {}
  // State and pieces are passed by value, so the frame stays unchanged and can be resumed again
  // whether owned or not.
  bool resume(Cursor& c, A& out, bool) const override { return run(c, state, pieces, step, fin, onEof, out); }
  // Offers each chunk to the step until it says the input suffices.
  static bool run(Cursor& c, S st, std::vector<Strict> ps, const Step& step, const Fin& fin, const OnEof& onEof, A& out) {
    // An empty chunk brings nothing new once something has been offered, so wait again without
    // calling the step.
    if (c.avail() == 0 && !c.eof && !ps.empty()) return c.suspend<A>(makeFrame<A, ChunksFrame>(st, ps, step, fin, onEof));
    // The first offer is made even when empty, so a step that needs no bytes finishes without
    // asking for input.
    if (c.avail() > 0 || ps.empty()) {
      auto r = step(st, c.rest());
      if (r.isRight()) {
        auto& [want, rest] = r.fromRight();
        ps.push_back(want);
        c.setInput(rest);
        out = fin(std::move(ps));
        return true;
      }
      st = std::move(r.fromLeft());
      // Keeps the piece before the cursor moves past it. An empty first piece is kept too, which
      // marks that the step has had its first offer.
      ps.push_back(c.rest());
      c.p = c.e;
    }
    // The end may arrive together with bytes, as in an isolated region, so it is tested after the
    // step has seen them.
    if (c.eof) return onEof(std::move(ps)).run(c, out);
    return c.suspend<A>(makeFrame<A, ChunksFrame>(std::move(st), std::move(ps), step, fin, onEof));
  }
  S state;
  std::vector<Strict> pieces;
  Step step;
  Fin fin;
  OnEof onEof;
};
}  // namespace detail

// The general gathering of input: step(state, chunk) gives Left (a new
// state: more input wanted) or Right (the part that belongs to the value,
// the rest); fin makes the value of the pieces gathered, in input order;
// at the end of input onEof(pieces) is the action that runs instead.
template <class S, class Step, class Fin, class OnEof,
          class A = std::invoke_result_t<Fin, std::vector<Strict>>>
[[nodiscard]] Get<A> withInputChunks(S s0, Step step, Fin fin, OnEof onEof) {
  return Get<A>::fromStep([=](detail::Cursor& c, A& out) {
    using F = detail::ChunksFrame<A, S, Step, Fin, OnEof>;
    return F::run(c, s0, {}, step, fin, onEof, out);
  });
}

// The steps of the string readers: n bytes, up to a zero byte, everything.
[[nodiscard]] Kern::Either<std::int64_t, std::pair<Strict, Strict>> consumeBytes(std::int64_t n, const Strict& c);
[[nodiscard]] Kern::Either<Unit, std::pair<Strict, Strict>> consumeUntilNul(Unit, const Strict& c);
[[nodiscard]] inline Kern::Either<Unit, std::pair<Strict, Strict>> consumeAll(Unit, const Strict&) {
  // Left every time, so gathering goes on to the end of input and the value has to come from
  // onEof.
  return Kern::Either<Unit, std::pair<Strict, Strict>>::left(Unit{});
}
// The end-of-input handler that fails with "not enough bytes", the gathered chunks unconsumed.
template <class A>
[[nodiscard]] Get<A> failOnEOF(std::vector<Strict> pieces) {
  return Get<A>::fromStep([pieces](detail::Cursor& c, A&) {
    // Putting the pieces back makes the failure's offset the place where the gathering began.
    c.setInput(::Data::ByteString::concat(pieces));
    return c.fail(notEnoughBytes);
  });
}

}  // namespace Data::Binary
