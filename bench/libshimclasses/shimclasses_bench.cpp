// The generic text form and reader of a 10-field record, alone and as a
// list of 10^4, against kern's hand-written forms of the same record
// (showRecord, readRecord) and, for showing, {fmt} formatting the same fields.
#include <Data/Functor/Classes/Generic/Internal.hpp>
#include <Kern/Describe.hpp>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "ratio.hpp"

namespace {

// Field order matters: sample() and the builder in handReader() fill the record by position, and
// the description and the formatting functions list the fields in the same order.
struct Rec10 {
  long f0, f1, f2, f3, f4, f5, f6, f7, f8, f9;
};

}  // namespace

namespace D = Kern::Describe;
// The unnamed namespace is closed for this specialisation and reopened after it. Each Field pairs
// a member pointer with its label, and the generic functions are called below without a field
// list, so this is where they get one. The compiler does not compare label and member: a swapped
// pair would build and change the text.
template <>
KERN_DESCRIBE(Rec10, D::Data<"Rec10", "Main">,
              D::Con<Rec10, "Rec10", D::Prefix, D::Field<&Rec10::f0, "f0">, D::Field<&Rec10::f1, "f1">,
                     D::Field<&Rec10::f2, "f2">, D::Field<&Rec10::f3, "f3">, D::Field<&Rec10::f4, "f4">,
                     D::Field<&Rec10::f5, "f5">, D::Field<&Rec10::f6, "f6">, D::Field<&Rec10::f7, "f7">,
                     D::Field<&Rec10::f8, "f8">, D::Field<&Rec10::f9, "f9">>);

namespace {

namespace G = Data::Functor::Classes::Generic::Internal;

// Sizes the sample list and also scales the item counts of the list benchmarks.
constexpr std::size_t kList = 10000;

// Mixes signs and digit counts so that formatting is not uniform. For i = 7 the record is 7, -7,
// 14, 3, -39993, 5, 66, -7, 123456789, 7.
Rec10 sample(long i) { return {i, -i, 2 * i, 3, -40000 + i, 5, 66, -7, 123456789, i % 10}; }
const std::vector<Rec10>& samples() {
  static const std::vector<Rec10> xs = [] {
    std::vector<Rec10> v;
    for (std::size_t i = 0; i < kList; ++i) v.push_back(sample(static_cast<long>(i)));
    return v;
  }();
  return xs;
}

// Appends to out and does not clear it, which lets the list form write its records one after
// another into a single string. d is the precedence of the surrounding context; the callers here
// pass 0.
void handShow(int d, const Rec10& x, Kern::String& out) {
  using Kern::recordField;
  Kern::showRecord(d, "Rec10", out, recordField("f0", x.f0), recordField("f1", x.f1), recordField("f2", x.f2),
                   recordField("f3", x.f3), recordField("f4", x.f4), recordField("f5", x.f5),
                   recordField("f6", x.f6), recordField("f7", x.f7), recordField("f8", x.f8),
                   recordField("f9", x.f9));
}
const Kern::ReadPrec<Rec10>& handReader() {
  using Kern::readField;
  // The reader is put together once and kept, so the benchmarks time reading and not the building
  // of the parser.
  static const Kern::ReadPrec<Rec10> p = Kern::parens(Kern::readRecord(
      U"Rec10",
      [](long a0, long a1, long a2, long a3, long a4, long a5, long a6, long a7, long a8, long a9) {
        // The values arrive in the order of the readField arguments, so the number and order of
        // the parameters must match them. Since they are all long, the compiler would not notice
        // two swapped fields.
        return Rec10{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
      },
      readField(U"f0", Kern::readPrec<long>()), readField(U"f1", Kern::readPrec<long>()),
      readField(U"f2", Kern::readPrec<long>()), readField(U"f3", Kern::readPrec<long>()),
      readField(U"f4", Kern::readPrec<long>()), readField(U"f5", Kern::readPrec<long>()),
      readField(U"f6", Kern::readPrec<long>()), readField(U"f7", Kern::readPrec<long>()),
      readField(U"f8", Kern::readPrec<long>()), readField(U"f9", Kern::readPrec<long>())));
  return p;
}
void fmtShow(const Rec10& x, std::string& out) {
  // Doubled braces stand for single ones in the output, so the text begins with "Rec10 {f0 = ".
  // The result is a string of bytes, while the Kern forms write a Kern::String.
  fmt::format_to(std::back_inserter(out),
                 "Rec10 {{f0 = {}, f1 = {}, f2 = {}, f3 = {}, f4 = {}, f5 = {}, f6 = {}, f7 = {}, f8 = {}, f9 = {}}}",
                 x.f0, x.f1, x.f2, x.f3, x.f4, x.f5, x.f6, x.f7, x.f8, x.f9);
}

template <class F>
Kern::String showListWith(const F& f) {
  Kern::String out;
  // The qualified name calls the library's function and not this template again. The lambda fixes
  // the precedence at 0 for each element and fits f to the two arguments the library passes.
  Kern::showListWith([&](const Rec10& x, Kern::String& o) { f(0, x, o); }, samples(), out);
  return out;
}
const Kern::String& listText() {
  // The hand-written form supplies the text for both list readers, so they parse identical input.
  // The generic reader therefore has to accept what handShow writes.
  static const Kern::String s = showListWith(handShow);
  return s;
}
const Kern::String& oneText() {
  static const Kern::String s = [] {
    Kern::String out;
    handShow(0, sample(7), out);
    return out;
  }();
  return s;
}

void family_show_record(benchmark::State& st) {
  const Rec10 x = sample(7);
  for (auto _ : st) {
    // A new string in each iteration, so growing it from empty is timed; the record is made once
    // outside the loop. The other two single-record benchmarks do the same.
    Kern::String out;
    G::showsPrecDefault(0, x, out);
    benchmark::DoNotOptimize(out.data());
  }
}
void hand_show_record(benchmark::State& st) {
  const Rec10 x = sample(7);
  for (auto _ : st) {
    Kern::String out;
    handShow(0, x, out);
    benchmark::DoNotOptimize(out.data());
  }
}
void fmt_show_record(benchmark::State& st) {
  const Rec10 x = sample(7);
  for (auto _ : st) {
    std::string out;
    fmtShow(x, out);
    benchmark::DoNotOptimize(out.data());
  }
}
void family_show_list(benchmark::State& st) {
  // The string is a temporary that lives to the end of the full expression, so the pointer is
  // still valid when DoNotOptimize receives it.
  for (auto _ : st) benchmark::DoNotOptimize(showListWith([](int d, const Rec10& x, Kern::String& o) {
                         G::showsPrecDefault(d, x, o);
                       }).data());
  st.SetItemsProcessed(st.iterations() * kList);
}
void hand_show_list(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(showListWith(handShow).data());
  st.SetItemsProcessed(st.iterations() * kList);
}
void fmt_show_list(benchmark::State& st) {
  for (auto _ : st) {
    std::string out = "[";
    bool first = true;
    for (const Rec10& x : samples()) {
      // Puts a comma without a space before each record but the first, so two records give "[Rec10
      // {...},Rec10 {...}]".
      if (!first) out.push_back(',');
      first = false;
      fmtShow(x, out);
    }
    out.push_back(']');
    benchmark::DoNotOptimize(out.data());
  }
  st.SetItemsProcessed(st.iterations() * kList);
}
void family_read_record(benchmark::State& st) {
  const auto& p = G::readPrecDefault<Rec10>();
  // The call yields the parses found, and size() is their number, so the loop consumes a small
  // value that depends on the whole result.
  for (auto _ : st) benchmark::DoNotOptimize(Kern::readPrec_to_S(p, 0, oneText()).size());
}
void hand_read_record(benchmark::State& st) {
  const auto& p = handReader();
  for (auto _ : st) benchmark::DoNotOptimize(Kern::readPrec_to_S(p, 0, oneText()).size());
}
void family_read_list(benchmark::State& st) {
  // The list reader is made from the record reader before the loop, so combining the two is not
  // timed.
  const auto p = Kern::list(G::readPrecDefault<Rec10>());
  for (auto _ : st) benchmark::DoNotOptimize(Kern::readPrec_to_S(p, 0, listText()).size());
  st.SetItemsProcessed(st.iterations() * kList);
}
void hand_read_list(benchmark::State& st) {
  const auto p = Kern::list(handReader());
  for (auto _ : st) benchmark::DoNotOptimize(Kern::readPrec_to_S(p, 0, listText()).size());
  st.SetItemsProcessed(st.iterations() * kList);
}

}  // namespace

// No UseRealTime() on these rows, so the library goes by CPU time, which suits work that stays in
// one thread.
BENCHMARK(family_show_record)->Name("family:show_record10");
BENCHMARK(hand_show_record)->Name("showRecord:show_record10");
BENCHMARK(fmt_show_record)->Name("fmt:show_record10");
BENCHMARK(family_show_list)->Name("family:show_list10000")->Unit(benchmark::kMillisecond);
BENCHMARK(hand_show_list)->Name("showRecord:show_list10000")->Unit(benchmark::kMillisecond);
BENCHMARK(fmt_show_list)->Name("fmt:show_list10000")->Unit(benchmark::kMillisecond);
BENCHMARK(family_read_record)->Name("family:read_record10");
BENCHMARK(hand_read_record)->Name("readRecord:read_record10");
BENCHMARK(family_read_list)->Name("family:read_list10000")->Unit(benchmark::kMillisecond);
BENCHMARK(hand_read_list)->Name("readRecord:read_list10000")->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
