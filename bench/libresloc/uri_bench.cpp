// URI parsing, validation, escaping, unescaping and resolution over 10^5
// realistic URLs: the family against uriparser and Boost.URL.
//
// parse: a record of the components the caller keeps (the family's record,
// uriparser's structure, Boost's owning url); validate: only the answer.
#include <Network/URI.hpp>

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <uriparser/Uri.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace U = Network::URI;

namespace {

constexpr std::size_t kCount = 100'000;

// Built once, on the first call, which the benchmarks make before their timed loops. The fixed
// seed gives every run of one build the same list, so the parse and validate cases of all three
// libraries work on identical input.
const std::vector<std::string>& urls() {
  static const std::vector<std::string> v = [] {
    std::mt19937 g(2026);
    // Repeated entries act as weights: https fills three of the six slots, so about half the URLs
    // use it.
    const std::vector<std::string> schemes = {"http", "https", "https", "https", "ftp", "ws"};
    const std::vector<std::string> hosts = {"example.com", "www.example.org", "api.service.internal",
                                            "cdn.static-content.net", "localhost", "192.168.1.20",
                                            "[2001:db8::7]", "sub.domain.co.uk", "10.0.0.1", "news.site.example"};
    const std::vector<std::string> words = {"index.html", "api", "v2", "users", "12345", "search", "docs",
                                            "images", "logo.png", "a%20b", "profile", "settings", "2024", "blog"};
    const std::vector<std::string> keys = {"q", "id", "page", "lang", "sort", "utm_source", "ref"};
    const std::vector<std::string> vals = {"test", "42", "en", "desc", "newsletter", "a%2Fb", "x+y"};
    std::vector<std::string> out;
    out.reserve(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
      std::string s = schemes[g() % schemes.size()] + "://";
      if (g() % 20 == 0) s += "user:secret@";
      s += hosts[g() % hosts.size()];
      // About one URL in six gets an explicit port, from 1024 to 61023.
      if (g() % 6 == 0) s += ":" + std::to_string(1024 + g() % 60000);
      for (std::size_t n = g() % 5; n > 0; --n) s += "/" + words[g() % words.size()];
      if (g() % 2 == 0) {
        s += "?";
        for (std::size_t n = 1 + g() % 3; n > 0; --n) {
          s += keys[g() % keys.size()] + "=" + vals[g() % vals.size()];
          // n counts down to 1, so the separator goes between pairs and not after the last: with n
          // starting at 3, it is added at 3 and 2 only.
          if (n > 1) s += "&";
        }
      }
      if (g() % 8 == 0) s += "#section-" + std::to_string(g() % 10);
      out.push_back(std::move(s));
    }
    return out;
  }();
  return v;
}

// Component texts to escape: paths and query values with spaces and
// non-ASCII, and their escaped forms to unescape.
const std::vector<std::string>& plainTexts() {
  static const std::vector<std::string> v = [] {
    std::mt19937 g(7);
    // A hex escape takes in every hex digit that follows it, so the space before the 5 is what
    // ends the last escape in that string.
    const std::vector<std::string> parts = {"hello world", "caf\xC3\xA9", "a/b", "path", "x=y&z", "100%",
                                            "\xE2\x82\xAC 5", "file name.txt", "simple", "snake_case-ok~"};
    std::vector<std::string> out;
    out.reserve(kCount);
    // The joining space means every text has at least one character to escape, even when both
    // parts are plain.
    for (std::size_t i = 0; i < kCount; ++i) out.push_back(parts[g() % parts.size()] + " " + parts[g() % parts.size()]);
    return out;
  }();
  return v;
}
// Derived from plainTexts in the same order with the family's own escaper; both unescape
// benchmarks read this one list.
const std::vector<std::string>& escapedTexts() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> out;
    out.reserve(kCount);
    for (const std::string& s : plainTexts()) out.push_back(U::escapeURIString(U::isUnreserved, std::string_view(s)));
    return out;
  }();
  return v;
}

// Relative references drawn from a fixed set: plain names, dot segments, query only, fragment
// only, the empty reference, and an absolute URL that ignores the base's path. Both resolvers get
// the same sequence.
const std::vector<std::string>& references() {
  static const std::vector<std::string> v = [] {
    std::mt19937 g(11);
    const std::vector<std::string> forms = {"g", "./g", "g/", "/g", "//g", "?y", "g?y", "#s", "g;x", "",
                                            "../g", "../..", "../../../g", "./../g", "g/./h", "g/../h",
                                            "g;x=1/../y", "a/b/c/../d?x#y", "https://other.example/x"};
    std::vector<std::string> out;
    out.reserve(kCount);
    for (std::size_t i = 0; i < kCount; ++i) out.push_back(forms[g() % forms.size()]);
    return out;
  }();
  return v;
}
// Resolution drops the last path segment, leaving "/b/c/", and then applies the reference: "../g"
// gives "/b/g", and "../../../g" gives "/g", because steps above the root are discarded.
const char* kBase = "http://a.example/b/c/d;p?q";

// ---- parse -------------------------------------------------------------------

void family_parse(benchmark::State& st) {
  const auto& in = urls();
  for (auto _ : st) {
    std::size_t n = 0;
    for (const std::string& s : in) {
      auto u = U::parseURIReference(std::string_view(s));
      // The result is used without a test, so every string that urls() makes must parse. Summing
      // the path sizes keeps the work observable to the optimiser.
      n += u->uriPath.size();
      benchmark::DoNotOptimize(u);
    }
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

// uriparser has no check without the parse: validation is the same run.
void uriparser_parse(benchmark::State& st) {
  const auto& in = urls();
  for (auto _ : st) {
    std::size_t n = 0;
    for (const std::string& s : in) {
      UriUriA u;
      const char* err;
      // The parsed structure points into s rather than copying its text, so s must outlive u. The
      // path segments are allocated nodes, hence the free on success; a failed parse has already
      // released its own.
      if (uriParseSingleUriExA(&u, s.data(), s.data() + s.size(), &err) == URI_SUCCESS) {
        n += u.pathHead != nullptr;
        uriFreeUriMembersA(&u);
      }
    }
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

void boost_parse(benchmark::State& st) {
  const auto& in = urls();
  for (auto _ : st) {
    std::size_t n = 0;
    for (const std::string& s : in) {
      auto r = boost::urls::parse_uri_reference(s);
      // The parse result is a view into s; building a url from it copies the characters into
      // storage of its own, and that copy is part of the measured time.
      boost::urls::url u(*r);
      n += u.encoded_path().size();
      benchmark::DoNotOptimize(u);
    }
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

// ---- validate ----------------------------------------------------------------

void family_validate(benchmark::State& st) {
  const auto& in = urls();
  for (auto _ : st) {
    std::size_t n = 0;
    for (const std::string& s : in) n += U::isURIReference(std::string_view(s));
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

void boost_validate(benchmark::State& st) {
  const auto& in = urls();
  for (auto _ : st) {
    std::size_t n = 0;
    // The result converts to bool only explicitly, hence the cast. No owning url is built here,
    // unlike in boost_parse.
    for (const std::string& s : in) n += bool(boost::urls::parse_uri_reference(s));
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

// ---- escape and unescape -----------------------------------------------------

void family_escape(benchmark::State& st) {
  const auto& in = plainTexts();
  for (auto _ : st) {
    std::size_t n = 0;
    for (const std::string& s : in) n += U::escapeURIString(U::isUnreserved, std::string_view(s)).size();
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

void uriparser_escape(benchmark::State& st) {
  const auto& in = plainTexts();
  for (auto _ : st) {
    std::size_t n = 0;
    for (const std::string& s : in) {
      // The caller's result string, as the family gives one.
      std::string out(3 * s.size() + 1, '\0');
      // A byte grows to at most three characters while line breaks are not normalised, and one
      // more holds the terminator, which the returned pointer addresses. For "a/b path", 8 bytes,
      // the buffer has 25 and the result "a%2Fb%20path" is cut to 12. The first flag keeps a space
      // as %20 instead of a plus sign.
      const char* end = uriEscapeExA(s.data(), s.data() + s.size(), out.data(), URI_FALSE, URI_FALSE);
      out.resize(std::size_t(end - out.data()));
      n += out.size();
    }
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

void family_unescape(benchmark::State& st) {
  const auto& in = escapedTexts();
  for (auto _ : st) {
    std::size_t n = 0;
    for (const std::string& s : in) n += U::unEscapeString(std::string_view(s)).size();
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

void uriparser_unescape(benchmark::State& st) {
  const auto& in = escapedTexts();
  for (auto _ : st) {
    std::size_t n = 0;
    for (const std::string& s : in) {
      std::string out = s;  // in place, on the caller's copy
      // Unescaping never lengthens the text, so it can overwrite its own input. The call reads up
      // to the terminator that std::string keeps and returns the new end, to which the string is
      // then cut. The flags leave plus signs and line breaks as they are.
      const char* end = uriUnescapeInPlaceExA(out.data(), URI_FALSE, URI_BR_DONT_TOUCH);
      out.resize(std::size_t(end - out.data()));
      n += out.size();
    }
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

// ---- resolution ----------------------------------------------------------------

void family_resolve(benchmark::State& st) {
  // The base and all references are parsed before the loop, so only resolution is timed.
  const U::URI base = *U::parseURI(std::string_view(kBase));
  std::vector<U::URI> refs;
  for (const std::string& r : references()) refs.push_back(*U::parseURIReference(std::string_view(r)));
  for (auto _ : st) {
    std::size_t n = 0;
    for (const U::URI& r : refs) n += U::relativeTo(r, base).uriPath.size();
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
}

void uriparser_resolve(benchmark::State& st) {
  UriUriA base;
  const char* err;
  uriParseSingleUriA(&base, kBase, &err);
  std::vector<UriUriA> refs(references().size());
  // Each parsed reference keeps pointers into its source string. That works because references()
  // returns a static list that outlives refs; parsing from temporary strings would leave them
  // dangling.
  for (std::size_t i = 0; i < refs.size(); ++i) uriParseSingleUriA(&refs[i], references()[i].c_str(), &err);
  for (auto _ : st) {
    std::size_t n = 0;
    for (const UriUriA& r : refs) {
      UriUriA out;
      // The arguments are destination, reference, base. Each successful result has path nodes of
      // its own and is freed within the round, while refs and base are reused by every round.
      if (uriAddBaseUriA(&out, &r, &base) == URI_SUCCESS) {
        n += out.pathTail != nullptr;
        uriFreeUriMembersA(&out);
      }
    }
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kCount));
  // Released only after the last round, since every iteration reads them.
  for (UriUriA& r : refs) uriFreeUriMembersA(&r);
  uriFreeUriMembersA(&base);
}

}  // namespace

// No Arg is passed, so the 100000 in these names is plain text and must be changed by hand
// together with kCount.
BENCHMARK(family_parse)->Name("family:parse/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(uriparser_parse)->Name("uriparser:parse/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(boost_parse)->Name("boost:parse/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_validate)->Name("family:validate/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
// The parse function is registered a second time under the validate name, so that case has a
// uriparser entry as well.
BENCHMARK(uriparser_parse)->Name("uriparser:validate/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(boost_validate)->Name("boost:validate/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_escape)->Name("family:escape/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(uriparser_escape)->Name("uriparser:escape/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_unescape)->Name("family:unescape/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(uriparser_unescape)->Name("uriparser:unescape/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_resolve)->Name("family:resolve/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(uriparser_resolve)->Name("uriparser:resolve/100000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
