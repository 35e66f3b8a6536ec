/*
 * Turns descriptions of types into byte strings, hashes those to fingerprints, and builds shared
 * nodes that carry their fingerprint from construction on. A node hashes its children's
 * fingerprints, not their contents, so construction must go bottom-up, and comparing two
 * representations never walks them. Kinds are held as KindRep descriptions and become
 * representations when typeRepKind instantiates them. The shared constants are built on first use
 * through Once and depend on one another: ordinaryKind needs typeCon, so nothing on that path may
 * ask for ordinaryKind or default-construct a TypeRep.
 */
#include <Kern/TypeRep.hpp>

#include <cstring>
#include <Kern/Once.hpp>

namespace Kern::Type {

namespace {

// Each step is invertible (xor with a right shift, multiplication by an odd constant), so distinct
// inputs keep distinct outputs. Zero maps to zero.
std::uint64_t mix(std::uint64_t x) noexcept {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

// Most significant byte first: 0x0102 becomes six zero bytes, then 01, 02.
void putWord(std::vector<std::uint8_t>& out, std::uint64_t w) {
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}
// The length goes first so that neighbouring strings cannot run together: "ab", "c" and "a", "bc"
// give different bytes.
void putString(std::vector<std::uint8_t>& out, const String& s) {
  putWord(out, s.size());
  for (char32_t c : s) putWord(out, c);
}
// Writes the fields that the kind does not use as well, in step with the defaulted ==, which also
// compares them all.
void putRuntimeRep(std::vector<std::uint8_t>& out, const RuntimeRep& r) {
  out.push_back(static_cast<std::uint8_t>(r.kind));
  out.push_back(static_cast<std::uint8_t>(r.count));
  out.push_back(static_cast<std::uint8_t>(r.elem));
  out.push_back(static_cast<std::uint8_t>(r.levity));
  putWord(out, r.reps.size());
  for (const RuntimeRep& x : r.reps) putRuntimeRep(out, x);
}
// The leading kind byte separates the cases, App from Fun above all, whose remaining layout is the
// same. A constructor is represented by its fingerprint, so its own kind is not walked again.
void putKindRep(std::vector<std::uint8_t>& out, const KindRep& k) {
  out.push_back(static_cast<std::uint8_t>(k.kind));
  switch (k.kind) {
    case KindRep::Kind::TyConApp:
      putWord(out, k.tyCon->fingerprint.high);
      putWord(out, k.tyCon->fingerprint.low);
      [[fallthrough]];
    case KindRep::Kind::App:
    case KindRep::Kind::Fun:
      putWord(out, k.args.size());
      for (const KindRep& a : k.args) putKindRep(out, a);
      break;
    case KindRep::Kind::Var:
      putWord(out, static_cast<std::uint64_t>(k.var));
      break;
    case KindRep::Kind::TYPE:
      putRuntimeRep(out, k.rep);
      break;
    case KindRep::Kind::TypeLit:
      out.push_back(static_cast<std::uint8_t>(k.sort));
      putString(out, k.text);
      break;
  }
}

}  // namespace

// Two lanes take in the same words by different operations, one by xor, one by addition. The size
// is part of both seeds, so inputs that differ just in trailing zero bytes start from different
// states. Empty input skips both loops and still gets the final rounds.
Fingerprint fingerprintBytes(std::span<const std::uint8_t> bytes) noexcept {
  std::uint64_t h1 = 0x243F6A8885A308D3ull ^ bytes.size(), h2 = 0x13198A2E03707344ull + bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h1 = mix(h1 ^ w);
    h2 = mix(h2 + (w * 0x9E3779B97F4A7C15ull));
  }
  std::uint64_t w = 0;
  // Packs the zero to seven bytes left over, first byte lowest: 01, 02 gives w = 0x0201.
  for (std::size_t k = 0; i + k < bytes.size(); ++k) w |= std::uint64_t(bytes[i + k]) << (8 * k);
  h1 = mix(h1 ^ w ^ 0xA4093822299F31D0ull);
  h2 = mix(h2 + w + 0x082EFA98EC4E6C89ull);
  // Crosses the lanes so that both halves of the result depend on h1 and h2.
  return {mix(h1 ^ (h2 >> 1)), mix(h2 ^ (h1 << 1))};
}

Fingerprint fingerprintFingerprints(std::span<const Fingerprint> fs) noexcept {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(16 * fs.size());
  for (const Fingerprint& f : fs) putWord(bytes, f.high), putWord(bytes, f.low);
  return fingerprintBytes(bytes);
}

Fingerprint fingerprintString(const String& s) noexcept {
  std::vector<std::uint8_t> bytes;
  putString(bytes, s);
  return fingerprintBytes(bytes);
}

std::string showFingerprint(const Fingerprint& f) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::uint64_t w : {f.high, f.low})
    for (int i = 15; i >= 0; --i) out.push_back(digits[(w >> (4 * i)) & 0xF]);
  return out;
}

// ---- kinds ----

KindRep KindRep::tyConApp(TyCon tc, std::vector<KindRep> as) {
  KindRep k;
  k.kind = Kind::TyConApp;
  // Held by pointer because a TyCon contains a KindRep by value; copies of the description share
  // this record.
  k.tyCon = std::make_shared<const TyCon>(std::move(tc));
  k.args = std::move(as);
  return k;
}
KindRep KindRep::varRep(std::int64_t i) {
  KindRep k;
  k.kind = Kind::Var;
  k.var = i;
  return k;
}
KindRep KindRep::app(KindRep a, KindRep b) {
  KindRep k;
  k.kind = Kind::App;
  k.args = {std::move(a), std::move(b)};
  return k;
}
KindRep KindRep::fun(KindRep a, KindRep b) {
  KindRep k;
  k.kind = Kind::Fun;
  k.args = {std::move(a), std::move(b)};
  return k;
}
KindRep KindRep::type(RuntimeRep r) {
  KindRep k;
  k.kind = Kind::TYPE;
  k.rep = std::move(r);
  return k;
}
KindRep KindRep::typeLit(TypeLitSort s, String t) {
  KindRep k;
  k.kind = Kind::TypeLit;
  k.sort = s;
  k.text = std::move(t);
  return k;
}
KindRep KindRep::star() { return type(RuntimeRep{}); }

// Compares just the fields that the kind uses. The final return is there for a kind value outside
// the enumeration.
bool operator==(const KindRep& a, const KindRep& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case KindRep::Kind::TyConApp:
      return a.tyCon->fingerprint == b.tyCon->fingerprint && a.args == b.args;
    case KindRep::Kind::App:
    case KindRep::Kind::Fun:
      return a.args == b.args;
    case KindRep::Kind::Var:
      return a.var == b.var;
    case KindRep::Kind::TYPE:
      return a.rep == b.rep;
    case KindRep::Kind::TypeLit:
      return a.sort == b.sort && a.text == b.text;
  }
  return false;
}

TyCon mkTyCon(String package, String module, String name, std::int64_t kindArgs, KindRep kind) {
  std::vector<std::uint8_t> bytes;
  putString(bytes, package);
  putString(bytes, module);
  putString(bytes, name);
  putWord(bytes, static_cast<std::uint64_t>(kindArgs));
  putKindRep(bytes, kind);
  // The hash must be taken before the next line moves the fields away. The order of the put calls
  // is part of the result: changing it changes every constructor's fingerprint.
  const Fingerprint fp = fingerprintBytes(bytes);
  return TyCon{std::move(package), std::move(module), std::move(name), kindArgs, std::move(kind), fp};
}

TyCon primTyCon(const char* module, const char* name, std::int64_t kindArgs, KindRep kind) {
  // Widens char by char without decoding, so a multi-byte character would become several elements.
  const auto text = [](const char* s) { return String(s, s + std::strlen(s)); };
  return mkTyCon(U"kern", text(module), text(name), kindArgs, std::move(kind));
}

// ---- representations ----

namespace detail {
// Defined here, where TypeRep is complete; the node's vector of TypeRep is declared in the header
// before that class is.
TypeRepNode::TypeRepNode() = default;
TypeRepNode::~TypeRepNode() = default;
}  // namespace detail

namespace {
using Node = detail::TypeRepNode;
// Hashed first, so a constructor node and an application node do not feed the same sequence to the
// hash.
const Fingerprint conTag{0x436F6E2D74616721ull, 1}, appTag{0x4170702D74616721ull, 2};

TyCon runtimeRepCon(const char* name, KindRep kind) { return primTyCon("Kern.Types", name, 0, std::move(kind)); }
// Uses the description KindRep::star(), not ordinaryKind(), whose first construction passes
// through here.
KindRep runtimeRepKind() { return KindRep::tyConApp(runtimeRepCon("RuntimeRep", KindRep::star()), {}); }
KindRep levityKind() { return KindRep::tyConApp(runtimeRepCon("Levity", KindRep::star()), {}); }

TypeRep promoted(const char* name, KindRep kind) { return mkTrCon(runtimeRepCon(name, std::move(kind)), {}); }

TypeRep runtimeRepType(const RuntimeRep& r) {
  using K = RuntimeRep::Kind;
  // Indexed by RuntimeRep::Kind, so the order must match the enumeration: BoxedRep is 3 and finds
  // the fourth name.
  static const char* const names[] = {"'VecRep", "'TupleRep", "'SumRep", "'BoxedRep", "'IntRep", "'Int8Rep",
                                      "'Int16Rep", "'Int32Rep", "'Int64Rep", "'WordRep", "'Word8Rep", "'Word16Rep",
                                      "'Word32Rep", "'Word64Rep", "'AddrRep", "'FloatRep", "'DoubleRep"};
  const char* name = names[static_cast<int>(r.kind)];
  switch (r.kind) {
    case K::BoxedRep:
      // 'BoxedRep is a function from Levity to RuntimeRep, hence an application here, unlike the
      // other cases.
      return mkTrApp(promoted(name, KindRep::fun(levityKind(), runtimeRepKind())),
                     promoted(r.levity == Levity::Lifted ? "'Lifted" : "'Unlifted", levityKind()));
    case K::VecRep: {
      // The enumerator is passed as the kindArgs number, which mkTyCon hashes: Vec4 is 1 and Vec8
      // is 2, so their constructors differ although the name is the same.
      std::vector<TypeRep> parts{mkTrCon(primTyCon("Kern.Types", "'VecCount", static_cast<int>(r.count), KindRep::star()), {}),
                                 mkTrCon(primTyCon("Kern.Types", "'VecElem", static_cast<int>(r.elem), KindRep::star()), {})};
      return mkTrCon(runtimeRepCon(name, runtimeRepKind()), std::move(parts));
    }
    case K::TupleRep:
    case K::SumRep: {
      std::vector<TypeRep> parts;
      for (const RuntimeRep& x : r.reps) parts.push_back(runtimeRepType(x));
      return mkTrCon(runtimeRepCon(name, runtimeRepKind()), std::move(parts));
    }
    default:
      return promoted(name, runtimeRepKind());
  }
}

const TypeRep& typeCon() {
  // Kept for the whole run: shared nodes are not freed during exit.
  static constinit Kern::Once<const TypeRep> t;
  return t.get([] {
    return TypeRep(mkTrCon(primTyCon("Kern.Prim", "TYPE", 0, KindRep::fun(runtimeRepKind(), KindRep::star())), {}));
  });
}

// Rebuilds the description as a representation, with variable i replaced by args[i]: varRep(1)
// with two arguments gives the second.
TypeRep instantiate(const KindRep& k, const std::vector<TypeRep>& args) {
  switch (k.kind) {
    case KindRep::Kind::TyConApp: {
      std::vector<TypeRep> as;
      for (const KindRep& a : k.args) as.push_back(instantiate(a, args));
      return mkTrCon(*k.tyCon, std::move(as));
    }
    case KindRep::Kind::Var:
      // A negative or too large index falls back to the ordinary kind.
      return k.var >= 0 && static_cast<std::size_t>(k.var) < args.size() ? args[static_cast<std::size_t>(k.var)]
                                                                          : ordinaryKind();
    case KindRep::Kind::App:
      return mkTrApp(instantiate(k.args[0], args), instantiate(k.args[1], args));
    case KindRep::Kind::Fun:
      return mkTrFun(instantiate(k.args[0], args), instantiate(k.args[1], args));
    case KindRep::Kind::TYPE:
      // Returns the shared node; the line below would build an equal one.
      if (k.rep == RuntimeRep{}) return ordinaryKind();
      return mkTrApp(typeCon(), runtimeRepType(k.rep));
    case KindRep::Kind::TypeLit: {
      static const char* const sorts[] = {"Symbol", "Natural", "Char"};
      const KindRep litKind = KindRep::tyConApp(primTyCon("Kern.Types", sorts[static_cast<int>(k.sort)], 0, KindRep::star()), {});
      // The literal's text serves as the constructor name and its sort goes into the kind, so the
      // symbol "1" and the number 1 get different fingerprints.
      return mkTrCon(mkTyCon(U"kern", U"Kern.TypeLits", k.text, 0, litKind), {});
    }
  }
  return ordinaryKind();
}

}  // namespace

TypeRep mkTrCon(const TyCon& tc, std::vector<TypeRep> kindArgs) {
  auto* n = new Node();
  n->kind = Node::Kind::Con;
  n->tyCon = tc;
  std::vector<Fingerprint> fs{conTag, tc.fingerprint};
  // Must run before kindArgs is moved into the node. The order of the arguments counts.
  for (const TypeRep& a : kindArgs) fs.push_back(a.fingerprint());
  n->fingerprint = fingerprintFingerprints(fs);
  n->args = std::move(kindArgs);
  return TypeRep(Kern::Ref<const Node>(n, Kern::adoptRef));
}

// Shares both child nodes and hashes their stored fingerprints, so the cost does not grow with
// their depth. Whether f has a function kind is not checked here.
TypeRep mkTrApp(const TypeRep& f, const TypeRep& x) {
  auto* n = new Node();
  n->kind = Node::Kind::App;
  n->f = f.node();
  n->x = x.node();
  const Fingerprint fs[] = {appTag, f.fingerprint(), x.fingerprint()};
  n->fingerprint = fingerprintFingerprints(fs);
  return TypeRep(Kern::Ref<const Node>(n, Kern::adoptRef));
}

const TypeRep& ordinaryKind() {
  static constinit Kern::Once<const TypeRep> t;
  return t.get([] { return TypeRep(mkTrApp(typeCon(), runtimeRepType(RuntimeRep{}))); });
}

TypeRep::TypeRep() : n_(ordinaryKind().node()) {}

const TypeRep& manyRep() {
  static constinit Kern::Once<const TypeRep> t;
  return t.get([] {
    return TypeRep(
        mkTrCon(primTyCon("Kern.Types", "'Many", 0,
                          KindRep::tyConApp(primTyCon("Kern.Types", "Multiplicity", 0, KindRep::star()), {})),
                {}));
  });
}

// The multiplicity sits in the node's kind arguments and does not appear in the kind, which is *
// -> * -> *.
const TyCon& funTyCon() {
  // FUN m a b, m the multiplicity (its one kind argument).
  static constinit Kern::Once<const TyCon> tc;
  return tc.get([] {
    return primTyCon("Kern.Prim", "FUN", 1,
                     KindRep::fun(KindRep::star(), KindRep::fun(KindRep::star(), KindRep::star())));
  });
}

TypeRep mkTrFun(const TypeRep& arg, const TypeRep& res) {
  return mkTrApp(mkTrApp(mkTrCon(funTyCon(), {manyRep()}), arg), res);
}

// Undoes mkTrFun: t is App(App(FUN, arg), res), so the outer argument is the result. Each isApp
// test must precede the access it guards, since a node fills in either the constructor or the two
// parts. A function constructor applied to one type yields nullopt.
std::optional<std::pair<TypeRep, TypeRep>> splitFun(const TypeRep& t) {
  if (!t.isApp()) return std::nullopt;
  const TypeRep g = t.fun();
  if (!g.isApp()) return std::nullopt;
  const TypeRep h = g.fun();
  if (h.isApp() || !(h.tyCon() == funTyCon()) || h.kindArgs().size() != 1 || !(h.kindArgs()[0] == manyRep()))
    return std::nullopt;
  return std::pair{g.arg(), t.arg()};
}

TypeRep typeRepKind(const TypeRep& t) {
  // The kind of * is * itself. The general path would reach the same answer by splitting the kind
  // of TYPE.
  if (t == ordinaryKind()) return ordinaryKind();
  if (!t.isApp()) return instantiate(t.tyCon().kind, t.kindArgs());
  // For Maybe Int, the kind of Maybe is * -> *, and its result * is the answer. If the applied
  // part's kind is no function, that kind is returned unchanged.
  const TypeRep k = typeRepKind(t.fun());
  if (auto f = splitFun(k)) return f->second;
  return k;
}

namespace {
// d is the precedence of the surroundings. The ordinary kind and functions are tested first
// because both are applications and would otherwise print as TYPE or FUN with arguments. Kind
// arguments are not printed, so unequal representations can show the same text.
void showAt(const TypeRep& t, int d, String& out) {
  if (t == ordinaryKind()) {
    out += U"*";
    return;
  }
  if (auto f = splitFun(t)) {
    if (d > 8) out += U"(";
    // 9 on the left and 8 on the right make the arrow associate to the right: (a -> b) -> c keeps
    // its parentheses, a -> b -> c needs none.
    showAt(f->first, 9, out);
    out += U" -> ";
    showAt(f->second, 8, out);
    if (d > 8) out += U")";
    return;
  }
  std::vector<TypeRep> args;
  TypeRep h = t;
  while (h.isApp()) {
    // The last argument is peeled off first, so inserting at the front restores the written order.
    args.insert(args.begin(), h.arg());
    h = h.fun();
  }
  const String& name = h.tyCon().name;
  // An unapplied list constructor falls through and prints as []. The brackets delimit the
  // element, so it is shown at 0.
  if (name == U"[]" && args.size() == 1) {
    out += U"[";
    showAt(args[0], 0, out);
    out += U"]";
    return;
  }
  if (args.empty()) {
    out += name;
    return;
  }
  if (d > 10) out += U"(";
  out += name;
  for (const TypeRep& a : args) {
    out += U" ";
    // 11 puts an applied argument in parentheses: Maybe (Maybe Int).
    showAt(a, 11, out);
  }
  if (d > 10) out += U")";
}
}  // namespace

String showTypeable(const TypeRep& t) {
  String out;
  showAt(t, 0, out);
  return out;
}

namespace {
KindRep ordinaryConKind(int arity) {
  KindRep k = KindRep::star();
  // Grows from the result outwards: arity 2 gives * -> (* -> *), and 0 gives *.
  for (int i = 0; i < arity; ++i) k = KindRep::fun(KindRep::star(), std::move(k));
  return k;
}
}  // namespace

TyCon mkOrdinaryTyCon(String package, String module, String name, int arity) {
  return mkTyCon(std::move(package), std::move(module), std::move(name), 0, ordinaryConKind(arity));
}

TypeRep mkTrConApp(const TyCon& tc, std::initializer_list<TypeRep> args) {
  TypeRep t = mkTrCon(tc, {});
  // Applies left to right, so {a, b} gives App(App(tc, a), b); an empty list leaves the bare
  // constructor.
  for (const TypeRep& a : args) t = mkTrApp(t, a);
  return t;
}

namespace detail {
// Makes a new node on each call; two such nodes still compare equal through their fingerprints.
TypeRep conRep(const char* module, const char* name, int arity) {
  return mkTrCon(primTyCon(module, name, 0, ordinaryConKind(arity)), {});
}
}  // namespace detail

}  // namespace Kern::Type
