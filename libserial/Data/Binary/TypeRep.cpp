/*
 * Encodes and decodes type representations and the parts they are built from, each as a tag byte
 * followed by the fields that tag calls for. Writers recurse directly, while readers chain
 * detail::readThen calls, each nested lambda capturing what the earlier steps produced. The
 * recursion crosses types: a TypeRep holds a TyCon, a TyCon holds a KindRep, and a KindRep may
 * hold further TyCons or a RuntimeRep. Reader and writer share no field table, so a change to a
 * tag or a field's order has to be made in both. A bad tag, or an application whose kinds
 * disagree, ends the read through Cursor::fail.
 */
#include <Data/Binary/TypeRep.hpp>

namespace Data::Binary {

using RR = KT::RuntimeRep;
using RK = RR::Kind;

namespace {

// The tag of each runtime representation kind, in the enumeration's order.
constexpr std::uint8_t rrTag[] = {0, 1, 2, 3, 5, 12, 14, 16, 7, 6, 13, 15, 17, 8, 9, 10, 11};
// The kind of each tag 5..17.
constexpr RK tagKind[] = {RK::IntRep,   RK::WordRep,  RK::Int64Rep, RK::Word64Rep, RK::AddrRep,
                          RK::FloatRep, RK::DoubleRep, RK::Int8Rep, RK::Word8Rep,  RK::Int16Rep,
                          RK::Word16Rep, RK::Int32Rep, RK::Word32Rep};

// Reads a one-byte enumeration. size is the first value refused, so with size 3 the bytes 0, 1 and
// 2 pass and 3 fails. A null message selects the couldNotMap text built from type, so type may be
// null only when message is given.
template <class E>
bool readEnum(Cursor& c, E& out, unsigned size, const char* message, const char* type) {
  return detail::readTag(c, out, [size, message, type](Cursor& c2, std::uint8_t t, E& o) {
    // The range check has to precede the cast, which would accept a value that names no
    // enumerator.
    if (t >= size) return c2.fail(message ? std::string(message) : detail::couldNotMap(t, type));
    o = static_cast<E>(t);
    return true;
  });
}

}  // namespace

bool Binary<KT::Fingerprint>::read(Cursor& c, KT::Fingerprint& out) {
  // The high word comes first, matching the writer, which stores high at bytes 0 to 7 and low at 8
  // to 15.
  return detail::readThen<std::uint64_t>(c, out, [](Cursor& c2, std::uint64_t&& hi, KT::Fingerprint& o, bool) {
    return detail::readThen<std::uint64_t>(c2, o, [hi](Cursor&, std::uint64_t&& lo, KT::Fingerprint& o2, bool) {
      o2 = {hi, lo};
      return true;
    });
  });
}

bool Binary<KT::TypeLitSort>::read(Cursor& c, KT::TypeLitSort& out) {
  return readEnum(c, out, 3, "Kerni.TH.Binary.putTypeLitSort: invalid tag", nullptr);
}
bool Binary<KT::VecCount>::read(Cursor& c, KT::VecCount& out) {
  return readEnum(c, out, KT::vecCountSize, nullptr, "VecCount");
}
bool Binary<KT::VecElem>::read(Cursor& c, KT::VecElem& out) {
  return readEnum(c, out, KT::vecElemSize, nullptr, "VecElem");
}

// ---- runtime representations ----

void Binary<RR>::write(BuildState& b, const RR& r) {
  const detail::WriteNesting level;
  // BoxedRep folds its levity into the tag, 3 or 4, and returns early, so its entry in rrTag is
  // not consulted.
  if (r.kind == RK::BoxedRep) {
    detail::writeBE(b, static_cast<std::uint8_t>(r.levity == KT::Levity::Lifted ? 3 : 4));
    return;
  }
  detail::writeBE(b, rrTag[static_cast<int>(r.kind)]);
  if (r.kind == RK::VecRep) {
    detail::writeBE(b, static_cast<std::uint8_t>(r.count));
    detail::writeBE(b, static_cast<std::uint8_t>(r.elem));
  } else if (r.kind == RK::TupleRep || r.kind == RK::SumRep) {
    // The list writer calls back here for each component. A tuple of IntRep and WordRep becomes
    // tag 1, the count 2, then the bytes 5 and 6.
    Binary<std::vector<RR>>::write(b, r.reps);
  }
}

bool Binary<RR>::read(Cursor& c, RR& out) {
  return detail::nested(c, out, [](Cursor& c1, RR& o1) {
    return detail::readTag(c1, o1, [](Cursor& c2, std::uint8_t t, RR& o) {
      // Clears whatever out held before. Tags 3 and 4 then set only the levity and rely on the
      // kind a default RR has.
      o = RR{};
      // This bound also protects the tagKind lookup below: tag 17 gives index 12, the last of its
      // 13 entries.
      if (t > 17) return c2.fail("Kerni.TH.Binary.putRuntimeRep: invalid tag");
      if (t == 3 || t == 4) {
        o.levity = t == 3 ? KT::Levity::Lifted : KT::Levity::Unlifted;
        return true;
      }
      if (t >= 5) {
        o.kind = tagKind[t - 5];
        return true;
      }
      if (t == 0)
        return detail::readThen<KT::VecCount>(c2, o, [](Cursor& c3, KT::VecCount&& n, RR& o2, bool) {
          return detail::readThen<KT::VecElem>(c3, o2, [n](Cursor&, KT::VecElem&& e, RR& o3, bool) {
            o3 = RR{};
            o3.kind = RK::VecRep;
            o3.count = n;
            o3.elem = e;
            return true;
          });
        });
      // Only 1 and 2 are left here, the other tags having returned above.
      const RK k = t == 1 ? RK::TupleRep : RK::SumRep;
      return detail::readThen<std::vector<RR>>(c2, o, [k](Cursor&, std::vector<RR>&& xs, RR& o2, bool) {
        o2 = RR{};
        o2.kind = k;
        o2.reps = std::move(xs);
        return true;
      });
    });
  });
}

// ---- kinds ----

void Binary<KT::KindRep>::write(BuildState& b, const KT::KindRep& k) {
  const detail::WriteNesting level;
  using K = KT::KindRep::Kind;
  switch (k.kind) {
    case K::TyConApp:
      detail::writeBE(b, std::uint8_t(0));
      // tyCon is dereferenced unchecked, so a TyConApp must have it set.
      Binary<KT::TyCon>::write(b, *k.tyCon);
      Binary<std::vector<KT::KindRep>>::write(b, k.args);
      break;
    case K::Var:
      detail::writeBE(b, std::uint8_t(1));
      // The reader takes a std::int64_t here, so the field must keep that width.
      detail::writeBE(b, k.var);
      break;
    case K::App:
    case K::Fun:
      // App and Fun share one layout and differ only in the tag; both need two entries in args.
      // Fun of Var 0 and Var 1 is tag 3 followed by two nine-byte Vars, 19 bytes in all.
      detail::writeBE(b, std::uint8_t(k.kind == K::App ? 2 : 3));
      write(b, k.args[0]);
      write(b, k.args[1]);
      break;
    case K::TYPE:
      detail::writeBE(b, std::uint8_t(4));
      Binary<RR>::write(b, k.rep);
      break;
    case K::TypeLit:
      detail::writeBE(b, std::uint8_t(5));
      Binary<KT::TypeLitSort>::write(b, k.sort);
      Binary<Kern::String>::write(b, k.text);
      break;
  }
}

namespace {
using KR = KT::KindRep;
// Reads two kinds in writing order and joins them with make. The first is captured in a lambda
// that is not mutable, hence const there, so make takes it by const reference and only the second
// can be moved.
template <class F>
bool twoKinds(Cursor& c, KR& out, F make) {
  return detail::readThen<KR>(c, out, [make](Cursor& c2, KR&& a, KR& o, bool) {
    return detail::readThen<KR>(c2, o, [make, a](Cursor&, KR&& b, KR& o2, bool) {
      o2 = make(a, std::move(b));
      return true;
    });
  });
}
}  // namespace

bool Binary<KR>::read(Cursor& c, KR& out) {
  return detail::nested(c, out, [](Cursor& c1, KR& o1) {
    return detail::readTag(c1, o1, [](Cursor& c2, std::uint8_t t, KR& o) {
      switch (t) {
        case 0:
          return detail::readThen<KT::TyCon>(c2, o, [](Cursor& c3, KT::TyCon&& tc, KR& o2, bool) {
            return detail::readThen<std::vector<KR>>(c3, o2, [tc](Cursor&, std::vector<KR>&& as, KR& o3, bool) {
              o3 = KR::tyConApp(tc, std::move(as));
              return true;
            });
          });
        case 1:
          return detail::readThen<std::int64_t>(c2, o, [](Cursor&, std::int64_t&& i, KR& o2, bool) {
            o2 = KR::varRep(i);
            return true;
          });
        case 2:
          return twoKinds(c2, o, [](const KR& a, KR&& b) { return KR::app(a, std::move(b)); });
        case 3:
          return twoKinds(c2, o, [](const KR& a, KR&& b) { return KR::fun(a, std::move(b)); });
        case 4:
          return detail::readThen<RR>(c2, o, [](Cursor&, RR&& r, KR& o2, bool) {
            o2 = KR::type(std::move(r));
            return true;
          });
        case 5:
          return detail::readThen<KT::TypeLitSort>(c2, o, [](Cursor& c3, KT::TypeLitSort&& s, KR& o2, bool) {
            return detail::readThen<Kern::String>(c3, o2, [s](Cursor&, Kern::String&& text, KR& o3, bool) {
              o3 = KR::typeLit(s, std::move(text));
              return true;
            });
          });
        default:
          return c2.fail("Kerni.TH.Binary.putKindRep: invalid tag");
      }
    });
  });
}

// ---- type constructors ----

void Binary<KT::TyCon>::write(BuildState& b, const KT::TyCon& t) {
  // No nesting guard is taken here: the recursion continues through the kind, whose writer takes
  // its own.
  Binary<Kern::String>::write(b, t.package);
  Binary<Kern::String>::write(b, t.module);
  Binary<Kern::String>::write(b, t.name);
  detail::writeBE(b, t.kindArgs);
  Binary<KR>::write(b, t.kind);
}

bool Binary<KT::TyCon>::read(Cursor& c, KT::TyCon& out) {
  using Names = std::tuple<Kern::String, Kern::String, Kern::String, std::int64_t, KR>;
  // Reads the five fields as one tuple, which works because the writer puts them back to back in
  // this same order.
  return detail::readThen<Names>(c, out, [](Cursor&, Names&& n, KT::TyCon& o, bool) {
    auto& [pkg, mod, name, args, kind] = n;
    o = KT::mkTyCon(std::move(pkg), std::move(mod), std::move(name), args, std::move(kind));
    return true;
  });
}

// ---- representations ----

void Binary<KT::TypeRep>::write(BuildState& b, const KT::TypeRep& t) {
  const detail::WriteNesting level;
  // Tested first, so that the ordinary kind takes the single byte 0 whatever its own structure is.
  if (t == KT::ordinaryKind()) {
    detail::writeBE(b, std::uint8_t(0));
  } else if (!t.isApp()) {
    detail::writeBE(b, std::uint8_t(1));
    Binary<KT::TyCon>::write(b, t.tyCon());
    Binary<std::vector<KT::TypeRep>>::write(b, t.kindArgs());
  } else {
    detail::writeBE(b, std::uint8_t(2));
    // Function before argument: the reader needs both before it can check the application. A
    // constructor applied to the ordinary kind is 2, the constructor's bytes, then 0.
    write(b, t.fun());
    write(b, t.arg());
  }
}

namespace detail {

namespace {
std::string shown(const KT::TypeRep& t) { return Kern::toUtf8(KT::showTypeable(t)); }
constexpr const char* who = "Kerni.TH.Binary.getSomeTypeRep: ";
}  // namespace

std::string typeMismatch(const KT::TypeRep& got, const KT::TypeRep& want) {
  return "Kerni.TH.Binary: Type mismatch\n    Deserialized type: " + shown(got) + "\n    Expected type:     " +
         shown(want) + "\n";
}

namespace {
// The checks of an application, in their order.
bool applyChecked(Cursor& c, const KT::TypeRep& f, const KT::TypeRep& x, KT::TypeRep& out) {
  // Splits the kind of f into argument and result. If f has kind A -> B, x must have kind A
  // exactly, and B itself must have the ordinary kind. mkTrApp is reached only when all three
  // checks pass, and out is untouched otherwise.
  const KT::TypeRep k = KT::typeRepKind(f);
  const auto fun = KT::splitFun(k);
  if (!fun)
    return c.fail(std::string(who) + "Applied non-arrow type\n    Applied type: " + shown(f) +
                  "\n    To argument:  " + shown(x) + "\n");
  const KT::TypeRep kx = KT::typeRepKind(x);
  if (!(kx == fun->first))
    return c.fail(std::string(who) + "Kind mismatch\n    Found argument of kind:      " + shown(kx) +
                  "\n    Where the constructor:       " + shown(f) + "\n    Expects an argument of kind: " +
                  shown(fun->first) + "\n");
  if (!(KT::typeRepKind(fun->second) == KT::ordinaryKind())) return c.fail(std::string(who) + "Kind mismatch\n");
  out = KT::mkTrApp(f, x);
  return true;
}
}  // namespace
}  // namespace detail

bool Binary<KT::TypeRep>::read(Cursor& c, KT::TypeRep& out) {
  using TR = KT::TypeRep;
  // Both parts of an application and each kind argument re-enter this function, so every level of
  // input passes through nested again.
  return detail::nested(c, out, [](Cursor& c1, TR& o1) {
    return detail::readTag(c1, o1, [](Cursor& c2, std::uint8_t t, TR& o) {
      if (t == 0) {
        o = KT::ordinaryKind();
        return true;
      }
      if (t == 1)
        return detail::readThen<KT::TyCon>(c2, o, [](Cursor& c3, KT::TyCon&& tc, TR& o2, bool) {
          return detail::readThen<std::vector<TR>>(c3, o2, [tc](Cursor&, std::vector<TR>&& as, TR& o3, bool) {
            o3 = KT::mkTrCon(tc, std::move(as));
            return true;
          });
        });
      if (t == 2)
        return detail::readThen<TR>(c2, o, [](Cursor& c3, TR&& f, TR& o2, bool) {
          return detail::readThen<TR>(c3, o2, [f](Cursor& c4, TR&& x, TR& o3, bool) {
            // The inner parts were checked by their own reads, so only this outermost application
            // remains to be checked.
            return detail::applyChecked(c4, f, x, o3);
          });
        });
      return c2.fail(std::string(detail::who) + "Invalid SomeTypeRep\n");
    });
  });
}

}  // namespace Data::Binary
